#pragma once

#include <string>
#include <string_view>

#include "inifile/dialect_index.hpp"

namespace corvane::testing {

// A text's whole reading by a dialect, one line each: "[section]", then
// "key=value" for the value a read takes, "key" alone for a flag, and
// " all=v1|v2" after it where the key has more than one line.
std::string Dumped(std::string_view text, Dialect dialect);

}  // namespace corvane::testing
