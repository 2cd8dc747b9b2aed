#include <algorithm>
#include <memory>

#include "core/keyed_collection.hpp"
#include "core/messages.hpp"
#include "core/model.hpp"
#include "core/name_checks.hpp"
#include "core/wrap.hpp"

namespace corvane {

// Builds the tree of names as the store tells it: each section with its
// keys, a repeated header reduced to its first occurrence. The sections
// are made in blocks of many, which share the load's key names.
class clsSections::Loader final : public TreeBuilder {
 public:
  explicit Loader(clsSections& sections) : sections_(sections) {}
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;
  ~Loader() {
    if (block_) block_->Release();
  }

  void Expect(std::size_t sections) override {
    sections_.elements_.Reserve(sections);
    expected_ = sections;
  }

  void Section(String name, const std::vector<std::u16string_view>& keys) override {
    if (!block_ || block_->Full()) Renew();
    sections_.AddLoaded(*block_, std::move(name), keys);
  }

 private:
  // Blocks this small come from memory the allocator has at hand; one
  // block for a large file would be fresh pages of the system at every
  // open, which cost more to touch than the objects cost to make.
  static constexpr std::size_t kSectionsPerBlock = 256;

  // The next block, sized for the sections still expected (at least one:
  // a store may tell more than it said).
  void Renew() {
    const std::size_t room = std::clamp<std::size_t>(expected_, 1, kSectionsPerBlock);
    detail::SectionBlock* const block = detail::SectionBlock::Make(room);
    block->shared() = names_;
    if (block_) block_->Release();
    block_ = block;
    expected_ -= std::min(expected_, room);
  }

  clsSections& sections_;
  const std::shared_ptr<detail::LoadedNames> names_ = std::make_shared<detail::LoadedNames>();
  detail::SectionBlock* block_ = nullptr;
  std::size_t expected_ = 0;  // sections the store said are still to come
};

clsSections::clsSections(clsCorvane& parent)
    : Node(&parent), parent_(parent), elements_(messages::kSections) {}

clsSections::~clsSections() = default;

std::int16_t clsSections::Count() const { return elements_.Count(); }

void clsSections::Refresh() {
  detail::Wrapped(messages::kSections, [&] {
    elements_.Clear();
    Loader loader(*this);
    Parent().Store().LoadTree(Parent().File(), loader);
  });
}

void clsSections::AddLoaded(detail::SectionBlock& block, String name,
                            const std::vector<std::u16string_view>& keys) {
  clsSection* const made =
      block.MakeNext([&](void* where) { return new (where) clsSection(*this, std::move(name)); });
  Owned<clsSection> section(made);
  section->keys_.elements_.AddLoaded(*block.shared(), keys);
  // The store tells only the first section of a name.
  elements_.AddFirst(std::move(section));
}

clsSection* clsSections::Find(const String& sName) { return elements_.Find(sName); }

clsSection& clsSections::Element(const String& sName) {
  clsSection* const section = Find(sName);
  if (!section) throw messages::SectionNotFound(sName, Parent().File());
  return *section;
}

Ref<clsSection> clsSections::Item(const String& sName) {
  return detail::Wrapped(messages::kSections, [&]() -> Ref<clsSection> { return &Element(sName); });
}

Ref<clsSection> clsSections::Add(const String& sSectionName) {
  return detail::Wrapped(messages::kSections, [&]() -> Ref<clsSection> {
    const String& path = Parent().File();
    detail::RefuseUnholdableSectionName(sSectionName, path);
    const String name = detail::StoredName(sSectionName);
    if (elements_.Contains(name)) throw messages::SectionExists(sSectionName, path);
    // The file may hold the section although the tree does not know it yet
    // (another program added it): the store then adds nothing, rather than
    // wipe its keys.
    const WriteResult added = Parent().Store().AddSection(Parent().File(), name);
    if (added.status == WriteResult::Status::Held)
      throw messages::SectionExists(sSectionName, path);
    detail::RaiseUnlessNameWritten(messages::kSections, added, sSectionName, path);
    Owned<clsSection> section(new clsSection(*this, name));
    section->keys_.Refresh();
    Ref<clsSection> result = section.get();
    elements_.Add(std::move(section));
    return result;
  });
}

void clsSections::Remove(const String& sSectionName) {
  detail::Wrapped(messages::kSections, [&] {
    const String& path = Parent().File();
    const String name = detail::StoredName(sSectionName);
    // No section of the tree has a blank name, and for the store it names
    // the lines before the first header.
    if (name.empty()) throw messages::SectionNotFound(sSectionName, path);
    detail::RaiseUnlessNameWritten(messages::kSections,
                                   Parent().Store().WriteSection(path, name, std::nullopt),
                                   sSectionName, path);
    elements_.Remove(name);
  });
}

std::vector<Ref<clsSection>> clsSections::NewEnum() const { return elements_.Snapshot(); }

std::vector<std::u16string_view> clsSections::Names() const {
  std::vector<std::u16string_view> names;
  elements_.ForEachName([&](std::u16string_view name) { names.push_back(name); });
  return names;
}

}  // namespace corvane
