/*
 * Answers what stands at a path and creates new files, converting each library path to a native
 * one before any system call. Expected errno values, such as a missing or already existing file,
 * become plain answers; IsFile and CreateExclusive throw the rest, while NotAFile returns them as
 * text.
 */
#include "platform/posix/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/errors.hpp"
#include "platform/posix/file_descriptor.hpp"
#include "platform/posix/native_path.hpp"
#include "platform/posix/windows_codes.hpp"

namespace corvane::posix {

namespace {

constexpr mode_t kNewFileMode = 0666;  // before the umask, as for any new file

[[noreturn]] void Raise(const Condition& condition) { throw AutomationError(condition, String()); }

[[noreturn]] void RaiseForErrno(int error_number) {
  const Condition& condition = windows_codes::ConditionOf(WindowsCodeOf(error_number));
  throw AutomationError(condition.number, String(),
                        ErrorText(condition.description, ReasonOf(error_number)));
}

std::string NativeOrRaise(const String& path) {
  const std::optional<std::string> native = NativePath(path);
  if (!native) Raise(errBadFileNameOrNumber);
  return *native;
}

}  // namespace

bool PosixFileSystem::IsFile(const String& path) {
  const std::string native = NativeOrRaise(path);
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file counts as one, and a dangling link
  // gives ENOENT, hence false.
  if (::stat(native.c_str(), &status) == 0) return S_ISREG(status.st_mode);
  if (errno == ENOENT || errno == ENOTDIR) return false;
  RaiseForErrno(errno);
}

std::optional<String> PosixFileSystem::NotAFile(const String& path) {
  const std::string native = NativeOrRaise(path);
  struct stat status {};
  if (::stat(native.c_str(), &status) != 0) {
    // None here means nothing is there, so a caller cannot take none as proof that a file exists.
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return ReasonOf(errno);
  }
  if (S_ISREG(status.st_mode)) return std::nullopt;
  if (S_ISDIR(status.st_mode)) return ReasonOf(EISDIR);
  return u"Not a regular file";
}

bool PosixFileSystem::CreateExclusive(const String& path) {
  const std::string native = NativeOrRaise(path);
  // O_EXCL makes the check and the creation one step, so of two racing callers only one gets true.
  FileDescriptor fd(
      ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kNewFileMode));
  if (fd.valid()) return true;
  if (errno == EEXIST) return false;
  RaiseForErrno(errno);
}

}  // namespace corvane::posix
