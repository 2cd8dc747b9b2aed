/*
 * Reads INI text by one dialect's rules and works out edits as splices, leaving the text itself
 * alone. The constructor records the key and flag lines in file order in keys_, marks where each
 * section's run starts in section_keys_, and gathers sections of one name into groups_; reads then
 * find a group, and in it the key's lines. ReadLine decides what a line is, both here and when an
 * edit tests a line it has built through ReadBack. Names are views into the indexed text, so that
 * text has to outlive this object, and a splice fits only the text it was worked out from.
 */
#include "inifile/dialect_index.hpp"

#include <algorithm>

#include "core/holdable.hpp"
#include "inifile/line_style.hpp"

namespace corvane::inifile {

namespace {

// The marks come as plain char strings, so one set serves both code units; they have to be ASCII
// to mean the same character once widened.
template <class Unit>
constexpr bool IsIn(std::string_view set, Unit unit) {
  return std::any_of(set.begin(), set.end(), [&](char c) { return unit == Unit(c); });
}

template <class Unit>
constexpr bool IsQuote(Unit unit) {
  return unit == Unit('"') || unit == Unit('\'');
}

template <class Unit>
bool NamesMatch(NameMatch match, TextView<Unit> a, TextView<Unit> b) {
  switch (match) {
    case NameMatch::Folded:
      return EqualsIgnoringCase(a, b);
    case NameMatch::Exact:
      return a == b;
    case NameMatch::DashIsUnderscore:
      break;
  }
  // Case still counts here: "max_size" matches "max-size" but not "Max-size". Given both ends,
  // std::equal also answers false for names of different lengths.
  const auto dash = [](Unit unit) { return unit == Unit('_') ? Unit('-') : unit; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](Unit x, Unit y) { return dash(x) == dash(y); });
}

// Where a comment starts in the line from `from` on, outside quotes; the
// line's end where none does. PHP's quoted strings may stand anywhere in a
// value; an option file's quotes count only where the value starts with one.
template <class Unit>
std::size_t InlineCommentAt(const Rules& rules, TextView<Unit> line, std::size_t from) {
  // With no inline comment marks the line runs to its end whatever its quotes, so there is nothing
  // to scan for.
  if (rules.inline_comment_starts.empty()) return line.size();
  const bool quotes_anywhere = rules.quoting == Quoting::Php;
  Unit quote = 0;
  bool quoted = false;
  for (std::size_t i = from; i < line.size(); ++i) {
    const Unit unit = line[i];
    if (quoted) {
      // A backslash hides the next unit inside double quotes only. In "a\";b" ; c the escaped mark
      // at 3 does not close the string, so the semicolon at 4 is text and the comment starts at 8.
      // A string left open runs to the line's end and hides any mark in it.
      if (unit == Unit('\\') && quote == Unit('"') && i + 1 < line.size()) {
        ++i;
      } else if (unit == quote) {
        quoted = false;
      }
    } else if (IsQuote(unit) && (quotes_anywhere || i == from)) {
      // Outside PHP a quote opens a string only at `from`, so callers have to pass the value's
      // first unit: in an option file the apostrophe of it's # x opens nothing and the comment is
      // still found.
      quoted = true;
      quote = unit;
    } else if (IsIn(rules.inline_comment_starts, unit)) {
      return i;
    }
  }
  return line.size();
}

// PHP's value: double-quoted strings read \" and \\, single-quoted ones
// are literal, and the parts between them are trimmed and joined on.
template <class Unit>
Text<Unit> PhpDecoded(TextView<Unit> raw) {
  // For example "a" b 'c' reads as abc: the blanks around b lie outside the quotes and are trimmed
  // away.
  Text<Unit> out;
  std::size_t i = 0;
  while (i < raw.size()) {
    if (raw[i] == Unit('"')) {
      std::size_t j = i + 1;
      for (; j < raw.size() && raw[j] != Unit('"'); ++j) {
        if (raw[j] == Unit('\\') && j + 1 < raw.size() &&
            (raw[j + 1] == Unit('"') || raw[j + 1] == Unit('\\'))) {
          ++j;
        }
        out.push_back(raw[j]);
      }
      // With no closing mark j stops at the end and i lands one past it, which ends the outer
      // loop; the text so far is kept.
      i = j + 1;
    } else if (raw[i] == Unit('\'')) {
      // An unclosed single quote takes the rest of the value: find then gives npos, which min
      // brings down to the size.
      const std::size_t close = std::min(raw.find(Unit('\''), i + 1), raw.size());
      out.append(raw.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      // raw[i] is no quote here, so j moves on by at least one unit and the outer loop cannot
      // stall.
      std::size_t j = i;
      while (j < raw.size() && !IsQuote(raw[j])) ++j;
      out.append(Trim(raw.substr(i, j - i)));
      i = j;
    }
  }
  return out;
}

// An option file's value: one pair of quotes around it dropped, then the
// escapes \b \t \n \r \s \\ \' \" read, quoted or not; another backslash
// stays as written.
template <class Unit>
Text<Unit> MysqlDecoded(TextView<Unit> raw) {
  // The size test keeps a lone quote mark from counting as both ends of a pair.
  if (raw.size() >= 2 && IsQuote(raw.front()) && raw.front() == raw.back()) {
    raw = raw.substr(1, raw.size() - 2);
  }
  Text<Unit> out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A backslash with nothing after it is kept as it is, which also keeps the read of raw[i + 1]
    // below in range.
    if (raw[i] != Unit('\\') || i + 1 == raw.size()) {
      out.push_back(raw[i]);
      continue;
    }
    const Unit next = raw[i + 1];
    Unit read = 0;
    // Widening to char32_t lets one set of case labels serve both code units.
    switch (static_cast<char32_t>(next)) {
      case U'b':
        read = Unit('\b');
        break;
      case U't':
        read = Unit('\t');
        break;
      case U'n':
        read = Unit('\n');
        break;
      case U'r':
        read = Unit('\r');
        break;
      case U's':
        read = Unit(' ');
        break;
      case U'\\':
      case U'\'':
      case U'"':
        read = next;
        break;
      default:
        // Only the backslash goes out here; the unit after it is taken on the next round, so \q
        // stays \q.
        out.push_back(raw[i]);
        continue;
    }
    out.push_back(read);
    ++i;
  }
  return out;
}

// Takes the raw text between a reading's value_begin and value_end, or a joined continuation
// value, and gives what a reader sees. Encoded is its counterpart for writing, and ReadBack checks
// that the two agree on a given line.
template <class Unit>
Text<Unit> Decoded(Quoting quoting, TextView<Unit> raw) {
  switch (quoting) {
    case Quoting::Pair:
      return Text<Unit>(Unquote(Trim(UpToNul(raw))));
    case Quoting::None:
      return Text<Unit>(raw);
    case Quoting::Php:
      return PhpDecoded(raw);
    case Quoting::Mysql:
      break;
  }
  return MysqlDecoded(raw);
}

template <class Unit>
bool HasAny(TextView<Unit> text, std::string_view set) {
  return std::any_of(text.begin(), text.end(), [&](Unit unit) { return IsIn(set, unit); });
}

// The value inside quote marks, its backslashes and quote marks escaped.
template <class Unit>
Text<Unit> Quoted(TextView<Unit> value, Unit quote) {
  Text<Unit> out(1, quote);
  for (const Unit unit : value) {
    // Only the mark in use is escaped: between double quotes it's stays as it is, while a"b
    // becomes "a\"b". MysqlDecoded undoes both escapes.
    if (unit == Unit('\\') || unit == quote) out.push_back(Unit('\\'));
    out.push_back(unit);
  }
  out.push_back(quote);
  return out;
}

template <class Unit>
Edit<Unit> Changed(Splice<Unit> splice, bool adds_key = false) {
  return {EditKind::Changed, std::move(splice), adds_key};
}

template <class Unit>
Edit<Unit> Refused(EditKind kind = EditKind::Unrepresentable) {
  return {kind, {}};
}

}  // namespace

template <class Unit>
DialectIndex<Unit>::DialectIndex(const Index<Unit>& index, Dialect dialect)
    : index_(index), dialect_(dialect), rules_(RulesOf(dialect)) {
  const std::size_t sections = index.SectionCount();
  // One entry more than there are sections, so the keys of section s are always those from
  // section_keys_[s] up to section_keys_[s + 1]. Sections with 2, 0 and 3 keys give 0, 2, 2, 5.
  section_keys_.reserve(sections + 1);
  for (std::size_t section = 0; section < sections; ++section) {
    // Pushed before the skip below, so that a nameless part the dialect ignores still has an empty
    // run and the numbers of later sections stay in step.
    section_keys_.push_back(static_cast<std::uint32_t>(keys_.size()));
    if (section == 0 && !rules_.nameless_section) continue;
    const SectionSpan& span = index.Section(section);
    for (std::size_t line = span.first; line < span.last; ++line) {
      const TextView<Unit> text = index.LineText(line);
      const LineReading reading = ReadLine(text);
      if (reading.kind != LineKind::Key && reading.kind != LineKind::Flag) continue;
      std::size_t end_line = line + 1;
      if (rules_.continuation && reading.kind == LineKind::Key) {
        // Blank lines and comments end no value; a line indented no deeper does.
        const auto indent = static_cast<std::size_t>(reading.name.data() - text.data());
        for (std::size_t next = line + 1; next < span.last; ++next) {
          const TextView<Unit> more = index.LineText(next);
          const std::size_t lead = BlanksAtStart(more);
          if (lead == more.size() || IsIn(rules_.comment_starts, more[lead])) continue;
          if (lead <= indent) break;
          end_line = next + 1;
        }
      }
      keys_.push_back({static_cast<std::uint32_t>(section), static_cast<std::uint32_t>(line),
                       static_cast<std::uint32_t>(end_line), reading});
      // The loop's own step then lands on the first line past the value; without this an indented
      // "a = b" inside a value would be taken as a key.
      line = end_line - 1;
    }
  }
  section_keys_.push_back(static_cast<std::uint32_t>(keys_.size()));
  // Groups are made after the keys, in order of first appearance. A group keeps the spelling of
  // its first header even when a later section replaces the first.
  for (std::size_t section = 0; section < sections; ++section) {
    if (section == 0) {
      if (rules_.nameless_section) groups_.push_back({TextView<Unit>(), {0}});
      continue;
    }
    const TextView<Unit> name = index.SectionName(section);
    // "[]" repeats the part before the first header, which no dialect edits.
    if (name.empty()) continue;
    const auto same = std::find_if(groups_.begin(), groups_.end(), [&](const Group& group) {
      return !group.name.empty() && NamesMatch(rules_.section_names, group.name, name);
    });
    const auto number = static_cast<std::uint32_t>(section);
    // With [a] as sections 1 and 3, Merged gives {1, 3} and Last gives {3}; under any other rule
    // the first stays and the group is {1}. Section numbers go in ascending, which LinesOf passes
    // on to the edits.
    if (same == groups_.end()) {
      groups_.push_back({name, {number}});
    } else if (rules_.section_repeats == SectionRepeats::Merged) {
      same->sections.push_back(number);
    } else if (rules_.section_repeats == SectionRepeats::Last) {
      same->sections.assign(1, number);
    }
  }
}

// Sorts one line by the dialect's rules and gives offsets into it. Comment and directive marks are
// tested before the key is split off, so ";a=b" is no key under a dialect where ; starts comments.
// Section headers are not looked for: the constructor passes lines from inside sections, and
// ReadBack tests for a header itself.
template <class Unit>
auto DialectIndex<Unit>::ReadLine(TextView<Unit> line) const -> LineReading {
  const auto Reading = [](LineKind kind) {
    LineReading reading;
    reading.kind = kind;
    return reading;
  };
  const std::size_t first = BlanksAtStart(line);
  if (first == line.size()) return {};
  if (IsIn(rules_.comment_starts, line[first])) return Reading(LineKind::Comment);
  if (rules_.directives && line[first] == Unit('!')) return Reading(LineKind::Directive);
  const std::optional<LineKey<Unit>> key =
      rules_.colon_delimits ? KeyOfLine<Unit, EqualsOrColonDelimits>(line) : KeyOfLine(line);
  if (!key) return Reading(LineKind::Other);
  // Works by pointer distance, so the part has to be a view into this very line and not a copy.
  const auto at = [&](TextView<Unit> part) {
    return static_cast<std::size_t>(part.data() - line.data()) + part.size();
  };
  // Scanned from the line's first unit, to see whether a comment comes before the delimiter: with
  // # as a mark, "skip # a=b" is the flag "skip" and not a key with a value.
  const std::size_t comment = InlineCommentAt(rules_, line, first);
  if (!key->has_equals || comment < key->delimiter) {
    // A comment before the delimiter leaves a name alone on its line.
    if (!rules_.flags) return Reading(LineKind::Other);
    const TextView<Unit> name = Trim(UpToNul(line.substr(first, comment - first)));
    if (name.empty()) return Reading(LineKind::Other);
    // A flag has no delimiter or value, so all its offsets stand at the end of its name, where
    // WithValue puts them in.
    const std::size_t end = at(name);
    return {LineKind::Flag, name, end, end, end, end};
  }
  // A name cut at a NUL is trimmed again, so that a read of it finds it.
  const TextView<Unit> name = Trim(key->name);
  if (name.empty()) return Reading(LineKind::Other);
  // With ; as a mark, "k = v ; c" gives name_end 1, delimiter 2, value_begin 4 and value_end 5.
  // The comment is looked for again from value_begin, since an option file's quotes count only
  // there. Blanks after the value stay outside it, so an edit keeps them.
  const std::size_t after = key->delimiter + 1;
  const std::size_t value_begin = after + BlanksAtStart(line.substr(after));
  const TextView<Unit> value =
      Trim(line.substr(value_begin, InlineCommentAt(rules_, line, value_begin) - value_begin));
  return {LineKind::Key, name, at(name), key->delimiter, value_begin, at(value)};
}

// Expects a name already trimmed. An empty one finds the nameless group and no other, and null
// means that the dialect sees no such section.
template <class Unit>
auto DialectIndex<Unit>::FindGroup(TextView<Unit> name) const -> const Group* {
  for (const Group& group : groups_) {
    if (name.empty() ? group.name.empty()
                     : !group.name.empty() && NamesMatch(rules_.section_names, group.name, name)) {
      return &group;
    }
  }
  return nullptr;
}

// Gives positions in keys_, not line numbers, in file order. Read and the edits rely on that order
// to take the first or last line, and Joined needs it for its pieces.
template <class Unit>
std::vector<std::size_t> DialectIndex<Unit>::LinesOf(const Group& group, TextView<Unit> key) const {
  std::vector<std::size_t> lines;
  for (const std::uint32_t section : group.sections) {
    for (std::size_t k = section_keys_[section]; k < section_keys_[section + 1]; ++k) {
      if (NamesMatch(rules_.key_names, keys_[k].reading.name, key)) lines.push_back(k);
    }
  }
  return lines;
}

template <class Unit>
DialectValue<Unit> DialectIndex<Unit>::ValueOf(const KeyEntry& key) const {
  if (key.reading.kind == LineKind::Flag) return {true, {}};
  const TextView<Unit> line = index_.LineText(key.line);
  const LineReading& reading = key.reading;
  if (key.end_line == key.line + 1) {
    return {false, Decoded(rules_.quoting, line.substr(reading.value_begin,
                                                       reading.value_end - reading.value_begin))};
  }
  // Continuation lines join with line feeds, each trimmed; comments among
  // them are left out, blank lines kept as empty ones.
  Text<Unit> joined(line.substr(reading.value_begin, reading.value_end - reading.value_begin));
  for (std::size_t next = key.line + 1; next < key.end_line; ++next) {
    const TextView<Unit> more = Trim(index_.LineText(next));
    if (!more.empty() && IsIn(rules_.comment_starts, more.front())) continue;
    joined.push_back(Unit('\n'));
    joined.append(more);
  }
  return {false, Decoded(rules_.quoting, TextView<Unit>(joined))};
}

template <class Unit>
std::vector<TextView<Unit>> DialectIndex<Unit>::SectionNames() const {
  std::vector<TextView<Unit>> names;
  for (const Group& group : groups_) {
    // The nameless part is listed only when it holds a key or flag. Its group exists only if
    // section 0 does, so section_keys_ has the two entries read here.
    if (!group.name.empty() || section_keys_[1] > section_keys_[0]) names.push_back(group.name);
  }
  return names;
}

template <class Unit>
bool DialectIndex<Unit>::HasSection(TextView<Unit> section) const {
  return FindGroup(Trim(section)) != nullptr;
}

template <class Unit>
std::vector<TextView<Unit>> DialectIndex<Unit>::KeyNames(TextView<Unit> section) const {
  std::vector<TextView<Unit>> names;
  const Group* group = FindGroup(Trim(section));
  if (!group) return names;
  for (const std::uint32_t number : group->sections) {
    for (std::size_t k = section_keys_[number]; k < section_keys_[number + 1]; ++k) {
      const TextView<Unit> name = keys_[k].reading.name;
      // A name is compared by the dialect's own rule, so two spellings of one key are listed once,
      // as first written. The views point into the indexed text.
      const bool listed = std::any_of(names.begin(), names.end(), [&](TextView<Unit> seen) {
        return NamesMatch(rules_.key_names, seen, name);
      });
      if (!listed) names.push_back(name);
    }
  }
  return names;
}

template <class Unit>
std::optional<DialectValue<Unit>> DialectIndex<Unit>::Read(TextView<Unit> section,
                                                           TextView<Unit> key) const {
  const Group* group = FindGroup(Trim(section));
  if (!group) return std::nullopt;
  const std::vector<std::size_t> lines = LinesOf(*group, Trim(key));
  if (lines.empty()) return std::nullopt;
  // ValueSet and FlagSet pick their line by this same rule, so an edit changes the line that a
  // read answers from.
  return ValueOf(keys_[rules_.repeats == Repeats::First ? lines.front() : lines.back()]);
}

template <class Unit>
std::vector<DialectValue<Unit>> DialectIndex<Unit>::ReadAll(TextView<Unit> section,
                                                            TextView<Unit> key) const {
  std::vector<DialectValue<Unit>> values;
  const Group* group = FindGroup(Trim(section));
  if (!group) return values;
  for (const std::size_t k : LinesOf(*group, Trim(key))) values.push_back(ValueOf(keys_[k]));
  return values;
}

// Writes a value so that Decoded gives it back, as near as the dialect allows. `old` is the raw
// text being replaced, empty for a new line; a value that stood in quotes stays in quotes.
template <class Unit>
Text<Unit> DialectIndex<Unit>::Encoded(TextView<Unit> value, TextView<Unit> old) const {
  const bool was_quoted = old.size() >= 2 && IsQuote(old.front()) && old.front() == old.back();
  // Blanks at either end would be trimmed away on reading, so such a value needs quotes where the
  // dialect has them.
  const bool blank_at_end = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
  switch (rules_.quoting) {
    case Quoting::Php: {
      // Characters PHP reads as operators, comments or quotes need quotes.
      if (!was_quoted && !blank_at_end && !HasAny(value, ";\"'=&|^~!(){}[]$")) {
        return Text<Unit>(value);
      }
      const Unit quote = was_quoted ? old.front() : Unit('"');
      // Nothing is escaped between single quotes, so they stay only while the value has none of
      // its own: 'x' set to it's becomes "it's".
      if (quote == Unit('\'') && !HasAny(value, "'")) {
        return Unit('\'') + Text<Unit>(value) + Unit('\'');
      }
      return Quoted(value, Unit('"'));
    }
    case Quoting::Mysql: {
      const bool needs = was_quoted || blank_at_end || HasAny(value, "#") ||
                         (!value.empty() && (IsQuote(value.front()) || IsQuote(value.back())));
      if (needs) return Quoted(value, was_quoted ? old.front() : Unit('"'));
      Text<Unit> escaped;
      // Escapes are read outside quotes too, so each backslash is doubled: C:\temp is written
      // C:\\temp, or its \t would come back as a tab.
      for (const Unit unit : value) {
        if (unit == Unit('\\')) escaped.push_back(unit);
        escaped.push_back(unit);
      }
      return escaped;
    }
    case Quoting::Pair:
    case Quoting::None:
      break;
  }
  // These dialects get the value as it stands. One that would read differently, such as a value
  // with blanks at its end that get trimmed, is left for ReadBack to refuse.
  return Text<Unit>(value);
}

// Reads a line that an edit has built as a parser would, and answers Changed only if the wanted
// key and value come back. A wrong name is Unrepresentable, a wrong value UnrepresentableValue. It
// sees one line alone; what the lines around it do to a value is for ReadsBack.
template <class Unit>
EditKind DialectIndex<Unit>::ReadBack(TextView<Unit> line, TextView<Unit> key,
                                      const DialectValue<Unit>& want) const {
  // ReadLine knows no headers, so a key that makes the line look like one has to be caught here.
  if (ReadHeader(line).is_header) return EditKind::Unrepresentable;
  const LineReading reading = ReadLine(line);
  const bool keyed = reading.kind == LineKind::Key || reading.kind == LineKind::Flag;
  // Names are compared unit by unit, not by the dialect's looser rule: a key "a=b" written as
  // "a=b=1" reads as "a" and is refused.
  if (!keyed || reading.name != key) return EditKind::Unrepresentable;
  if ((reading.kind == LineKind::Flag) != want.is_flag) return EditKind::UnrepresentableValue;
  if (want.is_flag) return EditKind::Changed;
  const Text<Unit> read = Decoded(
      rules_.quoting, line.substr(reading.value_begin, reading.value_end - reading.value_begin));
  return read == want.text ? EditKind::Changed : EditKind::UnrepresentableValue;
}

template <class Unit>
Text<Unit> DialectIndex<Unit>::WithValue(TextView<Unit> line, const LineReading& reading,
                                         TextView<Unit> value, bool spaced) const {
  if (reading.kind == LineKind::Flag) {
    // The delimiter and value go in right after the name and the rest of the line is kept, so with
    // spaces "skip # why" becomes "skip = 1 # why".
    Text<Unit> out(line.substr(0, reading.name_end));
    out.append(KeyLine<Unit>(TextView<Unit>(), Encoded(value, {}), spaced));
    out.append(line.substr(reading.name_end));
    return out;
  }
  const Text<Unit> encoded =
      Encoded(value, line.substr(reading.value_begin, reading.value_end - reading.value_begin));
  // Only the units between value_begin and value_end are replaced; indentation, spacing, delimiter
  // and a trailing comment stay, as in "k = v ; c" becoming "k = w ; c".
  Text<Unit> out(line.substr(0, reading.value_begin));
  // "k =" becomes "k = v", as its blank before the delimiter asks.
  if (reading.value_begin == reading.value_end && reading.value_begin == reading.delimiter + 1 &&
      reading.delimiter > 0 && IsBlank(line[reading.delimiter - 1]) && !encoded.empty()) {
    out.push_back(Unit(' '));
  }
  out.append(encoded);
  out.append(line.substr(reading.value_end));
  return out;
}

// Tells whether new lines should have blanks around the delimiter, from the key lines of the
// group, or of the whole file when the group is null or has none. Flags have no delimiter and are
// not counted.
template <class Unit>
bool DialectIndex<Unit>::SpacedIn(const Group* group) const {
  StyleTally style;
  const auto tally = [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      if (keys_[k].reading.kind != LineKind::Key) continue;
      style.Count(SpacedAround(index_.LineText(keys_[k].line), keys_[k].reading.delimiter));
    }
  };
  if (group) {
    for (const std::uint32_t s : group->sections) tally(section_keys_[s], section_keys_[s + 1]);
  }
  if (!style.Any()) tally(0, keys_.size());
  return style.Spaced();
}

template <class Unit>
bool DialectIndex<Unit>::Spaced(const Group* group, std::optional<bool> spacing) const {
  return spacing ? *spacing : SpacedIn(group);
}

template <class Unit>
std::optional<std::size_t> DialectIndex<Unit>::NewKeyAnchor(const Group& group) const {
  // Blank lines and comments before the next header lead into it.
  const SectionSpan& span = index_.Section(group.sections.back());
  std::size_t anchor = span.last;
  while (anchor > span.first) {
    const LineKind kind = ReadLine(index_.LineText(anchor - 1)).kind;
    if (kind != LineKind::Blank && kind != LineKind::Comment) break;
    --anchor;
  }
  if (anchor > span.first) return anchor - 1;
  if (span.header != SectionSpan::kNoHeader) return span.header;
  // The part before the first header has no line to follow when it holds no more than blanks and
  // comments.
  return std::nullopt;
}

// Puts finished lines into the file. A null group means that the section is missing: it is then
// added at the end of the text with its header, the one use of `section`. Otherwise the lines go
// below `after`, or below NewKeyAnchor's line when that is not given.
template <class Unit>
Edit<Unit> DialectIndex<Unit>::NewLines(const Group* group, TextView<Unit> section,
                                        std::vector<Text<Unit>> lines,
                                        std::optional<std::size_t> after) const {
  if (!group) {
    const std::size_t end = index_.text().size();
    Text<Unit> text = index_.BreakBeforeAppend() + index_.HeaderLine(section);
    for (const Text<Unit>& line : lines) text.append(line).append(index_.LineEnding());
    return Changed<Unit>({end, end, std::move(text)}, true);
  }
  if (!after) after = NewKeyAnchor(*group);
  return Changed(index_.LinesInsertedAfter(after, lines), true);
}

// Looks for the key in comment lines, which keys_ does not hold, so it goes through the sections'
// raw lines and takes the first match. `activated` is set only when a line is found.
template <class Unit>
std::optional<std::size_t> DialectIndex<Unit>::CommentedLineOf(const Group& group,
                                                               TextView<Unit> key,
                                                               Text<Unit>& activated) const {
  for (const std::uint32_t section : group.sections) {
    const SectionSpan& span = index_.Section(section);
    for (std::size_t line = span.first; line < span.last; ++line) {
      const TextView<Unit> text = index_.LineText(line);
      std::size_t mark = 0;
      while (mark < text.size() && IsBlank(text[mark])) ++mark;
      if (mark == text.size() || !IsIn(rules_.comment_starts, text[mark])) continue;
      std::size_t rest = mark;
      while (rest < text.size() && IsIn(rules_.comment_starts, text[rest])) ++rest;
      while (rest < text.size() && IsBlank(text[rest])) ++rest;
      // The indentation is kept, while the run of marks and the blanks after it go: "  ;; port =
      // 1" becomes "  port = 1".
      Text<Unit> candidate(text.substr(0, mark));
      candidate.append(text.substr(rest));
      const LineReading reading = ReadLine(candidate);
      if ((reading.kind == LineKind::Key || reading.kind == LineKind::Flag) &&
          NamesMatch(rules_.key_names, reading.name, key)) {
        // The reading's views point into the candidate, which is moved away here, so callers read
        // `activated` again with ReadLine.
        activated = std::move(candidate);
        return line;
      }
    }
  }
  return std::nullopt;
}

template <class Unit>
std::size_t DialectIndex<Unit>::BeginOf(const KeyEntry& key) const {
  return index_.Line(key.line).begin;
}

template <class Unit>
std::size_t DialectIndex<Unit>::EndOf(const KeyEntry& key) const {
  // The start of the line after the entry, so a removal takes the line ending and any continuation
  // lines along. Edits that replace a line stop at its `end` instead, to keep the ending.
  return index_.Line(key.end_line - 1).next;
}

template <class Unit>
Edit<Unit> DialectIndex<Unit>::Joined(std::vector<Splice<Unit>> pieces) const {
  if (pieces.empty()) return {};
  const TextView<Unit> text = index_.text();
  // An edit is a single splice, so several pieces become one that spans them all and copies what
  // lies between. Removing 10 to 20 and 30 to 40 gives 10 to 40 with the old text of 20 to 30.
  // Pieces have to be in ascending order and must not overlap.
  Splice<Unit> joined{pieces.front().begin, pieces.back().end, {}};
  std::size_t at = joined.begin;
  for (const Splice<Unit>& piece : pieces) {
    joined.text.append(text.substr(at, piece.begin - at)).append(piece.text);
    at = piece.end;
  }
  return Changed(std::move(joined));
}

template <class Unit>
bool DialectIndex<Unit>::HoldsSectionName(TextView<Unit> name) const {
  if (name.empty()) return rules_.nameless_section;
  return holdable::SectionNameFault(name) == holdable::NameFault::None;
}

// Trims both names as the reads do, so that what is written can be found again, and refuses an
// empty key, one that breaks its line, or a section name that no header can hold.
template <class Unit>
auto DialectIndex<Unit>::Names(TextView<Unit> section, TextView<Unit> key) const
    -> std::optional<std::pair<TextView<Unit>, TextView<Unit>>> {
  const TextView<Unit> section_name = Trim(section);
  const TextView<Unit> key_name = Trim(key);
  if (!HoldsSectionName(section_name) || key_name.empty() || holdable::BreaksLine(key_name)) {
    return std::nullopt;
  }
  return std::pair{section_name, key_name};
}

template <class Unit>
Edit<Unit> DialectIndex<Unit>::ReadsBack(Edit<Unit> edit, TextView<Unit> section,
                                         TextView<Unit> key, const DialectValue<Unit>& want) const {
  // Only where values continue can neighbouring lines change what a key reads as: a new line may
  // be taken into the value above it, or may take in deeper lines below. ReadBack cannot see that,
  // so the edited text is indexed anew and read.
  if (!rules_.continuation || edit.kind != EditKind::Changed) return edit;
  Text<Unit> after(index_.text());
  after.replace(edit.splice.begin, edit.splice.end - edit.splice.begin, edit.splice.text);
  // This index and the one made from it look into `after`, which has to stay alive and unchanged
  // until the read is done.
  const Index<Unit> index{TextView<Unit>(after)};
  if (DialectIndex(index, dialect_).Read(section, key) != want) return Refused<Unit>();
  return edit;
}

template <class Unit>
Edit<Unit> DialectIndex<Unit>::SetValue(TextView<Unit> section, TextView<Unit> key,
                                        TextView<Unit> value, bool uncomment,
                                        std::optional<bool> spacing) const {
  return ReadsBack(ValueSet(section, key, value, uncomment, spacing), section, key,
                   {false, Text<Unit>(value)});
}

template <class Unit>
Edit<Unit> DialectIndex<Unit>::SetFlag(TextView<Unit> section, TextView<Unit> key,
                                       bool uncomment) const {
  return ReadsBack(FlagSet(section, key, uncomment), section, key, {true, {}});
}

// Tries in turn the key's own line, a commented line of it when `uncomment` is set, and a new
// line. Whatever is built passes ReadBack before it is offered; SetValue then runs ReadsBack on
// the result.
template <class Unit>
Edit<Unit> DialectIndex<Unit>::ValueSet(TextView<Unit> section, TextView<Unit> key,
                                        TextView<Unit> value, bool uncomment,
                                        std::optional<bool> spacing) const {
  if (dialect_ == Dialect::Profile && !spacing) {
    // The profile rules' writes are the Index's; only an activation or a
    // style asked for is not.
    const std::optional<std::size_t> found = index_.FindSection(Trim(section));
    // Uncommenting matters only when the section is there without a line of the key; otherwise the
    // Index can write at once.
    if (!uncomment || !found || index_.HoldsLineOfKey(*found, Trim(key))) {
      return index_.SetKey(section, key, value);
    }
  }
  if (holdable::BreaksLine(value)) return Refused<Unit>(EditKind::UnrepresentableValue);
  const auto names = Names(section, key);
  if (!names) return Refused<Unit>();
  const auto [section_name, key_name] = *names;
  const DialectValue<Unit> want{false, Text<Unit>(value)};
  const Group* group = FindGroup(section_name);
  const bool spaced = Spaced(group, spacing);
  if (group) {
    const std::vector<std::size_t> lines = LinesOf(*group, key_name);
    if (!lines.empty()) {
      const KeyEntry& target =
          keys_[rules_.repeats == Repeats::First ? lines.front() : lines.back()];
      // A line that already reads as the value is left alone, even if its quotes or spacing differ
      // from what would be written.
      if (ValueOf(target) == want) return {};
      const LineSpan span = index_.Line(target.line);
      const Text<Unit> line =
          WithValue(index_.LineText(target.line), target.reading, value, spaced);
      // Checked against the name as the line spells it, since the match may have been a looser one
      // and the spelling is kept.
      if (const EditKind fault = ReadBack(line, target.reading.name, want);
          fault != EditKind::Changed) {
        return Refused<Unit>(fault);
      }
      // A value on continuation lines goes whole, their line endings but the last with it.
      const std::size_t end = index_.Line(target.end_line - 1).end;
      return Changed<Unit>({span.begin, end, line});
    }
    Text<Unit> activated;
    if (uncomment) {
      if (const auto line = CommentedLineOf(*group, key_name, activated)) {
        // The commented line may hold an old value or be a bare name; WithValue deals with both,
        // and the result replaces that whole line.
        const Text<Unit> written = WithValue(activated, ReadLine(activated), value, spaced);
        const LineReading reading = ReadLine(written);
        if (const EditKind fault = ReadBack(written, reading.name, want);
            fault != EditKind::Changed) {
          return Refused<Unit>(fault);
        }
        const LineSpan span = index_.Line(*line);
        return Changed<Unit>({span.begin, span.end, written}, true);
      }
    }
  }
  // No commented line was found, so the profile rules' write goes back to the Index.
  if (dialect_ == Dialect::Profile && !spacing) return index_.SetKey(section, key, value);
  Text<Unit> line = KeyLine<Unit>(key_name, Encoded(value, {}), spaced);
  if (const EditKind fault = ReadBack(line, key_name, want); fault != EditKind::Changed) {
    return Refused<Unit>(fault);
  }
  return NewLines(group, section_name, {std::move(line)}, std::nullopt);
}

template <class Unit>
Edit<Unit> DialectIndex<Unit>::FlagSet(TextView<Unit> section, TextView<Unit> key,
                                       bool uncomment) const {
  const auto names = Names(section, key);
  if (!rules_.flags || !names) return Refused<Unit>();
  const auto [section_name, key_name] = *names;
  const DialectValue<Unit> flag{true, {}};
  const Group* group = FindGroup(section_name);
  // A flag's line is its name, what followed a key's value kept.
  const auto flagged = [&](TextView<Unit> line, const LineReading& reading) {
    Text<Unit> out(line.substr(0, reading.name_end));
    // With ; as a mark, "k = v ; c" becomes "k ; c": delimiter and value go, the comment stays.
    if (reading.kind == LineKind::Key) out.append(line.substr(reading.value_end));
    return out;
  };
  if (group) {
    const std::vector<std::size_t> lines = LinesOf(*group, key_name);
    if (!lines.empty()) {
      const KeyEntry& target =
          keys_[rules_.repeats == Repeats::First ? lines.front() : lines.back()];
      // The line read from is a flag already, so there is nothing to write.
      if (target.reading.kind == LineKind::Flag) return {};
      const Text<Unit> line = flagged(index_.LineText(target.line), target.reading);
      if (ReadBack(line, target.reading.name, flag) != EditKind::Changed) return Refused<Unit>();
      return Changed<Unit>({BeginOf(target), index_.Line(target.end_line - 1).end, line});
    }
    Text<Unit> activated;
    if (uncomment) {
      if (const auto line = CommentedLineOf(*group, key_name, activated)) {
        const LineReading reading = ReadLine(activated);
        const Text<Unit> written = flagged(activated, reading);
        if (ReadBack(written, reading.name, flag) != EditKind::Changed) return Refused<Unit>();
        const LineSpan span = index_.Line(*line);
        return Changed<Unit>({span.begin, span.end, written}, true);
      }
    }
  }
  Text<Unit> line(key_name);
  if (ReadBack(line, key_name, flag) != EditKind::Changed) return Refused<Unit>();
  return NewLines(group, section_name, {std::move(line)}, std::nullopt);
}

template <class Unit>
Edit<Unit> DialectIndex<Unit>::AddValue(TextView<Unit> section, TextView<Unit> key,
                                        TextView<Unit> value, std::optional<bool> spacing) const {
  if (holdable::BreaksLine(value)) return Refused<Unit>(EditKind::UnrepresentableValue);
  const auto names = Names(section, key);
  if (!names) return Refused<Unit>();
  const auto [section_name, key_name] = *names;
  const Group* group = FindGroup(section_name);
  const std::vector<std::size_t> lines =
      group ? LinesOf(*group, key_name) : std::vector<std::size_t>();
  // With no line of the key yet this is a plain set, which also brings in the profile rules' write
  // and the check of the whole text.
  if (lines.empty()) return SetValue(section, key, value, false, spacing);
  if (!rules_.repeats_allowed) return Refused<Unit>();
  Text<Unit> line = KeyLine<Unit>(key_name, Encoded(value, {}), Spaced(group, spacing));
  if (const EditKind fault = ReadBack(line, key_name, {false, Text<Unit>(value)});
      fault != EditKind::Changed) {
    return Refused<Unit>(fault);
  }
  // The end_line of the last entry counts its continuation lines, so the new line goes below the
  // whole value and does not split it.
  return NewLines(group, section_name, {std::move(line)}, keys_[lines.back()].end_line - 1);
}

template <class Unit>
Edit<Unit> DialectIndex<Unit>::RemoveValue(TextView<Unit> section, TextView<Unit> key,
                                           const DialectValue<Unit>& value) const {
  const Group* group = FindGroup(Trim(section));
  if (!group) return {};
  std::vector<Splice<Unit>> pieces;
  for (const std::size_t k : LinesOf(*group, Trim(key))) {
    // Decoded values are compared, so lines that spell the value with and without quotes both go
    // if the dialect reads them alike. A flag is never equal to a value with a delimiter.
    if (ValueOf(keys_[k]) == value) pieces.push_back({BeginOf(keys_[k]), EndOf(keys_[k]), {}});
  }
  return Joined(std::move(pieces));
}

template <class Unit>
Edit<Unit> DialectIndex<Unit>::RemoveKey(TextView<Unit> section, TextView<Unit> key) const {
  const Group* group = FindGroup(Trim(section));
  if (!group) return {};
  std::vector<Splice<Unit>> pieces;
  for (const std::size_t k : LinesOf(*group, Trim(key))) {
    pieces.push_back({BeginOf(keys_[k]), EndOf(keys_[k]), {}});
  }
  return Joined(std::move(pieces));
}

// Makes the key's lines read as the given values with as few changes as it can: matching lines
// stay where they are, others are removed, and missing values are added below the last line. All
// names and values are checked first, and one that cannot be written refuses the whole edit.
template <class Unit>
Edit<Unit> DialectIndex<Unit>::SetValues(TextView<Unit> section, TextView<Unit> key,
                                         const std::vector<TextView<Unit>>& values,
                                         std::optional<bool> spacing) const {
  const auto names = Names(section, key);
  if (!names) return Refused<Unit>();
  if (!rules_.repeats_allowed && values.size() > 1) return Refused<Unit>();
  for (const TextView<Unit> value : values) {
    if (holdable::BreaksLine(value)) return Refused<Unit>(EditKind::UnrepresentableValue);
  }
  const auto [section_name, key_name] = *names;
  const Group* group = FindGroup(section_name);
  const std::vector<std::size_t> lines =
      group ? LinesOf(*group, key_name) : std::vector<std::size_t>();
  // Each line keeps the first wanted value it reads as that no line kept yet.
  std::vector<bool> held(values.size(), false);
  // With lines a, b, a and wanted values a, c, the first a is kept, b and the second a are
  // removed, and c is added. Asking for a twice would keep both.
  std::vector<Splice<Unit>> pieces;
  for (const std::size_t k : lines) {
    const DialectValue<Unit> value = ValueOf(keys_[k]);
    std::size_t wanted = 0;
    while (wanted < values.size() &&
           (held[wanted] || value.is_flag || value.text != values[wanted])) {
      ++wanted;
    }
    if (wanted < values.size()) {
      held[wanted] = true;
    } else {
      pieces.push_back({BeginOf(keys_[k]), EndOf(keys_[k]), {}});
    }
  }
  std::vector<Text<Unit>> added;
  const bool spaced = Spaced(group, spacing);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (held[i]) continue;
    Text<Unit> line = KeyLine<Unit>(key_name, Encoded(values[i], {}), spaced);
    if (const EditKind fault = ReadBack(line, key_name, {false, Text<Unit>(values[i])});
        fault != EditKind::Changed) {
      return Refused<Unit>(fault);
    }
    added.push_back(std::move(line));
  }
  if (added.empty()) return Joined(std::move(pieces));
  if (lines.empty()) return NewLines(group, section_name, std::move(added), std::nullopt);
  Edit<Unit> addition =
      NewLines(group, section_name, std::move(added), keys_[lines.back()].end_line - 1);
  // The new lines go in below the key's last line, past every removal, so this piece comes last
  // and Joined's order holds.
  pieces.push_back(std::move(addition.splice));
  return Joined(std::move(pieces));
}

template <class Unit>
Edit<Unit> DialectIndex<Unit>::AddSection(TextView<Unit> section) const {
  const TextView<Unit> name = Trim(section);
  if (!HoldsSectionName(name)) return Refused<Unit>();
  // A section of that name is there already, in a spelling that the dialect takes as the same; no
  // second header is added.
  if (FindGroup(name)) return Refused<Unit>(EditKind::Held);
  const std::size_t end = index_.text().size();
  return Changed<Unit>({end, end, index_.BreakBeforeAppend() + index_.HeaderLine(name)});
}

template <class Unit>
Edit<Unit> DialectIndex<Unit>::RemoveSection(TextView<Unit> section) const {
  const TextView<Unit> name = Trim(section);
  if (name.empty()) return Refused<Unit>();
  std::vector<Splice<Unit>> pieces;
  // Goes through the index's sections and not the group, which may hold just one of several with
  // this name; leaving the others would bring their keys into view. Section 0 has no header and is
  // passed over.
  for (std::size_t number = 1; number < index_.SectionCount(); ++number) {
    const TextView<Unit> spelt = index_.SectionName(number);
    if (spelt.empty() || !NamesMatch(rules_.section_names, spelt, name)) continue;
    const SectionSpan& span = index_.Section(number);
    // Cuts up to the start of the line after the section, or to the end of the text, so blanks and
    // comments below its last key go with it.
    const std::size_t end =
        span.last < index_.LineCount() ? index_.Line(span.last).begin : index_.text().size();
    pieces.push_back({index_.Line(span.header).begin, end, {}});
  }
  return Joined(std::move(pieces));
}

// The member bodies stand in this source file, so the two unit types have to be instantiated here
// for other sources to link.
template class DialectIndex<char>;
template class DialectIndex<char16_t>;

}  // namespace corvane::inifile
