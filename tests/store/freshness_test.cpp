// A change by another program is seen at the next call, whether the file is
// watched or, where it cannot be, compared by its status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "platform/posix/file_descriptor.hpp"
#include "platform/posix/path_watch.hpp"
#include "platform/posix/profile_store.hpp"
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

// dir/r1 and dir/r2 each hold f.ini, whose k reads as the folder's name.
void Releases(const std::filesystem::path& dir) {
  for (const char* release : {"r1", "r2"}) {
    std::filesystem::create_directory(dir / release);
    WriteBytes(dir / release / "f.ini", std::string("[s]\r\nk=") + release + "\r\n");
  }
}

// dir/current is a link to dir/r1, as deploy tools lay out a release.
void ReleaseLayout(const std::filesystem::path& dir) {
  Releases(dir);
  std::filesystem::create_directory_symlink("r1", dir / "current");
}

// dir/current is the folder r1 was.
void FolderLayout(const std::filesystem::path& dir) {
  Releases(dir);
  std::filesystem::rename(dir / "r1", dir / "current");
}

// Points dir/current at r2 the way deploy tools do: a new link renamed over the old.
void SwapRelease(const std::filesystem::path& dir) {
  std::filesystem::create_directory_symlink("r2", dir / "next");
  std::filesystem::rename(dir / "next", dir / "current");
}

void ExchangeDirectories(const std::filesystem::path& a, const std::filesystem::path& b) {
  ASSERT_EQ(::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE), 0);
}

const OutsideChange kChanges[] = {
    {"rename_over", [](const auto& dir) { ReplaceByRename(dir, "[s]\r\nk=renamed\r\n"); },
     u"renamed"},
    {"rewrite_in_place_of_the_same_size_within_one_tick",
     [](const auto& dir) { RewriteInPlaceKeepingTheTime(dir, "[s]\r\nk=after!\r\n"); }, u"after!"},
    {"delete", [](const auto& dir) { std::filesystem::remove(dir / "f.ini"); }, std::nullopt},
    {"replaced_by_a_directory",
     [](const auto& dir) {
       std::filesystem::remove(dir / "f.ini");
       std::filesystem::create_directory(dir / "f.ini");
     },
     std::nullopt},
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

const char* NameOf(WatchMechanism mechanism) {
  switch (mechanism) {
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
  void SetUp() override { WriteBytes(dir.path() / "f.ini", "[s]\r\nk=before\r\n"); }
  WatchMechanism Mechanism() const { return std::get<0>(GetParam()); }
  const OutsideChange& Change() const { return std::get<1>(GetParam()); }
  // Makes the change, then reads k as the next call does.
  void ExpectSeen() {
    // The store learns by the mechanism asked for, not a fallback.
    ASSERT_EQ(store.watch_mechanism(), Mechanism());
    Change().change(dir.path());
    const NullableString expected =
        Change().value ? NullableString(String(*Change().value)) : std::nullopt;
    // Again and again: a file gone must not come back from what was kept.
    for (int read = 0; read < 3; ++read) {
      EXPECT_EQ(store.ReadString(path, u"s", u"k"), expected) << "read " << read;
    }
    EXPECT_EQ(store.SectionNames(path).empty(), !expected.has_value());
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
                         ::testing::Combine(::testing::Values(WatchMechanism::Read,
                                                              WatchMechanism::None),
                                            ::testing::ValuesIn(kChanges)),
                         [](const auto& info) {
                           return std::string(NameOf(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).name;
                         });

// What deploy tools and other programs do above the file: dir/current
// leads to the file read, and the change puts another file on that path.
struct ChangeAbove {
  const char* name;
  std::function<void(const std::filesystem::path& dir)> layout;
  std::function<void(const std::filesystem::path& dir)> change;
};

const ChangeAbove kChangesAbove[] = {
    {"link_above_swapped", ReleaseLayout, SwapRelease},
    {"directory_above_exchanged", FolderLayout,
     [](const auto& dir) { ExchangeDirectories(dir / "current", dir / "r2"); }},
    {"directory_above_replaced", FolderLayout,
     [](const auto& dir) {
       std::filesystem::rename(dir / "current", dir / "old");
       std::filesystem::rename(dir / "r2", dir / "current");
     }},
};

class ChangeAboveTest : public ::testing::TestWithParam<std::tuple<WatchMechanism, ChangeAbove>> {};

TEST_P(ChangeAboveTest, SeenAtTheNextCall) {
  const auto& [mechanism, change] = GetParam();
  TempDir dir;
  change.layout(dir.path());
  posix::PosixProfileStore store{mechanism};
  const String path = dir.Path("current/f.ini");
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), u"r1");
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), u"r1");
  ASSERT_EQ(store.watch_mechanism(), mechanism);
  change.change(dir.path());
  EXPECT_EQ(store.ReadString(path, u"s", u"k"), u"r2");
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeAboveTest,
                         ::testing::Combine(::testing::Values(WatchMechanism::Read,
                                                              WatchMechanism::None),
                                            ::testing::ValuesIn(kChangesAbove)),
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
    if (posix::PathWatch((hidden / "f.ini").string()).Check(0).change !=
        posix::PathChange::Unwatched) {
      return 2;
    }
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

TEST(PathWatch, TellsEveryChangeAlongThePathAndNothingElse) {
  using posix::PathChange;
  // dir/top/sub/f.ini, beside dir/top/other/f.ini and the releases under dir/top.
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path& top)> act;
    PathChange change;
  } cases[] = {
      {"nothing", [](const auto&) {}, PathChange::None},
      {"read", [](const auto& top) { ReadBytes(top / "sub/f.ini"); }, PathChange::None},
      {"other_file_written", [](const auto& top) { WriteBytes(top / "sub/g.ini", "x"); },
       PathChange::None},
      {"file_of_the_same_name_elsewhere_written",
       [](const auto& top) { WriteBytes(top / "other/f.ini", "x"); }, PathChange::None},
      {"touch",
       [](const auto& top) {
         std::filesystem::last_write_time(top / "sub/f.ini",
                                          std::filesystem::file_time_type::clock::now());
       },
       PathChange::Any},
      {"rewrite", [](const auto& top) { WriteBytes(top / "sub/f.ini", "[s]\r\n"); },
       PathChange::Any},
      {"rename_over", [](const auto& top) { ReplaceByRename(top / "sub", "[t]\r\n"); },
       PathChange::Arrival},
      {"delete", [](const auto& top) { std::filesystem::remove(top / "sub/f.ini"); },
       PathChange::Any},
      {"replaced_by_a_directory",
       [](const auto& top) {
         std::filesystem::remove(top / "sub/f.ini");
         std::filesystem::create_directory(top / "sub/f.ini");
       },
       PathChange::Any},
      {"directory_moved",
       [](const auto& top) { std::filesystem::rename(top / "sub", top / "sub.moved"); },
       PathChange::Any},
      {"directory_exchanged",
       [](const auto& top) { ExchangeDirectories(top / "sub", top / "other"); }, PathChange::Any},
      {"directory_above_moved",
       [](const auto& top) { std::filesystem::rename(top, top.string() + ".moved"); },
       PathChange::Any},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto top = dir.path() / "top";
    std::filesystem::create_directories(top / "sub");
    std::filesystem::create_directories(top / "other");
    WriteBytes(top / "sub/f.ini", "[s]\r\nk=1\r\n");
    WriteBytes(top / "other/f.ini", "[s]\r\nk=2\r\n");
    const posix::PathWatch watch((top / "sub/f.ini").string());
    // The first look puts the watches in place, and cannot vouch for the past.
    const posix::PathWatch::Look first = watch.Check(0);
    ASSERT_EQ(first.change, PathChange::Any) << c.name;
    ASSERT_EQ(watch.Check(first.mark).change, PathChange::None) << c.name;
    c.act(top);
    const PathChange expected = c.change;
    EXPECT_EQ(watch.Check(first.mark, first.mark).change, expected) << c.name;
    // Without a mark to tell arrivals from, an arrival is a change like any other.
    EXPECT_EQ(watch.Check(first.mark).change,
              expected == PathChange::Arrival ? PathChange::Any : expected)
        << c.name;
  }
}

TEST(PathWatch, FollowsALinkAboveTheFileToWhereItLeadsNow) {
  using posix::PathChange;
  TempDir dir;
  ReleaseLayout(dir.path());
  const posix::PathWatch watch((dir.path() / "current/f.ini").string());
  const std::uint64_t first = watch.Check(0).mark;
  WriteBytes(dir.path() / "r2/f.ini", "[s]\r\nk=r2 again\r\n");
  ASSERT_EQ(watch.Check(first).change, PathChange::None);
  SwapRelease(dir.path());
  const posix::PathWatch::Look swapped = watch.Check(first);
  ASSERT_EQ(swapped.change, PathChange::Any);
  // The old release is no longer on the path; the new one is.
  WriteBytes(dir.path() / "r1/f.ini", "[s]\r\nk=old release\r\n");
  EXPECT_EQ(watch.Check(swapped.mark).change, PathChange::None);
  WriteBytes(dir.path() / "r2/f.ini", "[s]\r\nk=new release\r\n");
  EXPECT_EQ(watch.Check(swapped.mark).change, PathChange::Any);
}

// A link renamed over the file leads the watch on to its target, as a
// file renamed over it does not need to.
TEST(PathWatch, FollowsALinkThatArrivesUnderTheFilesName) {
  using posix::PathChange;
  TempDir dir;
  Releases(dir.path());
  WriteBytes(dir.path() / "f.ini", "[s]\r\nk=plain\r\n");
  const posix::PathWatch watch((dir.path() / "f.ini").string());
  const std::uint64_t first = watch.Check(0).mark;
  std::filesystem::create_symlink("r2/f.ini", dir.path() / "link.tmp");
  std::filesystem::rename(dir.path() / "link.tmp", dir.path() / "f.ini");
  const posix::PathWatch::Look linked = watch.Check(first);
  ASSERT_EQ(linked.change, PathChange::Any);
  WriteBytes(dir.path() / "r2/f.ini", "[s]\r\nk=through the link\r\n");
  EXPECT_EQ(watch.Check(linked.mark).change, PathChange::Any);
}

// Every path of the process shares one instance: opening many files costs
// no descriptor each, and many paths through one directory watch it once.
// A directory no path needs keeps its watch for the next path there, and
// the oldest such go beyond a bound: either way a path watched again tells
// every change, and nothing of what happened while nobody watched it.
TEST(PathWatch, ADirectoryWatchedAgainTellsEveryChange) {
  using posix::PathChange;
  TempDir dir;
  // More directories than are kept, the first one's watch let go last.
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < 80; ++i) {
    const auto folder = dir.path() / ("d" + std::to_string(i));
    std::filesystem::create_directory(folder);
    files.push_back(folder / "f.ini");
    WriteBytes(files.back(), "[s]\r\n");
  }
  for (const auto& file : files) {
    const posix::PathWatch passing(file.string());
    ASSERT_EQ(passing.Check(0).change, PathChange::Any);
  }
  for (const auto& file : {files.front(), files.back()}) {
    SCOPED_TRACE(file.string());
    WriteBytes(file, "[s]\r\nk=while nobody watched\r\n");
    const posix::PathWatch again(file.string());
    const std::uint64_t mark = again.Check(0).mark;
    ASSERT_EQ(again.Check(mark).change, PathChange::None);
    WriteBytes(file.parent_path() / "g.ini", "x");
    EXPECT_EQ(again.Check(mark).change, PathChange::None);
    WriteBytes(file, "[s]\r\nk=changed\r\n");
    EXPECT_EQ(again.Check(mark).change, PathChange::Any);
  }
}

// Another process changes where a path leads, and then what a directory
// watch left idle holds; calls from another thread than the store's first
// see both: a write lands where the link leads now, and a read of a file
// whose directory nobody watched meanwhile gives its new content.
TEST(Freshness, WhatAnotherProcessChangedIsSeenFromAnotherThread) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir.path() / "one");
  fs::create_directories(dir.path() / "two");
  WriteBytes(dir.path() / "one" / "f.ini", "[s]\r\n");
  WriteBytes(dir.path() / "two" / "f.ini", "[s]\r\n");
  WriteBytes(dir.path() / "g.ini", "[s]\r\nk=before\r\n");
  fs::create_directory_symlink("one", dir.path() / "current");
  const String linked = dir.Path("current/f.ini");
  const String other = dir.Path("g.ini");
  posix::PosixProfileStore store;
  ASSERT_TRUE(store.WriteString(linked, u"s", u"k", String(u"1")).ok());
  {
    posix::PosixProfileStore earlier;  // its watch of dir goes idle with it
    ASSERT_EQ(earlier.ReadString(other, u"s", u"k"), u"before");
  }
  const pid_t child = ::fork();
  if (child == 0) {
    std::error_code failed;
    fs::create_directory_symlink("two", dir.path() / "next", failed);
    if (!failed) fs::rename(dir.path() / "next", dir.path() / "current", failed);
    if (!failed) WriteBytes(dir.path() / "g.ini", "[s]\r\nk=after\r\n");
    ::_exit(failed ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::thread([&] {
    EXPECT_TRUE(store.WriteString(linked, u"s", u"k", String(u"2")).ok());
    posix::PosixProfileStore later;
    EXPECT_EQ(later.ReadString(other, u"s", u"k"), u"after");
  }).join();
  EXPECT_EQ(ReadBytes(dir.path() / "one" / "f.ini"), "[s]\r\nk=1\r\n");
  EXPECT_EQ(ReadBytes(dir.path() / "two" / "f.ini"), "[s]\r\nk=2\r\n");
}

TEST(PathWatch, OneInstanceServesEveryPath) {
  TempDir dir;
  const auto instances = [] {
    int count = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code failed;
      count += std::filesystem::read_symlink(fd.path(), failed).string() == "anon_inode:inotify";
    }
    return count;
  };
  std::vector<posix::PathWatch> watches;
  for (int i = 0; i < 50; ++i) {
    const auto file = dir.path() / ("f" + std::to_string(i) + ".ini");
    WriteBytes(file, "[s]\r\n");
    watches.emplace_back(file.string());
    ASSERT_NE(watches.back().Check(0).change, posix::PathChange::Unwatched);
  }
  EXPECT_EQ(instances(), 1);
}

TEST(PathWatch, AForkedChildWatchesOnItsOwn) {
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

// Parent and child each watch with an instance of their own: neither's
// reads may take the events the other needs.
TEST(PathWatch, AForkedChildAndItsParentEachSeeTheOthersChange) {
  TempDir dir;
  WriteBytes(dir.path() / "f.ini", "[s]\r\nk=parent\r\n");
  const String path = dir.Path("f.ini");
  posix::PosixProfileStore store;
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), u"parent");
  int to_child[2];
  int to_parent[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(to_parent), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    char byte = 0;
    bool ok = store.ReadString(path, u"s", u"k") == u"parent";
    ok &= ::write(to_parent[1], "r", 1) == 1;  // the child watches now
    ok &= ::read(to_child[0], &byte, 1) == 1;  // the parent changed the file
    ok &= store.ReadString(path, u"s", u"k") == u"PARENT";
    RewriteInPlaceKeepingTheTime(dir.path(), "[s]\r\nk=CHILD!\r\n");
    ok &= ::write(to_parent[1], "c", 1) == 1;
    ::_exit(ok ? 0 : 1);
  }
  char byte = 0;
  ASSERT_EQ(::read(to_parent[0], &byte, 1), 1);
  RewriteInPlaceKeepingTheTime(dir.path(), "[s]\r\nk=PARENT\r\n");
  EXPECT_EQ(store.ReadString(path, u"s", u"k"), u"PARENT");
  ASSERT_EQ(::write(to_child[1], "p", 1), 1);
  ASSERT_EQ(::read(to_parent[0], &byte, 1), 1);
  EXPECT_EQ(store.ReadString(path, u"s", u"k"), u"CHILD!");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  for (const int fd : {to_child[0], to_child[1], to_parent[0], to_parent[1]}) ::close(fd);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace corvane::testing
