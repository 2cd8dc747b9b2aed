#include "automation/objects/keys_object.hpp"

#include "automation/com/bstr.hpp"
#include "automation/objects/enumerator.hpp"
#include "automation/objects/key_object.hpp"

namespace corvane::win32 {

HRESULT KeysObject::get_Count(short* result) {
  return Call([&] {
    short& out = Out(result);
    out = core().Count();
  });
}

HRESULT KeysObject::Item(BSTR* sName, _clsKey** result) {
  return Call([&] {
    const String name = TextOf(InOut(sName));
    _clsKey*& out = Out(result);
    out = KeyObject::For(core().Item(name)).release();
  });
}

HRESULT KeysObject::NewEnum(IUnknown** result) {
  return Call([&] {
    IUnknown*& out = Out(result);
    out = MakeEnumerator<KeyObject>(core().NewEnum());
  });
}

HRESULT KeysObject::Add(BSTR* sKey, BSTR* sValue, _clsKey** result) {
  return Call([&] {
    const String key = TextOf(InOut(sKey));
    const NullableString value = NullableTextOf(InOut(sValue));
    _clsKey*& out = Out(result);
    out = KeyObject::For(core().Add(key, value)).release();
  });
}

HRESULT KeysObject::Remove(BSTR* sKey) {
  return Call([&] { core().Remove(TextOf(InOut(sKey))); });
}

HRESULT KeysObject::Refresh() {
  return Call([&] { core().Refresh(); });
}

}  // namespace corvane::win32
