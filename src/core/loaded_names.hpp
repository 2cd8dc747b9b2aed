#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

#include "core/name_slots.hpp"
#include "core/names.hpp"
#include "core/text.hpp"

namespace corvane::detail {

// The key names of one load, for the sections it made. Files repeat the
// same keys section after section, so each spelling is kept once, and the
// sections' names are runs of numbers into them, one after another: a few
// bytes a key rather than a copy of its name in every section.
class LoadedNames {
 public:
  LoadedNames() { slots_.Reset(0, kMinSlots); }

  // Appends the name to the runs; answers its place there.
  std::size_t Append(std::u16string_view name) {
    ids_.push_back(Intern(name));
    return ids_.size() - 1;
  }

  std::size_t size() const { return ids_.size(); }

  // The name at that place of the runs.
  std::u16string_view operator[](std::size_t at) const { return Spelling(ids_[at]); }

 private:
  static constexpr std::size_t kMinSlots = 16;

  std::u16string_view Spelling(std::size_t id) const {
    const std::uint32_t begin = id == 0 ? 0 : ends_[id - 1];
    return std::u16string_view(units_).substr(begin, ends_[id] - begin);
  }

  // The number of the spelling, kept now if it is new.
  std::uint32_t Intern(std::u16string_view name) {
    const std::size_t hash = names::FoldedHash(name);
    const auto same = [&](std::size_t id) { return Spelling(id) == name; };
    if (const std::optional<std::size_t> found = slots_.Find(hash, same)) {
      return static_cast<std::uint32_t>(*found);
    }
    if (units_.size() + name.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::bad_alloc();
    }
    const std::size_t id = ends_.size();
    if (!slots_.Fits(id + 1)) {
      slots_.Reset(2 * (id + 1), kMinSlots);
      for (std::size_t i = 0; i < id; ++i) slots_.Enter(i, names::FoldedHash(Spelling(i)));
    }
    units_.append(name);
    ends_.push_back(static_cast<std::uint32_t>(units_.size()));
    slots_.Enter(id, hash);
    return static_cast<std::uint32_t>(id);
  }

  String units_;                     // every spelling once, one after another
  std::vector<std::uint32_t> ends_;  // where each spelling ends
  names::NameSlots slots_;           // the spellings by hash, to find a repeat
  // The runs: a deque grows without moving what it holds, so a large load
  // never has two copies at once.
  std::deque<std::uint32_t> ids_;
};

}  // namespace corvane::detail
