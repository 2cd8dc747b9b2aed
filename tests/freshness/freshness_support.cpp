/*
 * Gives the freshness tests a second process that changes files and the pipes that keep it in step
 * with the reader. A test forks a Writer, whose body puts a round's content in place, sends a byte
 * and waits for the reader's answer. Pipes must exist before the fork, so that both processes hold
 * their ends.
 */
#include "freshness_support.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace corvane::testing {

std::string ValueOf(int round) {
  char digits[16];
  // Round 42 gives v0000042; rounds 0 to 9999999 all take eight characters.
  std::snprintf(digits, sizeof digits, "v%07d", round);
  return digits;
}

std::string ContentOf(int round) { return "[s]\nk=" + ValueOf(round) + "\n"; }

void RewriteInPlace(const std::filesystem::path& file, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + file.string());
  const bool whole =
      ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  if (!whole) throw std::runtime_error("short write to " + file.string());
}

void Exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
    throw std::runtime_error("cannot exchange " + a.string() + " and " + b.string());
  }
}

Writer::Writer(const std::function<int()>& body) : pid_(::fork()) {
  // _exit skips the exit handlers and stdio buffers copied from the parent, and keeps the child
  // out of the remaining tests.
  if (pid_ == 0) ::_exit(body());
  if (pid_ < 0) throw std::runtime_error("cannot fork");
}

Writer::~Writer() {
  if (waited_) return;
  ::kill(pid_, SIGKILL);
  Wait();
}

int Writer::Wait() const {
  // Set first, so that the destructor never signals a process already reaped.
  waited_ = true;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Pipe::Pipe() {
  if (::pipe2(ends_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
}

Pipe::~Pipe() {
  ::close(ends_[0]);
  ::close(ends_[1]);
}

bool Pipe::Send() const {
  ssize_t put;
  while ((put = ::write(ends_[1], "x", 1)) < 0 && errno == EINTR) {
  }
  return put == 1;
}

bool Pipe::Wait() const {
  char byte = 0;
  ssize_t got;
  while ((got = ::read(ends_[0], &byte, 1)) < 0 && errno == EINTR) {
  }
  return got == 1;
}

bool Pipe::Ready() const {
  pollfd end{ends_[0], POLLIN, 0};
  return ::poll(&end, 1, 0) == 1;
}

}  // namespace corvane::testing
