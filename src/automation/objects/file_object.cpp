/*
 * Exposes the core file object as COM methods. Each body runs inside Call, where a ComFailure
 * thrown by Out or InOut becomes the returned status. Arguments are turned into core strings
 * first, then Out empties the result, and only then is the core asked, so a core call that throws
 * leaves a null or zero result. Strings, arrays and objects leave through release(), which passes
 * ownership to the caller.
 */
#include "automation/objects/file_object.hpp"

#include "automation/com/bstr.hpp"
#include "automation/objects/key_object.hpp"
#include "automation/objects/section_object.hpp"
#include "automation/objects/sections_object.hpp"
#include "automation/server/byte_arrays.hpp"

namespace corvane::win32 {
namespace {

// VARIANT_TRUE is -1, not 1, so a plain cast from bool would give automation callers a wrong true.
VARIANT_BOOL Boolean(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

}  // namespace

HRESULT FileObject::get_File(BSTR* result) {
  return Call([&] {
    BSTR& out = Out(result);
    // Until release() the temporary Bstr owns the string; afterwards the caller must free it.
    out = MakeBstr(core().File()).release();
  });
}

HRESULT FileObject::get_Sections(_clsSections** result) {
  return Call([&] {
    _clsSections*& out = Out(result);
    out = SectionsObject::For(core().Sections()).release();
  });
}

HRESULT FileObject::AddNewSection(BSTR* sSectionName, _clsSection** result) {
  return Call([&] {
    // Read before Out, so a missing name is refused with E_POINTER while *result is still
    // untouched. A null BSTR is not refused: it reads as the empty name.
    const String name = TextOf(InOut(sSectionName));
    _clsSection*& out = Out(result);
    out = SectionObject::For(core().AddNewSection(name)).release();
  });
}

HRESULT FileObject::GetSection(BSTR* sSection, _clsSection** result) {
  return Call([&] {
    const String name = TextOf(InOut(sSection));
    _clsSection*& out = Out(result);
    out = SectionObject::For(core().GetSection(name)).release();
  });
}

HRESULT FileObject::SectionExists(BSTR* sSection, VARIANT_BOOL* result) {
  return Call([&] {
    const String name = TextOf(InOut(sSection));
    VARIANT_BOOL& out = Out(result);
    out = Boolean(core().SectionExists(name));
  });
}

HRESULT FileObject::DeleteSection(BSTR* sSection) {
  return Call([&] { core().DeleteSection(TextOf(InOut(sSection))); });
}

HRESULT FileObject::SetValue(BSTR* sSection, BSTR* sKey, BSTR* sValue) {
  return Call([&] {
    const String section = TextOf(InOut(sSection));
    const String key = TextOf(InOut(sKey));
    // Only the value keeps null apart from empty text; a null section or key reads as empty.
    core().SetValue(section, key, NullableTextOf(InOut(sValue)));
  });
}

HRESULT FileObject::GetValue(BSTR* sSection, BSTR* sKey, BSTR* result) {
  return Call([&] {
    const String section = TextOf(InOut(sSection));
    const String key = TextOf(InOut(sKey));
    BSTR& out = Out(result);
    out = MakeBstr(core().GetValue(section, key)).release();
  });
}

HRESULT FileObject::KeyExists(BSTR* sSection, BSTR* sKey, VARIANT_BOOL* result) {
  return Call([&] {
    const String section = TextOf(InOut(sSection));
    const String key = TextOf(InOut(sKey));
    VARIANT_BOOL& out = Out(result);
    out = Boolean(core().KeyExists(section, key));
  });
}

HRESULT FileObject::DeleteKey(BSTR* sSection, BSTR* sKey) {
  return Call([&] {
    const String section = TextOf(InOut(sSection));
    core().DeleteKey(section, TextOf(InOut(sKey)));
  });
}

HRESULT FileObject::StoreByteArray(BSTR* sSectionName, BSTR* sKeyName, SAFEARRAY** arrData,
                                   _clsKey** result) {
  return Call([&] {
    const String section = TextOf(InOut(sSectionName));
    const String key = TextOf(InOut(sKeyName));
    // Converted before Out, so if this throws, *result stays as it was.
    const ByteArray bytes = ByteArrayOf(InOut(arrData));
    _clsKey*& out = Out(result);
    out = KeyObject::For(core().StoreByteArray(section, key, bytes)).release();
  });
}

HRESULT FileObject::RetrieveByteArray(BSTR* sSectionName, BSTR* sKeyName, SAFEARRAY** result) {
  return Call([&] {
    const String section = TextOf(InOut(sSectionName));
    const String key = TextOf(InOut(sKeyName));
    SAFEARRAY*& out = Out(result);
    // The new array belongs to the caller, who destroys it.
    out = MakeSafeArray(core().RetrieveByteArray(section, key)).release();
  });
}

}  // namespace corvane::win32
