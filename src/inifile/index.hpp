#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/name_slots.hpp"
#include "inifile/text_rules.hpp"

namespace corvane::inifile {

// One line of the file: its text [begin, end) and where the next one starts
// (next == end when the line has no line ending, at the end of the file).
struct LineSpan {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

// One section: its header line (none for the nameless part before the first
// header) and its lines [first, last) in the line table.
// Offsets and line numbers are 32 bits wide, which halves what a large
// file's index costs: Document takes no larger text (kMaxDocumentUnits).
struct SectionSpan {
  static constexpr std::uint32_t kNoHeader = static_cast<std::uint32_t>(-1);
  std::uint32_t header;
  std::uint32_t first;
  std::uint32_t last;
  std::uint32_t name_begin;
  std::uint32_t name_end;
  bool first_of_its_name = false;
};

// The most code units an index covers.
inline constexpr std::size_t kMaxDocumentUnits = SectionSpan::kNoHeader - 1;

// A change to the text: replace [begin, end) with text.
template <class Unit>
struct Splice {
  std::size_t begin = 0;
  std::size_t end = 0;
  Text<Unit> text;
};

// What an edit does: nothing (the text already says so), a splice, or
// nothing because the text cannot hold what was asked for without changing
// the meaning of other lines: a name (core/holdable.hpp: a line break or a
// NUL, an '=' in a key, a key that would start a header or a comment, a
// blank section name) or a line that would read as a header
// (Unrepresentable), or a value with a line break or NUL
// (UnrepresentableValue). Held: nothing, because what an addition was to
// add is there already.
enum class EditKind { Unchanged, Changed, Unrepresentable, UnrepresentableValue, Held };

// A key's first line in a section, and how it reads as a key.
template <class Unit>
struct KeyLineFound {
  std::size_t line;
  LineKey<Unit> key;
};

template <class Unit>
struct Edit {
  EditKind kind = EditKind::Unchanged;
  Splice<Unit> splice;
  // SetKey's: the section held no key of the name (no line, or a bare one).
  bool adds_key = false;
};

// The names a pass over a section's lines has seen, to tell a repeat: in
// a short section a mark per name spares comparing most names, on the
// stack; a long one's go in a hashed table.
template <class Unit>
class SeenNames {
 public:
  // Trivial, so that the room for a short section's names costs nothing
  // until used.
  struct Entry {
    const Unit* data;
    std::size_t size;
    bool before;   // the name was seen before this look
    bool visited;  // for the caller: a key line of the name was visited
    TextView<Unit> name() const { return TextView<Unit>(data, size); }
  };

  explicit SeenNames(std::size_t bound) : hashed_(bound > kShort) {
    if (hashed_) {
      slots_.Reset(bound, 1);
      long_.reserve(bound);
    }
  }
  SeenNames(const SeenNames&) = delete;
  SeenNames& operator=(const SeenNames&) = delete;

  // The entry of the name: the one seen before that is one with it, or a
  // new one.
  Entry& Find(TextView<Unit> name) { return hashed_ ? FindHashed(name) : FindMarked(name); }

 private:
  static constexpr std::size_t kShort = 64;  // the most names a section seen on the stack holds

  Entry& FindMarked(TextView<Unit> name) {
    const auto mark = static_cast<std::uint8_t>(names::ShortMark(name) & (kShort - 1));
    if ((marks_ & std::uint64_t{1} << mark) != 0) {
      for (std::size_t at = 0; at < count_; ++at) {
        if (short_marks_[at] == mark && EqualsIgnoringCase(short_[at].name(), name)) {
          short_[at].before = true;
          return short_[at];
        }
      }
    }
    marks_ |= std::uint64_t{1} << mark;
    short_marks_[count_] = mark;
    short_[count_] = {name.data(), name.size(), false, false};
    return short_[count_++];
  }

  Entry& FindHashed(TextView<Unit> name) {
    const std::size_t hash = FoldedHash(name);
    const std::optional<std::size_t> found = slots_.Find(
        hash, [&](std::size_t at) { return EqualsIgnoringCase(long_[at].name(), name); });
    if (found) {
      long_[*found].before = true;
      return long_[*found];
    }
    slots_.Enter(long_.size(), hash);
    return long_.emplace_back(Entry{name.data(), name.size(), false, false});
  }

  bool hashed_;
  std::uint64_t marks_ = 0;
  std::size_t count_ = 0;
  std::array<Entry, kShort> short_;
  std::array<std::uint8_t, kShort> short_marks_;
  names::NameSlots slots_;
  std::vector<Entry> long_;
};

// The line index of one INI text, built in one pass. It refers to the text
// it was built from, which must outlive it. Names compare case-insensitively
// (ASCII); a repeated section or key is addressed by its first occurrence.
// Key names and the section names of reads by key and of edits are trimmed
// of blanks; FindSection takes its name as given, as the platform's section
// listing does. No edit touches the nameless lines before the first header:
// a blank section name is unrepresentable for an edit.
template <class Unit>
class Index {
 public:
  using CodeUnit = Unit;

  explicit Index(TextView<Unit> text);

  // The line within whose text the splice keeps, where that line is no
  // header before it or after, so that the index of the text after it
  // follows from this one (the next constructor) instead of a parse.
  std::optional<std::size_t> LineKeptBy(const Splice<Unit>& splice) const;
  // The index of text, which is before's text after a splice within line
  // (before.LineKeptBy): before's tables, every offset after the splice
  // moved, and what before learnt of the sections' key names.
  Index(TextView<Unit> text, const Index& before, const Splice<Unit>& splice, std::size_t line);

  // The text the index was built from.
  TextView<Unit> text() const { return text_; }

  // How many sections the text holds, the nameless part included.
  std::size_t SectionCount() const { return sections_.size(); }
  // Names of the named sections in file order, repeats included.
  std::vector<TextView<Unit>> SectionNames() const;
  // The first section of exactly that name (untrimmed); the empty name is
  // the part before the first header, which always exists.
  std::optional<std::size_t> FindSection(TextView<Unit> name) const;
  // Calls visit(name, section) for the first section of each name in file
  // order, leaving out the nameless part.
  template <class Visit>
  void ForEachFirstNamedSection(Visit&& visit) const {
    for (std::size_t section = 1; section < sections_.size(); ++section) {
      const TextView<Unit> name = SectionName(section);
      if (!name.empty() && sections_[section].first_of_its_name) visit(name, section);
    }
  }
  // Calls visit(name) for each key line of the section in file order: its
  // text before the first '=', trimmed, then up to a NUL; lines without
  // '=' and comments left out. Builds no list of them.
  template <class Visit>
  void ForEachKeyName(std::size_t section, Visit&& visit) const {
    const SectionSpan& span = sections_[section];
    for (std::size_t line = span.first; line < span.last; ++line) {
      if (const std::optional<TextView<Unit>> name = KeyNameOf(line)) visit(*name);
    }
  }
  // Calls visit(name) as ForEachKeyName does, for the first line of each
  // name alone. One pass reads each line's name once, and learns on the
  // way what KeyNamesDiffer tells, where that is not known yet.
  template <class Visit>
  void ForEachFirstKeyName(std::size_t section, Visit&& visit) const {
    std::atomic<std::uint8_t>& known = key_names_[section];
    if (known.load(std::memory_order_relaxed) == kAllDiffer) {
      ForEachKeyName(section, visit);
      return;
    }
    const SectionSpan& span = sections_[section];
    // Each name a line answers to, bare lines' and comments' too.
    SeenNames<Unit> seen(span.last - span.first);
    bool differ = true;
    for (std::size_t line = span.first; line < span.last; ++line) {
      const std::optional<LineKey<Unit>> key = KeyOfLine(LineWithEnding(line));
      if (!key) continue;
      typename SeenNames<Unit>::Entry& entry = seen.Find(key->name);
      differ = differ && !entry.before;
      if (IsListedKey(*key) && !entry.visited) {
        entry.visited = true;
        visit(key->name);
      }
    }
    known.store(differ ? kAllDiffer : kSomeRepeat, std::memory_order_relaxed);
  }
  // Whether no two lines of the section answer to one key name, so that
  // any line of a key is its first; learnt once per section.
  bool KeyNamesDiffer(std::size_t section) const {
    const std::uint8_t known = key_names_[section].load(std::memory_order_relaxed);
    return known == kNotYetKnown ? LearnKeyNames(section) : known == kAllDiffer;
  }
  // How many names ForEachKeyName visits at most, to reserve for.
  std::size_t KeyNameBound(std::size_t section) const {
    return sections_[section].last - sections_[section].first;
  }
  // The value of the key's first line (its text after the first '=', up to
  // a NUL), trimmed and unquoted; none when the section has no such key,
  // and none when that line is a bare line (no '=') of the key's name,
  // which writes and deletes of the name address but no read takes.
  std::optional<TextView<Unit>> ReadKey(std::size_t section, TextView<Unit> key) const;
  // Whether a line of the section answers to the key's name, a bare one
  // too: what DeleteKey removes.
  bool HoldsLineOfKey(std::size_t section, TextView<Unit> key) const {
    return FindKeyLine(section, key).has_value();
  }

  Edit<Unit> SetKey(TextView<Unit> section, TextView<Unit> key, TextView<Unit> value) const;
  // The same for names already trimmed that a file can hold
  // (core/holdable.hpp) and a value without a line break: what a caller
  // that checked them hands on, so that nothing is checked twice.
  Edit<Unit> SetCheckedKey(TextView<Unit> section, TextView<Unit> key, TextView<Unit> value) const;
  Edit<Unit> DeleteKey(TextView<Unit> section, TextView<Unit> key) const;
  Edit<Unit> AddSection(TextView<Unit> section) const;
  Edit<Unit> ReplaceSection(TextView<Unit> section, const std::vector<TextView<Unit>>& lines) const;
  Edit<Unit> DeleteSection(TextView<Unit> section) const;

  // The line ending new lines get: the file's first, else LF.
  TextView<Unit> LineEnding() const;

  // The line table and the sections, for a reading by other rules
  // (dialect_index.hpp) over the same lines and headers.
  std::size_t LineCount() const { return line_begins_.size(); }
  LineSpan Line(std::size_t line) const;
  TextView<Unit> LineText(std::size_t line) const;
  // The line with its line ending.
  TextView<Unit> LineWithEnding(std::size_t line) const;
  const SectionSpan& Section(std::size_t section) const { return sections_[section]; }
  TextView<Unit> SectionName(std::size_t section) const;
  // Text that starts a new line at the end of the text.
  Text<Unit> BreakBeforeAppend() const;
  Text<Unit> HeaderLine(TextView<Unit> name) const;
  // The splice that puts lines (given without line endings) after the
  // line after, or at the start of the text where there is none. They end
  // as that line does, so that mixed endings cannot merge (a CR before an
  // LF would read as one CR LF).
  Splice<Unit> LinesInsertedAfter(std::optional<std::size_t> after,
                                  const std::vector<Text<Unit>>& lines) const;

 private:
  // The line's key name; none for a comment, a blank line or a line without '='.
  std::optional<TextView<Unit>> KeyNameOf(std::size_t line) const;
  // The key's first line in the section and how it reads: a key line, or
  // a bare line without '=' whose text is the key's name, as the
  // platform's edits by name take them.
  std::optional<KeyLineFound<Unit>> FindKeyLine(std::size_t section, TextView<Unit> key) const;
  // KeyNamesDiffer's answer, read from the section's lines and kept.
  bool LearnKeyNames(std::size_t section) const;
  // Whether a new key line of the section is written "k = v": so the
  // section's key lines are, else the file's.
  bool SpacedKeyLines(std::size_t section) const;
  // Where the section's text starts and ends (after its header, up to the next).
  std::size_t BodyBegin(const SectionSpan& section) const;
  std::size_t BodyEnd(const SectionSpan& section) const;
  void EnterSectionNames();

  TextView<Unit> text_;
  // Where each line begins; the rest of a line's span follows from the text.
  std::vector<std::uint32_t> line_begins_;
  std::vector<SectionSpan> sections_;
  // The sections by name; only a name's first section is entered. An
  // index made from another's by a splice within one line shares its table:
  // the sections and their names' places in the table stay.
  std::shared_ptr<const names::NameSlots> name_slots_;
  // Callers mostly ask for one section again, or for the next in file
  // order: the last found and the one after it are tried before the table,
  // whose slots lie all over memory. Holds the last found plus one.
  mutable std::atomic<std::size_t> next_section_guess_ = 0;
  std::size_t line_ending_begin_ = 0;
  std::size_t line_ending_size_ = 0;
  // Reads by key mostly ask for one key again, or go through a section's
  // keys in order: the key line found last is tried first, by the name
  // kept of it, then the line after it, where KeyNamesDiffer. One word
  // (a KeyLineGuess of index.cpp), so that a thread reads it whole.
  mutable std::atomic<std::uint64_t> key_line_guess_ = 0;
  // What is known of each section's names, shared with an index made by
  // a splice that keeps every key's name.
  enum KeyNames : std::uint8_t { kNotYetKnown, kAllDiffer, kSomeRepeat };
  std::shared_ptr<std::atomic<std::uint8_t>[]> key_names_;
};

extern template class Index<char>;
extern template class Index<char16_t>;

}  // namespace corvane::inifile
