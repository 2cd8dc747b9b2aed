#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/errors.hpp"
#include "corvane/names.hpp"
#include "corvane/node.hpp"
#include "corvane/text.hpp"

namespace corvane::detail {

// The elements of a collection object: owned, in insertion order, each held
// under its name, which compares ignoring ASCII case. An element is either
// added made, or added as a name alone and made by the factory the first
// time it is asked for, then kept until it is dropped, so that a load costs
// no object per element nobody asks for. Refusals are raised with the
// source of the class that uses the collection.
template <class T>
class KeyedCollection {
 public:
  // Makes the element of a name added alone. Takes the name over only once
  // nothing can fail any more, so a failed attempt leaves the name in place.
  using Factory = std::function<Owned<T>(String& name)>;

  // A collection without a factory takes made elements only.
  explicit KeyedCollection(const char16_t* source, Factory make = nullptr)
      : source_(source), make_(std::move(make)) {}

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
    const std::size_t hash = names::FoldedHash(std::u16string_view(element->Name()));
    if (Position(element->Name(), hash)) throw Error(errDuplicateKey, source_);
    elements_.push_back({hash, String(), std::move(element)});
    Index();
  }

  // A name whose element the factory makes when first asked for. Raises
  // errDuplicateKey, changing nothing, when the name is present.
  void Add(String name) {
    const std::size_t hash = names::FoldedHash(std::u16string_view(name));
    if (Position(name, hash)) throw Error(errDuplicateKey, source_);
    elements_.push_back({hash, std::move(name), std::nullopt});
    Index();
  }

  // Raises errInvalidProcedureCall when the key is absent.
  T& Item(std::u16string_view key) const { return Made(elements_[Found(key)]); }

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
    for (const auto& entry : elements_) all.emplace_back(&Made(entry));
    return all;
  }

 private:
  // Up to this many elements a scan beats a hash index (most sections hold
  // a handful of keys); beyond it lookups go through the index.
  static constexpr std::size_t kLinearSearchLimit = 16;
  // Slots of the index per element at least: keeps probe runs short.
  static constexpr std::size_t kSlotsPerElement = 2;
  static constexpr std::size_t kFreeSlot = 0;

  // The hash of the folded name, so that a search compares names only on
  // equal hashes, and the name itself until the element is made (then the
  // element holds it). Lookups make elements, hence mutable.
  struct Entry {
    std::size_t hash;
    mutable String name;
    mutable std::optional<Owned<T>> element;

    std::u16string_view Name() const {
      return element ? std::u16string_view((*element)->Name()) : std::u16string_view(name);
    }
  };

  T& Made(const Entry& entry) const {
    if (!entry.element) entry.element.emplace(make_(entry.name));
    return *entry.element->get();
  }

  // Enters the last element into the index, or builds the index once the
  // collection outgrows a scan.
  void Index() {
    if (!slots_.empty() && kSlotsPerElement * elements_.size() <= slots_.size()) {
      Enter(elements_.size() - 1);
    } else if (elements_.size() > kLinearSearchLimit) {
      Rebuild(elements_.size());
    }
  }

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
    return entry.hash == hash && names::EqualsIgnoringAsciiCase(std::u16string_view(entry.Name()),
                                                                std::u16string_view(key));
  }

  std::optional<std::size_t> Position(std::u16string_view key) const {
    return Position(key, names::FoldedHash(std::u16string_view(key)));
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
  Factory make_;
  std::vector<Entry> elements_;
  std::vector<std::size_t> slots_;
};

}  // namespace corvane::detail
