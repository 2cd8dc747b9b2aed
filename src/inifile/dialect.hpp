#pragma once

#include <string_view>

#include "corvane/dialect.hpp"

// The switches that make a dialect: the parser and the line editor of a
// dialect (dialect_index.hpp) follow these and nothing else.
namespace corvane::inifile {

// Which line of a repeated key a read takes; every line is listed by a
// read of all values.
enum class Repeats { First, Last };
// What a second header of a section's name means: nothing (the first is
// the section), a continuation of the first, or a section that replaces it.
enum class SectionRepeats { First, Merged, Last };
// How a value's text is read: the one pair of quotes around it dropped
// (profile), as written (configparser), PHP's quoted strings, or the
// option files' quotes and backslash escapes.
enum class Quoting { Pair, None, Php, Mysql };
// How two names compare: folded as the object model folds them, as
// spelt, or as spelt with '-' and '_' alike.
enum class NameMatch { Folded, Exact, DashIsUnderscore };

struct Rules {
  std::string_view comment_starts;         // what starts a comment line, after blanks
  std::string_view inline_comment_starts;  // what starts a comment after a value, outside quotes
  bool colon_delimits = false;             // "k: v" as well as "k = v"
  bool flags = false;                      // a name alone on its line is a key without value
  Repeats repeats = Repeats::First;
  SectionRepeats section_repeats = SectionRepeats::First;
  bool nameless_section = false;  // keys before the first header form the section ""
  bool continuation = false;      // lines indented deeper than a key's continue its value
  bool directives = false;        // lines that start with '!' (my.cnf's !include) are kept, unread
  bool repeats_allowed = true;    // a key may be added again; configparser refuses a repeat
  Quoting quoting = Quoting::Pair;
  NameMatch section_names = NameMatch::Folded;
  NameMatch key_names = NameMatch::Folded;
};

const Rules& RulesOf(Dialect dialect);

}  // namespace corvane::inifile
