#pragma once

#include <cstdint>

#include "entry/windows_codes.hpp"

namespace corvane::posix {

// The nearest Windows error code for a failed system call's errno; the
// write fault for any other.
std::uint32_t WindowsCodeOf(int error_number);

}  // namespace corvane::posix
