#include "inifile/index.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/holdable.hpp"
#include "inifile/line_style.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane::inifile {

namespace {

// What a file without a line ending of its own gets: the line ending of
// the system the store runs on, which grep, diff and every editor here expect.
template <class Unit>
constexpr Unit kNewFileLineEnding[] = {Unit('\n')};

constexpr std::size_t kTypicalLineUnits = 32;  // a guess at a line's length, to reserve for
constexpr std::size_t kMinNameSlots = 16;      // slots of the smallest name table

constexpr std::uint64_t kEveryByte = 0x0101010101010101;  // 1 in each byte of a word
constexpr std::uint64_t kHighBitOfEveryByte = kEveryByte << 7;

// Whether any byte of word is zero (the classic bit trick).
constexpr bool HasZeroByte(std::uint64_t word) {
  return ((word - kEveryByte) & ~word & kHighBitOfEveryByte) != 0;
}

// Where the line that starts at pos ends: its first CR or LF, or size.
template <class Unit>
std::size_t EndOfLine(const Unit* data, std::size_t pos, std::size_t size) {
  if constexpr (sizeof(Unit) == 1) {
#if defined(__SSE2__)
    // Sixteen bytes at a time where the target has the instructions for it.
    constexpr std::size_t kChunk = sizeof(__m128i);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; pos + kChunk <= size; pos += kChunk) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
      const unsigned breaks = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
      if (breaks != 0) return pos + static_cast<std::size_t>(std::countr_zero(breaks));
    }
#endif
    // Eight bytes at a time while none of them is a CR or an LF.
    constexpr std::uint64_t kCr = kEveryByte * '\r';
    constexpr std::uint64_t kLf = kEveryByte * '\n';
    std::uint64_t word = 0;
    while (pos + sizeof word <= size) {
      std::memcpy(&word, data + pos, sizeof word);
      if (HasZeroByte(word ^ kCr) || HasZeroByte(word ^ kLf)) break;
      pos += sizeof word;
    }
  }
  while (pos < size && !IsLineBreak(data[pos])) ++pos;
  return pos;
}

// What a file can hold is the core's one rule (core/holdable.hpp): a name
// that would not read back as itself is unrepresentable.
template <class Unit>
bool HoldsSectionName(TextView<Unit> name) {
  return holdable::SectionNameFault(name) == holdable::NameFault::None;
}
// A key that starts like a header is its line's to judge: the line reads
// as one only with a ']' after the '['.
template <class Unit>
bool HoldsKeyName(TextView<Unit> name) {
  const holdable::NameFault fault = holdable::KeyNameFault(name);
  return fault == holdable::NameFault::None || fault == holdable::NameFault::StartsHeader;
}

// Whether the line is a key line or a bare line: no blank line, no comment.
template <class Unit>
bool HoldsKeyOrBareLine(TextView<Unit> line) {
  const TextView<Unit> text = Trim(line);
  return !text.empty() && text.front() != Unit(';');
}

template <class Unit>
Edit<Unit> Changed(std::size_t begin, std::size_t end, Text<Unit> text) {
  return {EditKind::Changed, {begin, end, std::move(text)}};
}

template <class Unit>
Edit<Unit> KeyAdded(Edit<Unit> edit) {
  edit.adds_key = true;
  return edit;
}

template <class Unit>
Edit<Unit> Unrepresentable() {
  return {EditKind::Unrepresentable, {}};
}

// The name a line (with its line ending) answers to for an edit by key
// name: a key line's, or a bare line's (no '='), which a write of its name
// gives a value and a delete removes, as the platform's do.
template <class Unit>
std::optional<TextView<Unit>> NameLineAnswersTo(TextView<Unit> line) {
  const std::optional<LineKey<Unit>> key = KeyOfLine(line);
  if (!key) return std::nullopt;
  return key->name;
}

// How the line (with its line ending) reads as a key, where it is the
// key's (wanted, trimmed); none for any other line.
template <class Unit>
std::optional<LineKey<Unit>> KeyOfLineOf(TextView<Unit> line, TextView<Unit> wanted) {
  const std::optional<LineKey<Unit>> key = KeyOfLine(line);
  if (!key || !EqualsIgnoringCase(key->name, wanted)) return std::nullopt;
  return key;
}

// The same, for a scan of lines: a fold keeps a name's length, so a line
// of the key starts, after its blanks, with as many units equal to
// wanted's. Most lines are another key's and fail there, before their
// name is read.
template <class Unit>
std::optional<LineKey<Unit>> ScannedKeyOfLineOf(TextView<Unit> line, TextView<Unit> wanted) {
  const std::size_t begin = BlanksAtStart(line);
  if (line.size() - begin < wanted.size() ||
      !EqualsIgnoringCase(line.substr(begin, wanted.size()), wanted)) {
    return std::nullopt;
  }
  return KeyOfLineOf(line, wanted);
}

// The key line a look found last, packed in one word: its line, and
// where its name and delimiter lie from the line's start where they fit
// (most names start near it and are short), else the line alone. A line
// found is its name's first in its section.
class KeyLineGuess {
 public:
  template <class Unit>
  static std::uint64_t Of(std::size_t line, const Unit* line_begin, const LineKey<Unit>& key) {
    const auto name_begin = static_cast<std::size_t>(key.name.data() - line_begin);
    const std::size_t gap = key.delimiter - name_begin - key.name.size();
    std::uint64_t word = kHeld | std::uint64_t{line} << kLineShift;
    if (name_begin <= kMaxNameBegin && key.name.size() <= kMaxNameSize && gap <= kMaxGap) {
      word |= kOffsetsHeld | (key.has_equals ? kHasEquals : 0) | std::uint64_t{gap} << kGapShift |
              std::uint64_t{name_begin} << kNameBeginShift |
              std::uint64_t{key.name.size()} << kNameSizeShift;
    }
    return word;
  }

  explicit KeyLineGuess(std::uint64_t word) : word_(word) {}

  bool held() const { return (word_ & kHeld) != 0; }
  std::uint64_t word() const { return word_; }
  std::size_t line() const { return static_cast<std::size_t>(word_ >> kLineShift); }
  bool offsets_held() const { return (word_ & kOffsetsHeld) != 0; }
  // Whether a splice of the line, which begins at line_begin, leaves its
  // name and '=' as they were: it comes after the '='; offsets_held.
  template <class Unit>
  bool KeepsName(std::size_t line_begin, const Splice<Unit>& splice) const {
    const std::size_t delimiter = Field(kNameBeginShift, kMaxNameBegin) +
                                  Field(kNameSizeShift, kMaxNameSize) + Field(kGapShift, kMaxGap);
    return (word_ & kHasEquals) != 0 && splice.begin > line_begin + delimiter;
  }
  // How the line, which begins at line_begin, reads as a key; offsets_held.
  template <class Unit>
  LineKey<Unit> Key(const Unit* line_begin) const {
    const std::size_t name_begin = Field(kNameBeginShift, kMaxNameBegin);
    const std::size_t name_size = Field(kNameSizeShift, kMaxNameSize);
    return {TextView<Unit>(line_begin + name_begin, name_size), (word_ & kHasEquals) != 0,
            name_begin + name_size + Field(kGapShift, kMaxGap)};
  }

 private:
  static constexpr std::uint64_t kHeld = 1;
  static constexpr std::uint64_t kOffsetsHeld = 2;
  static constexpr std::uint64_t kHasEquals = 4;
  static constexpr int kGapShift = 3;  // units between the name and its delimiter: 14 bits
  static constexpr std::size_t kMaxGap = (1 << 14) - 1;
  static constexpr int kNameBeginShift = 17;  // 8 bits
  static constexpr std::size_t kMaxNameBegin = (1 << 8) - 1;
  static constexpr int kNameSizeShift = 25;  // 7 bits
  static constexpr std::size_t kMaxNameSize = (1 << 7) - 1;
  static constexpr int kLineShift = 32;

  std::size_t Field(int shift, std::size_t max) const {
    return static_cast<std::size_t>(word_ >> shift) & max;
  }

  std::uint64_t word_;
};

// A state of kNotYetKnown (0) for each of count sections. The standard
// library's make_shared of an array would copy atomics, which cannot be.
std::shared_ptr<std::atomic<std::uint8_t>[]> UnknownKeyNames(std::size_t count) {
  return std::shared_ptr<std::atomic<std::uint8_t>[]>(new std::atomic<std::uint8_t>[count]());
}

}  // namespace

template <class Unit>
Index<Unit>::Index(TextView<Unit> text) : text_(text) {
  const std::size_t size = text.size();
  const Unit* data = text.data();
  sections_.push_back({SectionSpan::kNoHeader, 0, 0, 0, 0});
  // Room for typical lines up front spares most of the table's regrowth.
  line_begins_.reserve(size / kTypicalLineUnits + 1);
  std::size_t pos = 0;
  while (pos < size) {
    const std::size_t begin = pos;
    pos = EndOfLine(data, pos, size);
    const std::size_t end = pos;
    if (pos < size) {
      pos += (data[pos] == Unit('\r') && pos + 1 < size && data[pos + 1] == Unit('\n')) ? 2 : 1;
      if (line_ending_size_ == 0) {
        line_ending_begin_ = end;
        line_ending_size_ = pos - end;
      }
    }
    const std::size_t line = line_begins_.size();
    line_begins_.push_back(static_cast<std::uint32_t>(begin));
    // Only a line that starts with '[' (after blanks) can be a header.
    const std::size_t first = begin + BlanksAtStart(TextView<Unit>(data + begin, end - begin));
    if (first == end || data[first] != Unit('[')) continue;
    const HeaderName<Unit> header = ReadHeader(TextView<Unit>(data + begin, end - begin));
    if (!header.is_header) continue;
    sections_.back().last = static_cast<std::uint32_t>(line);
    const std::size_t name_begin = static_cast<std::size_t>(header.name.data() - data);
    const auto narrow = [](std::size_t n) { return static_cast<std::uint32_t>(n); };
    sections_.push_back({narrow(line), narrow(line + 1), narrow(line + 1), narrow(name_begin),
                         narrow(name_begin + header.name.size())});
  }
  sections_.back().last = static_cast<std::uint32_t>(line_begins_.size());
  // A parse of a large file keeps its tables for as long as the file is
  // cached: room reserved beyond them goes back.
  line_begins_.shrink_to_fit();
  sections_.shrink_to_fit();
  EnterSectionNames();
  key_names_ = UnknownKeyNames(sections_.size());
}

template <class Unit>
std::optional<std::size_t> Index<Unit>::LineKeptBy(const Splice<Unit>& splice) const {
  if (line_begins_.empty() || holdable::BreaksLine(TextView<Unit>(splice.text))) {
    return std::nullopt;
  }
  const auto after = std::upper_bound(line_begins_.begin(), line_begins_.end(), splice.begin);
  const std::size_t number = static_cast<std::size_t>(after - line_begins_.begin()) - 1;
  const LineSpan line = Line(number);
  if (splice.begin < line.begin || splice.end > line.end) return std::nullopt;
  const TextView<Unit> old_text = text_.substr(line.begin, line.end - line.begin);
  if (ReadHeader(old_text).is_header) return std::nullopt;
  // A line that begins with no '[' and keeps its beginning is no header
  // after the splice either, as a value's edit is not.
  const std::size_t first = BlanksAtStart(old_text);
  if (line.begin + first < splice.begin && old_text[first] != Unit('[')) return number;
  Text<Unit> new_text(old_text);
  new_text.replace(splice.begin - line.begin, splice.end - splice.begin, splice.text);
  if (ReadHeader(TextView<Unit>(new_text)).is_header) return std::nullopt;
  return number;
}

template <class Unit>
Index<Unit>::Index(TextView<Unit> text, const Index& before, const Splice<Unit>& splice,
                   std::size_t line)
    : text_(text),
      line_begins_(before.line_begins_),
      sections_(before.sections_),
      name_slots_(before.name_slots_),
      next_section_guess_(before.next_section_guess_.load(std::memory_order_relaxed)),
      line_ending_begin_(before.line_ending_begin_),
      line_ending_size_(before.line_ending_size_) {
  // Offsets at or after the splice's end move; line numbers stay.
  const auto moved = [&](std::size_t offset) {
    return offset >= splice.end ? offset - (splice.end - splice.begin) + splice.text.size()
                                : offset;
  };
  // Every line after the spliced one moves alike, by the units added less
  // those removed, in the table's own modular arithmetic; the spliced line
  // begins where it did, even where the splice adds to its start.
  const auto shift = static_cast<std::uint32_t>(splice.text.size() - (splice.end - splice.begin));
  for (auto begin = line_begins_.begin() + static_cast<std::ptrdiff_t>(line) + 1;
       begin != line_begins_.end(); ++begin) {
    *begin += shift;
  }
  for (SectionSpan& span : sections_) {
    span.name_begin = moved(span.name_begin);
    span.name_end = moved(span.name_end);
  }
  // Where the line answers to the name it did, every section has the key
  // names it had, and what is learnt of them is shared; else all but the
  // line's section keep what was learnt.
  const std::optional<TextView<Unit>> old_name = NameLineAnswersTo(before.LineWithEnding(line));
  const std::optional<TextView<Unit>> new_name = NameLineAnswersTo(LineWithEnding(line));
  if (old_name.has_value() == new_name.has_value() &&
      (!old_name || EqualsIgnoringCase(*old_name, *new_name))) {
    key_names_ = before.key_names_;
    // The line found last is still its name's first, and its name and
    // delimiter are where they were unless the splice came before them.
    const KeyLineGuess guess(before.key_line_guess_.load(std::memory_order_relaxed));
    if (guess.line() != line ||
        (guess.offsets_held() && guess.KeepsName(line_begins_[line], splice))) {
      key_line_guess_.store(guess.word(), std::memory_order_relaxed);
    }
  } else {
    key_names_ = UnknownKeyNames(sections_.size());
    for (std::size_t section = 0; section < sections_.size(); ++section) {
      const SectionSpan& span = sections_[section];
      if (line < span.first || line >= span.last) {
        key_names_[section].store(before.key_names_[section].load(std::memory_order_relaxed),
                                  std::memory_order_relaxed);
      }
    }
  }
  if (line_ending_size_ != 0) line_ending_begin_ = moved(line_ending_begin_);
}

template <class Unit>
TextView<Unit> Index<Unit>::SectionName(std::size_t section) const {
  const SectionSpan& span = sections_[section];
  return text_.substr(span.name_begin, span.name_end - span.name_begin);
}

template <class Unit>
void Index<Unit>::EnterSectionNames() {
  auto slots = std::make_shared<names::NameSlots>();
  slots->Reset(sections_.size(), kMinNameSlots);
  for (std::size_t section = 0; section < sections_.size(); ++section) {
    const TextView<Unit> name = SectionName(section);
    const std::size_t hash = FoldedHash(name);
    const bool repeat = slots
                            ->Find(hash,
                                   [&](std::size_t entered) {
                                     return EqualsIgnoringCase(SectionName(entered), name);
                                   })
                            .has_value();
    if (repeat) continue;
    slots->Enter(section, hash);
    sections_[section].first_of_its_name = true;
  }
  name_slots_ = std::move(slots);
}

template <class Unit>
LineSpan Index<Unit>::Line(std::size_t line) const {
  // A line ends where the next begins, less its line ending: CR LF, CR or
  // LF; the text of a line holds neither CR nor LF.
  const std::size_t begin = line_begins_[line];
  const std::size_t next = line + 1 < line_begins_.size() ? line_begins_[line + 1] : text_.size();
  std::size_t end = next;
  if (end > begin && text_[end - 1] == Unit('\n')) --end;
  if (end > begin && text_[end - 1] == Unit('\r')) --end;
  return {begin, end, next};
}

template <class Unit>
TextView<Unit> Index<Unit>::LineText(std::size_t line) const {
  const LineSpan span = Line(line);
  return text_.substr(span.begin, span.end - span.begin);
}

template <class Unit>
TextView<Unit> Index<Unit>::LineEnding() const {
  if (line_ending_size_ == 0) return TextView<Unit>(kNewFileLineEnding<Unit>, 1);
  return text_.substr(line_ending_begin_, line_ending_size_);
}

template <class Unit>
std::vector<TextView<Unit>> Index<Unit>::SectionNames() const {
  std::vector<TextView<Unit>> names;
  names.reserve(sections_.size());
  for (const SectionSpan& section : sections_) {
    if (section.name_end > section.name_begin) {
      names.push_back(text_.substr(section.name_begin, section.name_end - section.name_begin));
    }
  }
  return names;
}

template <class Unit>
std::optional<std::size_t> Index<Unit>::FindSection(TextView<Unit> wanted) const {
  // The section asked for last, and the one after it, before the table.
  const std::size_t after_last = next_section_guess_.load(std::memory_order_relaxed);
  for (const std::size_t guess : {after_last - 1, after_last}) {
    if (guess < sections_.size() && sections_[guess].first_of_its_name &&
        EqualsIgnoringCase(SectionName(guess), wanted)) {
      next_section_guess_.store(guess + 1, std::memory_order_relaxed);
      return guess;
    }
  }
  const std::optional<std::size_t> found = name_slots_->Find(
      FoldedHash(wanted),
      [&](std::size_t section) { return EqualsIgnoringCase(SectionName(section), wanted); });
  if (found) next_section_guess_.store(*found + 1, std::memory_order_relaxed);
  return found;
}

template <class Unit>
std::optional<TextView<Unit>> Index<Unit>::KeyNameOf(std::size_t line) const {
  return KeyNameOfLine(LineText(line));
}

template <class Unit>
TextView<Unit> Index<Unit>::LineWithEnding(std::size_t line) const {
  const std::size_t begin = line_begins_[line];
  const std::size_t next = line + 1 < line_begins_.size() ? line_begins_[line + 1] : text_.size();
  return text_.substr(begin, next - begin);
}

template <class Unit>
bool Index<Unit>::LearnKeyNames(std::size_t section) const {
  ForEachFirstKeyName(section, [](TextView<Unit>) {});
  return key_names_[section].load(std::memory_order_relaxed) == kAllDiffer;
}

template <class Unit>
std::optional<KeyLineFound<Unit>> Index<Unit>::FindKeyLine(std::size_t section,
                                                           TextView<Unit> key) const {
  const TextView<Unit> wanted = Trim(key);
  const SectionSpan& span = sections_[section];
  const auto in_section = [&](std::size_t line) { return line >= span.first && line < span.last; };
  const auto found = [&](std::size_t line, const LineKey<Unit>& line_key) {
    key_line_guess_.store(KeyLineGuess::Of(line, text_.data() + line_begins_[line], line_key),
                          std::memory_order_relaxed);
    return KeyLineFound<Unit>{line, line_key};
  };
  // The line with its ending: finding where its text ends costs more than
  // the comparison, which stops at a line break anyway.
  const KeyLineGuess guess(key_line_guess_.load(std::memory_order_relaxed));
  if (guess.held() && in_section(guess.line())) {
    const std::size_t last = guess.line();
    if (guess.offsets_held()) {
      const LineKey<Unit> line_key = guess.Key(text_.data() + line_begins_[last]);
      if (EqualsIgnoringCase(line_key.name, wanted)) return KeyLineFound<Unit>{last, line_key};
    } else if (const std::optional<LineKey<Unit>> line_key =
                   KeyOfLineOf(LineWithEnding(last), wanted)) {
      return KeyLineFound<Unit>{last, *line_key};
    }
    // Any line of a name is its first where no two names of the section are one.
    const std::size_t next = last + 1;
    if (in_section(next)) {
      const std::optional<LineKey<Unit>> line_key = KeyOfLineOf(LineWithEnding(next), wanted);
      if (line_key && KeyNamesDiffer(section)) return found(next, *line_key);
    }
  }
  for (std::size_t line = span.first; line < span.last; ++line) {
    if (const std::optional<LineKey<Unit>> line_key =
            ScannedKeyOfLineOf(LineWithEnding(line), wanted)) {
      // The section is learnt now, so that the next look takes the guess.
      KeyNamesDiffer(section);
      return found(line, *line_key);
    }
  }
  return std::nullopt;
}

template <class Unit>
bool Index<Unit>::SpacedKeyLines(std::size_t section) const {
  const auto tally = [&](const SectionSpan& span, StyleTally& style) {
    for (std::size_t line = span.first; line < span.last; ++line) {
      const TextView<Unit> text = LineText(line);
      const std::optional<LineKey<Unit>> key = KeyOfLine(text);
      if (key && key->has_equals && KeyNameOfLine(text)) {
        style.Count(SpacedAround(text, key->delimiter));
      }
    }
  };
  StyleTally style;
  tally(sections_[section], style);
  if (style.Any()) return style.Spaced();
  for (const SectionSpan& span : sections_) tally(span, style);
  return style.Spaced();
}

template <class Unit>
std::optional<TextView<Unit>> Index<Unit>::ReadKey(std::size_t section, TextView<Unit> key) const {
  const std::optional<KeyLineFound<Unit>> found = FindKeyLine(section, key);
  // A bare line is the key's first line for a write or a delete, yet no
  // key for a read: the key reads as missing, as the platform's does.
  if (!found || !found->key.has_equals) return std::nullopt;
  const LineSpan span = Line(found->line);
  const std::size_t value_begin = span.begin + found->key.delimiter + 1;
  return Unquote(Trim(UpToNul(text_.substr(value_begin, span.end - value_begin))));
}

template <class Unit>
std::size_t Index<Unit>::BodyBegin(const SectionSpan& section) const {
  return section.header == SectionSpan::kNoHeader ? 0 : Line(section.header).next;
}

template <class Unit>
std::size_t Index<Unit>::BodyEnd(const SectionSpan& section) const {
  return section.last < line_begins_.size() ? line_begins_[section.last] : text_.size();
}

template <class Unit>
Text<Unit> Index<Unit>::BreakBeforeAppend() const {
  if (line_begins_.empty()) return {};
  const LineSpan last = Line(line_begins_.size() - 1);
  if (last.next != last.end) return {};
  return Text<Unit>(LineEnding());
}

template <class Unit>
Text<Unit> Index<Unit>::HeaderLine(TextView<Unit> name) const {
  Text<Unit> line;
  line.push_back(Unit('['));
  line.append(name);
  line.push_back(Unit(']'));
  line.append(LineEnding());
  return line;
}

template <class Unit>
Edit<Unit> Index<Unit>::SetKey(TextView<Unit> section, TextView<Unit> key,
                               TextView<Unit> value) const {
  const TextView<Unit> name = Trim(section);
  const TextView<Unit> key_name = Trim(key);
  if (!HoldsSectionName(name) || !HoldsKeyName(key_name)) return Unrepresentable<Unit>();
  if (holdable::BreaksLine(value)) return {EditKind::UnrepresentableValue, {}};
  return SetCheckedKey(name, key_name, value);
}

template <class Unit>
Edit<Unit> Index<Unit>::SetCheckedKey(TextView<Unit> name, TextView<Unit> key_name,
                                      TextView<Unit> value) const {
  // A header starts with '[' after its blanks, which a trimmed key has none of.
  if (key_name.starts_with(Unit('[')) &&
      ReadHeader(TextView<Unit>(KeyLine(key_name, value, false))).is_header) {
    return Unrepresentable<Unit>();
  }
  const TextView<Unit> ending = LineEnding();
  const std::optional<std::size_t> found = FindSection(name);
  if (!found) {
    // A new section has no key lines: its first line is in the file's style.
    const Text<Unit> line = KeyLine(key_name, value, SpacedKeyLines(0));
    Text<Unit> text = BreakBeforeAppend() + HeaderLine(name);
    text.append(line).append(ending);
    return KeyAdded(Changed(text_.size(), text_.size(), std::move(text)));
  }
  if (const std::optional<KeyLineFound<Unit>> key_line = FindKeyLine(*found, key_name)) {
    // Only the old value's text is replaced: the key's spelling and spacing stay.
    const LineSpan span = Line(key_line->line);
    const TextView<Unit> text = LineText(key_line->line);
    const std::size_t equals =
        key_line->key.has_equals ? key_line->key.delimiter : TextView<Unit>::npos;
    const std::size_t nul = text.substr(0, equals).find(Unit('\0'));
    if (equals == TextView<Unit>::npos || nul != TextView<Unit>::npos) {
      // A bare line is what writes of the key find: it gets the value, right
      // after its name. Where a NUL ends the name, the rest of the line,
      // which no read sees, goes with it, so that the line holds no NUL.
      const TextView<Unit> name = key_line->key.name;
      const std::size_t at = static_cast<std::size_t>(name.data() - text.data()) + name.size();
      const std::size_t end = nul == TextView<Unit>::npos ? at : text.size();
      Text<Unit> added(1, Unit('='));
      added.append(value);
      Text<Unit> result(text.substr(0, at));
      result.append(added).append(text.substr(end));
      if (ReadHeader(TextView<Unit>(result)).is_header) return Unrepresentable<Unit>();
      Edit<Unit> edit = Changed(span.begin + at, span.begin + end, std::move(added));
      edit.adds_key = equals == TextView<Unit>::npos;
      return edit;
    }
    const TextView<Unit> old_value = Trim(text.substr(equals + 1));
    if (old_value == value) return {};
    const std::size_t value_begin =
        span.begin + static_cast<std::size_t>(old_value.data() - text.data());
    return Changed(value_begin, value_begin + old_value.size(), Text<Unit>(value));
  }
  // A new key goes right after the section's last line that is neither
  // blank nor a comment: blank lines and comments before the next header
  // lead into that header and stay with it.
  const SectionSpan& span = sections_[*found];
  Text<Unit> line = KeyLine(key_name, value, SpacedKeyLines(*found));
  std::size_t anchor = span.last;
  while (anchor > span.first && !HoldsKeyOrBareLine(LineText(anchor - 1))) --anchor;
  std::optional<std::size_t> after;
  if (anchor > span.first) {
    after = anchor - 1;
  } else if (span.header != SectionSpan::kNoHeader) {
    after = span.header;
  }
  return KeyAdded(Edit<Unit>{EditKind::Changed, LinesInsertedAfter(after, {std::move(line)})});
}

template <class Unit>
Splice<Unit> Index<Unit>::LinesInsertedAfter(std::optional<std::size_t> after,
                                             const std::vector<Text<Unit>>& lines) const {
  Text<Unit> text;
  if (!after) {
    for (const Text<Unit>& line : lines) text.append(line).append(LineEnding());
    return {0, 0, std::move(text)};
  }
  const LineSpan span = Line(*after);
  TextView<Unit> ending = text_.substr(span.end, span.next - span.end);
  if (ending.empty()) {
    ending = LineEnding();
    text.append(ending);
  }
  for (const Text<Unit>& line : lines) text.append(line).append(ending);
  return {span.next, span.next, std::move(text)};
}

template <class Unit>
Edit<Unit> Index<Unit>::DeleteKey(TextView<Unit> section, TextView<Unit> key) const {
  const TextView<Unit> name = Trim(section);
  if (name.empty()) return Unrepresentable<Unit>();
  const std::optional<std::size_t> found = FindSection(name);
  if (!found) return {};
  // The key's first line goes, bare or not, as reads find it.
  const std::optional<KeyLineFound<Unit>> line = FindKeyLine(*found, key);
  if (!line) return {};
  const LineSpan span = Line(line->line);
  // A lone CR before the line and the LF of an empty line after it would
  // join into one CR LF, and the lines around would read differently: such
  // empty lines go with the deleted one.
  std::size_t end = span.next;
  if (span.begin > 0 && text_[span.begin - 1] == Unit('\r')) {
    while (end < text_.size() && text_[end] == Unit('\n')) ++end;
  }
  return Changed(span.begin, end, Text<Unit>());
}

template <class Unit>
Edit<Unit> Index<Unit>::AddSection(TextView<Unit> section) const {
  const TextView<Unit> name = Trim(section);
  if (!HoldsSectionName(name)) return Unrepresentable<Unit>();
  if (FindSection(name)) return {EditKind::Held, {}};
  return Changed(text_.size(), text_.size(), BreakBeforeAppend() + HeaderLine(name));
}

template <class Unit>
Edit<Unit> Index<Unit>::ReplaceSection(TextView<Unit> section,
                                       const std::vector<TextView<Unit>>& lines) const {
  const TextView<Unit> name = Trim(section);
  if (!HoldsSectionName(name)) return Unrepresentable<Unit>();
  const TextView<Unit> ending = LineEnding();
  Text<Unit> body;
  for (TextView<Unit> line : lines) {
    if (holdable::BreaksLine(line) || ReadHeader(line).is_header) return Unrepresentable<Unit>();
    body.append(line).append(ending);
  }
  const std::optional<std::size_t> found = FindSection(name);
  if (!found) {
    Text<Unit> text = BreakBeforeAppend() + HeaderLine(name) + body;
    return Changed(text_.size(), text_.size(), std::move(text));
  }
  const SectionSpan& span = sections_[*found];
  const std::size_t begin = BodyBegin(span);
  const std::size_t end = BodyEnd(span);
  if (span.header != SectionSpan::kNoHeader && !body.empty()) {
    const LineSpan header = Line(span.header);
    if (header.next == header.end) body.insert(0, ending);
  }
  if (text_.substr(begin, end - begin) == TextView<Unit>(body)) return {};
  return Changed(begin, end, std::move(body));
}

template <class Unit>
Edit<Unit> Index<Unit>::DeleteSection(TextView<Unit> section) const {
  const TextView<Unit> name = Trim(section);
  if (name.empty()) return Unrepresentable<Unit>();
  const std::optional<std::size_t> found = FindSection(name);
  if (!found) return {};
  const SectionSpan& span = sections_[*found];
  const std::size_t begin = line_begins_[span.header];
  const std::size_t end = BodyEnd(span);
  if (begin == end) return {};
  return Changed(begin, end, Text<Unit>());
}

template class Index<char>;
template class Index<char16_t>;

}  // namespace corvane::inifile
