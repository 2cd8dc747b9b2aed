#pragma once

#include <optional>

#include "corvane/byte_array.hpp"
#include "corvane/text.hpp"

// Functions the library uses inside itself only.
namespace corvane::modMain {

// True when the text holds a character from U+0000 to U+001F.
bool HasIllegalChars(const NullableString& text);

// The bytes as hexadecimal text, two upper-case digits per byte in index
// order; nullopt when the array cannot be translated: never allocated, not
// one-dimensional, or bounds outside -32768..32766.
std::optional<String> ByteArrayToHex(const ByteArray& bytes);

// The bytes that hexadecimal text holds, lower bound 1; the array that was
// never allocated for an empty or null text; nullopt unless the text is
// pairs of hexadecimal digits (either case).
std::optional<ByteArray> HexToByteArray(const NullableString& text);

// The directory (with a backslash appended unless it ends in one) followed
// by the file name. The file name gains ".INI" in place unless its last four
// characters read ".INI" in any case.
String BuildPath(const String& directory, String& file);

}  // namespace corvane::modMain
