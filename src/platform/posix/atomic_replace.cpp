#include "posix/atomic_replace.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "posix/file_io.hpp"

namespace corvane::posix {

namespace {

constexpr int kMaxTempNameAttempts = 100;  // tries at a free temporary name
constexpr mode_t kNewFileMode = 0666;      // before the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A temporary file that is removed unless it was renamed into place.
class TempFile {
 public:
  TempFile(std::string path, FileDescriptor fd) : path_(std::move(path)), fd_(std::move(fd)) {}
  TempFile(TempFile&&) = default;
  ~TempFile() {
    if (fd_.valid() && !placed_) ::unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }
  int fd() const { return fd_.get(); }
  void MarkPlaced() { placed_ = true; }

 private:
  std::string path_;
  FileDescriptor fd_;
  bool placed_ = false;
};

// A hidden name beside target ("dir/.name.<pid>.<random>~"); error holds the errno.
std::optional<TempFile> CreateTemp(const std::string& target, int& error) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string prefix = DirectoryOf(target) + "/." + BaseNameOf(target) + ".";
  for (int attempt = 0; attempt < kMaxTempNameAttempts; ++attempt) {
    // The process id keeps apart the names of processes forked with one state.
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, "%ld.%016llx~", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(random()));
    std::string path = prefix + suffix;
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
    if (fd.valid()) return TempFile(std::move(path), std::move(fd));
    if (errno != EEXIST) {
      error = errno;
      return std::nullopt;
    }
  }
  error = EEXIST;
  return std::nullopt;
}

// The rename itself reaches the disk only with the directory.
void SyncDirectory(const std::string& target) {
  FileDescriptor directory(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) ::fsync(directory.get());
}

}  // namespace

ReplaceOutcome ReplaceFile(const std::string& target, std::string_view bytes,
                           const struct stat* existing) {
  int error = 0;
  std::optional<TempFile> temp = CreateTemp(target, error);
  if (!temp) return {error, {}};
  if (existing) {
    if (::fchmod(temp->fd(), existing->st_mode & kPermissionBits) != 0) return {errno, {}};
    // Keeping the owner needs privileges a plain user lacks; the file is then theirs.
    const bool owner_kept = ::fchown(temp->fd(), existing->st_uid, existing->st_gid) == 0;
    static_cast<void>(owner_kept);
  }
  if (const int failed = WriteAll(temp->fd(), bytes)) return {failed, {}};
  if (::fsync(temp->fd()) != 0) return {errno, {}};
  const int renamed = existing ? ::rename(temp->path().c_str(), target.c_str())
                               : ::renameat2(AT_FDCWD, temp->path().c_str(), AT_FDCWD,
                                             target.c_str(), RENAME_NOREPLACE);
  if (renamed != 0) return {errno, {}};
  temp->MarkPlaced();
  // The new file is in place: from here on nothing can fail the write.
  SyncDirectory(target);
  struct stat placed {};
  if (::fstat(temp->fd(), &placed) != 0) return {0, {}};
  return {0, FileIdentity::Of(placed)};
}

}  // namespace corvane::posix
