#include "core/holdable.hpp"
#include "core/messages.hpp"
#include "core/model.hpp"

namespace corvane {

namespace {

// The value as the key's line holds it, so that it reads back as assigned.
NullableString StoredForm(const NullableString& value) {
  if (!value) return value;
  return holdable::StoredForm<char16_t>(*value);
}

}  // namespace

clsKey::clsKey(clsSection& parent) : Node(&parent), parent_(parent) {}

clsKey::~clsKey() = default;

void clsKey::SetName(String name) { name_ = std::move(name); }

NullableString clsKey::Value() const {
  const clsCorvane& file = parent_.Parent().Parent();
  return file.Store().ReadString(file.File(), parent_.Name(), name_);
}

void clsKey::Value(const NullableString& value) { RaiseUnlessWritten(Write(value)); }

WriteResult clsKey::Write(const NullableString& value) {
  clsCorvane& file = parent_.Parent().Parent();
  if (value && value->size() > MAX_PROFILE_CHARS) {
    throw messages::ValueTooLarge(name_, parent_.Name(), file.File());
  }
  if (value && holdable::HasIllegalChars<char16_t>(*value)) {
    throw messages::ValueHasIllegalChars(name_, parent_.Name(), file.File());
  }
  return file.StoreWrite(parent_.Name(), name_, StoredForm(value));
}

void clsKey::RaiseUnlessWritten(const WriteResult& result) const {
  const clsCorvane& file = parent_.Parent().Parent();
  // The names of a key the tree holds came from the file: what the file
  // cannot hold is the value.
  if (result.status == WriteResult::Status::Unrepresentable) {
    throw messages::ValueUnrepresentable(name_, parent_.Name(), file.File());
  }
  if (!result.ok()) throw messages::WriteFailed(messages::kKey, file.File(), result.failure);
}

}  // namespace corvane
