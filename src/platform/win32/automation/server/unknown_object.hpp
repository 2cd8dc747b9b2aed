#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <unknwn.h>

#include <atomic>

#include "automation/server/module.hpp"

namespace corvane::win32 {

// IUnknown for an object of the library with one interface besides it.
template <class Interface>
class UnknownObject : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown && iid != __uuidof(Interface)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<Interface*>(this);
    this->AddRef();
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
  ModuleReference module_;
  std::atomic<ULONG> references_{1};
};

}  // namespace corvane::win32
