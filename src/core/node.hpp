#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace corvane {

// Lifetime of the object tree. Every object is owned by its parent (a file
// object by nobody); besides its owner, clients hold it through Ref<T>.
// While anyone besides its owner holds an object, it pins its parent (holds
// it like a client), so the way up to the file's path always works. An
// object is freed when nobody holds it and it has no owner: an owner that
// drops an object still held (a refresh discards its elements) leaves it to
// live on by itself. An object that keeps nothing its owner could not make
// again may ask its owner to drop it as soon as nobody holds it (Unheld).
// Cycles never form, since an unheld child pins nothing. Counts are not
// atomic: each tree is used by one thread at a time.
class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  void AddRef();
  void Release();

 protected:
  // parent is pinned while this object is held; null for a root.
  explicit Node(Node* parent) : parent_(parent) {}
  // An object that is a member of its parent, owned for its whole life.
  struct MemberOfParent {};
  Node(Node& parent, MemberOfParent) : parent_(&parent), owned_(true) {}
  virtual ~Node() = default;

  // The object this one pins; the derived classes know its type.
  Node* Pinned() const { return parent_; }

  // Called when the last hold besides the owner's goes; the object may ask
  // its owner to drop it, which frees it.
  virtual void Unheld() {}

 private:
  template <class T>
  friend class Owned;

  // Called by the owner when it adopts or drops this object.
  void Adopt() { owned_ = true; }
  void Disown();

  Node* parent_;
  std::uint32_t holds_ = 0;
  bool owned_ = false;
};

// A counted hold on a tree object, as a client keeps it.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : p_(p) {  // NOLINT: implicit, like a raw pointer
    if (p_) p_->AddRef();
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& o) : Ref(o.get()) {}
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() {
    if (p_) p_->Release();
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }

 private:
  T* p_ = nullptr;
};

// The owner's link to a child: adopts it on construction, drops it on
// destruction (freeing it unless a client still holds it).
template <class T>
class Owned {
 public:
  Owned() = default;  // owns nothing
  explicit Owned(T* p) : p_(p) { p_->Adopt(); }
  Owned(Owned&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Owned& operator=(Owned&& o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Owned() {
    if (p_) p_->Disown();
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace corvane
