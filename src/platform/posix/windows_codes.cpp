/*
 * Turns a failed call's errno into a Windows code by a table scan and into readable text through
 * strerror_r, which FailureOf joins.
 */
#include "platform/posix/windows_codes.hpp"

#include <cerrno>
#include <cstring>

#include "core/utf8.hpp"

namespace corvane::posix {

namespace {

struct CodeMapping {
  int error_number;
  std::uint32_t windows_code;
};

using namespace windows_codes;

// Several errno values share one code, so the code cannot be turned back: ENOSPC and EDQUOT both
// give kDiskFull, and only the reason text tells them apart.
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

String ReasonOf(int error_number) {
  // strerror's text is the C locale's ASCII unless a program set another.
  char room[256];
  // The GNU form may return a text of its own and leave room untouched, so only the returned
  // pointer is read.
  const char* text = ::strerror_r(error_number, room, sizeof room);
  return FromUtf8(text);
}

StoreFailure FailureOf(int error_number) {
  return {WindowsCodeOf(error_number), ReasonOf(error_number)};
}

}  // namespace corvane::posix
