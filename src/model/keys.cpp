#include "corvane/model.hpp"
#include "keyed_collection.hpp"
#include "messages.hpp"
#include "names.hpp"
#include "wrap.hpp"

namespace corvane {

namespace {
using Elements = detail::KeyedCollection<clsKey>;
}

clsKeys::clsKeys(clsSection& parent)
    : Node(&parent),
      parent_(parent),
      elements_(std::make_unique<Elements>(messages::kKeys, [this](String& name) {
        Owned<clsKey> key(new clsKey(Parent()));
        key->SetName(std::move(name));
        return key;
      })) {}

clsKeys::~clsKeys() = default;

std::int16_t clsKeys::Count() const { return elements_->Count(); }

Ref<clsKey> clsKeys::Item(const String& sName) {
  return detail::Wrapped(messages::kKeys, [&]() -> Ref<clsKey> {
    try {
      return &elements_->Item(sName);
    } catch (const Error&) {
      throw messages::KeyNotFound(sName, Parent().Name(), Parent().Parent().Parent().File());
    }
  });
}

std::vector<Ref<clsKey>> clsKeys::NewEnum() const { return elements_->Snapshot(); }

Ref<clsKey> clsKeys::Add(const String& sKey, const NullableString& sValue) {
  return detail::Wrapped(messages::kKeys, [&]() -> Ref<clsKey> {
    const clsCorvane& file = Parent().Parent().Parent();
    const String& section = Parent().Name();
    detail::RefuseLineBreaks(messages::kKeys, sKey, file.File());
    detail::RefuseKeyNameThatReadsOtherwise(sKey, file.File());
    const String name = detail::StoredName(sKey);
    // The file may hold the key although the tree does not know it yet;
    // writing it would overwrite its value.
    if (elements_->Contains(name) ||
        detail::LinesHoldKey(file.Store().SectionLines(file.File(), section), name)) {
      throw messages::KeyExists(sKey, section, file.File());
    }
    Owned<clsKey> key(new clsKey(Parent()));
    key->SetName(name);
    const WriteResult written = key->Write(sValue);
    // The store cannot say whether the name or the value defeated it; asking
    // it to delete the key, which the file does not hold, tells.
    if (written.status == WriteResult::Status::Unrepresentable) {
      detail::RaiseUnlessNameWritten(
          messages::kKeys, file.Store().WriteString(file.File(), section, name, std::nullopt), sKey,
          file.File());
    }
    key->RaiseUnlessWritten(written);
    Ref<clsKey> result = key.get();
    elements_->Add(std::move(key));
    return result;
  });
}

void clsKeys::Remove(const String& sKey) {
  detail::Wrapped(messages::kKeys, [&] {
    const String name = detail::StoredName(sKey);
    if (!elements_->Contains(name)) return;
    elements_->Item(name).Value(std::nullopt);
    elements_->Remove(name);
  });
}

void clsKeys::Refresh() {
  detail::Wrapped(messages::kKeys, [&] {
    elements_->Clear();
    const clsCorvane& file = Parent().Parent().Parent();
    const std::vector<String> lines = file.Store().SectionLines(file.File(), Parent().Name());
    elements_->Reserve(lines.size());
    for (const String& line : lines) {
      const auto equals = line.find(u'=');
      if (equals == String::npos) continue;
      try {
        // The key object is made when first asked for.
        elements_->Add(line.substr(0, equals));
      } catch (const Error&) {
        // A line that cannot be taken (a repeated key name: the first line
        // stays) is skipped; it never ends the refresh.
      }
    }
  });
}

}  // namespace corvane
