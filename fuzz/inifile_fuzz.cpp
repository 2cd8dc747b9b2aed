// Arbitrary file bytes and one write: the parser and line editor must not
// crash or leak, must leave the lines the write does not concern as they
// were, and what was written must read back. Any bytes must also survive
// the UTF-8 to UTF-16 conversion and back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/utf8.hpp"
#include "inifile/document.hpp"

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

void Fail(int line) {
  std::fprintf(stderr, "requirement of line %d failed\n", line);
  std::abort();
}
#define REQUIRE(condition) \
  if (!(condition)) Fail(__LINE__)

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
    index.ForEachNamedSection([&](TextView<Unit> name, std::size_t section) {
      seen.push_back("[" + text(name) + "] " + std::to_string(section));
      index.ForEachKeyName(section, [&](TextView<Unit> key) { seen.push_back(text(key)); });
    });
    seen.push_back(text(index.LineEnding()));
    return seen;
  });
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
  if (edit.kind == EditKind::Unrepresentable) return;
  if (edit.kind == EditKind::Unchanged) {
    if (operation == Operation::SetKey) {
      REQUIRE(old_section.has_value());
      const TextView<Unit> expected = Unquote(Trim(TextView<Unit>(value)));
      const auto read = index.ReadKey(*old_section, key);
      REQUIRE(read && *read == expected);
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
          break;
        }
        case Operation::DeleteKey:
          // The line itself, and in a file of mixed endings empty lines after it.
          REQUIRE(old_changed >= 1 && new_changed == 0);
          break;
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
    Check<Unit>(document, index, index.text(), operation, InUnits<Unit>(section),
                InUnits<Unit>(key), InUnits<Unit>(value), unit_lines);
  });
  return 0;
}
