#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store.hpp"
#include "corvane/dialect.hpp"

namespace corvane {

// Every value of one key as a dialect reads it, in UTF-8 and file order;
// none for a flag (a name alone on its line).
struct ValuesUtf8 {
  std::vector<std::optional<std::string>> values;
  // Which of them a read of the key takes (the first or the last line, by
  // the dialect); none when the section holds no line of the key.
  std::optional<std::size_t> read;
  // A value UTF-8 cannot give unchanged; values are then left out.
  bool not_utf8 = false;
  std::optional<StoreFailure> unreadable;  // as FileState's
};

// One edit of a file read by a dialect, its names and values valid UTF-8.
struct DialectEdit {
  enum class Kind {
    SetValue,       // the key's value (values[0]); a flag where it is none
    AddValue,       // one more line of the key (values[0])
    RemoveValue,    // every line of the key that reads as values[0]
    RemoveKey,      // every line of the key
    SetValues,      // the key's values: these, in this order
    RemoveSection,  // every header of the section's name and its lines
    AddSection,     // the section's header alone, at the end
  };
  Kind kind = Kind::SetValue;
  std::string_view section;
  std::string_view key;
  std::vector<std::optional<std::string_view>> values;
  // SetValue: a missing key takes the place of its commented-out line.
  bool uncomment = false;
  // SetValue, AddValue, SetValues: a line written is "k = v" (true) or
  // "k=v" (false); none: as the section's key lines are.
  std::optional<bool> spaced = std::nullopt;
};

// What the UTF-8 faces ask of a file read by a named dialect's rules
// (corvane/dialect.hpp) rather than the platform's: each call one look at
// the file as it is then, each edit one locked, atomic write changing only
// its own lines. The stores over the portable parser give it; the
// Windows profile functions know no other dialect.
class DialectStore {
 public:
  virtual ~DialectStore() = default;

  // The sections in file order, each name once ("" first where the
  // dialect reads keys before the first header and some are there).
  virtual NamesUtf8 SectionsIn(const String& path, Dialect dialect) = 0;
  // The section's key names in file order, each once, as first spelt.
  virtual NamesUtf8 KeysIn(const String& path, Dialect dialect, std::string_view section) = 0;
  virtual ValuesUtf8 ValuesIn(const String& path, Dialect dialect, std::string_view section,
                              std::string_view key) = 0;
  virtual WriteResult EditIn(const String& path, Dialect dialect, const DialectEdit& edit) = 0;
};

// The python dialect's reading of a whole text in one pass, under the
// options configparser's constructor takes, for a face that holds the text
// parsed in memory (corvane.ConfigParser) rather than asking a store for
// each name; the portable parser defines it (inifile/dialect_lines.cpp).
// Blanks are what Python's str.isspace() takes; lines end at '\n' alone,
// as a text read line by line in Python ends them.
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

}  // namespace corvane
