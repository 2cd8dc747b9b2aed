#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text.hpp"

namespace corvane::win32 {

// Conversion between the library's text and the system's ANSI code page,
// the encoding of the platform's private-profile files.

// The text in the ANSI code page; nullopt when a character has no exact
// counterpart there (no best-fit replacement, no default character).
std::optional<std::string> ToAnsi(const String& text);

// ANSI text as the library holds it.
String FromAnsi(std::string_view text);

}  // namespace corvane::win32
