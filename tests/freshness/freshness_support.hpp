#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

#include "temp_dir.hpp"

namespace corvane::testing {

// The value k of [s] holds in round's content, and that content: every
// round's has the same size, so that it can be written in place.
std::string ValueOf(int round);
std::string ContentOf(int round);

// Writes bytes over the file's start, in place.
void RewriteInPlace(const std::filesystem::path& file, const std::string& bytes);
// Exchanges two directories at once, as renameat2 does.
void Exchange(const std::filesystem::path& a, const std::filesystem::path& b);

// Another process running body, which answers its exit status; killed
// should the test end before it did.
class Writer {
 public:
  explicit Writer(const std::function<int()>& body);
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  // Its exit status once it ended; -1 where it did not exit.
  int Wait() const;

 private:
  pid_t pid_;
  mutable bool waited_ = false;
};

// One byte at a time from one process or thread to another.
class Pipe {
 public:
  Pipe();
  ~Pipe();
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool Send() const;
  bool Wait() const;
  // Whether a byte waits, without blocking.
  bool Ready() const;

 private:
  int ends_[2] = {-1, -1};
};

}  // namespace corvane::testing
