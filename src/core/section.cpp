/*
 * Makes and frees one section, whose keys live inside it.
 */
#include "core/model.hpp"

namespace corvane {

clsSection::clsSection(clsSections& parent, String name)
    : Node(&parent), name_(std::move(name)), keys_(*this) {}

clsSection::~clsSection() = default;

// The section is still alive here, so block_ can be read.
void clsSection::operator delete(clsSection* section, std::destroying_delete_t) {
  detail::SectionBlock::Delete(section, section->block_);
}

Ref<clsKeys> clsSection::Keys() const { return &keys_; }

}  // namespace corvane
