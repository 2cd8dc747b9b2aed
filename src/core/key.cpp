#include "core/model.hpp"

namespace corvane {

// A header before the keys it holds memory for.
struct detail::KeyBlock {
  std::size_t live = 0;  // keys in the block not yet deleted

  static constexpr std::size_t kHeader =
      (sizeof(std::size_t) + alignof(clsKey) - 1) / alignof(clsKey) * alignof(clsKey);

  static KeyBlock* Make(std::size_t keys) {
    return new (::operator new(kHeader + keys * sizeof(clsKey))) KeyBlock;
  }
  static void Free(KeyBlock* block) {
    block->~KeyBlock();
    ::operator delete(block);
  }
  void* Slot(std::size_t key) {
    return reinterpret_cast<unsigned char*>(this) + kHeader + key * sizeof(clsKey);
  }
};

detail::KeyBatch::KeyBatch(clsSection& section, std::size_t count)
    : section_(section), block_(KeyBlock::Make(count)) {}

detail::KeyBatch::~KeyBatch() {
  // A batch that made nothing (its first name could not be copied) frees
  // its block; otherwise the last key made in it does.
  if (made_ == 0) KeyBlock::Free(block_);
}

Owned<clsKey> detail::KeyBatch::operator()(std::u16string_view name) {
  // One allocation for all the keys a listing makes, rather than one each.
  auto* key = new (block_->Slot(made_)) clsKey(section_, name);
  key->block_ = block_;
  ++block_->live;
  ++made_;
  return Owned<clsKey>(key);
}

Owned<clsKey> detail::KeyMaker::operator()(std::u16string_view name) const {
  return Owned<clsKey>(new clsKey(*section, name));
}

clsKey::clsKey(clsSection& parent, std::u16string_view name)
    : Node(&parent), name_(name), parent_(parent) {}

clsKey::~clsKey() = default;

void clsKey::operator delete(clsKey* key, std::destroying_delete_t) {
  detail::KeyBlock* const block = key->block_;
  key->~clsKey();
  if (!block) {
    ::operator delete(key);
  } else if (--block->live == 0) {
    detail::KeyBlock::Free(block);
  }
}

// A key holds nothing the collection cannot make again from its name.
void clsKey::Unheld() { parent_.keys_.elements_.Forget(*this); }

NullableString clsKey::Value() const { return parent_.keys_.ValueOf(name_); }

void clsKey::Value(const NullableString& value) {
  clsKeys& keys = parent_.keys_;
  keys.RaiseUnlessWritten(name_, keys.Write(name_, value));
}

}  // namespace corvane
