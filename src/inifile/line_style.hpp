#pragma once

#include <cstddef>

#include "inifile/text_rules.hpp"

// How a new key line is written: as the key lines around it are, "k = v"
// or "k=v", in every dialect.
namespace corvane::inifile {

// Whether the key line puts a blank on both sides of its delimiter.
template <class Unit>
constexpr bool SpacedAround(TextView<Unit> line, std::size_t delimiter) {
  return delimiter > 0 && delimiter + 1 < line.size() && IsBlank(line[delimiter - 1]) &&
         IsBlank(line[delimiter + 1]);
}

// Key lines counted by their spacing: "k = v" is the style where most are
// so written, "k=v" on a tie or where there are none.
struct StyleTally {
  std::size_t spaced = 0;
  std::size_t tight = 0;

  void Count(bool is_spaced) { ++(is_spaced ? spaced : tight); }
  bool Any() const { return spaced + tight > 0; }
  bool Spaced() const { return spaced > tight; }
};

template <class Unit>
Text<Unit> KeyLine(TextView<Unit> key, TextView<Unit> value, bool spaced) {
  Text<Unit> line;
  line.reserve(key.size() + 3 + value.size());
  line.append(key);
  if (spaced) line.push_back(Unit(' '));
  line.push_back(Unit('='));
  if (spaced) line.push_back(Unit(' '));
  line.append(value);
  return line;
}

}  // namespace corvane::inifile
