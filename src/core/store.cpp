/*
 * Supplies the base-class answers of a profile store, built from the operations each store must
 * implement itself. Listings pass through FirstOfEachName, which drops repeated names, and the
 * UTF-8 calls convert names on the way in and results on the way out. One answer may take several
 * calls on the store, so a change to the file between them can show in part of it.
 */
#include "core/store.hpp"

#include "core/name_slots.hpp"
#include "core/names.hpp"
#include "core/utf8.hpp"

namespace corvane {

namespace {

// The first of each name in names, in their order.
std::vector<String> FirstOfEachName(std::vector<String> names) {
  // The slots hold positions in the kept front of names: {"A", "b", "a"} enters 0 and 1, finds "a"
  // at 0, and is cut to two.
  names::NameSlots seen;
  seen.Reset(names.size(), 1);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t hash = names::FoldedHash(std::u16string_view(names[i]));
    const bool repeat =
        seen.Find(hash,
                  [&](std::size_t first) {
                    return names::EqualsIgnoringCase<char16_t>(names[first], names[i]);
                  })
            .has_value();
    if (repeat) continue;
    // Moving a string onto itself could lose its text, so a name already in place stays put.
    if (kept != i) names[kept] = std::move(names[i]);
    seen.Enter(kept++, hash);
  }
  names.resize(kept);
  return names;
}

// The names in UTF-8, or the first that UTF-8 cannot give unchanged.
NamesUtf8 InUtf8(const std::vector<String>& held) {
  NamesUtf8 listed;
  listed.names.reserve(held.size());
  for (const String& name : held) {
    std::optional<std::string> utf8 = StoredUtf8(name);
    if (!utf8) return {{}, name, false, std::nullopt};
    listed.names.push_back(std::move(*utf8));
  }
  return listed;
}

}  // namespace

FileState ProfileStore::LoadTree(const String& path, TreeBuilder& builder) {
  const std::vector<String> sections = FirstOfEachName(SectionNames(path));
  builder.Expect(sections.size());
  for (const String& section : sections) {
    const std::vector<String> keys = KeyNames(path, section);
    builder.Section(section, std::vector<std::u16string_view>(keys.begin(), keys.end()));
  }
  return State(path);
}

NamesUtf8 ProfileStore::SectionNamesUtf8(const String& path) {
  NamesUtf8 listed = InUtf8(FirstOfEachName(SectionNames(path)));
  listed.unreadable = State(path).unreadable;
  return listed;
}

NamesUtf8 ProfileStore::KeyNamesUtf8(const String& path, std::string_view section) {
  const String wanted = FromUtf8(section);
  // The platform's listing of keys cannot tell an empty section from none.
  for (const String& held : FirstOfEachName(SectionNames(path))) {
    if (!names::EqualsIgnoringCase<char16_t>(held, wanted)) continue;
    NamesUtf8 listed = InUtf8(FirstOfEachName(KeyNames(path, held)));
    // Set after InUtf8, so it holds even when a key name could not be converted.
    listed.section_held = true;
    listed.unreadable = State(path).unreadable;
    return listed;
  }
  return {{}, std::nullopt, false, State(path).unreadable};
}

FileState ProfileStore::State(const String&) { return {}; }

std::optional<HeldFile> ProfileStore::Held(const String&) { return std::nullopt; }

KeyLookupUtf8 ProfileStore::LookUpUtf8(const String& path, std::string_view section,
                                       std::string_view key) {
  KeyLookup found = LookUp(path, FromUtf8(section), FromUtf8(key));
  KeyLookupUtf8 lookup{std::nullopt, false, std::move(found.unreadable), found.line_held};
  if (found.value) {
    lookup.value = StoredUtf8(*found.value);
    // Reached only with a value found, so an empty lookup.value here means a failed conversion,
    // not a missing key.
    lookup.not_utf8 = !lookup.value;
  }
  return lookup;
}

WriteResult ProfileStore::WriteStringUtf8(const String& path, std::string_view section,
                                          std::string_view key,
                                          std::optional<std::string_view> value) {
  const String s = FromUtf8(section);
  const String k = FromUtf8(key);
  // A delete adds no key, so it needs no look beforehand.
  if (!value) return WriteString(path, s, k, std::nullopt);
  // A bare line of the name (no value) is no key yet.
  const bool key_held = LookUp(path, s, k).value.has_value();
  WriteResult written = WriteString(path, s, k, FromUtf8(*value));
  // The look came before the write, since after a successful one the key would be there either
  // way; a failed write adds none.
  written.key_added = written.ok() && !key_held;
  return written;
}

}  // namespace corvane
