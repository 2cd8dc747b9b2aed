// A change another process finished is seen by the next call, in whichever
// thread makes it, however the thread that opened the file is scheduled.
// The writer is a process of its own: it makes a change, tells the reader
// through a pipe, and makes the next one once the reader has read. Enough
// rounds run that a stale read one time in a thousand fails a case.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "core/helper.hpp"
#include "core/utf8.hpp"
#include "corvane/ini.hpp"
#include "freshness_support.hpp"
#include "platform/posix/file_system.hpp"
#include "platform/posix/profile_store.hpp"

namespace corvane::testing {
namespace {

using posix::WatchMechanism;

constexpr int kRounds = 5000;

// What the writer does to put round's content on the reader's path.
struct ChangeKind {
  const char* name;
  const char* read_path;  // below the test's directory
  std::function<void(const std::filesystem::path& dir)> layout;
  std::function<void(const std::filesystem::path& dir, const std::string& bytes)> change;
};

// dir/cur holds the file read, dir/next is where the next content goes.
void TwoFolders(const std::filesystem::path& dir) {
  std::filesystem::create_directory(dir / "cur");
  std::filesystem::create_directory(dir / "next");
  WriteBytes(dir / "cur/f.ini", ContentOf(0));
}

// Points link at whichever of a and b it does not name now, once fill has
// put the content there, the way deploy tools do: a new link renamed over.
void SwapLink(const std::filesystem::path& link, const std::string& a, const std::string& b,
              const std::function<void(const std::string& target)>& fill) {
  const std::string other = std::filesystem::read_symlink(link) == a ? b : a;
  fill(other);
  std::filesystem::path next = link;
  next += ".tmp";
  std::filesystem::create_symlink(other, next);
  std::filesystem::rename(next, link);
}

const ChangeKind kKinds[] = {
    {"rename_over", "f.ini", [](const auto& dir) { WriteBytes(dir / "f.ini", ContentOf(0)); },
     [](const auto& dir, const std::string& bytes) {
       WriteBytes(dir / "next.tmp", bytes);
       std::filesystem::rename(dir / "next.tmp", dir / "f.ini");
     }},
    {"rewrite_in_place_of_the_same_size", "f.ini",
     [](const auto& dir) { WriteBytes(dir / "f.ini", ContentOf(0)); },
     [](const auto& dir, const std::string& bytes) { RewriteInPlace(dir / "f.ini", bytes); }},
    {"truncate_and_write", "f.ini",
     [](const auto& dir) { WriteBytes(dir / "f.ini", ContentOf(0)); },
     [](const auto& dir, const std::string& bytes) { WriteBytes(dir / "f.ini", bytes); }},
    {"delete_and_create", "f.ini", [](const auto& dir) { WriteBytes(dir / "f.ini", ContentOf(0)); },
     [](const auto& dir, const std::string& bytes) {
       std::filesystem::remove(dir / "f.ini");
       WriteBytes(dir / "f.ini", bytes);
     }},
    {"symlink_swapped", "f.ini",
     [](const auto& dir) {
       WriteBytes(dir / "a.ini", ContentOf(0));
       std::filesystem::create_symlink("a.ini", dir / "f.ini");
     },
     [](const auto& dir, const std::string& bytes) {
       SwapLink(dir / "f.ini", "a.ini", "b.ini",
                [&](const auto& target) { WriteBytes(dir / target, bytes); });
     }},
    {"directory_exchanged", "cur/f.ini", TwoFolders,
     [](const auto& dir, const std::string& bytes) {
       WriteBytes(dir / "next/f.ini", bytes);
       Exchange(dir / "cur", dir / "next");
     }},
    {"directory_moved", "cur/f.ini", TwoFolders,
     [](const auto& dir, const std::string& bytes) {
       WriteBytes(dir / "next/f.ini", bytes);
       std::filesystem::rename(dir / "cur", dir / "gone");
       std::filesystem::rename(dir / "next", dir / "cur");
       std::filesystem::rename(dir / "gone", dir / "next");
     }},
    {"link_above_swapped", "current/f.ini",
     [](const auto& dir) {
       std::filesystem::create_directory(dir / "ra");
       std::filesystem::create_directory(dir / "rb");
       WriteBytes(dir / "ra/f.ini", ContentOf(0));
       std::filesystem::create_directory_symlink("ra", dir / "current");
     },
     [](const auto& dir, const std::string& bytes) {
       SwapLink(dir / "current", "ra", "rb",
                [&](const auto& target) { WriteBytes(dir / target / "f.ini", bytes); });
     }},
};

// How the reader reaches the file: made in one thread, read in another.
using Reader = std::function<std::optional<std::string>()>;

struct Face {
  const char* name;
  std::optional<WatchMechanism> mechanism;  // none: the face's own choice
  std::function<Reader(const std::filesystem::path& file, std::optional<WatchMechanism>)> open;
};

Reader TreeReader(const std::filesystem::path& file, std::optional<WatchMechanism> mechanism) {
  clsHelper helper(std::make_shared<posix::PosixProfileStore>(*mechanism),
                   std::make_shared<posix::PosixFileSystem>());
  String name = Utf16(file.filename().string());
  Ref<clsCorvane> tree = helper.OpenExisting(name, Utf16(file.parent_path().string()));
  return [tree]() -> std::optional<std::string> {
    const NullableString value = tree->GetValue(u"s", u"k");
    if (!value) return std::nullopt;
    return *ToUtf8(*value);
  };
}

template <Dialect kDialect>
Reader IniFileReader(const std::filesystem::path& file, std::optional<WatchMechanism>) {
  auto ini = std::make_shared<IniFile>(IniFile::Open(file.string(), kDialect));
  return [ini] { return ini->Get("s", "k"); };
}

// A section's items, read from one look at the file.
Reader IniFileItemsReader(const std::filesystem::path& file, std::optional<WatchMechanism>) {
  auto ini = std::make_shared<IniFile>(IniFile::Open(file.string()));
  return [ini]() -> std::optional<std::string> {
    for (auto& [key, value] : ini->Items("s")) {
      if (key == "k") return std::move(value);
    }
    return std::nullopt;
  };
}

// The tree reads through the store, so its cases are the store's too.
const Face kFaces[] = {
    {"tree_watched", WatchMechanism::Read, TreeReader},
    {"tree_by_status", WatchMechanism::None, TreeReader},
    {"ini_file", std::nullopt, IniFileReader<Dialect::Profile>},
    {"ini_file_items", std::nullopt, IniFileItemsReader},
    // A dialect's reads take the dialect store's road to the same cache.
    {"ini_file_php", std::nullopt, IniFileReader<Dialect::Php>},
};

enum class Opener { Sleeping, Busy };

class StaleReadTest : public ::testing::TestWithParam<std::tuple<Face, ChangeKind, Opener>> {};

TEST_P(StaleReadTest, NoneInEveryRound) {
  // Named apart: clang 14 captures no structured binding in a lambda.
  const Face& face = std::get<0>(GetParam());
  const ChangeKind& kind = std::get<1>(GetParam());
  const Opener opener = std::get<2>(GetParam());
  TempDir dir;
  kind.layout(dir.path());
  const std::filesystem::path file = dir.path() / kind.read_path;
  // Opened in this thread, read in another while this one sleeps in join or spins.
  Reader reader = face.open(file, face.mechanism);
  ASSERT_EQ(reader(), ValueOf(0));
  Pipe told;
  Pipe read;
  const Writer writer([&] {
    for (int round = 1; round <= kRounds; ++round) {
      kind.change(dir.path(), ContentOf(round));
      if (!told.Send() || !read.Wait()) return 1;
    }
    return 0;
  });
  int stale = 0;
  std::string first_stale;
  std::atomic<bool> done{false};
  std::thread rounds([&] {
    for (int round = 1; round <= kRounds; ++round) {
      if (!told.Wait()) break;
      const std::optional<std::string> value = reader();
      if (value != ValueOf(round) && stale++ == 0) {
        first_stale = "round " + std::to_string(round) + " read " + value.value_or("nothing");
      }
      if (!read.Send()) break;
    }
    done = true;
  });
  if (opener == Opener::Busy) {
    while (!done.load(std::memory_order_relaxed)) {
    }
  }
  rounds.join();
  ASSERT_EQ(writer.Wait(), 0);
  EXPECT_EQ(stale, 0) << first_stale;
}

INSTANTIATE_TEST_SUITE_P(Rounds, StaleReadTest,
                         ::testing::Combine(::testing::ValuesIn(kFaces),
                                            ::testing::ValuesIn(kKinds),
                                            ::testing::Values(Opener::Sleeping, Opener::Busy)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name +
                                  (std::get<2>(info.param) == Opener::Sleeping ? "_opener_sleeping"
                                                                               : "_opener_busy");
                         });

}  // namespace
}  // namespace corvane::testing
