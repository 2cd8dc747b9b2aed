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

// The elements of a collection object, in insertion order, each held under
// its name, which compares ignoring case (names.hpp). An element is either added
// made, or added as a name alone and made by Make the first time it is
// asked for, so that a load costs no object per element nobody asks for.
// Refusals are raised with the source of the class that uses the
// collection.
//
// Memory is what a file's load spends most on, so every name lives packed
// beside the others in one buffer (four bytes of bookkeeping and its units),
// and the made elements in a table that exists once one is made. The table
// owns its elements; an element may ask to be dropped from it (Forget) once
// nobody holds it, so that a collection whose elements hold nothing of
// their own keeps only names.
//
// Lookups answer null or false for an absent name; only an addition under a
// name that is present raises (errDuplicateKey).
//
// Make: a callable Owned<T>(std::u16string_view name), with a member
// Batch(count) answering one that makes count elements in one go;
// std::nullptr_t for a collection that takes made elements only.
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

  // The name held under the key, as it was added; none when it is absent.
  std::optional<std::u16string_view> HeldName(std::u16string_view key) const {
    const std::optional<std::size_t> position = Position(key);
    if (!position) return std::nullopt;
    return Name(*position);
  }

  // Room for count elements in all, taken at once rather than by doubling.
  void Reserve(std::size_t count) { ends_.reserve(count); }

  // Raises errDuplicateKey, changing nothing, when the name is present.
  void Add(Owned<T> element) {
    if (!AddUnlessHeld(std::move(element))) throw AutomationError(errDuplicateKey, source_);
  }

  // Adds the element unless the name is present (then drops it); answers
  // whether it added it.
  bool AddUnlessHeld(Owned<T> element) {
    const std::u16string_view name = element->Name();
    // A name being added is mostly new: no guesses first.
    if (Search(name)) return false;
    AddFirst(std::move(element));
    return true;
  }

  // Adds an element under a name the collection does not hold, as the
  // caller knows (a load told only the first of each name).
  void AddFirst(Owned<T> element) {
    names_.append(element->Name());
    if (made_.size() < Size()) made_.resize(Size());
    made_.push_back(std::move(element));
    Append();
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
    Reserve(Size() + names.size());
    if (Size() != 0 || names.size() > kLinearSearchLimit) {
      for (const std::u16string_view name : names) AddNameUnlessHeld(name);
      return;
    }
    // A load into an empty collection: a mark per name seen so far, from
    // its length and last unit, spares the scan for a repeat unless two
    // names share a mark, which names that differ at their end ("key1",
    // "key2") rarely do.
    std::uint64_t marks = 0;
    for (const std::u16string_view name : names) {
      const std::uint64_t mark = std::uint64_t{1} << (names::ShortMark(name) & 63);
      if ((marks & mark) != 0 && Search(name)) continue;
      marks |= mark;
      names_.append(name);
      Append();
    }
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
    return true;
  }

  // Drops the made element of that name, which nobody holds any more, from
  // the table, keeping its name: it is made again when next asked for.
  void Forget(const T& element) {
    // The elements of a listing are mostly let go in its order.
    std::size_t position = forget_next_;
    if (position >= made_.size() || made_[position].get() != &element) {
      const std::optional<std::size_t> found = Position(element.Name());
      if (!found || *found >= made_.size() || made_[*found].get() != &element) return;
      position = *found;
    }
    forget_next_ = position + 1;
    made_[position] = Owned<T>();
    // Once a listing let go of all it made, the table goes too.
    if (forget_next_ == made_.size() &&
        std::none_of(made_.begin(), made_.end(), [](const Owned<T>& e) { return bool(e); })) {
      std::vector<Owned<T>>().swap(made_);
    }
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
    if constexpr (requires { make_.Batch(std::size_t{}); }) MakeAllMissing();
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

  std::u16string_view Name(std::size_t position) const {
    const std::uint32_t begin = Begin(position);
    return std::u16string_view(names_).substr(begin, ends_[position] - begin);
  }
  T& Made(std::size_t position) {
    // Without Make every element is added made.
    if constexpr (!std::is_same_v<Make, std::nullptr_t>) {
      if (position >= made_.size() || !made_[position]) {
        Owned<T> element = make_(Name(position));
        if (made_.size() < Size()) made_.resize(Size());
        made_[position] = std::move(element);
      }
    }
    return *made_[position].get();
  }

  void MakeAllMissing() {
    std::size_t missing = Size();
    for (std::size_t i = 0; i < made_.size(); ++i) missing -= made_[i] ? 1 : 0;
    if (missing < 2) return;
    if (made_.size() < Size()) made_.resize(Size());
    auto make = make_.Batch(missing);
    for (std::size_t i = 0; i < Size(); ++i) {
      if (!made_[i]) made_[i] = make(Name(i));
    }
  }

  // Adds the name alone unless it is present; answers whether it added it.
  bool AddNameUnlessHeld(std::u16string_view name) {
    if (Search(name)) return false;
    names_.append(name);
    Append();
    return true;
  }

  // Records the element whose name was just packed: its name's end, and
  // its place in the index where there is one.
  void Append() {
    if (names_.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw AutomationError(errOutOfMemory, source_);
    }
    ends_.push_back(static_cast<std::uint32_t>(names_.size()));
    if (slots_.empty()) return;
    if (slots_.Fits(Size())) {
      slots_.Enter(Size() - 1, names::FoldedHash(Name(Size() - 1)));
    } else {
      slots_.Clear();  // made again, larger, when next needed
    }
  }

  std::optional<std::size_t> Position(std::u16string_view key) const {
    // Callers often ask for one name several times in a row, or for the
    // names in order: the last found and the one after it first.
    for (const std::size_t guess : {last_found_, last_found_ + 1}) {
      if (guess < Size() && names::EqualsIgnoringCase(Name(guess), key)) {
        last_found_ = guess;
        return guess;
      }
    }
    return Search(key);
  }

  std::optional<std::size_t> Search(std::u16string_view key) const {
    if (Size() <= kLinearSearchLimit) {
      // Names often share a beginning ("key1", "key2"): their last units
      // tell them apart soonest.
      const std::size_t last = names::LastMark(key);
      for (std::size_t i = 0; i < Size(); ++i) {
        const std::u16string_view name = Name(i);
        if (name.size() == key.size() && names::LastMark(name) == last &&
            names::EqualsIgnoringCase(name, key)) {
          last_found_ = i;
          return i;
        }
      }
      return std::nullopt;
    }
    // The index is made at the first lookup that needs it, in one pass over
    // every name, sized for twice the elements so that it regrows seldom: a
    // load that adds many elements and looks none up makes none.
    if (slots_.empty()) {
      slots_.Reset(2 * Size(), kMinSlots);
      for (std::size_t i = 0; i < Size(); ++i) slots_.Enter(i, names::FoldedHash(Name(i)));
    }
    const std::optional<std::size_t> found = slots_.Find(
        names::FoldedHash(key),
        [&](std::size_t position) { return names::EqualsIgnoringCase(Name(position), key); });
    if (found) last_found_ = *found;
    return found;
  }

  const char16_t* source_;
  [[no_unique_address]] Make make_;
  String names_;                        // every element's name, one after another
  std::vector<std::uint32_t> ends_;     // where each element's packed name ends
  std::vector<Owned<T>> made_;          // the made elements by position, once any is
  mutable names::NameSlots slots_;      // the hash index, for large collections
  mutable std::size_t last_found_ = 0;  // where a lookup found a name last
  std::size_t forget_next_ = 0;         // after the element Forget dropped last
};

}  // namespace corvane::detail
