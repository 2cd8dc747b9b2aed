#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ascii.hpp"
#include "corvane/errors.hpp"
#include "corvane/node.hpp"

namespace corvane::detail {

// The elements of a collection object: owned, in insertion order, each held
// under its Name(), which compares ignoring ASCII case. Refusals are raised
// with the source of the class that uses the collection.
template <class T>
class KeyedCollection {
 public:
  explicit KeyedCollection(const char16_t* source) : source_(source) {}

  // The count as a 16-bit automation integer; raises errOverflow beyond it.
  std::int16_t Count() const {
    if (elements_.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
      throw Error(errOverflow, source_);
    }
    return static_cast<std::int16_t>(elements_.size());
  }

  bool Contains(std::u16string_view key) const { return Position(key).has_value(); }

  // Room for that many elements, so that a load regrows neither the
  // elements nor their index.
  void Reserve(std::size_t count) {
    elements_.reserve(count);
    if (count > kLinearSearchLimit) Rebuild(count);
  }

  // Raises errDuplicateKey, changing nothing, when the name is present.
  void Add(Owned<T> element) {
    const std::size_t hash = HashIgnoringCase{}(element->Name());
    if (Position(element->Name(), hash)) throw Error(errDuplicateKey, source_);
    elements_.push_back({hash, std::move(element)});
    if (!slots_.empty() && kSlotsPerElement * elements_.size() <= slots_.size()) {
      Enter(elements_.size() - 1);
    } else if (elements_.size() > kLinearSearchLimit) {
      Rebuild(elements_.size());
    }
  }

  // Raises errInvalidProcedureCall when the key is absent.
  T& Item(std::u16string_view key) const { return *elements_[Found(key)].element.get(); }

  // Drops the element (freeing it unless a client holds it). Raises
  // errInvalidProcedureCall when the key is absent.
  void Remove(std::u16string_view key) {
    const std::size_t position = Found(key);
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(position));
    slots_.clear();
    if (elements_.size() > kLinearSearchLimit) Rebuild(elements_.size());
  }

  // Drops every element, as Remove does.
  void Clear() {
    slots_.clear();
    elements_.clear();
  }

  // Every element in insertion order, held for the caller.
  std::vector<Ref<T>> Snapshot() const {
    std::vector<Ref<T>> all;
    all.reserve(elements_.size());
    for (const auto& entry : elements_) all.emplace_back(entry.element.get());
    return all;
  }

 private:
  // Up to this many elements a scan beats a hash index (most sections hold
  // a handful of keys); beyond it lookups go through the index.
  static constexpr std::size_t kLinearSearchLimit = 16;
  // Slots of the index per element at least: keeps probe runs short.
  static constexpr std::size_t kSlotsPerElement = 2;
  static constexpr std::size_t kFreeSlot = 0;

  // An element beside the hash of its folded name, so that a search
  // compares names only on equal hashes and rarely touches the element.
  struct Entry {
    std::size_t hash;
    Owned<T> element;
  };

  // Open addressing over the positions (plus one; kFreeSlot when free),
  // sized for at least that many elements.
  void Rebuild(std::size_t capacity) {
    std::size_t size = 2 * kLinearSearchLimit;
    while (size < 2 * kSlotsPerElement * std::max(capacity, elements_.size())) size *= 2;
    slots_.assign(size, kFreeSlot);
    for (std::size_t i = 0; i < elements_.size(); ++i) Enter(i);
  }

  void Enter(std::size_t position) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = elements_[position].hash & mask;
    while (slots_[slot] != kFreeSlot) slot = (slot + 1) & mask;
    slots_[slot] = position + 1;
  }

  bool Matches(std::size_t position, std::u16string_view key, std::size_t hash) const {
    const Entry& entry = elements_[position];
    return entry.hash == hash && EqualIgnoringCase(entry.element->Name(), key);
  }

  std::optional<std::size_t> Position(std::u16string_view key) const {
    return Position(key, HashIgnoringCase{}(key));
  }

  std::optional<std::size_t> Position(std::u16string_view key, std::size_t hash) const {
    if (slots_.empty()) {
      for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (Matches(i, key, hash)) return i;
      }
      return std::nullopt;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask; slots_[slot] != kFreeSlot; slot = (slot + 1) & mask) {
      if (Matches(slots_[slot] - 1, key, hash)) return slots_[slot] - 1;
    }
    return std::nullopt;
  }

  std::size_t Found(std::u16string_view key) const {
    const std::optional<std::size_t> position = Position(key);
    if (!position) throw Error(errInvalidProcedureCall, source_);
    return *position;
  }

  const char16_t* source_;
  std::vector<Entry> elements_;
  std::vector<std::size_t> slots_;
};

}  // namespace corvane::detail
