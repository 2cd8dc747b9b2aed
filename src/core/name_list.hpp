#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "core/loaded_names.hpp"
#include "core/text.hpp"

namespace corvane::detail {

// The names of a collection, in order: a run of a load's names (which
// outlive the list) until the collection first changes, then a copy of its
// own, packed in one buffer (four bytes of bookkeeping and its units each).
class NameList {
 public:
  std::size_t size() const { return own_ ? own_->ends.size() : count_; }

  std::u16string_view operator[](std::size_t i) const {
    if (!own_) return (*load_)[first_ + i];
    const std::uint32_t begin = i == 0 ? 0 : own_->ends[i - 1];
    return std::u16string_view(own_->units).substr(begin, own_->ends[i] - begin);
  }

  // Takes the count names from first of load; the list is empty.
  void Borrow(const LoadedNames& load, std::size_t first, std::size_t count) {
    load_ = &load;
    first_ = static_cast<std::uint32_t>(first);
    count_ = static_cast<std::uint32_t>(count);
  }

  // Room for names more names of units units in all, taken at once.
  void Reserve(std::size_t names, std::size_t units) {
    Own();
    own_->units.reserve(own_->units.size() + units);
    own_->ends.reserve(own_->ends.size() + names);
  }

  // Raises std::bad_alloc beyond what four bytes of bookkeeping can tell.
  void Append(std::u16string_view name) {
    Own();
    if (own_->units.size() + name.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::bad_alloc();
    }
    own_->units.append(name);
    own_->ends.push_back(static_cast<std::uint32_t>(own_->units.size()));
  }

  void Erase(std::size_t i) {
    Own();
    const std::uint32_t begin = i == 0 ? 0 : own_->ends[i - 1];
    const std::uint32_t length = own_->ends[i] - begin;
    own_->units.erase(begin, length);
    own_->ends.erase(own_->ends.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t j = i; j < own_->ends.size(); ++j) own_->ends[j] -= length;
  }

  void Clear() {
    own_.reset();
    load_ = nullptr;
    count_ = 0;
  }

 private:
  struct Packed {
    String units;                     // every name, one after another
    std::vector<std::uint32_t> ends;  // where each name ends
  };

  // A list about to change copies the run it borrowed.
  void Own() {
    if (own_) return;
    auto own = std::make_unique<Packed>();
    own->ends.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) {
      own->units.append((*load_)[first_ + i]);
      own->ends.push_back(static_cast<std::uint32_t>(own->units.size()));
    }
    own_ = std::move(own);
    load_ = nullptr;
    count_ = 0;
  }

  const LoadedNames* load_ = nullptr;  // the load whose run is borrowed
  std::uint32_t first_ = 0;
  std::uint32_t count_ = 0;
  std::unique_ptr<Packed> own_;  // once the list changed
};

}  // namespace corvane::detail
