// Several processes writing one file, and a writer killed at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "platform/posix/profile_store.hpp"
#include "test_files.hpp"

namespace corvane::testing {
namespace {

constexpr int kWriters = 8;                   // processes writing at once
constexpr int kWritesPerWriter = 200;         // distinct keys each of them writes
constexpr int kKills = 60;                    // writer processes killed at a random moment
constexpr int kMaxKillDelayUs = 20000;        // longest a writer runs before its kill
constexpr int kPollUs = 1000;                 // pause between looks at the file
constexpr int kMaxFirstWriteUs = 60'000'000;  // longest wait for a writer's first write

String Number(int n) { return Utf16(std::to_string(n)); }

// Names in the directory besides the file itself: temporary files left over.
std::vector<std::string> OthersBeside(const std::filesystem::path& file) {
  std::vector<std::string> others;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    if (entry.path() != file) others.push_back(entry.path().filename().string());
  }
  return others;
}

// Runs body in a child process; answers its pid.
pid_t Spawn(const std::function<bool()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body() ? 0 : 1);
  return pid;
}

TEST(Concurrency, WritersOfDistinctKeysLoseNoUpdate) {
  TempDir dir;
  const String path = dir.Path("shared.ini");
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.push_back(Spawn([&, w] {
      posix::PosixProfileStore store;
      for (int i = 0; i < kWritesPerWriter; ++i) {
        const String key = u"w" + Number(w) + u"k" + Number(i);
        const WriteResult result = store.WriteString(path, u"s" + Number(i % 3), key, Number(i));
        if (!result.ok()) {
          std::fprintf(stderr, "writer %d: write %d failed with code %u\n", w, i,
                       result.failure.code);
          return false;
        }
      }
      return true;
    }));
  }
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  posix::PosixProfileStore reader;
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kWritesPerWriter; ++i) {
      const String key = u"w" + Number(w) + u"k" + Number(i);
      EXPECT_EQ(reader.ReadString(path, u"s" + Number(i % 3), key), Number(i));
    }
  }
  // Nothing but the file itself: no lock or temporary file is left behind.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"shared.ini"});
}

TEST(Concurrency, AKilledWriterLeavesTheOldFileOrTheNewAndNothingElse) {
  TempDir dir;
  // A name as long as a name can be: temporary names must fit beside it.
  const std::string name = std::string(251, 'f') + ".ini";
  const String path = dir.Path(name);
  posix::PosixProfileStore setup;
  ASSERT_TRUE(setup.WriteString(path, u"keep", u"k", String(u"kept")).ok());
  int last = 0;
  const auto spawn_writer = [&] {
    return Spawn([&] {
      posix::PosixProfileStore store;
      for (int n = last + 1;; ++n) {
        // One write that holds two lines which must always agree.
        store.WriteSection(path, u"pair",
                           std::vector<String>{u"a=" + Number(n), u"b=" + Number(n)});
      }
      return true;
    });
  };
  // The first writer lives until its writes show, however slow the machine.
  const pid_t first = spawn_writer();
  posix::PosixProfileStore watcher;
  for (int waited = 0; !watcher.ReadString(path, u"pair", u"a"); waited += kPollUs) {
    ASSERT_LT(waited, kMaxFirstWriteUs) << "the first writer wrote nothing";
    ::usleep(kPollUs);
  }
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);

  std::mt19937 random(std::random_device{}());
  int left_behind = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t writer = spawn_writer();
    ::usleep(std::uniform_int_distribution<int>(0, kMaxKillDelayUs)(random));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);

    posix::PosixProfileStore reader;
    EXPECT_EQ(reader.ReadString(path, u"keep", u"k"), u"kept");
    EXPECT_EQ(reader.SectionNames(path), (std::vector<String>{u"keep", u"pair"}));
    const NullableString a = reader.ReadString(path, u"pair", u"a");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(reader.ReadString(path, u"pair", u"b"), a);
    const int now = std::stoi(std::string(a->begin(), a->end()));
    EXPECT_GE(now, last);
    last = now;
    if (!OthersBeside(dir.path() / name).empty()) ++left_behind;
  }
  // The next change removes whatever a killed writer left.
  ASSERT_TRUE(setup.WriteString(path, u"keep", u"k", String(u"still kept")).ok());
  EXPECT_EQ(OthersBeside(dir.path() / name), std::vector<std::string>{});
  std::printf("%d of %d kills left a temporary file until the next change\n", left_behind, kKills);
}

}  // namespace
}  // namespace corvane::testing
