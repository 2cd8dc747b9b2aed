#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

// How section and key names compare, fold, hash and trim: the one copy of
// these rules, which the object tree and every store follow, so that the
// tree and the file agree on what is one name. Templates over the code
// unit, since a file's text may be bytes or UTF-16; every character with a
// meaning here is ASCII.
namespace corvane::names {

template <class Unit>
using View = std::basic_string_view<Unit>;

// The blanks the platform trims from names and values: space, tab, vertical
// tab, form feed and Ctrl-Z (the old end-of-file mark). A no-break space is
// text.
template <class Unit>
constexpr bool IsBlank(Unit unit) {
  return unit == Unit(' ') || unit == Unit('\t') || unit == Unit('\v') || unit == Unit('\f') ||
         unit == Unit(0x1A);
}

// The text without blanks at either end.
template <class Unit>
constexpr View<Unit> Trim(View<Unit> text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Case folds ASCII letters only, as the platform does.
template <class Unit>
constexpr Unit FoldAscii(Unit unit) {
  return (unit >= Unit('A') && unit <= Unit('Z')) ? Unit(unit - Unit('A') + Unit('a')) : unit;
}

template <class Unit>
constexpr bool EqualsIgnoringAsciiCase(View<Unit> a, View<Unit> b) {
  if (a.size() != b.size()) return false;
  // Names are short and mostly asked for as they are spelt: equal units
  // are not folded, and no call is made.
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// FNV-1a over the folded units: names equal ignoring ASCII case hash alike.
template <class Unit>
constexpr std::size_t FoldedHash(View<Unit> name) {
  constexpr std::uint64_t kOffset = 0xcbf29ce484222325;
  constexpr std::uint64_t kPrime = 0x100000001b3;
  std::uint64_t hash = kOffset;
  for (Unit unit : name) {
    hash = (hash ^
            static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<Unit>>(FoldAscii(unit)))) *
           kPrime;
  }
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// A few bits that names equal ignoring ASCII case share: their length and
// folded last unit. Names that differ at their end ("key1", "key2") mostly
// get other marks, so a set of marks spares comparing most names.
template <class Unit>
constexpr std::size_t ShortMark(View<Unit> name) {
  const std::size_t last =
      name.empty() ? 0
                   : static_cast<std::size_t>(
                         static_cast<std::make_unsigned_t<Unit>>(FoldAscii(name.back())));
  return name.size() * 31 + last;
}

// Whether the store takes the two names for one: equal once trimmed,
// ignoring ASCII case.
template <class Unit>
constexpr bool SameStoredName(View<Unit> a, View<Unit> b) {
  return EqualsIgnoringAsciiCase(Trim(a), Trim(b));
}

}  // namespace corvane::names
