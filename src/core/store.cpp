#include "core/store.hpp"

namespace corvane {

FileState ProfileStore::LoadTree(const String& path, TreeBuilder& builder) {
  for (String& section : SectionNames(path)) {
    const std::vector<String> keys = KeyNames(path, section);
    builder.Section(std::move(section), std::vector<std::u16string_view>(keys.begin(), keys.end()));
  }
  return State(path);
}

FileState ProfileStore::State(const String&) { return {}; }

}  // namespace corvane
