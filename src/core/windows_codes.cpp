/*
 * Sorts Windows error codes into a few conditions, so that callers can test one condition number
 * instead of several codes.
 */
#include "core/windows_codes.hpp"

namespace corvane::windows_codes {

const Condition& ConditionOf(std::uint32_t code) {
  switch (code) {
    case kInvalidName:
    case kBadPathName:
    case kFileNameTooLong:
    case kDirectoryName:
      return errBadFileNameOrNumber;
    case kPathNotFound:
    case kInvalidDrive:
    case kBadNetPath:
    case kBadNetName:
      return errPathNotFound;
    case kFileExists:
    case kAlreadyExists:
      return errFileAlreadyExists;
    case kAccessDenied:
    case kWriteProtect:
    case kSharingViolation:
    case kLockViolation:
      return errPermissionDenied;
    case kDiskFull:
    case kHandleDiskFull:
      return errDiskFull;
    case kNotEnoughMemory:
    case kOutOfMemory:
      return errOutOfMemory;
    // Codes without a case, such as kTooManyOpenFiles (4) or kWriteFault (29), end here, so every
    // code yields a condition.
    default:
      return errDeviceIO;
  }
}

}  // namespace corvane::windows_codes
