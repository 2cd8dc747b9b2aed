/*
 * Implements the root of the tree for one INI file, through which sections, keys and values are
 * reached by name. Calls go down from the root to its sections and on to a section's keys, and a
 * missing name comes back up as an error. SetFile names the file and loads the sections, so it
 * comes before any lookup.
 */
#include "../entry/mod_main.hpp"
#include "corvane/model.hpp"
#include "keyed_collection.hpp"
#include "messages.hpp"
#include "wrap.hpp"

namespace corvane {

Ref<clsCorvane> clsCorvane::Create(std::shared_ptr<ProfileStore> store) {
  return Ref<clsCorvane>(new clsCorvane(std::move(store)));
}

clsCorvane::clsCorvane(std::shared_ptr<ProfileStore> store)
    : Node(nullptr), store_(std::move(store)), sections_(new clsSections(*this)) {}

clsCorvane::~clsCorvane() = default;

void clsCorvane::SetFile(const String& path) {
  // The path is set before the refresh so that the reload uses the new file; it stays set if the
  // refresh raises.
  path_ = path;
  sections_->Refresh();
}

Ref<clsSections> clsCorvane::Sections() const { return sections_.get(); }

Ref<clsSection> clsCorvane::AddNewSection(const String& sSectionName) {
  return sections_->Add(sSectionName);
}

Ref<clsSection> clsCorvane::GetSection(const String& sSection) { return sections_->Item(sSection); }

bool clsCorvane::SectionExists(const String& sSection) {
  return detail::Wrapped(messages::kCorvane, [&] {
    try {
      sections_->Element(sSection);
      return true;
    } catch (const Error& e) {
      // Only a missing section means false; a failure of another kind still reaches the caller.
      if (e.Number() == errSectionNotFound) return false;
      throw;
    }
  });
}

void clsCorvane::DeleteSection(const String& sSection) { sections_->Remove(sSection); }

void clsCorvane::SetValue(const String& sSection, const String& sKey,
                          const NullableString& sValue) {
  // Nothing is added here: a missing section or key raises.
  sections_->Element(sSection).keys_->Element(sKey).Value(sValue);
}

NullableString clsCorvane::GetValue(const String& sSection, const String& sKey) {
  return sections_->Element(sSection).keys_->Element(sKey).Value();
}

bool clsCorvane::KeyExists(const String& sSection, const String& sKey) {
  return detail::Wrapped(messages::kCorvane, [&] {
    try {
      sections_->Element(sSection).keys_->Element(sKey);
      return true;
    } catch (const Error& e) {
      // A missing section raises before the key is looked up, so both numbers mean false.
      if (e.Number() == errSectionNotFound || e.Number() == errKeyNotFound) return false;
      throw;
    }
  });
}

void clsCorvane::DeleteKey(const String& sSection, const String& sKey) {
  sections_->Element(sSection).keys_->Remove(sKey);
}

Ref<clsKey> clsCorvane::StoreByteArray(const String& sSectionName, const String& sKeyName,
                                       const ByteArray& arrData) {
  return detail::Wrapped(messages::kCorvane, [&] {
    // Bytes 10 and 255 become "0AFF". Converting first means an array that cannot be translated
    // leaves the stored value alone.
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
    // Dereferencing is valid here because a null value decodes to the never allocated array, so
    // only a non-null text can fail.
    if (!bytes) throw messages::ByteArrayDecode(sKeyName, sSectionName, path_, *value);
    return std::move(*bytes);
  });
}

}  // namespace corvane
