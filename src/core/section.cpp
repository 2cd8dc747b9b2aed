/*
 * Builds a section around its embedded key collection, on which Keys gives a counted hold.
 */
#include "core/model.hpp"

namespace corvane {

clsSection::clsSection(clsSections& parent, String name)
    : Node(&parent), name_(std::move(name)), parent_(parent), keys_(*this) {}

clsSection::~clsSection() = default;

Ref<clsKeys> clsSection::Keys() const { return &keys_; }

}  // namespace corvane
