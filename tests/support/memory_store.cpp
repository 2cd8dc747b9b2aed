/*
 * Holds each file as a UTF-8 string in files_ and parses it anew for each lookup, listing or edit,
 * so content set by Put shows at the next call. The three edits pass a lambda to Write, which
 * stores new bytes only when the edit reports a change. The counters rise before the work is done,
 * so a write told to fail is counted too; Put, Text and Bytes count nothing.
 */
#include "memory_store.hpp"

#include "core/utf8.hpp"
#include "inifile/profile.hpp"

namespace corvane::testing {

void MemoryStore::Put(const String& path, const String& text) { files_[path] = *ToUtf8(text); }

// Shares readCalls with ReadString. Indexing files_ makes an empty entry for an unknown path, so
// the lookup then runs over an empty document.
KeyLookup MemoryStore::LookUp(const String& path, const String& section, const String& key) {
  ++readCalls;
  return inifile::LookUp(inifile::Document(files_[path]), section, key);
}

String MemoryStore::Text(const String& path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? String() : FromUtf8(found->second);
}

FileBytes MemoryStore::Bytes(const String& path) {
  const auto found = files_.find(path);
  return {found == files_.end() ? std::string() : found->second, std::nullopt};
}

std::vector<String> MemoryStore::SectionNames(const String& path) {
  ++sectionNameCalls;
  return inifile::SectionNames(inifile::Document(files_[path]));
}

std::vector<String> MemoryStore::KeyNames(const String& path, const String& section) {
  ++keyNameCalls;
  return inifile::KeyNames(inifile::Document(files_[path]), section);
}

NullableString MemoryStore::ReadString(const String& path, const String& section,
                                       const String& key) {
  ++readCalls;
  return inifile::ReadString(inifile::Document(files_[path]), section, key);
}

template <class Edit>
WriteResult MemoryStore::Write(const String& path, const Edit& edit) {
  ++writeCalls;
  // Tested before the edit runs, so a forced failure leaves the stored bytes as they were.
  if (failWrites) return *failWrites;
  const inifile::Change change = edit(inifile::Document(files_[path]));
  WriteResult answer = inifile::AnswerWithoutBytes(change.kind);
  // The edit's document is read for Changed alone; with another kind the answer comes from the
  // kind and the bytes stay.
  if (change.kind == inifile::EditKind::Changed) {
    files_[path] = change.document->bytes();
  }
  return answer;
}

WriteResult MemoryStore::WriteString(const String& path, const String& section, const String& key,
                                     const NullableString& value) {
  return Write(path, [&](const inifile::Document& document) {
    return inifile::WriteString(document, section, key, value);
  });
}

WriteResult MemoryStore::AddSection(const String& path, const String& section) {
  return Write(path, [&](const inifile::Document& document) {
    return inifile::AddSection(document, section);
  });
}

WriteResult MemoryStore::WriteSection(const String& path, const String& section,
                                      const std::optional<std::vector<String>>& lines) {
  return Write(path, [&](const inifile::Document& document) {
    return inifile::WriteSection(document, section, lines);
  });
}

}  // namespace corvane::testing
