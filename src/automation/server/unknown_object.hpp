#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <unknwn.h>

#include <atomic>
#include <type_traits>

#include "automation/server/module.hpp"

namespace corvane::win32 {

// Reference counting and QueryInterface for an object of the library. The
// object implements Interface (and IDispatch when Interface derives from
// it) and the further interfaces Others; QueryInterface answers from that
// table. Every live object keeps the module loaded.
template <class Interface, class... Others>
class UnknownObject : public Interface, public Others... {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = Find(iid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  UnknownObject() = default;
  virtual ~UnknownObject() = default;

 private:
  void* Find(REFIID iid) {
    if (iid == IID_IUnknown || iid == __uuidof(Interface) ||
        (std::is_base_of_v<IDispatch, Interface> && iid == IID_IDispatch)) {
      return static_cast<Interface*>(this);
    }
    void* found = nullptr;
    ((found = found ? found : (iid == __uuidof(Others) ? static_cast<Others*>(this) : nullptr)),
     ...);
    return found;
  }

  ModuleReference module_;
  std::atomic<ULONG> references_{1};
};

}  // namespace corvane::win32
