#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/store.hpp"

namespace corvane::testing {

// A profile store over files held in memory and the real parser and line
// editor, so that the object model's tests see what a file would hold. It
// counts its calls and can be told to fail its writes.
class MemoryStore : public ProfileStore {
 public:
  // Replaces the file's content with the text, in UTF-8.
  void Put(const String& path, const String& text);
  // The file's content as text; empty when there is no file.
  String Text(const String& path) const;

  std::vector<String> SectionNames(const String& path) override;
  std::vector<String> KeyNames(const String& path, const String& section) override;
  NullableString ReadString(const String& path, const String& section, const String& key) override;
  KeyLookup LookUp(const String& path, const String& section, const String& key) override;
  WriteResult WriteString(const String& path, const String& section, const String& key,
                          const NullableString& value) override;
  WriteResult AddSection(const String& path, const String& section) override;
  WriteResult WriteSection(const String& path, const String& section,
                           const std::optional<std::vector<String>>& lines) override;
  FileBytes Bytes(const String& path) override;

  // Every write answers this instead of writing, while it is set.
  std::optional<WriteResult> failWrites;
  int sectionNameCalls = 0;
  int keyNameCalls = 0;
  int readCalls = 0;
  int writeCalls = 0;

 private:
  // A write's answer, keeping the file's new bytes.
  template <class Edit>
  WriteResult Write(const String& path, const Edit& edit);

  std::map<String, std::string> files_;
};

}  // namespace corvane::testing
