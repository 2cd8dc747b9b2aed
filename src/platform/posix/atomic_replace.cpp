#include "platform/posix/atomic_replace.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

#include "platform/posix/file_io.hpp"

namespace corvane::posix {

namespace {

constexpr int kMaxTempNameAttempts = 100;  // tries at a free temporary name
constexpr mode_t kNewFileMode = 0666;      // before the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;
constexpr std::size_t kHexDigits = 16;                    // of each part of a temporary name
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325;  // FNV-1a's start
constexpr std::uint64_t kFnvPrime = 0x100000001b3;        // FNV-1a's multiplier

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Appends value's digits. Written out by hand: a formatted print costs more
// than the rest of a small write's naming.
void AppendHex(std::string& out, std::uint64_t value) {
  const std::size_t at = out.size();
  out.resize(at + kHexDigits);
  for (std::size_t i = kHexDigits; i-- > 0; value >>= 4) {
    out[at + i] = "0123456789abcdef"[value & 0xF];
  }
}

// Appends ".<hash of target's name>.": what every temporary name of
// target's starts with, so that a stale one is known again. Two names that
// hash alike only make one writer start over.
void AppendTempPrefix(std::string& out, std::string_view target) {
  std::uint64_t hash = kFnvOffset;
  for (const char c : target.substr(target.rfind('/') + 1)) {
    hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
  }
  out += '.';
  AppendHex(out, hash);
  out += '.';
}

bool IsTempNameOf(std::string_view name, std::string_view prefix) {
  return name.size() == prefix.size() + kHexDigits + 1 && name.starts_with(prefix) &&
         name.back() == '~';
}

// A fresh temporary name for target, in its directory, made in one string.
std::string TempPath(const std::string& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  // The process id keeps apart the names of processes forked with one state.
  const std::uint64_t salt = static_cast<std::uint64_t>(::getpid()) * kFnvPrime;
  const std::size_t slash = target.rfind('/');
  const std::size_t directory = slash == std::string::npos ? 0 : slash + 1;
  std::string path;
  path.reserve(directory + 2 * kHexDigits + 3);
  path.append(target, 0, directory);
  AppendTempPrefix(path, target);
  AppendHex(path, random() ^ salt);
  path += '~';
  return path;
}

// Removes the temporary files of target's that killed writers left behind.
void RemoveStaleTemps(const std::string& target) {
  const std::string directory = DirectoryOf(target);
  struct CloseDirectory {
    void operator()(DIR* listing) const { ::closedir(listing); }
  };
  const std::unique_ptr<DIR, CloseDirectory> listing(::opendir(directory.c_str()));
  if (!listing) return;
  std::string prefix;
  AppendTempPrefix(prefix, target);
  while (const dirent* entry = ::readdir(listing.get())) {
    if (IsTempNameOf(entry->d_name, prefix)) {
      ::unlinkat(::dirfd(listing.get()), entry->d_name, 0);
    }
  }
}

// The file being written: unnamed, or at path. It is removed unless placed.
class NewFile {
 public:
  NewFile(FileDescriptor fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  NewFile(NewFile&&) = default;
  ~NewFile() {
    if (!placed_ && !path_.empty()) ::unlink(path_.c_str());
  }
  int fd() const { return fd_.get(); }

  struct Placing {
    int error = 0;
    bool lost = false;  // the file's temporary name was removed under it
  };

  // Gives the file target's name: replacing what is there, or only where
  // nothing is.
  Placing Place(const std::string& target, bool replace) {
    if (path_.empty()) {
      // An unnamed file gets a name through its descriptor's entry in /proc,
      // which needs no privilege (AT_EMPTY_PATH would).
      const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
      if (!replace) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
          return {errno};
        }
        placed_ = true;
        return {};
      }
      // A link cannot replace a file: name it, then rename it over target.
      std::string named = TempPath(target);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        return {errno};
      }
      path_ = std::move(named);
    }
    const int renamed =
        replace ? ::rename(path_.c_str(), target.c_str())
                : ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (renamed != 0) return {errno, errno == ENOENT};
    placed_ = true;
    return {};
  }

 private:
  FileDescriptor fd_;
  std::string path_;
  bool placed_ = false;
};

// An unnamed file in target's directory where the file system makes them,
// else a file under a fresh temporary name; error holds the errno.
std::optional<NewFile> CreateNewFile(const std::string& target, int& error) {
  FileDescriptor unnamed(
      ::open(DirectoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode));
  if (unnamed.valid()) return NewFile(std::move(unnamed), std::string());
  // These say that the file system cannot make unnamed files; others are failures.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    error = errno;
    return std::nullopt;
  }
  for (int attempt = 0; attempt < kMaxTempNameAttempts; ++attempt) {
    std::string path = TempPath(target);
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
    if (fd.valid()) return NewFile(std::move(fd), std::move(path));
    if (errno != EEXIST) {
      error = errno;
      return std::nullopt;
    }
  }
  error = EEXIST;
  return std::nullopt;
}

ReplaceOutcome Failed(int error, bool start_over = false) { return {error, start_over, {}}; }

// The rename itself reaches the disk only with the directory.
void SyncDirectory(const std::string& target) {
  FileDescriptor directory(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) ::fsync(directory.get());
}

}  // namespace

ReplaceOutcome ReplaceFile(const std::string& target, std::string_view bytes,
                           const struct stat* existing) {
  if (existing) RemoveStaleTemps(target);
  int error = 0;
  std::optional<NewFile> file = CreateNewFile(target, error);
  if (!file) return Failed(error);
  if (existing) {
    if (::fchmod(file->fd(), existing->st_mode & kPermissionBits) != 0) return Failed(errno);
    // Keeping the owner needs privileges a plain user lacks; the file is then theirs.
    const bool owner_kept = ::fchown(file->fd(), existing->st_uid, existing->st_gid) == 0;
    static_cast<void>(owner_kept);
  }
  if (const int failed = WriteAll(file->fd(), bytes)) return Failed(failed);
  if (::fsync(file->fd()) != 0) return Failed(errno);
  if (const NewFile::Placing placing = file->Place(target, existing != nullptr); placing.error) {
    // Another writer created target first, or took target over and removed
    // this one's file as stale.
    return Failed(placing.error, (!existing && placing.error == EEXIST) || placing.lost);
  }
  // The new file is in place: from here on nothing can fail the write.
  SyncDirectory(target);
  struct stat placed {};
  if (::fstat(file->fd(), &placed) != 0) return Failed(0);
  return {0, false, FileIdentity::Of(placed)};
}

}  // namespace corvane::posix
