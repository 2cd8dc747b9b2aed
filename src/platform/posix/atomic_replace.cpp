#include "platform/posix/atomic_replace.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "platform/posix/file_io.hpp"

namespace corvane::posix {

namespace {

constexpr int kMaxTempNameAttempts = 100;  // tries at a free temporary name
constexpr mode_t kNewFileMode = 0666;      // before the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;
constexpr std::size_t kHexDigits = 16;  // of each part of a temporary name
// ".<hash of target's name>.": what every temporary name of target's starts
// with, so that a stale one is known again; "<random>~" follows.
constexpr std::size_t kTempPrefixSize = 1 + kHexDigits + 1;
constexpr std::size_t kTempNameSize = kTempPrefixSize + kHexDigits + 1;
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325;  // FNV-1a's start
constexpr std::uint64_t kFnvPrime = 0x100000001b3;        // FNV-1a's multiplier
constexpr std::size_t kListingBytes = 4096;               // of directory entries read at once

// Puts value's digits at out. Written out by hand: a formatted print costs
// more than the rest of a small write's naming.
void PutHex(char* out, std::uint64_t value) {
  for (std::size_t i = kHexDigits; i-- > 0; value >>= 4) out[i] = "0123456789abcdef"[value & 0xF];
}

// The names of target's temporary files, made without allocating. Two
// targets whose names hash alike only make one writer start over.
class TempNames {
 public:
  using Name = std::array<char, kTempNameSize + 1>;  // with its NUL

  explicit TempNames(std::string_view target_name) {
    std::uint64_t hash = kFnvOffset;
    for (const char c : target_name) hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    prefix_[0] = '.';
    PutHex(prefix_.data() + 1, hash);
    prefix_[kTempPrefixSize - 1] = '.';
  }

  bool IsOne(std::string_view name) const {
    return name.size() == kTempNameSize &&
           name.starts_with(std::string_view(prefix_.data(), prefix_.size())) && name.back() == '~';
  }

  Name Fresh() const {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // The process id keeps apart the names of processes forked with one state.
    const std::uint64_t salt = static_cast<std::uint64_t>(::getpid()) * kFnvPrime;
    Name name{};
    std::memcpy(name.data(), prefix_.data(), prefix_.size());
    PutHex(name.data() + kTempPrefixSize, random() ^ salt);
    name[kTempNameSize - 1] = '~';
    return name;
  }

 private:
  std::array<char, kTempPrefixSize> prefix_{};
};

// The directory that holds target, opened once for every step of the
// replacement: its entries are named relative to it, so that each step
// lands in one directory even where its path changes meanwhile.
struct Directory {
  FileDescriptor fd;
  bool listable = false;  // opened for reading: its entries can be listed, the directory synced

  static std::optional<Directory> Of(const std::string& target, int& error) {
    // The path up to the last slash, copied where it needs no allocation:
    // a longer one than the system takes fails as opening it would.
    std::array<char, PATH_MAX> path;  // left uninitialised: only its first size + 1 are read
    const std::size_t slash = target.rfind('/');
    const std::size_t size = slash == std::string::npos ? 0 : slash == 0 ? 1 : slash;
    if (size >= path.size()) {
      error = ENAMETOOLONG;
      return std::nullopt;
    }
    if (size == 0) {
      path[0] = '.';
      path[1] = '\0';
    } else {
      std::memcpy(path.data(), target.data(), size);
      path[size] = '\0';
    }
    FileDescriptor listed(::open(path.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listed.valid()) return Directory{std::move(listed), true};
    // A directory this user may write but not read takes its files all the
    // same; its stale names are then left and it is not synced.
    FileDescriptor path_only(::open(path.data(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (path_only.valid()) return Directory{std::move(path_only), false};
    error = errno;
    return std::nullopt;
  }
};

// The name of target within its directory, the end of target's own text.
const char* NameIn(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return target.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

// Removes the temporary files of target's that killed writers left behind.
// The entries are read with getdents64 into a buffer on the stack: opendir
// would allocate a buffer eight times its size for each write.
void RemoveStaleTemps(const Directory& directory, const TempNames& names) {
  if (!directory.listable) return;
  alignas(struct dirent64) char buffer[kListingBytes];
  for (;;) {
    const ssize_t size = ::getdents64(directory.fd.get(), buffer, sizeof buffer);
    if (size <= 0) return;
    for (ssize_t at = 0; at < size;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      at += entry->d_reclen;
      if (names.IsOne(entry->d_name)) ::unlinkat(directory.fd.get(), entry->d_name, 0);
    }
  }
}

// "/proc/self/fd/N", through which an unnamed file gets a name: linkat with
// AT_EMPTY_PATH would need a privilege.
std::array<char, 32> ProcPathOf(int fd) {
  constexpr std::string_view kPrefix = "/proc/self/fd/";
  std::array<char, 32> path{};
  std::memcpy(path.data(), kPrefix.data(), kPrefix.size());
  char digits[16];
  std::size_t count = 0;
  for (unsigned value = static_cast<unsigned>(fd); count == 0 || value != 0; value /= 10) {
    digits[count++] = static_cast<char>('0' + value % 10);
  }
  for (std::size_t i = 0; i < count; ++i) path[kPrefix.size() + i] = digits[count - 1 - i];
  return path;
}

// The file being written: unnamed, or under a temporary name in the
// directory. It is removed unless placed.
class NewFile {
 public:
  NewFile(FileDescriptor fd, const Directory& directory, std::optional<TempNames::Name> name)
      : fd_(std::move(fd)), directory_(directory.fd.get()), name_(name) {}
  NewFile(NewFile&& other) noexcept
      : fd_(std::move(other.fd_)),
        directory_(other.directory_),
        name_(std::exchange(other.name_, std::nullopt)),
        placed_(other.placed_) {}
  ~NewFile() {
    if (!placed_ && name_) ::unlinkat(directory_, name_->data(), 0);
  }
  int fd() const { return fd_.get(); }

  struct Placing {
    int error = 0;
    bool lost = false;  // the file's temporary name was removed under it
  };

  // Gives the file target's name: replacing what is there, or only where
  // nothing is.
  Placing Place(const char* target, const TempNames& names, bool replace) {
    if (!name_) {
      const std::array<char, 32> self = ProcPathOf(fd_.get());
      if (!replace) {
        if (::linkat(AT_FDCWD, self.data(), directory_, target, AT_SYMLINK_FOLLOW) != 0) {
          return {errno};
        }
        placed_ = true;
        return {};
      }
      // A link cannot replace a file: name it, then rename it over target.
      const TempNames::Name named = names.Fresh();
      if (::linkat(AT_FDCWD, self.data(), directory_, named.data(), AT_SYMLINK_FOLLOW) != 0) {
        return {errno};
      }
      name_ = named;
    }
    const int renamed =
        replace ? ::renameat(directory_, name_->data(), directory_, target)
                : ::renameat2(directory_, name_->data(), directory_, target, RENAME_NOREPLACE);
    if (renamed != 0) return {errno, errno == ENOENT};
    placed_ = true;
    return {};
  }

 private:
  FileDescriptor fd_;
  int directory_;  // the Directory's, which outlives the file
  std::optional<TempNames::Name> name_;
  bool placed_ = false;
};

// An unnamed file in the directory where the file system makes them, else
// a file under a fresh temporary name; error holds the errno.
std::optional<NewFile> CreateNewFile(const Directory& directory, const TempNames& names,
                                     int& error) {
  FileDescriptor unnamed(
      ::openat(directory.fd.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode));
  if (unnamed.valid()) return NewFile(std::move(unnamed), directory, std::nullopt);
  // These say that the file system cannot make unnamed files; others are failures.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    error = errno;
    return std::nullopt;
  }
  for (int attempt = 0; attempt < kMaxTempNameAttempts; ++attempt) {
    const TempNames::Name name = names.Fresh();
    FileDescriptor fd(::openat(directory.fd.get(), name.data(),
                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
    if (fd.valid()) return NewFile(std::move(fd), directory, name);
    if (errno != EEXIST) {
      error = errno;
      return std::nullopt;
    }
  }
  error = EEXIST;
  return std::nullopt;
}

ReplaceOutcome Failed(int error, bool start_over = false) { return {error, start_over, {}}; }

// Gives to the extended attributes from carries, so that a replaced file
// keeps what is kept beside its bytes: its SELinux context, its access
// control lists, user attributes. One that this user may not set, or that
// the file system does not take, is left as the new file has it.
void CopyExtendedAttributes(int from, int to) {
  std::array<char, 1024> listed;  // most files have a few short names, or none
  std::vector<char> longer;
  ssize_t size = ::flistxattr(from, listed.data(), listed.size());
  const char* names = listed.data();
  if (size < 0 && errno == ERANGE) {
    const ssize_t needed = ::flistxattr(from, nullptr, 0);
    if (needed <= 0) return;
    longer.resize(static_cast<std::size_t>(needed));
    size = ::flistxattr(from, longer.data(), longer.size());
    names = longer.data();
  }
  if (size <= 0) return;
  std::vector<char> value;
  for (const char* name = names; name < names + size; name += std::strlen(name) + 1) {
    const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
    if (length < 0) continue;
    value.resize(static_cast<std::size_t>(length));
    const ssize_t read = ::fgetxattr(from, name, value.data(), value.size());
    if (read < 0) continue;
    ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(read), 0);
  }
}

}  // namespace

ReplaceOutcome ReplaceFile(const std::string& target, std::string_view bytes,
                           const ExistingFile* existing) {
  int error = 0;
  const std::optional<Directory> directory = Directory::Of(target, error);
  if (!directory) return Failed(error);
  const char* const name = NameIn(target);
  const TempNames names(name);
  if (existing) RemoveStaleTemps(*directory, names);
  std::optional<NewFile> file = CreateNewFile(*directory, names, error);
  if (!file) return Failed(error);
  if (existing) {
    // The owner first: a change of owner clears a set-user-ID bit.
    // Keeping the owner needs privileges a plain user lacks; the file is then theirs.
    const bool owner_kept =
        ::fchown(file->fd(), existing->status.st_uid, existing->status.st_gid) == 0;
    static_cast<void>(owner_kept);
    if (::fchmod(file->fd(), existing->status.st_mode & kPermissionBits) != 0) {
      return Failed(errno);
    }
    CopyExtendedAttributes(existing->fd, file->fd());
  }
  if (const int failed = WriteAll(file->fd(), bytes)) return Failed(failed);
  if (::fsync(file->fd()) != 0) return Failed(errno);
  if (const NewFile::Placing placing = file->Place(name, names, existing != nullptr);
      placing.error) {
    // Another writer created target first, or took target over and removed
    // this one's file as stale.
    return Failed(placing.error, (!existing && placing.error == EEXIST) || placing.lost);
  }
  // The new file is in place: from here on nothing can fail the write. The
  // rename itself reaches the disk only with the directory.
  if (directory->listable) ::fsync(directory->fd.get());
  struct stat placed {};
  if (::fstat(file->fd(), &placed) != 0) return Failed(0);
  return {0, false, FileIdentity::Of(placed)};
}

}  // namespace corvane::posix
