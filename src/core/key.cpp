#include "core/holdable.hpp"
#include "core/messages.hpp"
#include "core/model.hpp"
#include "core/names.hpp"

namespace corvane {

namespace {

bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }

// The store trims blanks and tabs from a value and takes off one pair of
// matching quotes. A value those steps would change goes enclosed in double
// quotes, which they take off again, so it reads back as it was assigned.
NullableString StoredForm(const NullableString& value) {
  if (!value || value->empty()) return value;
  const char16_t first = value->front();
  const char16_t last = value->back();
  const bool changedOnRead =
      names::IsBlank(first) || names::IsBlank(last) || (IsQuote(first) && first == last);
  if (!changedOnRead) return value;
  return u"\"" + *value + u"\"";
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
