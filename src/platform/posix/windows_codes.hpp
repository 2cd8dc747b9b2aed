#pragma once

#include <cstdint>

#include "core/store.hpp"
#include "core/windows_codes.hpp"

namespace corvane::posix {

// The nearest Windows error code for a failed system call's errno; the
// write fault for any other.
std::uint32_t WindowsCodeOf(int error_number);

// The system's own words for an errno ("Permission denied").
String ReasonOf(int error_number);

// A failed system call's errno as a store reports it: its code and reason.
StoreFailure FailureOf(int error_number);

}  // namespace corvane::posix
