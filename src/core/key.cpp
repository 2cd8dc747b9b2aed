#include "core/model.hpp"

namespace corvane {

detail::KeyBatch::KeyBatch(clsSection& section, std::size_t count)
    : section_(section), block_(KeyBlock::Make(count)) {}

detail::KeyBatch::~KeyBatch() { block_->Release(); }

Owned<clsKey> detail::KeyBatch::operator()(std::u16string_view name) {
  // One allocation for all the keys a listing makes, rather than one each.
  clsKey* const key =
      block_->MakeNext([&](void* where) { return new (where) clsKey(section_, name); });
  return Owned<clsKey>(key);
}

Owned<clsKey> detail::KeyMaker::operator()(std::u16string_view name) const {
  return Owned<clsKey>(new clsKey(*section, name));
}

clsKey::clsKey(clsSection& parent, std::u16string_view name) : Node(&parent), name_(name) {}

clsKey::~clsKey() = default;

void clsKey::operator delete(clsKey* key, std::destroying_delete_t) {
  detail::KeyBlock::Delete(key, key->block_);
}

// A key holds nothing the collection cannot make again from its name.
void clsKey::Unheld() { Parent().keys_.elements_.Forget(*this); }

NullableString clsKey::Value() const { return Parent().keys_.ValueOf(name_); }

void clsKey::Value(const NullableString& value) {
  clsKeys& keys = Parent().keys_;
  keys.RaiseUnlessWritten(name_, keys.Write(name_, value));
}

}  // namespace corvane
