// What a long-lived reader meets besides single changes: a rewrite in
// pieces read while it goes on, descriptors running short, a watch that
// could not be had at first, and signals it never asked for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/utf8.hpp"
#include "corvane/ini.hpp"
#include "freshness_support.hpp"
#include "platform/posix/file_descriptor.hpp"
#include "platform/posix/profile_store.hpp"

namespace corvane::testing {
namespace {

using posix::WatchMechanism;

constexpr int kRewriteRounds = 30;
constexpr std::size_t kLargeFileBytes = 16 << 20;

// A large file whose last line is round's k.
std::string LargeContent(int round) {
  std::string text = "[s]\n";
  const std::string pad = "padding=" + std::string(54, 'p') + "\n";
  while (text.size() + pad.size() < kLargeFileBytes) text += pad;
  return text + "k=" + ValueOf(round) + "\n";
}

// Runs body in a child process; answers its exit status.
int InChild(const std::function<int()>& body) { return Writer(body).Wait(); }

class RewriteInPiecesTest : public ::testing::TestWithParam<WatchMechanism> {};

// Reads go on while another process rewrites the file in place in two
// pieces; once it is done, the next read must give what it wrote.
TEST_P(RewriteInPiecesTest, TheReadAfterTheWriterFinishedSeesAllOfIt) {
  TempDir dir;
  const auto file = dir.path() / "large.ini";
  WriteBytes(file, LargeContent(0));
  Pipe finished;
  Pipe read;
  posix::PosixProfileStore store{GetParam()};
  const String path = Utf16(file.string());
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), Utf16(ValueOf(0)));
  const Writer writer([&] {
    for (int round = 1; round <= kRewriteRounds; ++round) {
      const std::string bytes = LargeContent(round);
      // One byte first, whose event starts the reader's next read, then the
      // whole file in one write, whose times the kernel sets before its data.
      const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0 || ::pwrite(fd, "[", 1, 0) != 1 ||
          ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        return 1;
      }
      ::close(fd);
      if (!finished.Send() || !read.Wait()) return 1;
    }
    return 0;
  });
  int stale = 0;
  for (int round = 1; round <= kRewriteRounds; ++round) {
    while (!finished.Ready()) static_cast<void>(store.ReadString(path, u"s", u"k"));
    ASSERT_TRUE(finished.Wait());
    stale += store.ReadString(path, u"s", u"k") != Utf16(ValueOf(round));
    ASSERT_TRUE(read.Send());
  }
  ASSERT_EQ(writer.Wait(), 0);
  EXPECT_EQ(stale, 0);
}

INSTANTIATE_TEST_SUITE_P(Mechanisms, RewriteInPiecesTest,
                         ::testing::Values(WatchMechanism::Read, WatchMechanism::None),
                         [](const auto& info) {
                           return info.param == WatchMechanism::Read ? "watched" : "by_status";
                         });

// Every open object shares the process's one watch: more files stay open
// than there are descriptors, and each reads and writes.
TEST(LongLivedReader, TwoThousandObjectsOpenUnderAThousandDescriptors) {
  TempDir dir;
  constexpr int kObjects = 2000;
  for (int i = 0; i < kObjects; ++i) {
    WriteBytes(dir.path() / ("f" + std::to_string(i) + ".ini"), ContentOf(i));
  }
  const int answer = InChild([&] {
    const rlimit limit{1024, 1024};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 2;
    std::vector<IniFile> open;
    for (int i = 0; i < kObjects; ++i) {
      open.push_back(IniFile::Open((dir.path() / ("f" + std::to_string(i) + ".ini")).string()));
    }
    for (int i = 0; i < kObjects; ++i) {
      if (open[i].Get("s", "k") != ValueOf(i)) return 3;
    }
    open.back().Set("s", "k", "written");
    RewriteInPlace(dir.path() / "f0.ini", ContentOf(kObjects));
    return open.back().Get("s", "k") == "written" && open.front().Get("s", "k") == ValueOf(kObjects)
               ? 0
               : 4;
  });
  EXPECT_EQ(answer, 0);
}

// Where the process had no descriptor left for the watch, reads compare the
// file's status until a later try gets one; from then on the watch tells.
TEST(LongLivedReader, AWatchThatCouldNotBeHadIsTakenLater) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  WriteBytes(file, ContentOf(1));
  const int answer = InChild([&] {
    // Forked, so that the child's first look makes its own instance now.
    std::vector<posix::FileDescriptor> taken;
    while (true) {
      posix::FileDescriptor fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
      if (!fd.valid()) break;
      taken.push_back(std::move(fd));
    }
    if (errno != EMFILE) return 2;
    posix::PosixProfileStore store;
    const String path = Utf16(file.string());
    static_cast<void>(store.ReadString(path, u"s", u"k"));
    if (store.watch_mechanism() != WatchMechanism::None) return 3;
    taken.clear();
    // Not watched yet: the file's status tells, and a change is seen.
    if (store.ReadString(path, u"s", u"k") != Utf16(ValueOf(1))) return 4;
    RewriteInPlace(file, ContentOf(2));
    if (store.ReadString(path, u"s", u"k") != Utf16(ValueOf(2))) return 5;
    // A try a second later gets the instance.
    const timespec second{1, 100'000'000};
    ::nanosleep(&second, nullptr);
    if (store.ReadString(path, u"s", u"k") != Utf16(ValueOf(2))) return 6;
    if (store.watch_mechanism() != WatchMechanism::Read) return 7;
    RewriteInPlace(file, ContentOf(3));
    return store.ReadString(path, u"s", u"k") == Utf16(ValueOf(3)) ? 0 : 8;
  });
  EXPECT_EQ(answer, 0);
}

// The thread that made a store waits in the calls a program waits in while
// another process changes the file; none of them may end early with EINTR.
TEST(LongLivedReader, NoSystemCallOfTheProgramEndsWithEintr) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  WriteBytes(file, ContentOf(0));
  posix::PosixProfileStore store;
  const String path = Utf16(file.string());
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), Utf16(ValueOf(0)));
  constexpr int kChanges = 200;
  Pipe done;
  const Writer writer([&] {
    for (int round = 1; round <= kChanges; ++round) {
      RewriteInPlace(file, ContentOf(round));
      const timespec pause{0, 500'000};
      ::nanosleep(&pause, nullptr);
    }
    return done.Send() ? 0 : 1;
  });
  posix::FileDescriptor epoll(::epoll_create1(EPOLL_CLOEXEC));
  ASSERT_TRUE(epoll.valid());
  sigset_t none;
  sigemptyset(&none);
  sigaddset(&none, SIGUSR2);  // blocked and never sent
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &none, nullptr), 0);
  int interrupted = 0;
  while (!done.Ready()) {
    static_cast<void>(store.ReadString(path, u"s", u"k"));
    epoll_event event{};
    interrupted += ::epoll_wait(epoll.get(), &event, 1, 1) < 0 && errno == EINTR;
    const timespec wait{0, 1'000'000};
    interrupted += ::sigtimedwait(&none, nullptr, &wait) < 0 && errno == EINTR;
    interrupted += ::poll(nullptr, 0, 1) < 0 && errno == EINTR;
    interrupted += ::nanosleep(&wait, nullptr) != 0 && errno == EINTR;
  }
  ASSERT_EQ(::pthread_sigmask(SIG_UNBLOCK, &none, nullptr), 0);
  EXPECT_EQ(writer.Wait(), 0);
  EXPECT_EQ(interrupted, 0);
  EXPECT_EQ(store.ReadString(path, u"s", u"k"), Utf16(ValueOf(kChanges)));
}

}  // namespace
}  // namespace corvane::testing
