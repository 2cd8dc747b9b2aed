#pragma once

#include <cstdint>

namespace corvane::posix {

// The Windows error codes a failed write answers with.
inline constexpr std::uint32_t kErrorPathNotFound = 3;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorWriteFault = 29;
inline constexpr std::uint32_t kErrorSharingViolation = 32;
inline constexpr std::uint32_t kErrorInvalidName = 123;

// The nearest Windows error code for a failed system call's errno.
std::uint32_t WindowsCodeOf(int error_number);

}  // namespace corvane::posix
