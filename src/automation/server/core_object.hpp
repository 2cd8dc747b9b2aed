#pragma once

#include <utility>

#include "automation/com/com_ptr.hpp"
#include "automation/server/dispatch_object.hpp"
#include "automation/server/identity_map.hpp"
#include "core/node.hpp"

namespace corvane::win32 {

// An automation object over one object of the core's tree, which it holds.
// There is at most one per core object at a time: For gives the live one.
template <class Derived, class Interface, class Core>
class CoreObject : public DispatchObject<Interface> {
 public:
  static ComPtr<Interface> For(Ref<Core> core) {
    if (IUnknown* live = FindWrapper(*core)) {
      return ComPtr<Interface>::Share(static_cast<Interface*>(live));
    }
    return ComPtr<Interface>::Adopt(new Derived(std::move(core)));
  }

 protected:
  explicit CoreObject(Ref<Core> core) : core_(std::move(core)) {
    AddWrapper(*core_, static_cast<Interface*>(this));
  }
  ~CoreObject() override { RemoveWrapper(*core_); }

  Core& core() const { return *core_; }

 private:
  Ref<Core> core_;
};

}  // namespace corvane::win32
