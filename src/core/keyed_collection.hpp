#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/errors.hpp"
#include "core/loaded_names.hpp"
#include "core/name_list.hpp"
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
// Memory is what a file's load spends most on. A collection that makes its
// elements keeps their names in a NameList (a run of its load's names until
// it changes), and the made elements in a table that exists once one is
// made; one that takes made elements only reads their names off them. The
// table owns its elements; an element may ask to be dropped from it
// (Forget) once nobody holds it, so that a collection whose elements hold
// nothing of their own keeps only names.
//
// Lookups answer null or false for an absent name; only an addition under a
// name that is present raises (errDuplicateKey).
//
// Make: a callable Owned<T>(std::u16string_view name), with a member
// Batch(count) answering one that makes count elements in one go;
// std::nullptr_t for a collection that takes made elements only.
template <class T, class Make = std::nullptr_t>
class KeyedCollection {
  static constexpr bool kMakes = !std::is_same_v<Make, std::nullptr_t>;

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
  void Reserve(std::size_t count) requires(!kMakes) { made_.reserve(count); }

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
    if constexpr (kMakes) {
      names_.Append(element->Name());
      made_.resize(Size() - 1);
    }
    made_.push_back(std::move(element));
    Entered();
  }

  // A name whose element Make makes when first asked for. Raises
  // errDuplicateKey, changing nothing, when the name is present.
  void Add(std::u16string_view name) requires kMakes {
    if (!AddNameUnlessHeld(name)) throw AutomationError(errDuplicateKey, source_);
  }

  // Each name whose element Make makes when first asked for, but those the
  // collection already holds (the first of a name stays); the names' room
  // is taken at once.
  void AddNamesNotHeld(const std::vector<std::u16string_view>& names) requires kMakes {
    std::size_t units = 0;
    for (const std::u16string_view name : names) units += name.size();
    names_.Reserve(names.size(), units);
    AddEachNotHeld(names, [&](std::u16string_view name) { names_.Append(name); });
  }

  // The same for an empty collection, whose names go to the load's runs
  // and stay there until the collection changes; load outlives it.
  void AddLoaded(LoadedNames& load, const std::vector<std::u16string_view>& names) requires kMakes {
    // The last run holds no name twice: names that are that run's are all firsts.
    if (const std::optional<std::size_t> run = load.LastRunOf(names)) {
      names_.Borrow(load, *run, names.size());
      return;
    }
    load.BeginRun();
    const std::size_t first = load.size();
    names_.Borrow(load, first, 0);
    AddEachNotHeld(names, [&](std::u16string_view name) {
      load.Append(name);
      names_.Borrow(load, first, load.size() - first);
    });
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
    if constexpr (kMakes) names_.Erase(position);
    if (position < made_.size()) made_.erase(position);
    slots_.reset();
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
    forget_next_ = static_cast<std::uint32_t>(position + 1);
    made_[position] = Owned<T>();
    // Once a listing let go of all it made, the table goes too.
    if (forget_next_ == made_.size() && !made_.AnyMade()) made_.clear();
  }

  // Drops every element, as Remove does.
  void Clear() {
    slots_.reset();
    made_.clear();
    if constexpr (kMakes) names_.Clear();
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

  std::size_t Size() const {
    if constexpr (kMakes) {
      return names_.size();
    } else {
      return made_.size();
    }
  }

  std::u16string_view Name(std::size_t position) const {
    if constexpr (kMakes) {
      return names_[position];
    } else {
      return made_[position]->Name();
    }
  }
  T& Made(std::size_t position) {
    // Without Make every element is added made.
    if constexpr (kMakes) {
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
    names_.Append(name);
    Entered();
    return true;
  }

  // Hands each name the collection does not hold yet to add, which appends
  // it to the names; the first of a name stays.
  template <class Add>
  void AddEachNotHeld(const std::vector<std::u16string_view>& names, Add&& add) {
    if (Size() != 0 || names.size() > kLinearSearchLimit) {
      for (const std::u16string_view name : names) {
        if (Search(name)) continue;
        add(name);
        Entered();
      }
      return;
    }
    // An empty collection: a mark per name seen so far, from its length
    // and last unit, spares the scan for a repeat unless two names share a
    // mark, which names that differ at their end ("key1", "key2") rarely do.
    std::uint64_t marks = 0;
    for (const std::u16string_view name : names) {
      const std::uint64_t mark = std::uint64_t{1} << (names::ShortMark(name) & 63);
      if ((marks & mark) != 0 && Search(name)) continue;
      marks |= mark;
      add(name);
      Entered();
    }
  }

  // Records the element just added in the index, where there is one.
  void Entered() {
    if (!slots_) return;
    if (slots_->Fits(Size())) {
      slots_->Enter(Size() - 1, names::FoldedHash(Name(Size() - 1)));
    } else {
      slots_.reset();  // made again, larger, when next needed
    }
  }

  std::optional<std::size_t> Position(std::u16string_view key) const {
    // Callers often ask for one name several times in a row, or for the
    // names in order: the last found and the one after it first.
    for (const std::size_t guess : {last_found_, last_found_ + 1}) {
      if (guess < Size() && names::EqualsIgnoringCase(Name(guess), key)) {
        last_found_ = static_cast<std::uint32_t>(guess);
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
          last_found_ = static_cast<std::uint32_t>(i);
          return i;
        }
      }
      return std::nullopt;
    }
    // The index is made at the first lookup that needs it, in one pass over
    // every name, sized for twice the elements so that it regrows seldom: a
    // load that adds many elements and looks none up makes none.
    if (!slots_) {
      auto slots = std::make_unique<names::NameSlots>();
      slots->Reset(2 * Size(), kMinSlots);
      for (std::size_t i = 0; i < Size(); ++i) slots->Enter(i, names::FoldedHash(Name(i)));
      slots_ = std::move(slots);
    }
    const std::optional<std::size_t> found = slots_->Find(
        names::FoldedHash(key),
        [&](std::size_t position) { return names::EqualsIgnoringCase(Name(position), key); });
    if (found) last_found_ = static_cast<std::uint32_t>(*found);
    return found;
  }

  const char16_t* source_;
  [[no_unique_address]] Make make_;
  struct NoNames {};
  // The elements' names, where they are not read off the elements.
  [[no_unique_address]] std::conditional_t<kMakes, NameList, NoNames> names_;
  // The made elements by position: one pointer while none is made, as
  // most collections of a large file are between listings.
  class MadeTable {
   public:
    std::size_t size() const { return elements_ ? elements_->size() : 0; }
    Owned<T>& operator[](std::size_t i) { return (*elements_)[i]; }
    const Owned<T>& operator[](std::size_t i) const { return (*elements_)[i]; }
    void reserve(std::size_t count) { Elements().reserve(count); }
    void resize(std::size_t count) { Elements().resize(count); }
    void push_back(Owned<T> element) { Elements().push_back(std::move(element)); }
    void erase(std::size_t i) {
      elements_->erase(elements_->begin() + static_cast<std::ptrdiff_t>(i));
    }
    void clear() { elements_.reset(); }
    bool AnyMade() const {
      return elements_ && std::any_of(elements_->begin(), elements_->end(),
                                      [](const Owned<T>& e) { return bool(e); });
    }

   private:
    std::vector<Owned<T>>& Elements() {
      if (!elements_) elements_ = std::make_unique<std::vector<Owned<T>>>();
      return *elements_;
    }

    std::unique_ptr<std::vector<Owned<T>>> elements_;
  };
  MadeTable made_;
  // The hash index, for large collections only: most have none.
  mutable std::unique_ptr<names::NameSlots> slots_;
  mutable std::uint32_t last_found_ = 0;  // where a lookup found a name last
  std::uint32_t forget_next_ = 0;         // after the element Forget dropped last
};

}  // namespace corvane::detail
