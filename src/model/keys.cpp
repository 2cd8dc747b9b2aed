/*
 * Keeps the keys of one section as an in-memory collection and carries additions and removals
 * through to the store. Add and Remove change the store first and the collection second, so a
 * write that throws leaves the collection as it was. AddLoaded, which Refresh also uses, enters
 * names alone.
 */
#include "corvane/model.hpp"
#include "keyed_collection.hpp"
#include "messages.hpp"
#include "names.hpp"
#include "wrap.hpp"

namespace corvane {

namespace {
using Elements = detail::KeyedCollection<clsKey, detail::KeyMaker>;
}

// Builds the key under the section this maker points to, so that section must outlive the
// collection holding the maker. The caller's name may be moved from and must not be used
// afterwards.
Owned<clsKey> detail::KeyMaker::operator()(String& name) const {
  Owned<clsKey> key(new clsKey(*section));
  key->SetName(std::move(name));
  return key;
}

clsKeys::clsKeys(clsSection& parent)
    : Node(&parent),
      parent_(parent),
      elements_(std::make_unique<Elements>(messages::kKeys, detail::KeyMaker{&parent})) {}

clsKeys::~clsKeys() = default;

std::int16_t clsKeys::Count() const { return elements_->Count(); }

clsKey& clsKeys::Element(const String& sName) {
  try {
    return elements_->Item(sName);
  } catch (const Error& e) {
    // A lookup that fails for another reason keeps its own error.
    if (e.Number() != errInvalidProcedureCall.number) throw;
    throw messages::KeyNotFound(sName, Parent().Name(), Parent().Parent().Parent().File());
  }
}

Ref<clsKey> clsKeys::Item(const String& sName) {
  return detail::Wrapped(messages::kKeys, [&]() -> Ref<clsKey> { return &Element(sName); });
}

std::vector<Ref<clsKey>> clsKeys::NewEnum() const { return elements_->Snapshot(); }

Ref<clsKey> clsKeys::Add(const String& sKey, const NullableString& sValue) {
  return detail::Wrapped(messages::kKeys, [&]() -> Ref<clsKey> {
    const clsCorvane& file = Parent().Parent().Parent();
    const String& section = Parent().Name();
    // Both checks run before anything is written, and on the untrimmed name, so the error quotes
    // what the caller passed.
    detail::RefuseLineBreaks(messages::kKeys, sKey, file.File());
    detail::RefuseKeyNameThatReadsOtherwise(sKey, file.File());
    const String name = detail::StoredName(sKey);
    // The file may hold the key although the tree does not know it yet;
    // writing it would overwrite its value.
    if (elements_->Contains(name) ||
        detail::NamesHold(file.Store().KeyNames(file.File(), section), name)) {
      throw messages::KeyExists(sKey, section, file.File());
    }
    // The key writes itself while this function still owns it: if the write throws, the object
    // goes and the collection never sees it.
    Owned<clsKey> key(new clsKey(Parent()));
    key->SetName(name);
    const WriteResult written = key->Write(sValue);
    // The store cannot say whether the name or the value defeated it; asking
    // it to delete the key, which the file does not hold, tells.
    if (written.status == WriteResult::Status::Unrepresentable) {
      // When this deletion succeeds the name was not at fault, so the value was, and
      // RaiseUnlessWritten below reports it.
      detail::RaiseUnlessNameWritten(
          messages::kKeys, file.Store().WriteString(file.File(), section, name, std::nullopt), sKey,
          file.File());
    }
    key->RaiseUnlessWritten(written);
    // Taken before the move, which leaves key empty.
    Ref<clsKey> result = key.get();
    elements_->Add(std::move(key));
    return result;
  });
}

void clsKeys::Remove(const String& sKey) {
  detail::Wrapped(messages::kKeys, [&] {
    const String name = detail::StoredName(sKey);
    // A name the tree does not hold ends here, without an error and without a write.
    if (!elements_->Contains(name)) return;
    elements_->Item(name).Value(std::nullopt);
    elements_->Remove(name);
  });
}

void clsKeys::AddLoaded(const std::vector<std::u16string_view>& names) {
  // The key objects are made when first asked for.
  elements_->AddNamesNotHeld(names);
}

void clsKeys::Refresh() {
  detail::Wrapped(messages::kKeys, [&] {
    // Cleared before the store is read, so a throw from KeyNames leaves the collection empty.
    elements_->Clear();
    const clsCorvane& file = Parent().Parent().Parent();
    const std::vector<String> names = file.Store().KeyNames(file.File(), Parent().Name());
    // The views borrow from names, which has to stay alive through the call.
    AddLoaded(std::vector<std::u16string_view>(names.begin(), names.end()));
  });
}

}  // namespace corvane
