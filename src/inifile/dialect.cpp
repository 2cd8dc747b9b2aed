#include "inifile/dialect.hpp"

namespace corvane::inifile {

namespace {

constexpr Rules kProfile = [] {
  Rules rules;
  rules.comment_starts = ";";
  return rules;
}();

// configparser's defaults: '#' and ';' comment lines only, '=' and ':',
// keys lowercased, sections as spelt; strict, so a repeat is refused when
// written and read as its non-strict reading has it (the last wins).
constexpr Rules kPython = [] {
  Rules rules;
  rules.comment_starts = "#;";
  rules.colon_delimits = true;
  rules.flags = true;
  rules.repeats = Repeats::Last;
  rules.section_repeats = SectionRepeats::Merged;
  rules.continuation = true;
  rules.repeats_allowed = false;
  rules.quoting = Quoting::None;
  rules.section_names = NameMatch::Exact;
  return rules;
}();

// parse_ini_file: '#' starts no comment (a "#k = v" line is the key "#k"),
// a name alone is nothing, a later section of a name replaces the earlier.
constexpr Rules kPhp = [] {
  Rules rules;
  rules.comment_starts = ";";
  rules.inline_comment_starts = ";";
  rules.repeats = Repeats::Last;
  rules.section_repeats = SectionRepeats::Last;
  rules.nameless_section = true;
  rules.quoting = Quoting::Php;
  rules.section_names = NameMatch::Exact;
  rules.key_names = NameMatch::Exact;
  return rules;
}();

// Option files: group names ignore case, every line of a group counts,
// "#" ends a value anywhere outside quotes, ";" only starts a line.
constexpr Rules kMysql = [] {
  Rules rules;
  rules.comment_starts = "#;";
  rules.inline_comment_starts = "#";
  rules.flags = true;
  rules.repeats = Repeats::Last;
  rules.section_repeats = SectionRepeats::Merged;
  rules.directives = true;
  rules.quoting = Quoting::Mysql;
  rules.section_names = NameMatch::Folded;
  rules.key_names = NameMatch::DashIsUnderscore;
  return rules;
}();

// The files Ansible's ini_file edits, as its lines find them: '#' and ';'
// start comment lines and nothing else is a comment; "k = v" with '=' only,
// a name alone is a key without a value, the keys before the first header
// are read, the first line of a repeated key is its value, and a section's
// later headers continue it. Values are as written, quotes and all. Names
// ignore case as the profile functions' do, so that an edit of [cache]
// finds [Cache] rather than adding a second one beside it.
constexpr Rules kAnsible = [] {
  Rules rules;
  rules.comment_starts = "#;";
  rules.flags = true;
  rules.section_repeats = SectionRepeats::Merged;
  rules.nameless_section = true;
  rules.quoting = Quoting::None;
  return rules;
}();

}  // namespace

const Rules& RulesOf(Dialect dialect) {
  switch (dialect) {
    case Dialect::Python:
      return kPython;
    case Dialect::Php:
      return kPhp;
    case Dialect::Mysql:
      return kMysql;
    case Dialect::Ansible:
      return kAnsible;
    case Dialect::Profile:
      break;
  }
  return kProfile;
}

}  // namespace corvane::inifile
