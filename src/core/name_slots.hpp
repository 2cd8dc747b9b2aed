#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The one hashed index over names: the tree's collections and the parser's
// section table both find a name's position through it, by the folded hash
// of core/names.hpp.
namespace corvane::names {

// Open addressing over the positions of named elements, kept elsewhere.
// Each slot holds a position plus one, or 0 when free; the table stays at
// most half full, which keeps probe runs short.
class NameSlots {
 public:
  bool empty() const { return slots_.empty(); }
  void Clear() { slots_.clear(); }

  // Empties the table and sizes it for count elements, at least minimum slots.
  void Reset(std::size_t count, std::size_t minimum) {
    std::size_t size = minimum;
    while (size < kSlotsPerElement * count) size *= 2;
    slots_.assign(size, kFree);
  }

  // Whether count elements fit without the table filling past its load.
  bool Fits(std::size_t count) const { return kSlotsPerElement * count <= slots_.size(); }

  // Enters the position under its name's hash.
  void Enter(std::size_t position, std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot] != kFree) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(position + 1);
  }

  // The first entered position under that hash for which matches(position)
  // is true.
  template <class Matches>
  std::optional<std::size_t> Find(std::size_t hash, Matches&& matches) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask; slots_[slot] != kFree; slot = (slot + 1) & mask) {
      if (matches(std::size_t{slots_[slot]} - 1)) return std::size_t{slots_[slot]} - 1;
    }
    return std::nullopt;
  }

 private:
  static constexpr std::size_t kSlotsPerElement = 2;
  static constexpr std::uint32_t kFree = 0;

  std::vector<std::uint32_t> slots_;
};

}  // namespace corvane::names
