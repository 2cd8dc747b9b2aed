#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace corvane::detail {

// The memory of objects made together (a listing's keys, a run of a load's
// sections): one allocation rather than one each, and what they all use
// (Shared), kept as long as any of them lives. Each object gives its part
// back when it is deleted (a destroying operator delete calls Delete); the
// block goes with the last of them, or with its maker's hold when it made
// none. A part given back is not reused: a block lives no longer than the
// load or listing it was made for, mostly.
struct NothingShared {};

template <class T, class Shared = NothingShared>
class ObjectBlock {
 public:
  ObjectBlock(const ObjectBlock&) = delete;
  ObjectBlock& operator=(const ObjectBlock&) = delete;

  // A block with room for count objects, held by its maker until Release.
  static ObjectBlock* Make(std::size_t count) {
    return new (::operator new(Header() + count * sizeof(T))) ObjectBlock(count);
  }

  Shared& shared() { return shared_; }
  bool Full() const { return made_ == room_; }

  // Makes an object in the next free part, which it then tells as its
  // block_; the block must not be full. make(where) constructs the object
  // there and answers it.
  template <class MakeAt>
  T* MakeNext(MakeAt&& make) {
    T* const object = make(reinterpret_cast<unsigned char*>(this) + Header() + made_ * sizeof(T));
    object->block_ = this;
    ++made_;
    ++holds_;
    return object;
  }

  // The maker's hold goes; the block goes with the last of its holds.
  void Release() {
    if (--holds_ == 0) Free(this);
  }

  // What the destroying operator delete of T does: destroys the object and
  // gives its memory back, to its block (null for an object made alone).
  // T befriends the block for its destructor and its block_.
  static void Delete(T* object, ObjectBlock* block) {
    object->~T();
    if (block) {
      block->Release();
    } else {
      ::operator delete(object);
    }
  }

 private:
  // The objects follow the header, aligned as they need.
  static constexpr std::size_t Header() {
    return (sizeof(ObjectBlock) + alignof(T) - 1) / alignof(T) * alignof(T);
  }

  explicit ObjectBlock(std::size_t room) : room_(room) {}
  ~ObjectBlock() = default;

  static void Free(ObjectBlock* block) {
    block->~ObjectBlock();
    ::operator delete(block);
  }

  std::size_t room_;
  std::size_t made_ = 0;
  std::size_t holds_ = 1;  // the objects alive in it, and the maker's
  Shared shared_;
};

}  // namespace corvane::detail
