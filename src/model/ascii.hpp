#pragma once

#include <cstddef>
#include <string_view>

#include "corvane/text.hpp"

// Names compare as the store compares them: ignoring the case of ASCII
// letters only, so that the tree and the file agree on what is one name.
namespace corvane::detail {

constexpr char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

constexpr bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

struct HashIgnoringCase {
  std::size_t operator()(std::u16string_view s) const {
    // FNV-1a over the folded characters.
    std::size_t h = 1469598103934665603ull & static_cast<std::size_t>(-1);
    for (char16_t c : s) {
      h ^= FoldAscii(c);
      h *= static_cast<std::size_t>(1099511628211ull);
    }
    return h;
  }
};

// The text without the blanks and tabs the store trims from names and values.
constexpr std::u16string_view TrimBlanks(std::u16string_view s) {
  constexpr std::u16string_view blanks = u" \t";
  const auto first = s.find_first_not_of(blanks);
  if (first == std::u16string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

}  // namespace corvane::detail
