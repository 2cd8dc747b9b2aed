#pragma once

#include <map>
#include <optional>
#include <vector>

#include "corvane/store.hpp"

namespace corvane::testing {

// An in-memory profile store that answers as the real one does for plain
// files, counts its calls and can be told to fail its writes.
class FakeStore : public ProfileStore {
 public:
  // Replaces the file's content: "[name]" lines open sections, every other
  // line belongs to the section before it.
  void Put(const String& path, const String& text);
  // The file as text, one line per section header or line, LF-separated.
  String Text(const String& path) const;

  std::vector<String> SectionNames(const String& path) override;
  std::vector<String> KeyNames(const String& path, const String& section) override;
  NullableString ReadString(const String& path, const String& section, const String& key) override;
  WriteResult WriteString(const String& path, const String& section, const String& key,
                          const NullableString& value) override;
  WriteResult WriteSection(const String& path, const String& section,
                           const std::optional<std::vector<String>>& lines) override;

  // Every write answers this instead of writing, while it is set.
  std::optional<WriteResult> failWrites;
  int sectionNameCalls = 0;
  int keyNameCalls = 0;
  int readCalls = 0;
  int writeCalls = 0;

 private:
  struct Section {
    String name;
    std::vector<String> lines;
  };
  using File = std::vector<Section>;

  Section* Find(File& file, const String& section);

  std::map<String, File> files_;
};

}  // namespace corvane::testing
