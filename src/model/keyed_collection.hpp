#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ascii.hpp"
#include "corvane/errors.hpp"
#include "corvane/node.hpp"

namespace corvane::detail {

// The elements of a collection object: owned, in insertion order, each under
// a key that compares ignoring ASCII case. Refusals are raised with the
// source of the class that uses the collection.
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

  bool Contains(const String& key) const { return index_.contains(key); }

  // Raises errDuplicateKey, changing nothing, when the key is present.
  void Add(const String& key, Owned<T> element) {
    if (Contains(key)) throw Error(errDuplicateKey, source_);
    elements_.push_back(std::move(element));
    index_.emplace(key, elements_.size() - 1);
  }

  // Raises errInvalidProcedureCall when the key is absent.
  T& Item(const String& key) const { return *elements_[Find(key)->second].get(); }

  // Drops the element (freeing it unless a client holds it). Raises
  // errInvalidProcedureCall when the key is absent.
  void Remove(const String& key) {
    const auto found = Find(key);
    const std::size_t position = found->second;
    index_.erase(found);
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(position));
    for (auto& entry : index_) {
      if (entry.second > position) --entry.second;
    }
  }

  // Every element in insertion order, held for the caller.
  std::vector<Ref<T>> Snapshot() const {
    std::vector<Ref<T>> all;
    all.reserve(elements_.size());
    for (const auto& element : elements_) all.emplace_back(element.get());
    return all;
  }

 private:
  using Index = std::unordered_map<String, std::size_t, HashIgnoringCase, EqualToIgnoringCase>;

  typename Index::const_iterator Find(const String& key) const {
    const auto found = index_.find(key);
    if (found == index_.end()) throw Error(errInvalidProcedureCall, source_);
    return found;
  }

  const char16_t* source_;
  std::vector<Owned<T>> elements_;
  Index index_;
};

}  // namespace corvane::detail
