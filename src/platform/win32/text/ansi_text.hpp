#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text.hpp"

namespace corvane::win32 {

// Conversion between the library's text and the system's ANSI code page,
// the encoding of the platform's private-profile files that hold no
// byte-order mark. Neither direction gives a character in place of one it
// cannot convert: each answers nothing instead.

// The text in the ANSI code page; nullopt when a character has no exact
// counterpart there (no best-fit replacement, no default character).
std::optional<std::string> ToAnsi(const String& text);

// ANSI text as the library holds it; nullopt when the bytes are no text of
// the ANSI code page (a lead byte without its trail byte, a byte the code
// page leaves undefined), rather than the platform's default character.
std::optional<String> FromAnsi(std::string_view text);

// The same for the code page `codePage` (the ANSI one is GetACP()).
std::optional<String> FromCodePage(unsigned codePage, std::string_view text);

}  // namespace corvane::win32
