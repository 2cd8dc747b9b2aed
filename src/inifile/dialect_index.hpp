#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "inifile/dialect.hpp"
#include "inifile/index.hpp"

namespace corvane::inifile {

// One value of a key as a dialect reads it: its text with comments cut,
// quotes and escapes read and continuation lines joined; a flag (a name
// alone on its line) has none.
template <class Unit>
struct DialectValue {
  bool is_flag = false;
  Text<Unit> text;

  bool operator==(const DialectValue&) const = default;
};

// The text of an Index as a dialect reads it, and the edits that keep to
// its rules. Sections are the Index's headers, grouped by name as the
// dialect groups repeats (RulesOf); keys are the key and flag lines of a
// section's group in file order. It refers to the index, which must
// outlive it.
//
// Names are trimmed of blanks. Every edit answers one splice, and changes
// no byte beyond the lines it concerns; a line it writes must read back,
// by the dialect's rules, as the name and value asked for, or the edit is
// Unrepresentable (the name) or UnrepresentableValue (the value). The
// profile dialect's writes of one value are the Index's own (SetKey).
template <class Unit>
class DialectIndex {
 public:
  using CodeUnit = Unit;
  DialectIndex(const Index<Unit>& index, Dialect dialect);

  Dialect dialect() const { return dialect_; }

  // The sections in file order, each name once; "" first where the
  // dialect reads keys before the first header and some are there.
  std::vector<TextView<Unit>> SectionNames() const;
  bool HasSection(TextView<Unit> section) const;
  // The section's key names in file order, each once, as first spelt.
  std::vector<TextView<Unit>> KeyNames(TextView<Unit> section) const;
  // The value a read of the key takes: its first or last line, as the
  // dialect has it; none when the section holds no line of it.
  std::optional<DialectValue<Unit>> Read(TextView<Unit> section, TextView<Unit> key) const;
  // Every value of the key, in file order.
  std::vector<DialectValue<Unit>> ReadAll(TextView<Unit> section, TextView<Unit> key) const;

  // Sets the value of the line a read takes, keeping an inline comment
  // after it and quoting as the dialect writes; a value on continuation
  // lines is replaced whole. A missing key gets a new line after the
  // section's last key line, in the section's style ("k = v" or "k=v"),
  // or, with uncomment, the first commented-out line of the key
  // (";k = 1", "# k") becomes its line in place. Where spacing is given,
  // a line it writes is "k = v" (true) or "k=v" (false) instead, here and
  // in AddValue and SetValues.
  Edit<Unit> SetValue(TextView<Unit> section, TextView<Unit> key, TextView<Unit> value,
                      bool uncomment = false, std::optional<bool> spacing = std::nullopt) const;
  // Makes the key a flag, as SetValue places it; Unrepresentable where
  // the dialect has no flags.
  Edit<Unit> SetFlag(TextView<Unit> section, TextView<Unit> key, bool uncomment = false) const;
  // Adds one more line of the key, after its last; Unrepresentable where
  // the dialect allows no repeat and the key is there.
  Edit<Unit> AddValue(TextView<Unit> section, TextView<Unit> key, TextView<Unit> value,
                      std::optional<bool> spacing = std::nullopt) const;
  // Removes every line of the key that reads as the value (a flag as none).
  Edit<Unit> RemoveValue(TextView<Unit> section, TextView<Unit> key,
                         const DialectValue<Unit>& value) const;
  // Removes every line of the key, its continuation lines with it.
  Edit<Unit> RemoveKey(TextView<Unit> section, TextView<Unit> key) const;
  // Makes the key's values these, in this order where lines are added:
  // a line whose value is wanted stays where it is, one whose value is not
  // goes, and values not yet held are added after the key's last line.
  Edit<Unit> SetValues(TextView<Unit> section, TextView<Unit> key,
                       const std::vector<TextView<Unit>>& values,
                       std::optional<bool> spacing = std::nullopt) const;
  // Adds a header at the end of the file; Held where the section is there.
  Edit<Unit> AddSection(TextView<Unit> section) const;
  // Removes every header of the section's name and its lines.
  Edit<Unit> RemoveSection(TextView<Unit> section) const;

  // How a line reads by the dialect's rules; public for the tests' tables.
  enum class LineKind : std::uint8_t { Blank, Comment, Directive, Other, Key, Flag };
  struct LineReading {
    LineKind kind = LineKind::Blank;
    TextView<Unit> name;
    std::size_t name_end = 0;  // offsets in the line
    std::size_t delimiter = 0;
    std::size_t value_begin = 0;  // the value as written, quotes included
    std::size_t value_end = 0;
  };
  LineReading ReadLine(TextView<Unit> line) const;

 private:
  struct KeyEntry {
    std::uint32_t section;   // the Index's
    std::uint32_t line;      // the key's line
    std::uint32_t end_line;  // after its last continuation line
    LineReading reading;
  };
  struct Group {
    TextView<Unit> name;
    std::vector<std::uint32_t> sections;  // the Index's, in file order
  };

  // SetValue's and SetFlag's edits before ReadsBack.
  Edit<Unit> ValueSet(TextView<Unit> section, TextView<Unit> key, TextView<Unit> value,
                      bool uncomment, std::optional<bool> spacing) const;
  Edit<Unit> FlagSet(TextView<Unit> section, TextView<Unit> key, bool uncomment) const;
  // The edit, or Unrepresentable where the text after it would not read
  // the key as wanted: lines that continue a value may follow the line
  // written, which only the whole text tells.
  Edit<Unit> ReadsBack(Edit<Unit> edit, TextView<Unit> section, TextView<Unit> key,
                       const DialectValue<Unit>& want) const;
  const Group* FindGroup(TextView<Unit> name) const;
  std::vector<std::size_t> LinesOf(const Group& group, TextView<Unit> key) const;
  DialectValue<Unit> ValueOf(const KeyEntry& key) const;
  // The value as the dialect writes it, quoted as the old one was where
  // it was.
  Text<Unit> Encoded(TextView<Unit> value, TextView<Unit> old) const;
  // Changed where the line reads as the key's line with the value, else
  // which of the two it cannot hold.
  EditKind ReadBack(TextView<Unit> line, TextView<Unit> key, const DialectValue<Unit>& want) const;
  // The line with the value written into it (a flag's after its name).
  Text<Unit> WithValue(TextView<Unit> line, const LineReading& reading, TextView<Unit> value,
                       bool spaced) const;
  // Whether new key lines of the group (else of the file) are written "k = v".
  bool SpacedIn(const Group* group) const;
  // The style asked for, else the group's.
  bool Spaced(const Group* group, std::optional<bool> spacing) const;
  // The line a new key of the group follows; none: the start of the text.
  std::optional<std::size_t> NewKeyAnchor(const Group& group) const;
  // The lines added to the group after the line after (else where a new
  // key goes), or with a new section's header where there is no group.
  Edit<Unit> NewLines(const Group* group, TextView<Unit> section, std::vector<Text<Unit>> lines,
                      std::optional<std::size_t> after) const;
  // The first commented-out line of the key in the group, as it reads
  // with its comment mark taken away (activated).
  std::optional<std::size_t> CommentedLineOf(const Group& group, TextView<Unit> key,
                                             Text<Unit>& activated) const;
  // Where the key's lines begin, and end after the line ending of its
  // last continuation line.
  std::size_t BeginOf(const KeyEntry& key) const;
  std::size_t EndOf(const KeyEntry& key) const;
  // One splice for pieces in file order, the text between them kept.
  Edit<Unit> Joined(std::vector<Splice<Unit>> pieces) const;
  bool HoldsSectionName(TextView<Unit> name) const;
  // Trimmed names the dialect can address, or none.
  std::optional<std::pair<TextView<Unit>, TextView<Unit>>> Names(TextView<Unit> section,
                                                                 TextView<Unit> key) const;

  const Index<Unit>& index_;
  Dialect dialect_;
  const Rules& rules_;
  std::vector<KeyEntry> keys_;               // file order
  std::vector<std::uint32_t> section_keys_;  // the first of each Index section's keys; one more
  std::vector<Group> groups_;                // file order of each name's first header
};

extern template class DialectIndex<char>;
extern template class DialectIndex<char16_t>;

}  // namespace corvane::inifile
