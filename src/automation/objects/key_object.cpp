#include "automation/objects/key_object.hpp"

#include "automation/com/bstr.hpp"

namespace corvane::win32 {

HRESULT KeyObject::get_Name(BSTR* result) {
  return Call([&] {
    BSTR& out = Out(result);
    out = MakeBstr(core().Name()).release();
  });
}

HRESULT KeyObject::get_Value(BSTR* result) {
  return Call([&] {
    BSTR& out = Out(result);
    out = MakeBstr(core().Value()).release();
  });
}

HRESULT KeyObject::put_Value(BSTR* value) {
  return Call([&] { core().Value(NullableTextOf(InOut(value))); });
}

}  // namespace corvane::win32
