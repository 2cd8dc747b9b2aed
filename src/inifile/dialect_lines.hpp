#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The python dialect's reading of a whole text in one pass, under the
// options configparser's constructor takes, for a face that holds the text
// parsed in memory (corvane.ConfigParser) rather than asking the store for
// each name. Blanks are what Python's str.isspace() takes; lines end at
// '\n' alone, as a text read line by line in Python ends them.
namespace corvane::inifile {

struct ConfigparserOptions {
  std::vector<std::string> delimiters{"=", ":"};        // the first of them in a line ends its name
  std::vector<std::string> comment_prefixes{"#", ";"};  // start a comment line, after blanks
  std::vector<std::string> inline_comment_prefixes;     // start a comment after a blank
  bool allow_no_value = false;                          // a name alone is a key without value
  bool empty_lines_in_values = true;  // a blank line ends no value (and is kept in it)
};

// One line that counts, lines numbered from 0.
struct ConfigparserLine {
  enum class Kind {
    Header,    // a section's header: name is the text between '[' and the last ']'
    Option,    // a key: name trimmed, value its lines joined by '\n'; none for a name alone
    Bad,       // a line that is neither: text is the line, its line ending kept
    NoHeader,  // a key or other line before any header; the reading stops there
  };
  Kind kind = Kind::Bad;
  std::size_t line = 0;
  std::size_t end_line = 0;  // after the key's last continuation line
  std::string text;          // the name, or the bad line
  std::optional<std::string> value;
  // In the key's first line, in code points: where its name ends and its
  // value (without blanks or a comment) begins and ends.
  std::size_t name_end = 0;
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
};

std::vector<ConfigparserLine> ReadConfigparserLines(std::string_view text,
                                                    const ConfigparserOptions& options);

}  // namespace corvane::inifile
