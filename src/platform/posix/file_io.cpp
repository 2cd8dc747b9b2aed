/*
 * Moves a whole file's content between a descriptor and memory, carrying on after short transfers
 * and interrupting signals, and condenses a stat result into a comparable identity.
 */
#include "platform/posix/file_io.hpp"

#include <cerrno>

namespace corvane::posix {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;  // bytes asked for per read beyond the known size

}  // namespace

FileIdentity FileIdentity::Of(const struct stat& status) {
  constexpr std::int64_t kNsPerSecond = 1'000'000'000;
  return {status.st_dev, status.st_ino, status.st_size,
          status.st_mtim.tv_sec * kNsPerSecond + status.st_mtim.tv_nsec,
          status.st_ctim.tv_sec * kNsPerSecond + status.st_ctim.tv_nsec};
}

std::optional<std::string> ReadAll(int fd, std::size_t size_hint) {
  // The spare chunk lets a file of exactly size_hint bytes meet its end without growing the
  // buffer, and keeps a hint of 0 workable.
  std::string bytes(size_hint + kReadChunk, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t got =
        ::pread(fd, bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(filled));
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take less than asked: after 3 of 10 bytes, the next turn offers the remaining 7.
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

}  // namespace corvane::posix
