#pragma once

#include <cstdint>

#include "corvane/errors.hpp"

namespace corvane::win32 {

// The lower-layer condition nearest to a Windows error code: invalid names
// are a bad file name (52), a missing directory or drive path not found (76).
const Condition& ConditionOf(std::uint32_t windowsError);

}  // namespace corvane::win32
