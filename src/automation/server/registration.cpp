#include "automation/server/registration.hpp"

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <optional>
#include <string>
#include <vector>

#include "Corvane.h"
#include "automation/com/bstr.hpp"
#include "automation/com/com_ptr.hpp"
#include "automation/server/error_transport.hpp"
#include "automation/server/module.hpp"
#include "automation/server/registry_key.hpp"
#include "automation/server/type_info.hpp"
#include "platform/win32/text/wide_text.hpp"

namespace corvane::win32 {
namespace {

constexpr const wchar_t* kProgId = L"Corvane.clsHelper";
constexpr const wchar_t* kClassName = L"clsHelper";
constexpr const wchar_t* kThreadingModel = L"Apartment";
constexpr const wchar_t* kVersion = L"1.0";
// The library's locale, as its key names it.
constexpr const wchar_t* kLocale = L"0";
// The platform's marshaller of automation interfaces (PSOAInterface).
constexpr const wchar_t* kAutomationProxy = L"{00020424-0000-0000-C000-000000000046}";
// Characters of a GUID in braces, with its terminator.
constexpr int kGuidChars = 39;

// The platform keeps the classes of 32-bit and 64-bit modules in two views
// of the registry, and shares some keys (ProgIDs, type libraries, and under
// Wine the interfaces) between them.
#ifdef _WIN64
constexpr const wchar_t* kSysKind = L"win64";
constexpr const wchar_t* kOtherSysKind = L"win32";
constexpr REGSAM kOwnView = KEY_WOW64_64KEY;
constexpr REGSAM kOtherView = KEY_WOW64_32KEY;
#else
constexpr const wchar_t* kSysKind = L"win32";
constexpr const wchar_t* kOtherSysKind = L"win64";
constexpr REGSAM kOwnView = KEY_WOW64_32KEY;
constexpr REGSAM kOtherView = KEY_WOW64_64KEY;
#endif

std::wstring GuidText(REFGUID guid) {
  wchar_t text[kGuidChars];
  StringFromGUID2(guid, text, kGuidChars);
  return text;
}

HKEY RootOf(Scope scope) {
  return scope == Scope::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The keys of one scope, in one view.
struct Keys {
  HKEY root;
  REGSAM view;

  void Set(const std::wstring& key, const wchar_t* name, const std::wstring& value) const {
    RegistryKey(root, Path(key), view).Set(name, value);
  }
  bool Exists(const std::wstring& key) const { return RegistryKeyExists(root, Path(key), view); }
  // Whether the key's default value names a module other than `module`.
  bool NamesOther(const std::wstring& key, const std::wstring& module) const {
    const std::optional<std::wstring> named = RegistryDefaultText(root, Path(key), view);
    return named &&
           CompareStringOrdinal(named->c_str(), -1, module.c_str(), -1, TRUE) != CSTR_EQUAL;
  }
  void Delete(const std::wstring& key) const { DeleteRegistryTree(root, Path(key), view); }

  static std::wstring Path(const std::wstring& key) { return L"Software\\Classes\\" + key; }
};

std::wstring ClassKey() { return L"CLSID\\" + GuidText(CLSID_clsHelper); }
std::wstring LibraryKey() { return L"TypeLib\\" + GuidText(LIBID_Corvane); }
std::wstring VersionKey() { return LibraryKey() + L"\\" + kVersion; }
std::wstring SysKindKey(const wchar_t* sysKind) {
  return VersionKey() + L"\\" + kLocale + L"\\" + sysKind;
}

struct Interface {
  std::wstring key;
  std::wstring name;
};

// The library's interfaces, each with its key and name.
std::vector<Interface> InterfacesOf(ITypeLib& library) {
  std::vector<Interface> interfaces;
  for (UINT index = 0; index < library.GetTypeInfoCount(); ++index) {
    TYPEKIND kind;
    Check(library.GetTypeInfoType(index, &kind));
    if (kind != TKIND_DISPATCH && kind != TKIND_INTERFACE) continue;
    ComPtr<ITypeInfo> info;
    Check(library.GetTypeInfo(index, info.out()));
    TYPEATTR* attributes = nullptr;
    Check(info->GetTypeAttr(&attributes));
    const GUID iid = attributes->guid;
    info->ReleaseTypeAttr(attributes);
    Bstr name;
    Check(library.GetDocumentation(static_cast<INT>(index), name.out(), nullptr, nullptr, nullptr));
    interfaces.push_back({L"Interface\\" + GuidText(iid), std::wstring(name.get())});
  }
  return interfaces;
}

// What an object browser shows for the library: its help string, else its name.
std::wstring LibraryTitle(ITypeLib& library) {
  Bstr name, help;
  Check(library.GetDocumentation(-1, name.out(), help.out(), nullptr, nullptr));
  return SysStringLen(help.get()) ? help.get() : name.get();
}

std::wstring DirectoryOf(const std::wstring& path) {
  return path.substr(0, path.find_last_of(L'\\'));
}

// The keys that registering may have created above ours, deleted where
// unregistering left them empty: a user's hive often had no CLSID,
// Interface or TypeLib key (Wine's, not even Software\Classes) before. An
// empty key holds nothing that anyone could need; one with anything in it
// stays.
void RemoveEmptyParents(HKEY root) noexcept {
  for (const REGSAM view : {kOwnView, kOtherView}) {
    for (const wchar_t* parent : {L"CLSID", L"Interface", L"TypeLib"}) {
      DeleteRegistryKeyIfEmpty(root, Keys::Path(parent), view);
    }
  }
  // Where 64-bit Windows keeps the 32-bit view of those keys.
  DeleteRegistryKeyIfEmpty(root, Keys::Path(L"Wow6432Node"), KEY_WOW64_64KEY);
  if (root == HKEY_CURRENT_USER) {
    DeleteRegistryKeyIfEmpty(root, L"Software\\Classes", KEY_WOW64_64KEY);
  }
}

}  // namespace

HRESULT RegisterServer(Scope scope) noexcept {
  return Guarded(IID_NULL, [scope] {
    const std::wstring module(Wide(ModulePath()));
    ITypeLib& library = TypeLibrary();
    const Keys keys{RootOf(scope), kOwnView};

    keys.Set(VersionKey(), nullptr, LibraryTitle(library));
    keys.Set(VersionKey() + L"\\FLAGS", nullptr, L"0");
    keys.Set(VersionKey() + L"\\HELPDIR", nullptr, DirectoryOf(module));
    keys.Set(SysKindKey(kSysKind), nullptr, module);
    for (const Interface& registered : InterfacesOf(library)) {
      keys.Set(registered.key, nullptr, registered.name);
      keys.Set(registered.key + L"\\ProxyStubClsid", nullptr, kAutomationProxy);
      keys.Set(registered.key + L"\\ProxyStubClsid32", nullptr, kAutomationProxy);
      keys.Set(registered.key + L"\\TypeLib", nullptr, GuidText(LIBID_Corvane));
      keys.Set(registered.key + L"\\TypeLib", L"Version", kVersion);
    }

    const std::wstring classKey = ClassKey();
    keys.Set(classKey, nullptr, kClassName);
    keys.Set(classKey + L"\\InprocServer32", nullptr, module);
    keys.Set(classKey + L"\\InprocServer32", L"ThreadingModel", kThreadingModel);
    keys.Set(classKey + L"\\ProgID", nullptr, kProgId);
    keys.Set(classKey + L"\\TypeLib", nullptr, GuidText(LIBID_Corvane));
    keys.Set(classKey + L"\\Version", nullptr, kVersion);
    keys.Set(kProgId, nullptr, kClassName);
    keys.Set(std::wstring(kProgId) + L"\\CLSID", nullptr, GuidText(CLSID_clsHelper));
  });
}

HRESULT UnregisterServer(Scope scope) noexcept {
  const HRESULT status = Guarded(IID_NULL, [scope] {
    const std::wstring module(Wide(ModulePath()));
    const Keys own{RootOf(scope), kOwnView};
    const Keys other{RootOf(scope), kOtherView};

    // What names another copy of the module was registered by that copy,
    // and stays.
    if (!own.NamesOther(ClassKey() + L"\\InprocServer32", module)) own.Delete(ClassKey());
    // Shared by both views: kept while a class is registered in either.
    if (!own.Exists(ClassKey()) && !other.Exists(ClassKey())) own.Delete(kProgId);

    if (!own.NamesOther(SysKindKey(kSysKind), module)) own.Delete(SysKindKey(kSysKind));
    if (own.Exists(SysKindKey(kSysKind)) || other.Exists(SysKindKey(kOtherSysKind))) return;
    // The last bitness goes: the library and its interfaces, in both views.
    ITypeLib& library = TypeLibrary();
    for (const Keys& keys : {own, other}) {
      keys.Delete(LibraryKey());
      for (const Interface& registered : InterfacesOf(library)) keys.Delete(registered.key);
    }
  });
  if (SUCCEEDED(status)) RemoveEmptyParents(RootOf(scope));
  return status;
}

}  // namespace corvane::win32
