// A change by another program is seen at the next call, whether the file is
// watched or, where it cannot be, compared by its status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "posix/file_descriptor.hpp"
#include "posix/file_watch.hpp"
#include "posix/profile_store.hpp"
#include "posix/readiness_ring.hpp"
#include "test_files.hpp"
#include "unprivileged.hpp"

namespace corvane::testing {
namespace {

constexpr uid_t kNobody = 65534;  // the user RunUnprivileged runs as

// What another program does to dir/f.ini, which holds "[s]\r\nk=before\r\n".
struct OutsideChange {
  const char* name;
  std::function<void(const std::filesystem::path& dir)> change;
  std::optional<const char16_t*> value;  // what k reads afterwards
};

void ReplaceByRename(const std::filesystem::path& dir, const std::string& bytes) {
  WriteBytes(dir / "new.tmp", bytes);
  std::filesystem::rename(dir / "new.tmp", dir / "f.ini");
}

// Rewrites the file in place with bytes of the same size and puts its
// modification time back, as a change within one timestamp tick looks.
void RewriteInPlaceKeepingTheTime(const std::filesystem::path& dir, const std::string& bytes) {
  const std::filesystem::path file = dir / "f.ini";
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::futimens(fd, times), 0);
  ::close(fd);
}

const OutsideChange kChanges[] = {
    {"rename_over", [](const auto& dir) { ReplaceByRename(dir, "[s]\r\nk=renamed\r\n"); },
     u"renamed"},
    {"rewrite_in_place_of_the_same_size_within_one_tick",
     [](const auto& dir) { RewriteInPlaceKeepingTheTime(dir, "[s]\r\nk=after!\r\n"); }, u"after!"},
    {"delete", [](const auto& dir) { std::filesystem::remove(dir / "f.ini"); }, std::nullopt},
    {"append", [](const auto& dir) { WriteBytes(dir / "f.ini", "[s]\r\nk=longer now\r\n"); },
     u"longer now"},
    {"delete_then_create",
     [](const auto& dir) {
       std::filesystem::remove(dir / "f.ini");
       WriteBytes(dir / "f.ini", "[s]\r\nk=created\r\n");
     },
     u"created"},
};

using posix::WatchMechanism;

// Whether this machine lets a process have an io_uring ring.
bool RingsWork() {
  posix::ReadinessRing ring;
  posix::FileDescriptor fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  return ring.Arm(fd.get());
}

const char* NameOf(WatchMechanism mechanism) {
  switch (mechanism) {
    case WatchMechanism::Ring:
      return "ring";
    case WatchMechanism::Read:
      return "read";
    case WatchMechanism::None:
      break;
  }
  return "stat";
}

// Each change, seen by a store that learns of changes by each mechanism.
class FreshnessTest : public ::testing::TestWithParam<std::tuple<WatchMechanism, OutsideChange>> {
 protected:
  void SetUp() override {
    if (Mechanism() == WatchMechanism::Ring && !RingsWork()) {
      GTEST_SKIP() << "this machine gives no process an io_uring ring";
    }
    WriteBytes(dir.path() / "f.ini", "[s]\r\nk=before\r\n");
  }
  WatchMechanism Mechanism() const { return std::get<0>(GetParam()); }
  const OutsideChange& Change() const { return std::get<1>(GetParam()); }
  // Makes the change, then reads k as the next call does.
  void ExpectSeen() {
    // The store learns by the mechanism asked for, not a fallback.
    ASSERT_EQ(store.watch_mechanism(), Mechanism());
    Change().change(dir.path());
    const NullableString expected =
        Change().value ? NullableString(String(*Change().value)) : std::nullopt;
    EXPECT_EQ(store.ReadString(path, u"s", u"k"), expected);
  }

  TempDir dir;
  posix::PosixProfileStore store{Mechanism()};
  const String path = dir.Path("f.ini");
};

TEST_P(FreshnessTest, SeenAtTheNextCall) {
  // Twice: the second read answers from what the first one kept.
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), u"before");
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), u"before");
  ExpectSeen();
}

TEST_P(FreshnessTest, SeenAtTheNextCallAfterTheStoresOwnWrite) {
  ASSERT_TRUE(store.WriteString(path, u"s", u"j", String(u"own")).ok());
  ASSERT_EQ(store.ReadString(path, u"s", u"j"), u"own");
  ExpectSeen();
}

TEST_P(FreshnessTest, SeenByAForkedChildAndItsParent) {
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), u"before");
  const pid_t child = ::fork();
  if (child == 0) {
    // The child's reads must neither miss a change nor take the parent's events.
    const bool before = store.ReadString(path, u"s", u"k") == u"before";
    Change().change(dir.path());
    const NullableString expected =
        Change().value ? NullableString(String(*Change().value)) : std::nullopt;
    ::_exit(before && store.ReadString(path, u"s", u"k") == expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const NullableString expected =
      Change().value ? NullableString(String(*Change().value)) : std::nullopt;
  EXPECT_EQ(store.ReadString(path, u"s", u"k"), expected);
}

// A store that starts after another ended takes the instance it gave back:
// the earlier store's watches and events must be gone from it.
TEST_P(FreshnessTest, SeenByAStoreMadeAfterAnotherEnded) {
  WriteBytes(dir.path() / "g.ini", "[s]\r\nk=other\r\n");
  {
    posix::PosixProfileStore earlier{Mechanism()};
    ASSERT_EQ(earlier.ReadString(path, u"s", u"k"), u"before");
    ASSERT_EQ(earlier.ReadString(dir.Path("g.ini"), u"s", u"k"), u"other");
    WriteBytes(dir.path() / "g.ini", "[s]\r\nk=changed while watched\r\n");
  }
  posix::PosixProfileStore later{Mechanism()};
  ASSERT_EQ(later.ReadString(path, u"s", u"k"), u"before");
  ASSERT_EQ(later.watch_mechanism(), Mechanism());
  Change().change(dir.path());
  const NullableString expected =
      Change().value ? NullableString(String(*Change().value)) : std::nullopt;
  EXPECT_EQ(later.ReadString(path, u"s", u"k"), expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, FreshnessTest,
                         ::testing::Combine(::testing::Values(WatchMechanism::Ring,
                                                              WatchMechanism::Read,
                                                              WatchMechanism::None),
                                            ::testing::ValuesIn(kChanges)),
                         [](const auto& info) {
                           return std::string(NameOf(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).name;
                         });

// A store that would watch falls back by itself where it cannot.
class FallbackTest : public ::testing::TestWithParam<OutsideChange> {
 protected:
  const OutsideChange& Change() const { return GetParam(); }
};

TEST_P(FallbackTest, SeenWhereTheDirectoryCannotBeWatched) {
  TempDir dir;
  const auto hidden = dir.path() / "hidden";
  std::filesystem::create_directory(hidden);
  WriteBytes(hidden / "f.ini", "[s]\r\nk=before\r\n");
  // Files in a directory its user may enter and change but not list can be
  // read, yet the directory cannot be watched.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  ::chmod(hidden.c_str(), 0733);
  std::filesystem::permissions(hidden / "f.ini", std::filesystem::perms::all);
  // Its own file, whose times it may set.
  static_cast<void>(::chown((hidden / "f.ini").c_str(), kNobody, kNobody));
  const int seen = RunUnprivileged([&] {
    posix::PosixProfileStore store;
    const String path = Utf16((hidden / "f.ini").string());
    if (posix::FileWatch().Watch((hidden / "f.ini").string())) return 2;
    if (store.ReadString(path, u"s", u"k") != u"before") return 3;
    Change().change(hidden);
    const NullableString value = store.ReadString(path, u"s", u"k");
    const NullableString expected =
        Change().value ? NullableString(String(*Change().value)) : std::nullopt;
    return value == expected ? 0 : 1;
  });
  EXPECT_EQ(seen, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, FallbackTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileWatch, TellsEveryKindOfChangeToItsFileAndNothingElse) {
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> act;
    bool changed;
  } cases[] = {
      {"nothing", [](const auto&) {}, false},
      {"read", [](const auto& dir) { ReadBytes(dir / "f.ini"); }, false},
      {"other_file_written", [](const auto& dir) { WriteBytes(dir / "g.ini", "x"); }, false},
      {"touch",
       [](const auto& dir) {
         std::filesystem::last_write_time(dir / "f.ini",
                                          std::filesystem::file_time_type::clock::now());
       },
       true},
      {"rewrite", [](const auto& dir) { WriteBytes(dir / "f.ini", "[s]\r\n"); }, true},
      {"rename_over", [](const auto& dir) { ReplaceByRename(dir, "[t]\r\n"); }, true},
      {"delete", [](const auto& dir) { std::filesystem::remove(dir / "f.ini"); }, true},
      {"directory_moved",
       [](const auto& dir) { std::filesystem::rename(dir, dir.string() + ".moved"); }, true},
  };
  for (const WatchMechanism mechanism : {WatchMechanism::Ring, WatchMechanism::Read}) {
    if (mechanism == WatchMechanism::Ring && !RingsWork()) continue;
    for (const auto& c : cases) {
      TempDir dir;
      const auto sub = dir.path() / "sub";
      std::filesystem::create_directory(sub);
      WriteBytes(sub / "f.ini", "[s]\r\nk=1\r\n");
      posix::FileWatch watch(mechanism);
      ASSERT_TRUE(watch.Watch((sub / "f.ini").string()));
      ASSERT_EQ(watch.mechanism(), mechanism);
      const std::uint64_t before = watch.Poll();
      c.act(sub);
      // The count moves exactly when the file's name saw an event.
      EXPECT_EQ(watch.Poll() != before, c.changed) << NameOf(mechanism) << " " << c.name;
      EXPECT_EQ(watch.Changed((sub / "f.ini").string()), c.changed)
          << NameOf(mechanism) << " " << c.name;
    }
  }
}

TEST(FileWatch, AForkedChildWatchesOnItsOwn) {
  TempDir dir;
  WriteBytes(dir.path() / "f.ini", "[s]\r\nk=parent\r\n");
  posix::PosixProfileStore store;
  const String path = dir.Path("f.ini");
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), u"parent");
  const pid_t child = ::fork();
  if (child == 0) {
    // The child's reads must neither miss a change nor take the parent's events.
    const bool before = store.ReadString(path, u"s", u"k") == u"parent";
    ReplaceByRename(dir.path(), "[s]\r\nk=child\r\n");
    ::_exit(before && store.ReadString(path, u"s", u"k") == u"child" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(store.ReadString(path, u"s", u"k"), u"child");
}

// A child takes none of the instances its parent gave back: they would
// share the parent's events, and either could take the other's.
TEST(FileWatch, AForkedChildTakesNoInstanceItsParentGaveBack) {
  TempDir dir;
  WriteBytes(dir.path() / "f.ini", "[s]\r\nk=parent\r\n");
  const String path = dir.Path("f.ini");
  {
    posix::PosixProfileStore ended;
    ASSERT_EQ(ended.ReadString(path, u"s", u"k"), u"parent");
  }
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    char byte = 0;
    const bool told = ::read(ready[0], &byte, 1) == 1;  // the parent watches now
    posix::PosixProfileStore store;
    const bool before = store.ReadString(path, u"s", u"k") == u"parent";
    ReplaceByRename(dir.path(), "[s]\r\nk=child\r\n");
    ::_exit(told && before && store.ReadString(path, u"s", u"k") == u"child" ? 0 : 1);
  }
  posix::PosixProfileStore store;  // takes the instance given back
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), u"parent");
  ASSERT_EQ(::write(ready[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(store.ReadString(path, u"s", u"k"), u"child");
}

}  // namespace
}  // namespace corvane::testing
