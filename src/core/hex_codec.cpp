/*
 * Turns byte arrays into hexadecimal text and back, answering nullopt for input it cannot
 * translate. The encoder accepts either digit table index from a byte's two halves, while the
 * decoder goes through HexValue, whose -1 marks a character that is no digit.
 */
#include "core/hex_codec.hpp"

#include <cstdint>

namespace corvane::modMain {

namespace {

// The index range a 16-bit counter can walk: it cannot step past 32767, so
// the last index it reaches is one below.
constexpr std::int64_t kLowestIndex = -32768;
constexpr std::int64_t kHighestIndex = 32766;

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

std::optional<String> ByteArrayToHex(const ByteArray& bytes) {
  if (bytes.dims.size() != 1) return std::nullopt;
  const ByteArray::Dimension& dim = bytes.dims.front();
  const std::int64_t lower = dim.lower;
  // An array of no elements has its upper bound one below the lower: lower 1 and count 0 give
  // upper 0.
  const std::int64_t upper = lower + static_cast<std::int64_t>(dim.count) - 1;
  // One past the highest index is accepted here only for an empty array: lower 32767 with count 0
  // gives upper 32766, while count 1 fails the next test.
  if (lower < kLowestIndex || lower > kHighestIndex + 1) return std::nullopt;
  if (upper < kLowestIndex || upper > kHighestIndex) return std::nullopt;
  if (bytes.bytes.size() != dim.count) return std::nullopt;
  String text;
  text.reserve(2 * bytes.bytes.size());
  for (std::uint8_t b : bytes.bytes) {
    text += kHexDigits[b >> 4];
    text += kHexDigits[b & 0xF];
  }
  return text;
}

std::optional<ByteArray> HexToByteArray(const NullableString& text) {
  if (!text || text->empty()) return ByteArray{};
  if (text->size() % 2 != 0) return std::nullopt;
  ByteArray result;
  result.dims.push_back({1, static_cast<std::uint32_t>(text->size() / 2)});
  result.bytes.reserve(text->size() / 2);
  for (std::size_t i = 0; i < text->size(); i += 2) {
    const int high = HexValue((*text)[i]);
    const int low = HexValue((*text)[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "4F" gives 4 and 15, so 4 << 4 | 15 is 79.
    result.bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return result;
}

}  // namespace corvane::modMain
