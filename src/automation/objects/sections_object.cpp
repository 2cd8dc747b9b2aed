#include "automation/objects/sections_object.hpp"

#include "automation/com/bstr.hpp"
#include "automation/objects/enumerator.hpp"
#include "automation/objects/section_object.hpp"

namespace corvane::win32 {

HRESULT SectionsObject::get_Count(short* result) {
  return Call([&] {
    short& out = Out(result);
    out = core().Count();
  });
}

HRESULT SectionsObject::Refresh() {
  return Call([&] { core().Refresh(); });
}

HRESULT SectionsObject::Item(BSTR* sName, _clsSection** result) {
  return Call([&] {
    const String name = TextOf(InOut(sName));
    _clsSection*& out = Out(result);
    out = SectionObject::For(core().Item(name)).release();
  });
}

HRESULT SectionsObject::Add(BSTR* sSectionName, _clsSection** result) {
  return Call([&] {
    const String name = TextOf(InOut(sSectionName));
    _clsSection*& out = Out(result);
    out = SectionObject::For(core().Add(name)).release();
  });
}

HRESULT SectionsObject::Remove(BSTR* sSectionName) {
  return Call([&] { core().Remove(TextOf(InOut(sSectionName))); });
}

HRESULT SectionsObject::NewEnum(IUnknown** result) {
  return Call([&] {
    IUnknown*& out = Out(result);
    out = MakeEnumerator<SectionObject>(core().NewEnum());
  });
}

}  // namespace corvane::win32
