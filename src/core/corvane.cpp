#include <tuple>

#include "core/hex_codec.hpp"
#include "core/holdable.hpp"
#include "core/keyed_collection.hpp"
#include "core/messages.hpp"
#include "core/model.hpp"
#include "core/name_checks.hpp"
#include "core/names.hpp"
#include "core/utf8.hpp"
#include "core/wrap.hpp"

namespace corvane {

Ref<clsCorvane> clsCorvane::Create(std::shared_ptr<ProfileStore> store) {
  return Ref<clsCorvane>(new clsCorvane(std::move(store)));
}

clsCorvane::clsCorvane(std::shared_ptr<ProfileStore> store)
    : Node(nullptr), store_(std::move(store)), sections_(new clsSections(*this)) {}

clsCorvane::~clsCorvane() = default;

void clsCorvane::SetFile(const String& path) {
  path_ = path;
  sections_->Refresh();
}

Ref<clsSections> clsCorvane::Sections() const { return sections_.get(); }

Ref<clsSection> clsCorvane::AddNewSection(const String& sSectionName) {
  return sections_->Add(sSectionName);
}

Ref<clsSection> clsCorvane::GetSection(const String& sSection) { return sections_->Item(sSection); }

bool clsCorvane::SectionExists(const String& sSection) {
  return detail::Wrapped(messages::kCorvane, [&] { return sections_->Find(sSection) != nullptr; });
}

void clsCorvane::DeleteSection(const String& sSection) { sections_->Remove(sSection); }

void clsCorvane::SetValue(const String& sSection, const String& sKey,
                          const NullableString& sValue) {
  clsKeys& keys = sections_->Element(sSection).keys_;
  const String key(keys.ElementName(sKey));
  keys.RaiseUnlessWritten(key, keys.Write(key, sValue));
}

NullableString clsCorvane::GetValue(const String& sSection, const String& sKey) {
  const clsKeys& keys = sections_->Element(sSection).keys_;
  return keys.ValueOf(keys.ElementName(sKey));
}

bool clsCorvane::KeyExists(const String& sSection, const String& sKey) {
  return detail::Wrapped(messages::kCorvane, [&] {
    clsSection* const section = sections_->Find(sSection);
    return section && section->keys_.HeldName(sKey);
  });
}

void clsCorvane::DeleteKey(const String& sSection, const String& sKey) {
  sections_->Element(sSection).keys_.Remove(sKey);
}

Ref<clsKey> clsCorvane::StoreByteArray(const String& sSectionName, const String& sKeyName,
                                       const ByteArray& arrData) {
  return detail::Wrapped(messages::kCorvane, [&] {
    const std::optional<String> text = modMain::ByteArrayToHex(arrData);
    if (!text) throw messages::ByteArrayEncode();
    SetValue(sSectionName, sKeyName, *text);
    return sections_->Item(sSectionName)->Keys()->Item(sKeyName);
  });
}

ByteArray clsCorvane::RetrieveByteArray(const String& sSectionName, const String& sKeyName) {
  return detail::Wrapped(messages::kCorvane, [&] {
    const NullableString value = GetValue(sSectionName, sKeyName);
    std::optional<ByteArray> bytes = modMain::HexToByteArray(value);
    if (!bytes) throw messages::ByteArrayDecode(sKeyName, sSectionName, path_, *value);
    return std::move(*bytes);
  });
}

const FileState& clsCorvane::RefreshIfChanged() {
  const FileState now = store_->State(path_);
  const bool unchanged = now.version != kUnknownVersion && now.version == state_.version;
  if (!unchanged) sections_->Refresh();
  return state_;
}

void clsCorvane::AssignUtf8(std::string_view sSection, std::string_view sKey,
                            std::string_view sValue) {
  detail::RefuseUnholdableSectionName(sSection, path_);
  detail::RefuseUnholdableKeyName(sKey, path_);
  const std::string_view sectionName = names::Trim(sSection);
  const std::string_view keyName = names::Trim(sKey);
  // A refusal names the key and section as the tree holds them, which only
  // a refusal looks up.
  const auto held = [&] {
    const String section = FromUtf8(sectionName);
    const String key = FromUtf8(keyName);
    const clsSection* const found = sections_->Find(section);
    const std::optional<std::u16string_view> heldKey =
        found ? found->keys_.HeldName(key) : std::nullopt;
    return std::tuple(found ? found->Name() : section, heldKey ? String(*heldKey) : key,
                      heldKey.has_value());
  };
  if (sValue.size() > MAX_PROFILE_CHARS && Utf16Length(sValue) > MAX_PROFILE_CHARS) {
    const auto [section, key, _] = held();
    throw messages::ValueTooLarge(key, section, path_);
  }
  if (holdable::HasIllegalChars<char>(sValue)) {
    const auto [section, key, _] = held();
    throw messages::ValueHasIllegalChars(key, section, path_);
  }
  const std::string stored = holdable::StoredForm<char>(sValue);
  const WriteResult written = Wrote(store_->WriteStringUtf8(path_, sectionName, keyName, stored));
  if (!written.ok()) {
    const auto [section, key, keyHeld] = held();
    if (written.status != WriteResult::Status::Unrepresentable) {
      throw messages::WriteFailed(messages::kKey, path_, written.failure);
    }
    if (keyHeld || written.value_unrepresentable) {
      throw messages::ValueUnrepresentable(key, section, path_);
    }
    throw messages::NameUnrepresentable(messages::kKeys, key, path_);
  }
  if (written.key_added) Learn(FromUtf8(sectionName), FromUtf8(keyName));
}

void clsCorvane::Learn(const String& section, const String& key) {
  Owned<clsSection> newSection;
  clsSection* found = sections_->Find(section);
  if (!found) {
    newSection = Owned<clsSection>(new clsSection(*sections_.get(), section));
    found = newSection.get();
  }
  if (!found->keys_.HeldName(key)) found->keys_.elements_.Add(std::u16string_view(key));
  if (newSection) sections_->elements_.Add(std::move(newSection));
}

bool clsCorvane::RemoveKeyLine(const String& sSection, const String& sKey) {
  clsSection* const section = sections_->Find(sSection);
  if (!section) return false;
  clsKeys& keys = section->keys_;
  const std::optional<std::u16string_view> held = keys.HeldName(sKey);
  const String key = held ? String(*held) : detail::StoredName(sKey);
  if (!held && !store_->LookUp(path_, section->Name(), key).line_held) return false;
  keys.RaiseUnlessWritten(key, keys.Write(key, std::nullopt));
  keys.Refresh();
  return true;
}

WriteResult clsCorvane::StoreWrite(const String& section, const String& key,
                                   const NullableString& value) {
  return Wrote(store_->WriteString(path_, section, key, value));
}

WriteResult clsCorvane::StoreAddSection(const String& section) {
  return Wrote(store_->AddSection(path_, section));
}

WriteResult clsCorvane::StoreDeleteSection(const String& section) {
  return Wrote(store_->WriteSection(path_, section, std::nullopt));
}

WriteResult clsCorvane::Wrote(WriteResult result) {
  // The tree follows the file's new version only where the write started
  // from the version the tree holds; else another program wrote between.
  const bool followed =
      result.version_before != kUnknownVersion && result.version_before == state_.version;
  if (result.version_after != state_.version) {
    state_.version = followed ? result.version_after : kUnknownVersion;
  }
  return result;
}

}  // namespace corvane
