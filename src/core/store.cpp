#include "core/store.hpp"

#include "core/name_slots.hpp"
#include "core/names.hpp"
#include "core/utf8.hpp"

namespace corvane {

FileState ProfileStore::LoadTree(const String& path, TreeBuilder& builder) {
  std::vector<String> sections = SectionNames(path);
  builder.Expect(sections.size());
  // The sections told so far, by name, to leave out repeats.
  names::NameSlots told;
  told.Reset(sections.size(), 1);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const std::size_t hash = names::FoldedHash(std::u16string_view(sections[i]));
    const bool repeat =
        told.Find(hash,
                  [&](std::size_t first) {
                    return names::EqualsIgnoringCase<char16_t>(sections[first], sections[i]);
                  })
            .has_value();
    if (repeat) continue;
    told.Enter(i, hash);
    const std::vector<String> keys = KeyNames(path, sections[i]);
    builder.Section(sections[i], std::vector<std::u16string_view>(keys.begin(), keys.end()));
  }
  return State(path);
}

FileState ProfileStore::State(const String&) { return {}; }

KeyLookupUtf8 ProfileStore::LookUpUtf8(const String& path, std::string_view section,
                                       std::string_view key) {
  KeyLookup found = LookUp(path, FromUtf8(section), FromUtf8(key));
  KeyLookupUtf8 lookup{std::nullopt, false, std::move(found.unreadable)};
  if (found.value) {
    lookup.value = StoredUtf8(*found.value);
    lookup.not_utf8 = !lookup.value;
  }
  return lookup;
}

WriteResult ProfileStore::WriteStringUtf8(const String& path, std::string_view section,
                                          std::string_view key, std::string_view value) {
  const String s = FromUtf8(section);
  const String k = FromUtf8(key);
  // A bare line of the name (no value) is no key yet.
  const bool key_held = LookUp(path, s, k).value.has_value();
  WriteResult written = WriteString(path, s, k, FromUtf8(value));
  written.key_added = written.ok() && !key_held;
  return written;
}

}  // namespace corvane
