// Arbitrary file bytes and one write: the parser and line editor must not
// crash or leak, must leave the lines the write does not concern as they
// were, and what was written must read back. Any bytes must also survive
// the UTF-8 to UTF-16 conversion and back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/utf8.hpp"
#include "inifile/document.hpp"
#include "require.hpp"

namespace corvane::inifile {
namespace {

enum class Operation {
  SetKey,
  DeleteKey,
  ReplaceSection,
  DeleteSection,
  kMaxValue = DeleteSection
};

constexpr std::size_t kMaxNameBytes = 16;  // names short enough to collide with the file's
constexpr std::size_t kMaxLines = 4;       // lines a section write holds

template <class Unit>
Text<Unit> InUnits(const std::string& bytes) {
  if constexpr (sizeof(Unit) == 1) {
    return bytes;
  } else {
    Text<Unit> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      units.push_back(static_cast<Unit>(static_cast<unsigned char>(bytes[i]) |
                                        (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return units;
  }
}

// The lines of a text with their endings, split independently of the index.
template <class Unit>
std::vector<TextView<Unit>> LinesOf(TextView<Unit> text) {
  std::vector<TextView<Unit>> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = begin;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    if (end < text.size())
      end +=
          (text[end] == Unit('\r') && end + 1 < text.size() && text[end + 1] == Unit('\n')) ? 2 : 1;
    lines.push_back(text.substr(begin, end - begin));
    begin = end;
  }
  return lines;
}

// Everything reads see of a document: each section's name, where its first
// occurrence is, and its key names; and the line ending new lines get.
std::vector<std::string> Described(const Document& document) {
  return document.Visit([](const auto& index) {
    using Unit = typename std::remove_cvref_t<decltype(index)>::CodeUnit;
    std::vector<std::string> seen;
    const auto text = [](TextView<Unit> units) {
      return std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(Unit));
    };
    index.ForEachFirstNamedSection([&](TextView<Unit> name, std::size_t section) {
      seen.push_back("[" + text(name) + "] " + std::to_string(section));
      index.ForEachKeyName(section, [&](TextView<Unit> key) { seen.push_back(text(key)); });
    });
    seen.push_back(text(index.LineEnding()));
    return seen;
  });
}

// The line of text that holds the unit at, without its line ending.
template <class Unit>
TextView<Unit> LineAt(TextView<Unit> text, std::size_t at) {
  std::size_t begin = at;
  while (begin > 0 && !IsLineBreak(text[begin - 1])) --begin;
  std::size_t end = at;
  while (end < text.size() && !IsLineBreak(text[end])) ++end;
  return text.substr(begin, end - begin);
}

// The key names the section lists, in file order.
template <class Unit>
std::vector<TextView<Unit>> KeyNamesOf(const Index<Unit>& index, std::size_t section) {
  std::vector<TextView<Unit>> names;
  index.ForEachKeyName(section, [&](TextView<Unit> name) { names.push_back(name); });
  return names;
}

// How many lines of before and of after differ, around their common ends.
template <class Unit>
std::pair<std::size_t, std::size_t> ChangedLines(TextView<Unit> before, TextView<Unit> after) {
  const auto old_lines = LinesOf(before);
  const auto new_lines = LinesOf(after);
  std::size_t prefix = 0;
  while (prefix < old_lines.size() && prefix < new_lines.size() &&
         old_lines[prefix] == new_lines[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < old_lines.size() - prefix && suffix < new_lines.size() - prefix &&
         old_lines[old_lines.size() - 1 - suffix] == new_lines[new_lines.size() - 1 - suffix]) {
    ++suffix;
  }
  return {old_lines.size() - prefix - suffix, new_lines.size() - prefix - suffix};
}

// Reads one after another answer as a fresh index's first read does,
// whatever line the read before them found: each section's listed names in
// file order, then the key asked for, then those names again backwards.
template <class Unit>
void CheckReadsInARow(const Index<Unit>& index, TextView<Unit> key) {
  constexpr std::size_t kMaxReads = 16;  // each compares against a fresh parse
  std::size_t reads = 0;
  const auto compare = [&](std::size_t section, TextView<Unit> name) {
    if (reads++ >= kMaxReads) return;
    REQUIRE(index.ReadKey(section, name) == Index<Unit>(index.text()).ReadKey(section, name));
  };
  index.ForEachFirstNamedSection([&](TextView<Unit>, std::size_t section) {
    const std::vector<TextView<Unit>> names = KeyNamesOf(index, section);
    for (const TextView<Unit> name : names) compare(section, name);
    compare(section, key);
    for (auto name = names.rbegin(); name != names.rend(); ++name) compare(section, *name);
  });
}

template <class Unit>
void Check(const Document& document, const Index<Unit>& index, TextView<Unit> text,
           Operation operation, const Text<Unit>& section, const Text<Unit>& key,
           const Text<Unit>& value, const std::vector<Text<Unit>>& lines) {
  const std::vector<TextView<Unit>> line_views(lines.begin(), lines.end());
  Edit<Unit> edit;
  switch (operation) {
    case Operation::SetKey:
      edit = index.SetKey(section, key, value);
      break;
    case Operation::DeleteKey:
      edit = index.DeleteKey(section, key);
      break;
    case Operation::ReplaceSection:
      edit = index.ReplaceSection(section, line_views);
      break;
    case Operation::DeleteSection:
      edit = index.DeleteSection(section);
      break;
  }
  const std::optional<std::size_t> old_section = index.FindSection(Trim(TextView<Unit>(section)));
  if (edit.kind == EditKind::Unrepresentable || edit.kind == EditKind::UnrepresentableValue) return;
  if (edit.kind == EditKind::Unchanged) {
    if (operation == Operation::SetKey) {
      REQUIRE(old_section.has_value());
      const TextView<Unit> expected = Unquote(Trim(TextView<Unit>(value)));
      const auto read = index.ReadKey(*old_section, key);
      REQUIRE(read && *read == expected);
    }
    if (operation == Operation::DeleteKey && old_section) {
      // Nothing to delete: no line of the key.
      REQUIRE(!index.HoldsLineOfKey(*old_section, key));
    }
    return;
  }
  REQUIRE(edit.splice.begin <= edit.splice.end && edit.splice.end <= text.size());
  std::optional<std::string> bytes = document.Apply(edit.splice);
  if (!bytes) return;
  // The index that follows from the old one reads as a fresh parse does.
  const Document derived(*bytes, document, edit.splice);
  const Document changed(std::move(*bytes));
  REQUIRE(changed.encoding() == document.encoding());
  REQUIRE(Described(derived) == Described(changed));
  changed.Visit([&](const auto& new_index) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(new_index)>, Index<Unit>>) {
      Text<Unit> new_text(text.substr(0, edit.splice.begin));
      new_text.append(edit.splice.text).append(text.substr(edit.splice.end));
      const auto [old_changed, new_changed] = ChangedLines(text, TextView<Unit>(new_text));
      const std::optional<std::size_t> found = new_index.FindSection(Trim(TextView<Unit>(section)));
      switch (operation) {
        case Operation::SetKey: {
          REQUIRE(old_changed <= 1);
          REQUIRE(found.has_value());
          const TextView<Unit> expected = Unquote(Trim(TextView<Unit>(value)));
          const auto read = new_index.ReadKey(*found, key);
          REQUIRE(read && *read == expected);
          // The first line written holds no NUL: none is written, and none
          // is left behind a name that ended at one.
          std::size_t written = edit.splice.begin;
          for (const Unit unit : edit.splice.text) {
            if (!IsLineBreak(unit)) break;
            ++written;
          }
          REQUIRE(LineAt(TextView<Unit>(new_text), written).find(Unit('\0')) ==
                  TextView<Unit>::npos);
          break;
        }
        case Operation::DeleteKey: {
          // The line itself, and in a file of mixed endings empty lines after it.
          REQUIRE(old_changed >= 1 && new_changed == 0);
          // The key's first line goes, bare or not: the line removed is
          // one of the key's, and the section holds none of them before it.
          REQUIRE(old_section.has_value() && found == old_section);
          const Index<Unit> removed(LineAt(text, edit.splice.begin));
          REQUIRE(removed.HoldsLineOfKey(0, key));
          const Index<Unit> before(text.substr(0, edit.splice.begin));
          REQUIRE(before.FindSection(Trim(TextView<Unit>(section))) == old_section);
          REQUIRE(!before.HoldsLineOfKey(*old_section, key));
          const TextView<Unit> wanted = Trim(TextView<Unit>(key));
          const auto is_key = [&](TextView<Unit> name) { return EqualsIgnoringCase(name, wanted); };
          std::vector<TextView<Unit>> names = KeyNamesOf(index, *old_section);
          const auto listed = std::find_if(names.begin(), names.end(), is_key);
          // Every other listed name stays, in order; the key's first goes at most.
          const std::vector<TextView<Unit>> after = KeyNamesOf(new_index, *found);
          if (after != names) {
            REQUIRE(listed != names.end());
            names.erase(listed);
            REQUIRE(after == names);
          }
          break;
        }
        case Operation::ReplaceSection: {
          REQUIRE(found.has_value());
          std::size_t listed = 0;
          for (const auto& line : lines) {
            const TextView<Unit> trimmed = Trim(TextView<Unit>(line));
            if (trimmed.find(Unit('=')) != TextView<Unit>::npos && trimmed.front() != Unit(';')) {
              ++listed;
            }
          }
          std::size_t keys = 0;
          new_index.ForEachKeyName(*found, [&](auto) { ++keys; });
          REQUIRE(keys == listed);
          REQUIRE(new_index.SectionNames().size() >= index.SectionNames().size());
          break;
        }
        case Operation::DeleteSection: {
          const auto old_names = index.SectionNames();
          const auto new_names = new_index.SectionNames();
          const bool named = !Trim(TextView<Unit>(section)).empty();
          REQUIRE(new_names.size() + (named ? 1 : 0) == old_names.size());
          break;
        }
      }
    } else {
      REQUIRE(false);
    }
  });
}

}  // namespace
}  // namespace corvane::inifile

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane::inifile;
  FuzzedDataProvider input(data, size);
  const auto operation = input.ConsumeEnum<Operation>();
  const std::string section = input.ConsumeRandomLengthString(kMaxNameBytes);
  const std::string key = input.ConsumeRandomLengthString(kMaxNameBytes);
  const std::string value = input.ConsumeRandomLengthString(kMaxNameBytes);
  std::vector<std::string> lines(input.ConsumeIntegralInRange<std::size_t>(0, kMaxLines));
  for (std::string& line : lines) line = input.ConsumeRandomLengthString(kMaxNameBytes);
  // Any bytes survive the trip through UTF-16 that names and values take.
  REQUIRE(corvane::ToUtf8(corvane::FromUtf8(value)) == value);
  const Document document(input.ConsumeRemainingBytesAsString());
  document.Visit([&](const auto& index) {
    using Unit = typename std::remove_cvref_t<decltype(index)>::CodeUnit;
    std::vector<Text<Unit>> unit_lines;
    for (const std::string& line : lines) unit_lines.push_back(InUnits<Unit>(line));
    CheckReadsInARow<Unit>(index, TextView<Unit>(InUnits<Unit>(key)));
    Check<Unit>(document, index, index.text(), operation, InUnits<Unit>(section),
                InUnits<Unit>(key), InUnits<Unit>(value), unit_lines);
  });
  return 0;
}
