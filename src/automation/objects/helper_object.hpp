#pragma once

#include "Corvane.h"
#include "automation/server/dispatch_object.hpp"
#include "core/helper.hpp"

namespace corvane::win32 {

// clsHelper: the global object, the one class clients create. Each
// instance opens files through the platform's store and file system.
class HelperObject final : public DispatchObject<_clsHelper> {
 public:
  HelperObject();

  HRESULT STDMETHODCALLTYPE CreateNew(BSTR* sFile, BSTR* sDirectory, _clsCorvane** result) override;
  HRESULT STDMETHODCALLTYPE OpenExisting(BSTR* sFile, BSTR* sDirectory,
                                         _clsCorvane** result) override;

 private:
  using Operation = Ref<corvane::clsCorvane> (corvane::clsHelper::*)(String&, const String&);
  // Runs one of the two operations and writes the name it composed back
  // into the caller's sFile, also when the operation fails.
  void Open(Operation operation, BSTR* sFile, BSTR* sDirectory, _clsCorvane** result);

  corvane::clsHelper helper_;
};

}  // namespace corvane::win32
