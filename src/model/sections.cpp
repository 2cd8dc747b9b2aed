/*
 * Keeps the sections of one file as an in-memory collection beside the store. Refresh rebuilds it
 * from the store's names. Add and Remove write to the store first and touch the collection only
 * once that has succeeded. Refresh, Item, Add and Remove run inside detail::Wrapped, so their
 * errors leave with this class as source.
 */
#include <algorithm>

#include "corvane/model.hpp"
#include "keyed_collection.hpp"
#include "messages.hpp"
#include "names.hpp"
#include "wrap.hpp"

namespace corvane {

namespace {
using Elements = detail::KeyedCollection<clsSection>;
}

clsSections::clsSections(clsCorvane& parent)
    : Node(&parent), parent_(parent), elements_(std::make_unique<Elements>(messages::kSections)) {}

clsSections::~clsSections() = default;

std::int16_t clsSections::Count() const { return elements_->Count(); }

void clsSections::Refresh() {
  detail::Wrapped(messages::kSections, [&] {
    elements_->Clear();
    std::vector<String> names = Parent().Store().SectionNames(Parent().File());
    // The count is an upper bound, since repeated names are dropped below.
    elements_->Reserve(names.size());
    for (String& name : names) {
      // The try stands inside the loop so that a repeated name skips only itself: A, B, A, C loads
      // A, B and C.
      try {
        Owned<clsSection> section(new clsSection(*this));
        section->SetName(std::move(name));
        elements_->Add(std::move(section));
      } catch (const Error& e) {
        // A repeated header: the first occurrence stays.
        if (e.Number() != errDuplicateKey.number) throw;
      }
    }
  });
}

Ref<clsSection> clsSections::Item(const String& sName) {
  return detail::Wrapped(messages::kSections, [&]() -> Ref<clsSection> {
    try {
      return &elements_->Item(sName);
    } catch (const Error& e) {
      // Only this number is turned into a message naming the section and the file; other errors go
      // on unchanged.
      if (e.Number() == errInvalidProcedureCall.number) {
        throw messages::SectionNotFound(sName, Parent().File());
      }
      throw;
    }
  });
}

Ref<clsSection> clsSections::Add(const String& sSectionName) {
  return detail::Wrapped(messages::kSections, [&]() -> Ref<clsSection> {
    const String& path = Parent().File();
    ProfileStore& store = Parent().Store();
    detail::RefuseLineBreaks(messages::kSections, sSectionName, path);
    // The file may hold the section although the tree does not know it yet;
    // writing it would wipe its keys.
    const std::vector<String> inFile = store.SectionNames(path);
    if (elements_->Contains(sSectionName) ||
        std::any_of(inFile.begin(), inFile.end(), [&](const String& name) {
          return detail::SameStoredName(name, sSectionName);
        })) {
      throw messages::SectionExists(sSectionName, path);
    }
    // An empty list writes the section with no keys, while Remove passes std::nullopt to delete
    // it; the two must not be confused.
    detail::RaiseUnlessNameWritten(messages::kSections,
                                   store.WriteSection(path, sSectionName, std::vector<String>{}),
                                   sSectionName, path);
    Owned<clsSection> section(new clsSection(*this));
    section->SetName(sSectionName);
    // Taken before the move, which leaves section empty.
    Ref<clsSection> result = section.get();
    elements_->Add(std::move(section));
    return result;
  });
}

void clsSections::Remove(const String& sSectionName) {
  detail::Wrapped(messages::kSections, [&] {
    const String& path = Parent().File();
    // The tree is not asked first, so a section that only the file holds is deleted as well.
    detail::RaiseUnlessNameWritten(messages::kSections,
                                   Parent().Store().WriteSection(path, sSectionName, std::nullopt),
                                   sSectionName, path);
    // For the same reason the tree may lack the name, and then there is nothing to drop.
    if (elements_->Contains(sSectionName)) elements_->Remove(sSectionName);
  });
}

std::vector<Ref<clsSection>> clsSections::NewEnum() const { return elements_->Snapshot(); }

}  // namespace corvane
