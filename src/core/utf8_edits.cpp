/*
 * Carries out edits given as UTF-8: names and values are checked and trimmed first, then the store
 * gets one write, and a result that is not ok becomes an exception. The removals look the name up
 * beforehand and answer false without writing when it is not there. The file's own spelling of
 * names is fetched only once an edit is being refused, so a successful one does not pay for it.
 */
#include "core/utf8_edits.hpp"

#include <algorithm>

#include "core/holdable.hpp"
#include "core/messages.hpp"
#include "core/name_checks.hpp"
#include "core/names.hpp"
#include "core/utf8.hpp"

namespace corvane::detail {

namespace {

// A name as the listing spells it, else as given.
String Spelt(const std::vector<std::string>& listed, std::string_view name) {
  const auto held = std::find_if(listed.begin(), listed.end(), [&](const std::string& n) {
    return names::EqualsIgnoringCase<char>(n, name);
  });
  // The view points into listed, which outlives the conversion to UTF-16.
  return FromUtf8(held != listed.end() ? std::string_view(*held) : name);
}

// What a refusal names: section and key as the file spells them, and
// whether the file holds the key. Only a refusal asks.
struct HeldNames {
  String section;
  String key;
  // Stays false where the names come straight from an edit, with no look into the file.
  bool key_held = false;
};

// A key given as foo comes back as FOO when the file lists FOO, and as foo when it lists no such
// name.
HeldNames HeldAs(ProfileStore& store, const String& path, std::string_view section,
                 std::string_view key) {
  const NamesUtf8 keys = store.KeyNamesUtf8(path, section);
  const bool key_held = std::any_of(keys.names.begin(), keys.names.end(), [&](const auto& n) {
    return names::EqualsIgnoringCase<char>(n, key);
  });
  return {Spelt(store.SectionNamesUtf8(path).names, section), Spelt(keys.names, key), key_held};
}

// Raises unless the file can hold the value as a key's; named() gives the
// names the refusal names, which only a refusal asks for.
template <class Named>
void RefuseUnholdableValue(std::string_view value, const String& path, Named&& named) {
  // UTF-8 never has fewer bytes than UTF-16 units, so the count runs only past 32767 bytes: 20000
  // two-byte characters are 40000 bytes but 20000 units, and pass.
  if (value.size() > MAX_PROFILE_CHARS && Utf16Length(value) > MAX_PROFILE_CHARS) {
    const HeldNames held = named();
    throw messages::ValueTooLarge(held.key, held.section, path);
  }
  if (holdable::HasIllegalChars<char>(value)) {
    const HeldNames held = named();
    throw messages::ValueHasIllegalChars(held.key, held.section, path);
  }
}

}  // namespace

void AssignUtf8(ProfileStore& store, const String& path, std::string_view section,
                std::string_view key, std::string_view value) {
  // The checks see the names before trimming, and come before the value's, so a bad name is
  // reported first.
  RefuseUnholdableSectionName(section, path);
  RefuseUnholdableKeyName(key, path);
  const std::string_view sectionName = names::Trim(section);
  const std::string_view keyName = names::Trim(key);
  RefuseUnholdableValue(value, path, [&] { return HeldAs(store, path, sectionName, keyName); });
  const WriteResult written =
      store.WriteStringUtf8(path, sectionName, keyName, holdable::StoredForm<char>(value));
  if (written.ok()) return;
  const HeldNames held = HeldAs(store, path, sectionName, keyName);
  if (written.status != WriteResult::Status::Unrepresentable) {
    throw messages::WriteFailed(messages::kKey, path, written.failure);
  }
  // A key already in the file has a name the file can represent, which leaves the value as the
  // cause.
  if (held.key_held || written.value_unrepresentable) {
    throw messages::ValueUnrepresentable(held.key, held.section, path);
  }
  throw messages::NameUnrepresentable(messages::kKeys, held.key, path);
}

bool RemoveKeyLineUtf8(ProfileStore& store, const String& path, std::string_view section,
                       std::string_view key) {
  // A blank name is the part before the first header, which is no section.
  if (section.empty() || !store.LookUpUtf8(path, section, key).line_held) return false;
  // Null deletes the line; an empty string would be a value.
  const WriteResult written = store.WriteStringUtf8(path, section, key, std::nullopt);
  if (written.status == WriteResult::Status::Unrepresentable) {
    const HeldNames held = HeldAs(store, path, section, key);
    throw messages::ValueUnrepresentable(held.key, held.section, path);
  }
  if (!written.ok()) throw messages::WriteFailed(messages::kKey, path, written.failure);
  return true;
}

bool RemoveSectionUtf8(ProfileStore& store, const String& path, std::string_view section) {
  if (section.empty() || !store.KeyNamesUtf8(path, section).section_held) return false;
  // The store's section write and the refusal both take UTF-16, so the name is converted once,
  // after the lookup.
  const String name = FromUtf8(section);
  RaiseUnlessNameWritten(messages::kSections, store.WriteSection(path, name, std::nullopt), name,
                         path);
  return true;
}

void EditUtf8(DialectStore& store, const String& path, Dialect dialect, const String& dialect_name,
              DialectEdit edit) {
  // A refusal names the names as given: no other spelling is known.
  const auto refused = [&] {
    // Reads edit when called, after the trims below, so the message shows trimmed names.
    return messages::DialectCannotHold(dialect_name, FromUtf8(edit.key), FromUtf8(edit.section),
                                       path);
  };
  if (!names::Trim(edit.section).empty()) RefuseUnholdableSectionName(edit.section, path);
  edit.section = names::Trim(edit.section);
  // Removing a section uses no key, so its key is neither checked nor trimmed.
  if (edit.kind != DialectEdit::Kind::RemoveSection) {
    RefuseUnholdableKeyName(edit.key, path);
    edit.key = names::Trim(edit.key);
  }
  for (const std::optional<std::string_view>& value : edit.values) {
    if (!value) continue;
    RefuseUnholdableValue(*value, path, [&] {
      return HeldNames{FromUtf8(edit.section), FromUtf8(edit.key)};
    });
  }
  const WriteResult written = store.EditIn(path, dialect, edit);
  if (written.ok()) return;
  if (written.status == WriteResult::Status::Failed) {
    throw messages::WriteFailed(messages::kKey, path, written.failure);
  }
  // Neither ok nor Failed: the dialect has no way to hold the edit.
  throw refused();
}

}  // namespace corvane::detail
