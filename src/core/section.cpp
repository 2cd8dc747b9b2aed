#include "core/model.hpp"

namespace corvane {

clsSection::clsSection(clsSections& parent)
    : Node(&parent), parent_(parent), keys_(new clsKeys(*this)) {}

clsSection::~clsSection() = default;

Ref<clsKeys> clsSection::Keys() const { return keys_.get(); }

void clsSection::SetName(String name) {
  name_ = std::move(name);
  keys_->Refresh();
}

}  // namespace corvane
