#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/names.hpp"

// What a file can hold: the one copy of the rules that decide whether a
// name or value, written as given, would read back as itself. The tree
// asks them to choose its message; a store over the portable parser asks
// them to answer that it cannot represent what it was given. Templates over
// the code unit, as names.hpp is.
namespace corvane::holdable {

// Why a name would not read back as itself.
enum class NameFault {
  None,
  LineBreak,      // CR, LF or NUL: the name would add lines, even sections
  Blank,          // a section name of blanks names the lines before the first header
  HoldsEquals,    // "a=b" as a key is the key "a"
  StartsHeader,   // a key line "[k]=v" reads as a header
  StartsComment,  // a key line ";k=v" reads as a comment
};

// CR, LF or NUL, which no name or value of a line may hold.
template <class Unit>
constexpr bool BreaksLine(names::View<Unit> text) {
  return std::any_of(text.begin(), text.end(), [](Unit unit) {
    return unit == Unit('\r') || unit == Unit('\n') || unit == Unit('\0');
  });
}

template <class Unit>
constexpr NameFault SectionNameFault(names::View<Unit> name) {
  if (BreaksLine(name)) return NameFault::LineBreak;
  if (names::Trim(name).empty()) return NameFault::Blank;
  return NameFault::None;
}

template <class Unit>
constexpr NameFault KeyNameFault(names::View<Unit> name) {
  if (BreaksLine(name)) return NameFault::LineBreak;
  if (name.find(Unit('=')) != names::View<Unit>::npos) return NameFault::HoldsEquals;
  const names::View<Unit> trimmed = names::Trim(name);
  if (!trimmed.empty() && trimmed.front() == Unit('[')) return NameFault::StartsHeader;
  if (!trimmed.empty() && trimmed.front() == Unit(';')) return NameFault::StartsComment;
  return NameFault::None;
}

// The tree's own test of a value: a character from U+0000 to U+001F, which
// it refuses although a file could hold a tab. Compared unsigned: a UTF-8
// byte beyond ASCII is part of a character, no control.
template <class Unit>
constexpr bool HasIllegalChars(names::View<Unit> value) {
  return std::any_of(value.begin(), value.end(), [](Unit unit) {
    return static_cast<std::make_unsigned_t<Unit>>(unit) < 0x20;
  });
}

// The text a key's line holds for the value to read back as itself. A read
// trims blanks off a value and takes off one pair of matching quotes; a
// value those steps would change goes enclosed in double quotes, which
// they take off again.
template <class Unit>
std::basic_string<Unit> StoredForm(names::View<Unit> value) {
  if (value.empty()) return {};
  const auto is_quote = [](Unit unit) { return unit == Unit('"') || unit == Unit('\''); };
  const bool changed_on_read = names::IsBlank(value.front()) || names::IsBlank(value.back()) ||
                               (is_quote(value.front()) && value.front() == value.back());
  std::basic_string<Unit> stored(value);
  if (changed_on_read) stored = Unit('"') + stored + Unit('"');
  return stored;
}

}  // namespace corvane::holdable
