/*
 * Walks a dialect's sections and keys in the order the reading lists them and prints both the
 * value that Read takes and those of ReadAll, so that one string comparison covers order, merging,
 * flags and repeats.
 */
#include "dialect_dump.hpp"

namespace corvane::testing {

namespace {

// A mysql key written as k and then k=2 gives "k=2 all=~|2"; the tilde keeps a flag apart from an
// empty value.
std::string Shown(const inifile::DialectValue<char>& value) {
  return value.is_flag ? "~" : value.text;
}

}  // namespace

std::string Dumped(std::string_view text, Dialect dialect) {
  const inifile::Index<char> index(text);
  const inifile::DialectIndex<char> reading(index, dialect);
  std::string out;
  for (const std::string_view section : reading.SectionNames()) {
    out.append("[").append(section).append("]\n");
    for (const std::string_view key : reading.KeyNames(section)) {
      const auto value = reading.Read(section, key);
      out.append(key);
      if (value && !value->is_flag) out.append("=").append(value->text);
      const auto all = reading.ReadAll(section, key);
      if (all.size() > 1) {
        out.append(" all=");
        for (std::size_t i = 0; i < all.size(); ++i) {
          out.append(i == 0 ? "" : "|").append(Shown(all[i]));
        }
      }
      out.append("\n");
    }
  }
  return out;
}

}  // namespace corvane::testing
