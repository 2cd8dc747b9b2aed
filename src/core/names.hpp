#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "core/case_folds.hpp"

// How section and key names compare, fold, hash and trim: the one copy of
// these rules, which the object tree and every store follow, so that the
// tree and the file agree on what is one name. Templates over the code
// unit, since a file's text may be UTF-8 bytes or UTF-16; every character
// with a meaning in the format is ASCII, and every letter with a simple
// case fold compares ignoring its case.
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

// How many blanks the text starts with.
template <class Unit>
constexpr std::size_t BlanksAtStart(View<Unit> text) {
  std::size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  return begin;
}

// The text without blanks at either end.
template <class Unit>
constexpr View<Unit> Trim(View<Unit> text) {
  const std::size_t begin = BlanksAtStart(text);
  std::size_t end = text.size();
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

template <class Unit>
constexpr bool IsAscii(Unit unit) {
  return static_cast<std::make_unsigned_t<Unit>>(unit) < 0x80;
}

template <class Unit>
constexpr Unit FoldAscii(Unit unit) {
  return (unit >= Unit('A') && unit <= Unit('Z')) ? Unit(unit - Unit('A') + Unit('a')) : unit;
}

// The letter's simple case fold (case_folds.hpp): É and é, Ω and ω are one
// letter, as the Windows profile functions and the automation's text
// comparison take them. A generated table rather than ICU or the C
// library's towlower: the DLL and the Linux builds must fold alike, whatever
// the locale and the system's Unicode version, and a fold must keep a
// name's length. Letters beyond the Basic Multilingual Plane do not fold,
// as the platform's table of upper cases holds none.
constexpr char32_t Fold(char32_t letter) {
  if (letter < 0x80) return FoldAscii(letter);
  const CaseFold* first = std::begin(kCaseFolds);
  const CaseFold* last = std::end(kCaseFolds);
  while (first < last) {
    const CaseFold* middle = first + (last - first) / 2;
    if (middle->letter < letter) {
      first = middle + 1;
    } else {
      last = middle;
    }
  }
  return first != std::end(kCaseFolds) && first->letter == letter ? first->folded : letter;
}

// A character of a name and how many code units it takes.
struct Letter {
  char32_t value;
  std::size_t units;
};

// Value of a byte that starts no UTF-8 character: beyond every code point,
// so that it folds to itself and equals only the same byte.
inline constexpr char32_t kStrayByte = 0x110000;

// The character that starts at text[at]. UTF-16 names fold unit by unit
// (a surrogate folds to itself); bytes are read as UTF-8, and a byte that
// starts no well-formed character stands for itself alone.
template <class Unit>
constexpr Letter LetterAt(View<Unit> text, std::size_t at) {
  const auto first = static_cast<std::make_unsigned_t<Unit>>(text[at]);
  if constexpr (sizeof(Unit) > 1) {
    return {first, 1};
  } else {
    if (first < 0x80) return {first, 1};
    const Letter stray{kStrayByte + first, 1};
    const std::size_t units = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
    if (units == 0 || first > 0xF4 || at + units > text.size()) return stray;
    char32_t value = first & (0x7F >> units);
    for (std::size_t i = 1; i < units; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return stray;
      value = (value << 6) | (next & 0x3F);
    }
    const char32_t smallest = units == 2 ? 0x80 : units == 3 ? 0x800 : 0x10000;
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return stray;
    return {value, units};
  }
}

// Whether the names are equal letter by letter once folded, from the
// start.
template <class Unit>
constexpr bool FoldedLettersEqual(View<Unit> a, View<Unit> b) {
  for (std::size_t i = 0; i < a.size();) {
    const Letter x = LetterAt(a, i);
    const Letter y = LetterAt(b, i);
    if (x.units != y.units || (x.value != y.value && Fold(x.value) != Fold(y.value))) return false;
    i += x.units;
  }
  return true;
}

// Names are mostly ASCII, and compared eight bytes at a time: a word
// folds its ASCII capitals at once, lane by lane, a lane being one code
// unit of the name.
template <class Unit>
struct AsciiWords {
  static constexpr std::uint64_t kLane =
      sizeof(Unit) == 1 ? 0x0101010101010101 : 0x0001000100010001;
  // Set where a lane holds a unit beyond ASCII.
  static constexpr std::uint64_t kNotAscii = kLane * (sizeof(Unit) == 1 ? 0x80 : 0xFF80);

  // How two names, or two words of them, compare: as one, as two, or as
  // their letters tell, where they differ in a unit beyond ASCII.
  enum class Verdict : std::uint8_t { Differ, Same, ByLetters };

  // The word with each lane's capital folded, for lanes all ASCII: after
  // an add that cannot carry out of a lane, its bit 7 tells whether its
  // unit is at least 'A', and whether it is beyond 'Z'.
  static constexpr std::uint64_t Folded(std::uint64_t word) {
    const std::uint64_t at_least_a = word + kLane * (0x80 - 'A');
    const std::uint64_t beyond_z = word + kLane * (0x80 - 'Z' - 1);
    const std::uint64_t capitals = at_least_a & ~beyond_z & (kLane * 0x80);
    return word | (capitals >> 2);
  }

  static Verdict Compare(std::uint64_t a, std::uint64_t b) {
    if (a == b) return Verdict::Same;
    if (((a | b) & kNotAscii) != 0) return Verdict::ByLetters;
    return Folded(a) == Folded(b) ? Verdict::Same : Verdict::Differ;
  }

  template <class Word>
  static std::uint64_t Load(const unsigned char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }

  // Two names of that many bytes, four or more: a name of up to eight
  // bytes is one word of its first four and its last four, and a longer
  // name's last word overlaps the one before.
  static Verdict Compare(const Unit* a, const Unit* b, std::size_t bytes) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    if (bytes <= sizeof(std::uint64_t)) {
      const std::size_t last = bytes - sizeof(std::uint32_t);
      return Compare(Load<std::uint32_t>(x) | Load<std::uint32_t>(x + last) << 32,
                     Load<std::uint32_t>(y) | Load<std::uint32_t>(y + last) << 32);
    }
    for (std::size_t at = 0; at + sizeof(std::uint64_t) < bytes; at += sizeof(std::uint64_t)) {
      const Verdict word = Compare(Load<std::uint64_t>(x + at), Load<std::uint64_t>(y + at));
      if (word != Verdict::Same) return word;
    }
    const std::size_t last = bytes - sizeof(std::uint64_t);
    return Compare(Load<std::uint64_t>(x + last), Load<std::uint64_t>(y + last));
  }
};

// Whether names of one size are equal unit by unit once folded. Out of
// line: the word compare that mostly decides stays short without it.
template <class Unit>
[[gnu::noinline]] constexpr bool UnitsEqualIgnoringCase(View<Unit> a, View<Unit> b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    // A UTF-16 unit folds alone; a UTF-8 byte only with its whole
    // character, whose start an equal byte before it may hide.
    if constexpr (sizeof(Unit) > 1) {
      if (Fold(static_cast<std::make_unsigned_t<Unit>>(a[i])) !=
          Fold(static_cast<std::make_unsigned_t<Unit>>(b[i]))) {
        return false;
      }
    } else {
      if (IsAscii(a[i]) && IsAscii(b[i])) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
        continue;
      }
      return FoldedLettersEqual(a, b);
    }
  }
  return true;
}

// Whether the names are equal once every letter is folded. A fold keeps
// the length, so names of other lengths differ.
template <class Unit>
constexpr bool EqualsIgnoringCase(View<Unit> a, View<Unit> b) {
  if (a.size() != b.size()) return false;
  const std::size_t bytes = a.size() * sizeof(Unit);
  if (!std::is_constant_evaluated() && bytes >= sizeof(std::uint32_t)) {
    using Words = AsciiWords<Unit>;
    const typename Words::Verdict verdict = Words::Compare(a.data(), b.data(), bytes);
    if (verdict != Words::Verdict::ByLetters) return verdict == Words::Verdict::Same;
  }
  return UnitsEqualIgnoringCase(a, b);
}

// FNV-1a over the folded letters: names equal ignoring case hash alike.
template <class Unit>
constexpr std::size_t FoldedHash(View<Unit> name) {
  constexpr std::uint64_t kOffset = 0xcbf29ce484222325;
  constexpr std::uint64_t kPrime = 0x100000001b3;
  std::uint64_t hash = kOffset;
  for (std::size_t i = 0; i < name.size();) {
    const Letter letter =
        IsAscii(name[i]) ? Letter{static_cast<char32_t>(name[i]), 1} : LetterAt(name, i);
    hash = (hash ^ Fold(letter.value)) * kPrime;
    i += letter.units;
  }
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// A value that names equal ignoring case share, from their last unit: its
// fold where it is ASCII or a UTF-16 letter; one value for every non-ASCII
// byte, which ends a character of UTF-8 that only the whole can fold.
template <class Unit>
constexpr std::size_t LastMark(View<Unit> name) {
  if (name.empty()) return 0;
  const Unit last = name.back();
  if (IsAscii(last)) return static_cast<std::size_t>(FoldAscii(last));
  if constexpr (sizeof(Unit) > 1) {
    return Fold(static_cast<std::make_unsigned_t<Unit>>(last));
  } else {
    return 0x80;
  }
}

// A few bits that names equal ignoring case share: their length and the
// mark of their last unit. Names that differ at their end ("key1", "key2")
// mostly get other marks, so a set of marks spares comparing most names.
template <class Unit>
constexpr std::size_t ShortMark(View<Unit> name) {
  return name.size() * 31 + LastMark(name);
}

// Whether the store takes the two names for one: equal once trimmed,
// ignoring case.
template <class Unit>
constexpr bool SameStoredName(View<Unit> a, View<Unit> b) {
  return EqualsIgnoringCase(Trim(a), Trim(b));
}

}  // namespace corvane::names
