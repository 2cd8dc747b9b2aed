/*
 * Sorts Windows error codes into a few broader conditions, so that callers can report a failed
 * file operation by its kind, several codes sharing one condition.
 */
#include "filesystem/error_conditions.hpp"

#include <windows.h>

namespace corvane::win32 {

const Condition& ConditionOf(std::uint32_t windowsError) {
  switch (windowsError) {
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return errBadFileNameOrNumber;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return errPathNotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return errFileAlreadyExists;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return errPermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return errDiskFull;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return errOutOfMemory;
    // Catches whatever is not listed, ERROR_FILE_NOT_FOUND included, so a caller that needs to
    // tell that case apart must test the code itself.
    default:
      return errDeviceIO;
  }
}

}  // namespace corvane::win32
