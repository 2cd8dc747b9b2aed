/*
 * Walks a file's sections and gives the builder each section name followed by its key names.
 */
#include "corvane/store.hpp"

namespace corvane {

void ProfileStore::LoadTree(const String& path, TreeBuilder& builder) {
  for (String& section : SectionNames(path)) {
    // Read before section is moved into the builder.
    std::vector<String> keys = KeyNames(path, section);
    builder.Section(std::move(section));
    for (const String& key : keys) builder.Key(key);
  }
}

}  // namespace corvane
