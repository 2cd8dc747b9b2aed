#pragma once

#include <cstdint>

#include "core/errors.hpp"

// The Windows error codes the library speaks in on every platform: a store
// write answers one when it fails, and a file system's failure is the
// condition nearest to one. The one table of what each code means here.
namespace corvane::windows_codes {

inline constexpr std::uint32_t kPathNotFound = 3;          // ERROR_PATH_NOT_FOUND
inline constexpr std::uint32_t kTooManyOpenFiles = 4;      // ERROR_TOO_MANY_OPEN_FILES
inline constexpr std::uint32_t kAccessDenied = 5;          // ERROR_ACCESS_DENIED
inline constexpr std::uint32_t kNotEnoughMemory = 8;       // ERROR_NOT_ENOUGH_MEMORY
inline constexpr std::uint32_t kOutOfMemory = 14;          // ERROR_OUTOFMEMORY
inline constexpr std::uint32_t kInvalidDrive = 15;         // ERROR_INVALID_DRIVE
inline constexpr std::uint32_t kWriteProtect = 19;         // ERROR_WRITE_PROTECT
inline constexpr std::uint32_t kWriteFault = 29;           // ERROR_WRITE_FAULT
inline constexpr std::uint32_t kSharingViolation = 32;     // ERROR_SHARING_VIOLATION
inline constexpr std::uint32_t kLockViolation = 33;        // ERROR_LOCK_VIOLATION
inline constexpr std::uint32_t kHandleDiskFull = 39;       // ERROR_HANDLE_DISK_FULL
inline constexpr std::uint32_t kBadNetPath = 53;           // ERROR_BAD_NETPATH
inline constexpr std::uint32_t kBadNetName = 67;           // ERROR_BAD_NET_NAME
inline constexpr std::uint32_t kFileExists = 80;           // ERROR_FILE_EXISTS
inline constexpr std::uint32_t kInvalidParameter = 87;     // ERROR_INVALID_PARAMETER
inline constexpr std::uint32_t kDiskFull = 112;            // ERROR_DISK_FULL
inline constexpr std::uint32_t kInvalidName = 123;         // ERROR_INVALID_NAME
inline constexpr std::uint32_t kBadPathName = 161;         // ERROR_BAD_PATHNAME
inline constexpr std::uint32_t kAlreadyExists = 183;       // ERROR_ALREADY_EXISTS
inline constexpr std::uint32_t kFileNameTooLong = 206;     // ERROR_FILENAME_EXCED_RANGE
inline constexpr std::uint32_t kFileTooLarge = 223;        // ERROR_FILE_TOO_LARGE
inline constexpr std::uint32_t kDirectoryName = 267;       // ERROR_DIRECTORY
inline constexpr std::uint32_t kCannotResolveName = 1921;  // ERROR_CANT_RESOLVE_FILENAME

// The lower-layer condition nearest to a code: invalid names are a bad file
// name (52), a missing directory or drive path not found (76).
const Condition& ConditionOf(std::uint32_t code);

}  // namespace corvane::windows_codes
