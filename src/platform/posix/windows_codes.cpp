#include "posix/windows_codes.hpp"

#include <cerrno>

namespace corvane::posix {

namespace {

struct CodeMapping {
  int error_number;
  std::uint32_t windows_code;
};

constexpr CodeMapping kCodeMappings[] = {
    {ENOENT, kErrorPathNotFound},
    {ENOTDIR, kErrorPathNotFound},
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EISDIR, kErrorAccessDenied},
    {EROFS, kErrorAccessDenied},
    {EMFILE, 4},  // ERROR_TOO_MANY_OPEN_FILES
    {ENFILE, 4},  // ERROR_TOO_MANY_OPEN_FILES
    {ENOMEM, 8},  // ERROR_NOT_ENOUGH_MEMORY
    {EBUSY, kErrorSharingViolation},
    {ETXTBSY, kErrorSharingViolation},
    {EINVAL, 87},         // ERROR_INVALID_PARAMETER
    {ENOSPC, 112},        // ERROR_DISK_FULL
    {EDQUOT, 112},        // ERROR_DISK_FULL
    {ENAMETOOLONG, 206},  // ERROR_FILENAME_EXCED_RANGE
    {ELOOP, 1921},        // ERROR_CANT_RESOLVE_FILENAME
};

}  // namespace

std::uint32_t WindowsCodeOf(int error_number) {
  for (const CodeMapping& mapping : kCodeMappings) {
    if (mapping.error_number == error_number) return mapping.windows_code;
  }
  return kErrorWriteFault;
}

}  // namespace corvane::posix
