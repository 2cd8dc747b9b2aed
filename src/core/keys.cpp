#include "core/keyed_collection.hpp"
#include "core/messages.hpp"
#include "core/model.hpp"
#include "core/name_checks.hpp"
#include "core/wrap.hpp"

namespace corvane {

// A header before the keys it holds memory for.
struct detail::KeyBlock {
  std::size_t live = 0;  // keys in the block not yet deleted

  static constexpr std::size_t kHeader =
      (sizeof(std::size_t) + alignof(clsKey) - 1) / alignof(clsKey) * alignof(clsKey);

  static KeyBlock* Make(std::size_t keys) {
    return new (::operator new(kHeader + keys * sizeof(clsKey))) KeyBlock;
  }
  void* Slot(std::size_t key) {
    return reinterpret_cast<unsigned char*>(this) + kHeader + key * sizeof(clsKey);
  }
};

Owned<clsKey> detail::KeyMaker::operator()(String& name) const {
  Owned<clsKey> key(new clsKey(*section));
  key->SetName(std::move(name));
  return key;
}

std::vector<Owned<clsKey>> detail::KeyMaker::operator()(std::vector<String>& names) const {
  // One allocation for all the keys a listing makes, rather than one each.
  std::vector<Owned<clsKey>> keys;
  keys.reserve(names.size());
  KeyBlock* const block = KeyBlock::Make(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto* key = new (block->Slot(i)) clsKey(*section);
    key->block_ = block;
    ++block->live;
    key->SetName(std::move(names[i]));
    keys.emplace_back(key);
  }
  return keys;
}

void clsKey::operator delete(clsKey* key, std::destroying_delete_t) {
  detail::KeyBlock* const block = key->block_;
  key->~clsKey();
  if (!block) {
    ::operator delete(key);
  } else if (--block->live == 0) {
    block->~KeyBlock();
    ::operator delete(block);
  }
}

clsKeys::clsKeys(clsSection& parent)
    : Node(&parent), parent_(parent), elements_(messages::kKeys, detail::KeyMaker{&parent}) {}

clsKeys::~clsKeys() = default;

std::int16_t clsKeys::Count() const { return elements_.Count(); }

clsKey* clsKeys::Find(const String& sName) { return elements_.Find(sName); }

clsKey& clsKeys::Element(const String& sName) {
  clsKey* const key = Find(sName);
  if (!key) throw messages::KeyNotFound(sName, Parent().Name(), Parent().Parent().Parent().File());
  return *key;
}

Ref<clsKey> clsKeys::Item(const String& sName) {
  return detail::Wrapped(messages::kKeys, [&]() -> Ref<clsKey> { return &Element(sName); });
}

std::vector<Ref<clsKey>> clsKeys::NewEnum() const { return elements_.Snapshot(); }

std::vector<std::u16string_view> clsKeys::Names() const {
  std::vector<std::u16string_view> names;
  elements_.ForEachName([&](std::u16string_view name) { names.push_back(name); });
  return names;
}

Ref<clsKey> clsKeys::Add(const String& sKey, const NullableString& sValue) {
  return detail::Wrapped(messages::kKeys, [&]() -> Ref<clsKey> {
    const clsCorvane& file = Parent().Parent().Parent();
    const String& section = Parent().Name();
    detail::RefuseUnholdableKeyName(sKey, file.File());
    const String name = detail::StoredName(sKey);
    // The file may hold the key although the tree does not know it yet;
    // writing it would overwrite its value.
    if (elements_.Contains(name) ||
        detail::NamesHold(file.Store().KeyNames(file.File(), section), name)) {
      throw messages::KeyExists(sKey, section, file.File());
    }
    Owned<clsKey> key(new clsKey(Parent()));
    key->SetName(name);
    RaiseUnlessAdded(*key.get(), key->Write(sValue));
    Ref<clsKey> result = key.get();
    elements_.Add(std::move(key));
    return result;
  });
}

void clsKeys::RaiseUnlessAdded(const clsKey& key, const WriteResult& written) {
  // A name the file cannot hold is the collection's refusal; the value's is the key's.
  if (written.status == WriteResult::Status::Unrepresentable && !written.value_unrepresentable) {
    throw messages::NameUnrepresentable(messages::kKeys, key.Name(),
                                        Parent().Parent().Parent().File());
  }
  key.RaiseUnlessWritten(written);
}

void clsKeys::Remove(const String& sKey) {
  detail::Wrapped(messages::kKeys, [&] {
    const String name = detail::StoredName(sKey);
    clsKey* const key = elements_.Find(name);
    if (!key) return;
    key->Value(std::nullopt);
    elements_.Remove(name);
  });
}

void clsKeys::AddLoaded(const std::vector<std::u16string_view>& names) {
  // The key objects are made when first asked for.
  elements_.AddNamesNotHeld(names);
}

void clsKeys::Refresh() {
  detail::Wrapped(messages::kKeys, [&] {
    elements_.Clear();
    const clsCorvane& file = Parent().Parent().Parent();
    const std::vector<String> names = file.Store().KeyNames(file.File(), Parent().Name());
    AddLoaded(std::vector<std::u16string_view>(names.begin(), names.end()));
  });
}

}  // namespace corvane
