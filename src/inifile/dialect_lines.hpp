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

// Offsets are in code points of the text, as Python indexes a str.
struct ConfigparserKey {
  std::string name;                  // trimmed
  std::optional<std::string> value;  // its lines joined by '\n'; none for a name alone
  std::size_t line = 0;              // its first, numbered from 0
  std::size_t begin = 0;             // where its first line starts
  std::size_t end = 0;               // after the line ending of its last line
  // In its first line: where the name ends and the value (without blanks
  // or a comment) begins and ends.
  std::size_t name_end = 0;
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
};

// A header and the lines up to the next.
struct ConfigparserBlock {
  std::string name;       // the text between '[' and the last ']'
  std::size_t line = 0;   // the header's, numbered from 0
  std::size_t begin = 0;  // where the header's line starts
  std::size_t end = 0;    // where the next header's line starts, or the text's end
  std::size_t after = 0;  // after the last key's lines, else the header's line
  std::vector<ConfigparserKey> keys;
};

struct ConfigparserLine {
  std::size_t line = 0;  // numbered from 0
  std::string text;      // its line ending kept
};

struct ConfigparserReading {
  std::vector<ConfigparserBlock> blocks;
  // Lines that are neither a header nor a key (a key without a name is
  // both such a line and a key, as configparser reads it).
  std::vector<ConfigparserLine> bad;
  // A line before any header that is not blank or a comment: the reading
  // stops there.
  std::optional<ConfigparserLine> no_header;
};

ConfigparserReading ReadConfigparser(std::string_view text, const ConfigparserOptions& options);

}  // namespace corvane::inifile
