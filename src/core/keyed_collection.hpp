#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/errors.hpp"
#include "core/name_slots.hpp"
#include "core/names.hpp"
#include "core/node.hpp"
#include "core/text.hpp"

namespace corvane::detail {

// The elements of a collection object: owned, in insertion order, each held
// under its name, which compares ignoring ASCII case. An element is either
// added made, or added as a name alone and made by Make the first time it is
// asked for, then kept until it is dropped, so that a load costs no object
// per element nobody asks for. Refusals are raised with the source of the
// class that uses the collection.
//
// Memory is what a file's load spends most on, so a name added alone lives
// packed beside the others in one buffer (four bytes of bookkeeping and its
// units), and the made elements in a table that exists once one is made.
//
// Lookups answer null or false for an absent name; only an addition under a
// name that is present raises (errDuplicateKey).
//
// Make: a callable Owned<T>(String& name) that takes the name over only once
// nothing can fail any more, so that a failed attempt leaves the name in
// place; std::nullptr_t for a collection that takes made elements only.
template <class T, class Make = std::nullptr_t>
class KeyedCollection {
 public:
  explicit KeyedCollection(const char16_t* source, Make make = Make()) noexcept
      : source_(source), make_(std::move(make)) {}

  // The count as a 16-bit automation integer; raises errOverflow beyond it.
  std::int16_t Count() const {
    if (Size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
      throw AutomationError(errOverflow, source_);
    }
    return static_cast<std::int16_t>(Size());
  }

  bool Contains(std::u16string_view key) const { return Position(key).has_value(); }

  // Raises errDuplicateKey, changing nothing, when the name is present.
  void Add(Owned<T> element) {
    if (!AddUnlessHeld(std::move(element))) throw AutomationError(errDuplicateKey, source_);
  }

  // Adds the element unless the name is present (then drops it); answers
  // whether it added it.
  bool AddUnlessHeld(Owned<T> element) {
    if (Position(element->Name())) return false;
    if (made_.size() < Size()) made_.resize(Size());
    made_.push_back(std::move(element));
    Append();
    return true;
  }

  // A name whose element Make makes when first asked for. Raises
  // errDuplicateKey, changing nothing, when the name is present.
  void Add(std::u16string_view name) requires(!std::is_same_v<Make, std::nullptr_t>) {
    if (!AddNameUnlessHeld(name)) throw AutomationError(errDuplicateKey, source_);
  }

  // Each name whose element Make makes when first asked for, but those the
  // collection already holds (the first of a name stays); the names' room
  // is taken at once.
  void AddNamesNotHeld(const std::vector<std::u16string_view>& names) requires(
      !std::is_same_v<Make, std::nullptr_t>) {
    std::size_t units = names_.size();
    for (const std::u16string_view name : names) units += name.size();
    names_.reserve(units);
    ends_.reserve(Size() + names.size());
    for (const std::u16string_view name : names) AddNameUnlessHeld(name);
  }

  // The element held under the key, made now if it was added as a name
  // alone; null when the key is absent.
  T* Find(std::u16string_view key) {
    const std::optional<std::size_t> position = Position(key);
    return position ? &Made(*position) : nullptr;
  }

  // Drops the element (freeing it unless a client holds it); answers
  // whether the key was there.
  bool Remove(std::u16string_view key) {
    const std::optional<std::size_t> found = Position(key);
    if (!found) return false;
    const std::size_t position = *found;
    const std::uint32_t begin = Begin(position);
    const std::uint32_t length = ends_[position] - begin;
    names_.erase(begin, length);
    ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t i = position; i < ends_.size(); ++i) ends_[i] -= length;
    if (position < made_.size()) made_.erase(made_.begin() + static_cast<std::ptrdiff_t>(position));
    slots_.Clear();
    if (Size() > kLinearSearchLimit) Rebuild();
    return true;
  }

  // Drops every element, as Remove does.
  void Clear() {
    slots_.Clear();
    made_.clear();
    ends_.clear();
    names_.clear();
  }

  // Calls visit(name) for every element's name in insertion order, making
  // no element.
  template <class Visit>
  void ForEachName(Visit&& visit) const {
    for (std::size_t i = 0; i < Size(); ++i) visit(Name(i));
  }

  // Every element in insertion order, held for the caller.
  std::vector<Ref<T>> Snapshot() {
    // Make can make the missing elements all at once, which costs less.
    if constexpr (std::is_invocable_v<const Make&, std::vector<String>&>) MakeAllMissing();
    std::vector<Ref<T>> all;
    all.reserve(Size());
    for (std::size_t i = 0; i < Size(); ++i) all.emplace_back(&Made(i));
    return all;
  }

 private:
  // Up to this many elements a scan beats a hash index (most sections hold
  // a handful of keys); beyond it lookups go through the index.
  static constexpr std::size_t kLinearSearchLimit = 16;
  static constexpr std::size_t kMinSlots = 2 * kLinearSearchLimit;

  std::size_t Size() const { return ends_.size(); }
  std::uint32_t Begin(std::size_t position) const {
    return position == 0 ? 0 : ends_[position - 1];
  }

  // A made element holds its own name; the packed part of one added made
  // is empty.
  std::u16string_view Name(std::size_t position) const {
    if (position < made_.size() && made_[position]) return made_[position]->Name();
    const std::uint32_t begin = Begin(position);
    return std::u16string_view(names_).substr(begin, ends_[position] - begin);
  }

  T& Made(std::size_t position) {
    // Without Make every element is added made.
    if constexpr (!std::is_same_v<Make, std::nullptr_t>) {
      if (position >= made_.size() || !made_[position]) {
        const std::uint32_t begin = Begin(position);
        String name = names_.substr(begin, ends_[position] - begin);
        Owned<T> element = make_(name);
        if (made_.size() < Size()) made_.resize(Size());
        made_[position] = std::move(element);
      }
    }
    return *made_[position].get();
  }

  void MakeAllMissing() {
    std::vector<std::size_t> missing;
    std::vector<String> names;
    for (std::size_t i = 0; i < Size(); ++i) {
      if (i < made_.size() && made_[i]) continue;
      missing.push_back(i);
      const std::uint32_t begin = Begin(i);
      names.push_back(names_.substr(begin, ends_[i] - begin));
    }
    if (missing.size() < 2) return;
    std::vector<Owned<T>> elements = make_(names);
    if (made_.size() < Size()) made_.resize(Size());
    for (std::size_t i = 0; i < missing.size(); ++i) made_[missing[i]] = std::move(elements[i]);
  }

  // Adds the name alone unless it is present; answers whether it added it.
  bool AddNameUnlessHeld(std::u16string_view name) {
    if (Position(name)) return false;
    names_.append(name);
    Append();
    return true;
  }

  // Records the element just added: its name's end, and its place in the
  // index once the collection outgrows a scan.
  void Append() {
    if (names_.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw AutomationError(errOutOfMemory, source_);
    }
    ends_.push_back(static_cast<std::uint32_t>(names_.size()));
    if (!slots_.empty() && slots_.Fits(Size())) {
      slots_.Enter(Size() - 1, names::FoldedHash(Name(Size() - 1)));
    } else if (Size() > kLinearSearchLimit) {
      Rebuild();
    }
  }

  // The index, sized for twice the elements so that it regrows seldom.
  void Rebuild() {
    slots_.Reset(2 * Size(), kMinSlots);
    for (std::size_t i = 0; i < Size(); ++i) slots_.Enter(i, names::FoldedHash(Name(i)));
  }

  std::optional<std::size_t> Position(std::u16string_view key) const {
    if (slots_.empty()) {
      // Names often share a beginning ("key1", "key2"): their last units
      // tell them apart soonest.
      const char16_t last = key.empty() ? u'\0' : names::FoldAscii(key.back());
      for (std::size_t i = 0; i < Size(); ++i) {
        const std::u16string_view name = Name(i);
        if (name.size() == key.size() && (key.empty() || names::FoldAscii(name.back()) == last) &&
            names::EqualsIgnoringAsciiCase(name, key)) {
          return i;
        }
      }
      return std::nullopt;
    }
    // Callers often ask for one name several times in a row.
    if (last_found_ < Size() && names::EqualsIgnoringAsciiCase(Name(last_found_), key)) {
      return last_found_;
    }
    const std::optional<std::size_t> found = slots_.Find(
        names::FoldedHash(key),
        [&](std::size_t position) { return names::EqualsIgnoringAsciiCase(Name(position), key); });
    if (found) last_found_ = *found;
    return found;
  }

  const char16_t* source_;
  [[no_unique_address]] Make make_;
  String names_;                        // the names added alone, one after another
  std::vector<std::uint32_t> ends_;     // where each element's packed name ends
  std::vector<Owned<T>> made_;          // the made elements by position, once any is
  names::NameSlots slots_;              // the hash index, for large collections
  mutable std::size_t last_found_ = 0;  // where the index found a name last
};

}  // namespace corvane::detail
