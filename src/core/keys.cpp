/*
 * Gives access to the keys of one section. Only names are held here, in a collection that makes a
 * key object when one is first asked for; values are read from and written to the file's store on
 * each call. Add and Remove write to the store first and touch the collection only once that write
 * succeeded, so a refused write leaves the names unchanged. AddLoaded and Refresh take names in
 * and write nothing. Section name, path and store are reached through the parent each time, so
 * none is copied here.
 */
#include "core/holdable.hpp"
#include "core/keyed_collection.hpp"
#include "core/messages.hpp"
#include "core/model.hpp"
#include "core/name_checks.hpp"
#include "core/wrap.hpp"

namespace corvane {

namespace {

// The value as the key's line holds it, so that it reads back as assigned.
NullableString LineValue(const NullableString& value) {
  // Null has to stay null: it is what Remove writes to take a key out, whereas an empty string is
  // a value and goes through StoredForm.
  if (!value) return value;
  return holdable::StoredForm<char16_t>(*value);
}

}  // namespace

clsKeys::clsKeys(clsSection& parent)
    : Node(parent, MemberOfParent{}),
      parent_(parent),
      elements_(messages::kKeys, detail::KeyMaker{&parent}) {}

clsKeys::~clsKeys() = default;

clsCorvane& clsKeys::File() const { return Parent().Parent().Parent(); }

std::int16_t clsKeys::Count() const { return elements_.Count(); }

std::optional<std::u16string_view> clsKeys::HeldName(const String& sName) const {
  return elements_.HeldName(sName);
}

std::u16string_view clsKeys::ElementName(const String& sName) const {
  const std::optional<std::u16string_view> name = HeldName(sName);
  if (!name) throw messages::KeyNotFound(sName, Parent().Name(), File().File());
  return *name;
}

// The collection's raw pointer becomes a Ref before it leaves, so the caller holds the key even if
// it is removed from the collection later.
Ref<clsKey> clsKeys::Item(const String& sName) {
  return detail::Wrapped(messages::kKeys, [&]() -> Ref<clsKey> {
    clsKey* const key = elements_.Find(sName);
    if (!key) throw messages::KeyNotFound(sName, Parent().Name(), File().File());
    return key;
  });
}

// Makes all keys not made yet, so it costs an object per key; Names gives the names without that.
std::vector<Ref<clsKey>> clsKeys::NewEnum() const { return elements_.Snapshot(); }

// The views point at names the collection holds; copy them before anything adds, removes or
// refreshes keys.
std::vector<std::u16string_view> clsKeys::Names() const {
  std::vector<std::u16string_view> names;
  elements_.ForEachName([&](std::u16string_view name) { names.push_back(name); });
  return names;
}

NullableString clsKeys::ValueOf(std::u16string_view key) const {
  const clsCorvane& file = File();
  return file.Store().ReadString(file.File(), Parent().Name(), String(key));
}

WriteResult clsKeys::Write(std::u16string_view key, const NullableString& value) {
  clsCorvane& file = File();
  // The limit applies to the value as given, before LineValue; a value of exactly
  // MAX_PROFILE_CHARS passes.
  if (value && value->size() > MAX_PROFILE_CHARS) {
    throw messages::ValueTooLarge(String(key), Parent().Name(), file.File());
  }
  if (value && holdable::HasIllegalChars<char16_t>(*value)) {
    throw messages::ValueHasIllegalChars(String(key), Parent().Name(), file.File());
  }
  return file.Store().WriteString(file.File(), Parent().Name(), String(key), LineValue(value));
}

void clsKeys::RaiseUnlessWritten(std::u16string_view key, const WriteResult& result) const {
  const clsCorvane& file = File();
  // The names of a key the tree holds came from the file: what the file
  // cannot hold is the value.
  if (result.status == WriteResult::Status::Unrepresentable) {
    throw messages::ValueUnrepresentable(String(key), Parent().Name(), file.File());
  }
  if (!result.ok()) throw messages::WriteFailed(messages::kKey, file.File(), result.failure);
}

void clsKeys::RaiseUnlessAdded(std::u16string_view key, const WriteResult& written) const {
  // A name the file cannot hold is the collection's refusal; the value's is the key's.
  if (written.status == WriteResult::Status::Unrepresentable && !written.value_unrepresentable) {
    throw messages::NameUnrepresentable(messages::kKeys, String(key), File().File());
  }
  RaiseUnlessWritten(key, written);
}

Ref<clsKey> clsKeys::Add(const String& sKey, const NullableString& sValue) {
  return detail::Wrapped(messages::kKeys, [&]() -> Ref<clsKey> {
    const clsCorvane& file = File();
    const String& section = Parent().Name();
    detail::RefuseUnholdableKeyName(sKey, file.File());
    // From here the stored form is compared, written and kept, while the messages about an
    // existing key quote sKey as the caller gave it.
    const String name = detail::StoredName(sKey);
    // The file may hold the key although the tree does not know it yet;
    // writing it would overwrite its value.
    if (elements_.Contains(name) ||
        detail::NamesHold(file.Store().KeyNames(file.File(), section), name)) {
      throw messages::KeyExists(sKey, section, file.File());
    }
    // The write comes before the collection's Add: if it is refused, the exception leaves no name
    // behind for a key the file lacks.
    RaiseUnlessAdded(name, Write(name, sValue));
    elements_.Add(std::u16string_view(name));
    return elements_.Find(name);
  });
}

void clsKeys::Remove(const String& sKey) {
  detail::Wrapped(messages::kKeys, [&] {
    const String name = detail::StoredName(sKey);
    const std::optional<std::u16string_view> held = elements_.HeldName(name);
    // Removing an absent key is no error and writes nothing.
    if (!held) return;
    // The spelling the collection holds, which may differ in case from the caller's, is the one
    // written and quoted in errors.
    const String key(*held);
    RaiseUnlessWritten(key, Write(key, std::nullopt));
    elements_.Remove(name);
  });
}

// Names already held are skipped and the first of a repeat stays: "Port" followed by "PORT" leaves
// only "Port".
void clsKeys::AddLoaded(const std::vector<std::u16string_view>& names) {
  // The key objects are made when first asked for.
  elements_.AddNamesNotHeld(names);
}

void clsKeys::Refresh() {
  detail::Wrapped(messages::kKeys, [&] {
    elements_.Clear();
    const clsCorvane& file = File();
    const std::vector<String> names = file.Store().KeyNames(file.File(), Parent().Name());
    AddLoaded(std::vector<std::u16string_view>(names.begin(), names.end()));
  });
}

}  // namespace corvane
