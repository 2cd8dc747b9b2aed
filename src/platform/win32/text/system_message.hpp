#pragma once

#include <cstdint>

#include "core/text.hpp"

namespace corvane::win32 {

// The system's own words for a Windows error code ("Access is denied"),
// without the final stop and line break; empty when the system has none.
String SystemMessage(std::uint32_t code);

}  // namespace corvane::win32
