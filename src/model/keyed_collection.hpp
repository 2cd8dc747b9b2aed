#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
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

  // Raises errDuplicateKey, changing nothing, when the name is present.
  void Add(Owned<T> element) {
    if (Contains(element->Name())) throw Error(errDuplicateKey, source_);
    elements_.push_back(std::move(element));
    if (!index_.empty()) {
      Index(elements_.size() - 1);
    } else if (elements_.size() > kLinearSearchLimit) {
      for (std::size_t i = 0; i < elements_.size(); ++i) Index(i);
    }
  }

  // Raises errInvalidProcedureCall when the key is absent.
  T& Item(std::u16string_view key) const { return *elements_[Found(key)].get(); }

  // Drops the element (freeing it unless a client holds it). Raises
  // errInvalidProcedureCall when the key is absent.
  void Remove(std::u16string_view key) {
    const std::size_t position = Found(key);
    index_.clear();
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(position));
    if (elements_.size() > kLinearSearchLimit) {
      for (std::size_t i = 0; i < elements_.size(); ++i) Index(i);
    }
  }

  // Drops every element, as Remove does.
  void Clear() {
    index_.clear();
    elements_.clear();
  }

  // Every element in insertion order, held for the caller.
  std::vector<Ref<T>> Snapshot() const {
    std::vector<Ref<T>> all;
    all.reserve(elements_.size());
    for (const auto& element : elements_) all.emplace_back(element.get());
    return all;
  }

 private:
  // Up to this many elements a scan beats a hash index (most sections hold
  // a handful of keys); beyond it lookups go through the index.
  static constexpr std::size_t kLinearSearchLimit = 16;

  // Keys are views of the elements' own names, which never change.
  using NameIndex =
      std::unordered_map<std::u16string_view, std::size_t, HashIgnoringCase, EqualToIgnoringCase>;

  void Index(std::size_t position) { index_.emplace(elements_[position]->Name(), position); }

  std::optional<std::size_t> Position(std::u16string_view key) const {
    if (!index_.empty()) {
      const auto found = index_.find(key);
      if (found == index_.end()) return std::nullopt;
      return found->second;
    }
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      if (EqualIgnoringCase(elements_[i]->Name(), key)) return i;
    }
    return std::nullopt;
  }

  std::size_t Found(std::u16string_view key) const {
    const std::optional<std::size_t> position = Position(key);
    if (!position) throw Error(errInvalidProcedureCall, source_);
    return *position;
  }

  const char16_t* source_;
  std::vector<Owned<T>> elements_;
  NameIndex index_;
};

}  // namespace corvane::detail
