#include "core/store.hpp"

namespace corvane {

FileState ProfileStore::LoadTree(const String& path, TreeBuilder& builder) {
  std::vector<String> sections = SectionNames(path);
  builder.Expect(sections.size());
  for (String& section : sections) {
    const std::vector<String> keys = KeyNames(path, section);
    builder.Section(std::move(section), std::vector<std::u16string_view>(keys.begin(), keys.end()));
  }
  return State(path);
}

FileState ProfileStore::State(const String&) { return {}; }

}  // namespace corvane
