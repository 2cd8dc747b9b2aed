#include "automation/server/class_factory.hpp"

#include "automation/com/com_ptr.hpp"
#include "automation/objects/helper_object.hpp"
#include "automation/server/error_transport.hpp"

namespace corvane::win32 {

HRESULT HelperFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  return Guarded(IID_IClassFactory, [&] {
    const auto helper = ComPtr<_clsHelper>::Adopt(new HelperObject());
    Check(helper->QueryInterface(iid, object));
  });
}

HRESULT HelperFactory::LockServer(BOOL lock) {
  LockModule(lock != FALSE);
  return S_OK;
}

}  // namespace corvane::win32
