/*
 * Moves whole texts through C stdio in binary mode, and turns stream failures into
 * std::system_error.
 */
#include "standard_streams.hpp"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace corvane::tool {

namespace {

constexpr std::size_t kReadSize = 1 << 16;  // bytes asked of standard input at a time

void UseBytes(std::FILE* stream) {
#ifdef _WIN32
  _setmode(_fileno(stream), _O_BINARY);
#else
  static_cast<void>(stream);
#endif
}

[[noreturn]] void Raise(const char* stream) {
  // errno may still be 0 when a stream is marked failed; EIO keeps the error from reading as
  // success.
  throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), stream);
}

}  // namespace

std::string ReadStandardInput() {
  UseBytes(stdin);
  std::string bytes;
  char buffer[kReadSize];
  errno = 0;
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
    bytes.append(buffer, got);
  }
  if (std::ferror(stdin)) Raise("standard input");
  return bytes;
}

void WriteStandardOutput(std::string_view bytes) {
  // Text already buffered goes out first, which keeps the output in order and out of the mode
  // change.
  std::cout.flush();
  std::fflush(stdout);
  UseBytes(stdout);
  // A short write sets the stream's error flag, which FlushStandardOutput later checks with
  // ferror.
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void FlushStandardOutput() {
  errno = 0;
  std::cout.flush();
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) Raise("standard output");
}

}  // namespace corvane::tool
