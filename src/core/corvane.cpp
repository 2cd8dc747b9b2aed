/*
 * Forwards calls on a file object to its tree of sections. Value calls find the section first,
 * then work on its key collection directly, by name. Byte arrays take the same path as hexadecimal
 * text, so they are stored as ordinary values. SetFile gives the object its path and loads the
 * tree.
 */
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
  // Refresh is passed no path, so the new one must be in place before it runs.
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
  // Resolved once, so that the write and the check of its result use the same name.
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
    // A section that is not found answers false before its keys are looked at.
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
    // Thrown before SetValue, so an array that cannot be translated leaves the key as it was. The
    // bytes 10 and 255 would go on as "0AFF".
    if (!text) throw messages::ByteArrayEncode();
    SetValue(sSectionName, sKeyName, *text);
    return sections_->Item(sSectionName)->Keys()->Item(sKeyName);
  });
}

ByteArray clsCorvane::RetrieveByteArray(const String& sSectionName, const String& sKeyName) {
  return detail::Wrapped(messages::kCorvane, [&] {
    const NullableString value = GetValue(sSectionName, sKeyName);
    std::optional<ByteArray> bytes = modMain::HexToByteArray(value);
    // Dereferencing value is sound here: a null text decodes to the never allocated array, so only
    // a text that is present, such as "0AF" with its odd digit, gets this far.
    if (!bytes) throw messages::ByteArrayDecode(sKeyName, sSectionName, path_, *value);
    return std::move(*bytes);
  });
}

}  // namespace corvane
