#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::inifile {

// A file's text in its own code units: bytes for UTF-8 (or anything else),
// char16_t for a UTF-16LE file. Every character with a meaning in the
// format is ASCII, so one set of rules serves both.
template <class Unit>
using Text = std::basic_string<Unit>;
template <class Unit>
using TextView = std::basic_string_view<Unit>;

template <class Unit>
constexpr bool IsBlank(Unit unit) {
  return unit == Unit(' ') || unit == Unit('\t');
}

template <class Unit>
constexpr bool IsLineBreak(Unit unit) {
  return unit == Unit('\r') || unit == Unit('\n');
}

// Blanks and tabs only: every other character, NUL included, is text.
template <class Unit>
constexpr TextView<Unit> Trim(TextView<Unit> text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

template <class Unit>
constexpr Unit FoldAscii(Unit unit) {
  return (unit >= Unit('A') && unit <= Unit('Z')) ? Unit(unit - Unit('A') + Unit('a')) : unit;
}

// Names compare case-insensitively in ASCII only, as the platform does.
template <class Unit>
constexpr bool EqualsIgnoringAsciiCase(TextView<Unit> a, TextView<Unit> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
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

// How a line that holds "text" reads: the section name when it is a header.
template <class Unit>
struct HeaderName {
  bool is_header = false;
  TextView<Unit> name;
};

// A header's first non-blank character is '['; its name runs to the last ']'.
template <class Unit>
constexpr HeaderName<Unit> ReadHeader(TextView<Unit> line) {
  std::size_t open = 0;
  while (open < line.size() && IsBlank(line[open])) ++open;
  if (open == line.size() || line[open] != Unit('[')) return {};
  const std::size_t close = line.rfind(Unit(']'));
  if (close == TextView<Unit>::npos || close <= open) return {};
  return {true, Trim(line.substr(open + 1, close - open - 1))};
}

}  // namespace corvane::inifile
