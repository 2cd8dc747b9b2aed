#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/names.hpp"

namespace corvane::inifile {

// A file's text in its own code units: bytes for UTF-8 (or anything else),
// char16_t for a UTF-16 file. Every character with a meaning in the
// format is ASCII, so one set of rules serves both; the rules on names are
// the object model's own (core/names.hpp).
template <class Unit>
using Text = std::basic_string<Unit>;
template <class Unit>
using TextView = std::basic_string_view<Unit>;

using names::BlanksAtStart;
using names::EqualsIgnoringCase;
using names::FoldedHash;
using names::IsBlank;
using names::Trim;

template <class Unit>
constexpr bool IsLineBreak(Unit unit) {
  return unit == Unit('\r') || unit == Unit('\n');
}

// A value enclosed in the same quote character at both ends loses that pair.
template <class Unit>
constexpr TextView<Unit> Unquote(TextView<Unit> value) {
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == Unit('"') || value.front() == Unit('\''))) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// A name or value read from a line ends at its first NUL, as the platform
// holds them; the '=' and ']' that delimit them are found in the whole line.
template <class Unit>
constexpr TextView<Unit> UpToNul(TextView<Unit> text) {
  return text.substr(0, text.find(Unit('\0')));
}

// What a section's line answers to as a key: its name, the text before the
// first delimiter, '=' unless told otherwise (all of the line without one), trimmed of blanks and
// then cut at a NUL, as the platform reads it ("n \0=2" is the key "n "); and whether it holds an
// '='. None for a line without '=' whose name is empty. The line may end in its line ending: one
// pass to the '=' finds the name, which is all most lines need.
template <class Unit>
struct LineKey {
  TextView<Unit> name;
  bool has_equals = false;
  std::size_t delimiter = 0;  // where the '=' (or the delimiter that ends the name) is
};

// The characters that end a key's name: '=' alone, as the platform reads
// a line; configparser also takes ':'.
struct EqualsDelimits {
  template <class Unit>
  static constexpr bool Is(Unit unit) {
    return unit == Unit('=');
  }
};
struct EqualsOrColonDelimits {
  template <class Unit>
  static constexpr bool Is(Unit unit) {
    return unit == Unit('=') || unit == Unit(':');
  }
};

template <class Unit, class Delimits = EqualsDelimits>
constexpr std::optional<LineKey<Unit>> KeyOfLine(TextView<Unit> line) {
  const Unit* const data = line.data();
  const std::size_t size = line.size();
  std::size_t begin = 0;
  while (begin < size && IsBlank(data[begin])) ++begin;
  std::size_t end = begin;
  std::size_t last = begin;  // after the name's last unit that is no blank
  std::size_t nul = size;
  for (; end < size && !Delimits::Is(data[end]) && !IsLineBreak(data[end]); ++end) {
    if (data[end] == Unit('\0') && nul == size) nul = end;
    if (!IsBlank(data[end])) last = end + 1;
  }
  const bool has_equals = end < size && Delimits::Is(data[end]);
  const std::size_t name_end = last < nul ? last : nul;
  if (name_end == begin && !has_equals) return std::nullopt;
  return LineKey<Unit>{TextView<Unit>(data + begin, name_end - begin), has_equals, end};
}

// Whether a line that reads as the key is a key line that listings hold:
// one with an '=', and no comment.
template <class Unit>
constexpr bool IsListedKey(const LineKey<Unit>& key) {
  return key.has_equals && (key.name.empty() || key.name.front() != Unit(';'));
}

// The key name a section's line gives, as KeyOfLine reads it; none for a
// line without '=' or a comment (';' first after blanks), which no listing
// of keys holds.
template <class Unit>
constexpr std::optional<TextView<Unit>> KeyNameOfLine(TextView<Unit> line) {
  const std::optional<LineKey<Unit>> key = KeyOfLine(line);
  if (!key || !IsListedKey(*key)) return std::nullopt;
  return key->name;
}

// How a line that holds "text" reads: the section name when it is a header.
template <class Unit>
struct HeaderName {
  bool is_header = false;
  TextView<Unit> name;
};

// A header's first non-blank character is '['; its name runs to the last
// ']', up to a NUL.
template <class Unit>
constexpr HeaderName<Unit> ReadHeader(TextView<Unit> line) {
  std::size_t open = 0;
  while (open < line.size() && IsBlank(line[open])) ++open;
  if (open == line.size() || line[open] != Unit('[')) return {};
  const std::size_t close = line.rfind(Unit(']'));
  if (close == TextView<Unit>::npos || close <= open) return {};
  return {true, Trim(UpToNul(line.substr(open + 1, close - open - 1)))};
}

}  // namespace corvane::inifile
