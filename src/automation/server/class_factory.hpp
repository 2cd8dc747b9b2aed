#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <unknwn.h>

#include "automation/server/unknown_object.hpp"

namespace corvane::win32 {

// The class object of clsHelper, the one class clients may create.
class HelperFactory final : public UnknownObject<IClassFactory> {
 public:
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;
};

}  // namespace corvane::win32
