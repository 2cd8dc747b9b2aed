#include "core/node.hpp"

namespace corvane {

void Node::AddRef() {
  // The first hold besides the owner pins the parent.
  if (holds_++ == 0 && parent_) parent_->AddRef();
}

void Node::Release() {
  if (--holds_ != 0) return;
  Node* const parent = parent_;
  // An owned object stays with its owner unless it asks to be dropped; one
  // its owner dropped goes now. Either way this object may be gone once the
  // parent is released.
  if (owned_) {
    Unheld();
  } else {
    delete this;
  }
  if (parent) parent->Release();
}

void Node::Disown() {
  owned_ = false;
  if (holds_ == 0) delete this;
}

}  // namespace corvane
