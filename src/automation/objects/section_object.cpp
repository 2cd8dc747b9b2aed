#include "automation/objects/section_object.hpp"

#include "automation/com/bstr.hpp"
#include "automation/objects/keys_object.hpp"

namespace corvane::win32 {

HRESULT SectionObject::get_Name(BSTR* result) {
  return Call([&] {
    BSTR& out = Out(result);
    out = MakeBstr(core().Name()).release();
  });
}

HRESULT SectionObject::get_Keys(_clsKeys** result) {
  return Call([&] {
    _clsKeys*& out = Out(result);
    out = KeysObject::For(core().Keys()).release();
  });
}

}  // namespace corvane::win32
