#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text.hpp"

namespace corvane {

// UTF-8 as the Linux store and the UTF-8 interface speak it. Bytes that are
// not valid UTF-8 decode each to the lone surrogate U+DC00 plus the byte
// (U+DC80..U+DCFF), and those encode back to the byte, so any file's names
// and values survive a round trip byte for byte.

// The UTF-8 bytes of text; none when it holds an unpaired surrogate other
// than U+DC80..U+DCFF, which UTF-8 cannot hold.
std::optional<std::string> ToUtf8(std::u16string_view text);

// The text of UTF-8 bytes; never fails.
String FromUtf8(std::string_view bytes);

// The same, written to put, which has room for bytes.size() code units (each
// byte gives at most one); answers the end of what it wrote.
char16_t* DecodeUtf8(std::string_view bytes, char16_t* put);

// True when bytes are valid UTF-8: no overlong form, no encoded surrogate,
// nothing beyond U+10FFFF, no cut sequence.
bool IsUtf8(std::string_view bytes);

// How many UTF-16 code units valid UTF-8 bytes make.
std::size_t Utf16Length(std::string_view bytes);

// Text a file holds, as valid UTF-8; none when UTF-8 cannot give it
// unchanged (an unpaired surrogate, or bytes of the file that are not UTF-8,
// which decoded to their escapes).
std::optional<std::string> StoredUtf8(std::u16string_view text);

}  // namespace corvane
