/*
 * Walks a shared, constant list of dispatch pointers by a position of its own, so clones move
 * independently over the same elements. Next and Skip stop at the end, so the position never
 * passes the size and the subtraction cannot wrap.
 */
#include "automation/objects/enumerator.hpp"

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <algorithm>
#include <new>

namespace corvane::win32 {

HRESULT Enumerator::Next(ULONG count, VARIANT* items, ULONG* fetched) {
  if (fetched) *fetched = 0;
  if (count == 0) return S_OK;
  if (!items || (count > 1 && !fetched)) return E_POINTER;
  const ULONG available = static_cast<ULONG>(elements_->size()) - position_;
  // With 3 elements and position 2, a request for 2 takes 1 and answers S_FALSE.
  const ULONG taken = std::min(count, available);
  for (ULONG i = 0; i < taken; ++i) {
    VariantInit(&items[i]);
    V_VT(&items[i]) = VT_DISPATCH;
    // The temporary copy adds a reference, and release() leaves it to the caller's VARIANT.
    V_DISPATCH(&items[i]) = ComPtr<IDispatch>((*elements_)[position_ + i]).release();
  }
  position_ += taken;
  if (fetched) *fetched = taken;
  return taken == count ? S_OK : S_FALSE;
}

HRESULT Enumerator::Skip(ULONG count) {
  const ULONG available = static_cast<ULONG>(elements_->size()) - position_;
  position_ += std::min(count, available);
  return count <= available ? S_OK : S_FALSE;
}

HRESULT Enumerator::Reset() {
  position_ = 0;
  return S_OK;
}

HRESULT Enumerator::Clone(IEnumVARIANT** copy) {
  if (!copy) return E_POINTER;
  *copy = new (std::nothrow) Enumerator(elements_, position_);
  return *copy ? S_OK : E_OUTOFMEMORY;
}

}  // namespace corvane::win32
