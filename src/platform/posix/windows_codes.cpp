#include "posix/windows_codes.hpp"

#include <cerrno>

namespace corvane::posix {

namespace {

struct CodeMapping {
  int error_number;
  std::uint32_t windows_code;
};

using namespace windows_codes;

constexpr CodeMapping kCodeMappings[] = {
    {ENOENT, kPathNotFound},     {ENOTDIR, kPathNotFound},     {EACCES, kAccessDenied},
    {EPERM, kAccessDenied},      {EISDIR, kAccessDenied},      {EROFS, kAccessDenied},
    {EMFILE, kTooManyOpenFiles}, {ENFILE, kTooManyOpenFiles},  {ENOMEM, kNotEnoughMemory},
    {EBUSY, kSharingViolation},  {ETXTBSY, kSharingViolation}, {EINVAL, kInvalidParameter},
    {ENOSPC, kDiskFull},         {EDQUOT, kDiskFull},          {ENAMETOOLONG, kFileNameTooLong},
    {ELOOP, kCannotResolveName},
};

}  // namespace

std::uint32_t WindowsCodeOf(int error_number) {
  for (const CodeMapping& mapping : kCodeMappings) {
    if (mapping.error_number == error_number) return mapping.windows_code;
  }
  return kWriteFault;
}

}  // namespace corvane::posix
