/*
 * Keeps INI files in memory as an ordered list of sections, each with its raw lines, and answers
 * reads and writes by searching them. Put parses text into that form and Text prints it again,
 * which lets tests compare whole files. Sections and keys are matched without regard to ASCII
 * case, and the first match wins. A write is counted first, then answered by failWrites if that is
 * set, then checked for characters it cannot represent, and only after that touches a file.
 */
#include "fake_store.hpp"

#include <algorithm>

#include "corvane/names.hpp"

namespace corvane::testing {

namespace {

// A high surrogate followed by a low one is a pair and is skipped as a whole: 0xD83D 0xDE00
// passes, 0xD83D alone or at the end of the text does not.
bool HasLoneSurrogate(const String& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

// The result is a view into the line and is valid only as long as the line is. Without an equals
// sign the whole line is returned, so callers test for one first.
std::u16string_view KeyOf(const String& line) {
  return names::Trim(std::u16string_view(line).substr(0, line.find(u'=')));
}

}  // namespace

void FakeStore::Put(const String& path, const String& text) {
  File file;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == String::npos) end = text.size();
    const String line = text.substr(start, end - start);
    if (!line.empty() && line.front() == u'[') {
      // The last closing bracket ends the name, so "[a=b [c]]" gives "a=b [c]".
      file.push_back({line.substr(1, line.rfind(u']') - 1), {}});
    } else if (!line.empty() && !file.empty()) {
      file.back().lines.push_back(line);
    }
    start = end + 1;
  }
  files_[path] = std::move(file);
}

String FakeStore::Text(const String& path) const {
  String text;
  const auto found = files_.find(path);
  // A path that was never written gives empty text and, unlike the index operator used elsewhere,
  // adds no entry.
  if (found == files_.end()) return text;
  for (const Section& section : found->second) {
    text += u"[" + section.name + u"]\n";
    for (const String& line : section.lines) text += line + u"\n";
  }
  return text;
}

// The pointer goes into the vector and is invalid once a section is added or erased.
FakeStore::Section* FakeStore::Find(File& file, const String& section) {
  const auto found = std::find_if(file.begin(), file.end(), [&](const Section& s) {
    return names::EqualsIgnoringAsciiCase<char16_t>(s.name, section);
  });
  return found == file.end() ? nullptr : &*found;
}

std::vector<String> FakeStore::SectionNames(const String& path) {
  ++sectionNameCalls;
  std::vector<String> names;
  for (const Section& section : files_[path]) names.push_back(section.name);
  return names;
}

std::vector<String> FakeStore::KeyNames(const String& path, const String& section) {
  ++keyNameCalls;
  const Section* found = Find(files_[path], section);
  std::vector<String> names;
  if (!found) return names;
  for (const String& line : found->lines) {
    // Names as the lines hold them: what the model does with blanks shows.
    if (line.find(u'=') != String::npos) names.push_back(line.substr(0, line.find(u'=')));
  }
  return names;
}

NullableString FakeStore::ReadString(const String& path, const String& section, const String& key) {
  ++readCalls;
  const Section* found = Find(files_[path], section);
  if (!found) return std::nullopt;
  for (const String& line : found->lines) {
    if (line.find(u'=') == String::npos ||
        !names::EqualsIgnoringAsciiCase<char16_t>(KeyOf(line), key))
      continue;
    // The value starts after the first equals sign, so "a=b=v" is key "a" with value "b=v".
    // Trimming comes before the quotes are taken off, which keeps blanks inside them, and a lone
    // quote stays because two characters are needed.
    std::u16string_view value = names::Trim(std::u16string_view(line).substr(line.find(u'=') + 1));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    // An empty value reads as null, the same as a missing key.
    if (value.empty()) return std::nullopt;
    return String(value);
  }
  return std::nullopt;
}

WriteResult FakeStore::WriteString(const String& path, const String& section, const String& key,
                                   const NullableString& value) {
  ++writeCalls;
  if (failWrites) return *failWrites;
  if (HasLoneSurrogate(section) || HasLoneSurrogate(key) || (value && HasLoneSurrogate(*value))) {
    return WriteResult::CannotRepresent();
  }
  File& file = files_[path];
  Section* found = Find(file, section);
  if (!found) {
    // Deleting from an absent section succeeds without creating it.
    if (!value) return WriteResult::Ok();
    file.push_back({section, {}});
    // Taken only after the push, which may move the sections.
    found = &file.back();
  }
  auto& lines = found->lines;
  const auto line = std::find_if(lines.begin(), lines.end(), [&](const String& l) {
    return l.find(u'=') != String::npos && names::EqualsIgnoringAsciiCase<char16_t>(KeyOf(l), key);
  });
  if (!value) {
    if (line != lines.end()) lines.erase(line);
  } else if (line != lines.end()) {
    *line = key + u"=" + *value;
  } else {
    lines.push_back(key + u"=" + *value);
  }
  return WriteResult::Ok();
}

WriteResult FakeStore::WriteSection(const String& path, const String& section,
                                    const std::optional<std::vector<String>>& lines) {
  ++writeCalls;
  if (failWrites) return *failWrites;
  if (HasLoneSurrogate(section)) return WriteResult::CannotRepresent();
  File& file = files_[path];
  Section* found = Find(file, section);
  // Null deletes the section, while an empty list keeps the header and clears its lines.
  if (!lines) {
    if (found) file.erase(file.begin() + (found - file.data()));
  } else if (found) {
    found->lines = *lines;
  } else {
    file.push_back({section, *lines});
  }
  return WriteResult::Ok();
}

}  // namespace corvane::testing
