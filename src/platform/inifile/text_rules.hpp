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
// the object model's own (corvane/names.hpp).
template <class Unit>
using Text = std::basic_string<Unit>;
template <class Unit>
using TextView = std::basic_string_view<Unit>;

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

// The key name a section's line gives: its text before the first '=', up
// to a NUL, trimmed; none for a line without '=' or a comment (';' first
// after blanks, which then starts the name).
template <class Unit>
constexpr std::optional<TextView<Unit>> KeyNameOfLine(TextView<Unit> line) {
  // One pass to the '=', noting the first NUL before it: names are short,
  // and a load asks every line.
  std::size_t nul = TextView<Unit>::npos;
  std::size_t equals = 0;
  for (; equals < line.size() && line[equals] != Unit('='); ++equals) {
    if (line[equals] == Unit('\0') && nul == TextView<Unit>::npos) nul = equals;
  }
  if (equals == line.size()) return std::nullopt;
  const TextView<Unit> name = Trim(line.substr(0, nul < equals ? nul : equals));
  if (!name.empty() && name.front() == Unit(';')) return std::nullopt;
  return name;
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
