#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "core/name_slots.hpp"
#include "core/text.hpp"

namespace corvane::detail {

// The key names of one load, for the sections it made. Files repeat the
// same keys section after section, so each spelling is kept once, and the
// sections' names are runs of numbers into them, one after another: a few
// bytes a key rather than a copy of its name in every section. A section
// whose names are the last run's, in its order, shares that run.
class LoadedNames {
 public:
  LoadedNames() { slots_.Reset(0, kMinSlots); }

  // Where the last run begins when it holds exactly these names, in order.
  std::optional<std::size_t> LastRunOf(const std::vector<std::u16string_view>& names) const {
    if (ids_.size() - run_ != names.size()) return std::nullopt;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (Spelling(ids_[run_ + i]) != names[i]) return std::nullopt;
    }
    return run_;
  }

  // Starts the run of the next section's names.
  void BeginRun() {
    previous_run_ = run_;
    run_ = ids_.size();
  }

  // Appends the name to the current run.
  void Append(std::u16string_view name) {
    // Sections mostly hold the keys of the one before, in its order: the
    // name there at the same place is tried before the table.
    const std::size_t guess = previous_run_ + (ids_.size() - run_);
    if (guess < run_ && Spelling(ids_[guess]) == name) {
      ids_.push_back(ids_[guess]);
    } else {
      ids_.push_back(Intern(name));
    }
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
    const std::size_t hash = std::hash<std::u16string_view>()(name);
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
      for (std::size_t i = 0; i < id; ++i) {
        slots_.Enter(i, std::hash<std::u16string_view>()(Spelling(i)));
      }
    }
    units_.append(name);
    ends_.push_back(static_cast<std::uint32_t>(units_.size()));
    slots_.Enter(id, hash);
    return static_cast<std::uint32_t>(id);
  }

  String units_;                     // every spelling once, one after another
  std::vector<std::uint32_t> ends_;  // where each spelling ends
  names::NameSlots slots_;           // the spellings by hash, to find a repeat
  std::vector<std::uint32_t> ids_;   // the runs
  std::size_t run_ = 0;              // where the current run begins
  std::size_t previous_run_ = 0;     // where the one before it begins
};

}  // namespace corvane::detail
