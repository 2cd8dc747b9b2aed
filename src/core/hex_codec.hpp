#pragma once

#include <optional>

#include "core/byte_array.hpp"
#include "core/text.hpp"

// How a byte array is stored in a key: hexadecimal text.
namespace corvane::modMain {

// The bytes as hexadecimal text, two upper-case digits per byte in index
// order; nullopt when the array cannot be translated: never allocated, not
// one-dimensional, or bounds outside -32768..32766.
std::optional<String> ByteArrayToHex(const ByteArray& bytes);

// The bytes that hexadecimal text holds, lower bound 1; the array that was
// never allocated for an empty or null text; nullopt unless the text is
// pairs of hexadecimal digits (either case).
std::optional<ByteArray> HexToByteArray(const NullableString& text);

}  // namespace corvane::modMain
