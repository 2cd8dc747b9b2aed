#include "core/utf8.hpp"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // U+DC00 + byte stands for an invalid byte
constexpr char16_t kEscapeFirst = 0xDC80;
constexpr char16_t kEscapeLast = 0xDCFF;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void AppendCodePoint(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Length of the valid UTF-8 sequence at bytes[i] and its code point; 0 when
// the byte starts none (overlong forms and encoded surrogates are invalid).
std::size_t DecodeSequence(std::string_view bytes, std::size_t i, std::uint32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (!IsContinuation(byte(k))) return 0;
    code = (code << 6) | (byte(k) & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Copies the run of ASCII bytes at the front of bytes to put, widened;
// answers its length. Names and values are mostly ASCII: sixteen at a time.
std::size_t WidenAsciiRun(std::string_view bytes, char16_t* put) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  constexpr std::size_t kChunk = sizeof(__m128i);
  constexpr std::size_t kHalf = kChunk / 2;
  const __m128i zero = _mm_setzero_si128();
  // Widen the chunk (or half) at `at`; false, writing nothing, where a byte
  // there has its high bit.
  const auto chunk_at = [&](std::size_t at) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    if (_mm_movemask_epi8(chunk) != 0) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(put + at), _mm_unpacklo_epi8(chunk, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(put + at + kHalf), _mm_unpackhi_epi8(chunk, zero));
    return true;
  };
  const auto half_at = [&](std::size_t at) {
    const __m128i half = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + at));
    if (_mm_movemask_epi8(half) != 0) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(put + at), _mm_unpacklo_epi8(half, zero));
    return true;
  };
  while (i + kChunk <= size && chunk_at(i)) i += kChunk;
  // The end of a name or value as one more piece that ends with the bytes:
  // it overlaps only bytes already widened, which it writes again the same.
  if (i >= kChunk && i + kChunk > size && chunk_at(size - kChunk)) return size;
  if (i + kHalf <= size && half_at(i)) {
    i += kHalf;
    if (i + kHalf > size && half_at(size - kHalf)) return size;
  }
#endif
  for (; i < size && static_cast<unsigned char>(data[i]) < 0x80; ++i) put[i] = data[i];
  return i;
}

// Whether no byte has its high bit: words that cover the bytes, the last
// overlapping the one before, so that a short name takes two loads.
bool IsAsciiText(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::uint64_t seen = 0;
  if (size >= sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i + sizeof word < size; i += sizeof word) {
      std::memcpy(&word, data + i, sizeof word);
      seen |= word;
    }
    std::memcpy(&word, data + size - sizeof word, sizeof word);
    seen |= word;
  } else if (size >= sizeof(std::uint32_t)) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, data, sizeof first);
    std::memcpy(&last, data + size - sizeof last, sizeof last);
    seen = first | last;
  } else {
    for (std::size_t i = 0; i < size; ++i) seen |= static_cast<unsigned char>(data[i]);
  }
  return (seen & kHighBits) == 0;
}

// IsUtf8 for bytes that are not all ASCII; a call of its own, so that the
// common all-ASCII answer saves and restores no registers.
[[gnu::noinline]] bool IsUtf8PastAscii(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Names and values are mostly ASCII: eight bytes at a time while no
    // byte has its high bit.
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::uint64_t word = 0;
    while (i + sizeof word <= bytes.size()) {
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if ((word & kHighBits) != 0) break;
      i += sizeof word;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    if (i == bytes.size()) break;
    std::uint32_t code = 0;
    const std::size_t length = DecodeSequence(bytes, i, code);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace

std::optional<std::string> ToUtf8(std::u16string_view text) {
  // Names and values are mostly ASCII: the run up front is narrowed unit by
  // unit into room taken once.
  std::size_t i = 0;
  while (i < text.size() && text[i] < 0x80) ++i;
  std::string out(i, '\0');
  for (std::size_t j = 0; j < i; ++j) out[j] = static_cast<char>(text[j]);
  if (i == text.size()) return out;
  out.reserve(text.size() + (text.size() - i) * 2);
  for (; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendCodePoint(out, 0x10000 + ((std::uint32_t(unit) - 0xD800) << 10) +
                               (std::uint32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (unit >= kEscapeFirst && unit <= kEscapeLast) {
      out.push_back(static_cast<char>(unit - kEscapeBase));
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      return std::nullopt;
    } else {
      AppendCodePoint(out, unit);
    }
  }
  return out;
}

char16_t* DecodeUtf8(std::string_view bytes, char16_t* put) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t run = WidenAsciiRun(bytes.substr(i), put);
    put += run;
    i += run;
    if (i == bytes.size()) break;
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::uint32_t code = 0;
    const std::size_t length = DecodeSequence(bytes, i, code);
    if (length == 0) {
      *put++ = static_cast<char16_t>(kEscapeBase + lead);
      ++i;
    } else if (code < 0x10000) {
      *put++ = static_cast<char16_t>(code);
      i += length;
    } else {
      code -= 0x10000;
      *put++ = static_cast<char16_t>(0xD800 | (code >> 10));
      *put++ = static_cast<char16_t>(0xDC00 | (code & 0x3FF));
      i += length;
    }
  }
  return put;
}

bool IsUtf8(std::string_view bytes) { return IsAsciiText(bytes) || IsUtf8PastAscii(bytes); }

std::optional<std::string> StoredUtf8(std::u16string_view text) {
  // Names and values are mostly ASCII, which narrows unit by unit.
  char16_t any = 0;
  for (const char16_t unit : text) any |= unit;
  if (any < 0x80) return std::string(text.begin(), text.end());
  std::optional<std::string> utf8 = ToUtf8(text);
  if (utf8 && !IsUtf8(*utf8)) return std::nullopt;
  return utf8;
}

String FromUtf8(std::string_view bytes) {
  // Write in place, then cut to size.
  String out(bytes.size(), u'\0');
  out.resize(static_cast<std::size_t>(DecodeUtf8(bytes, out.data()) - out.data()));
  return out;
}

std::size_t Utf16Length(std::string_view bytes) {
  // Every byte but a continuation starts a character; one of four bytes
  // takes a surrogate pair.
  std::size_t units = 0;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    units += (byte & 0xC0) != 0x80;
    units += byte >= 0xF0;
  }
  return units;
}

}  // namespace corvane
