/*
 * Writes and removes the registry entries through which COM finds this module's class.
 * Registration loads the type library from the module itself, registers it, then writes the class
 * key and the ProgID key that points back to the class. Unregistration takes the same things away
 * and passes over what is absent, so it can be repeated.
 */
#include "automation/server/registration.hpp"

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <string>
#include <utility>

#include "Corvane.h"
#include "automation/com/bstr.hpp"
#include "automation/com/com_ptr.hpp"
#include "automation/server/error_transport.hpp"
#include "automation/server/module.hpp"
#include "text/wide_text.hpp"

namespace corvane::win32 {
namespace {

constexpr const wchar_t* kProgId = L"Corvane.clsHelper";
constexpr const wchar_t* kClassName = L"clsHelper";
constexpr const wchar_t* kThreadingModel = L"Apartment";
constexpr const wchar_t* kVersion = L"1.0";
// UnregisterServer looks the library up by these two numbers, so they must equal the version the
// type library itself carries.
constexpr WORD kMajorVersion = 1;
constexpr WORD kMinorVersion = 0;
// Characters of a GUID in braces, with its terminator.
constexpr int kGuidChars = 39;

std::wstring GuidText(REFGUID guid) {
  wchar_t text[kGuidChars];
  StringFromGUID2(guid, text, kGuidChars);
  return text;
}

std::wstring ClassKey() { return L"CLSID\\" + GuidText(CLSID_clsHelper); }

class RegistryKey {
 public:
  explicit RegistryKey(const std::wstring& path) {
    // When Check throws here the destructor does not run, so RegCloseKey sees only a key that was
    // opened.
    Check(HRESULT_FROM_WIN32(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &key_, nullptr)));
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey() { RegCloseKey(key_); }

  // name null: the key's default value.
  void Set(const wchar_t* name, const std::wstring& value) {
    // REG_SZ data is counted in bytes with the terminator: "Apartment" gives (9 + 1) * 2 = 20.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    Check(HRESULT_FROM_WIN32(RegSetValueExW(key_, name, 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(value.c_str()), bytes)));
  }

 private:
  HKEY key_ = nullptr;
};

void DeleteTree(const std::wstring& path) {
  const LONG status = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
  if (status != ERROR_FILE_NOT_FOUND) Check(HRESULT_FROM_WIN32(status));
}

}  // namespace

HRESULT RegisterServer() noexcept {
  return Guarded(IID_NULL, [] {
    const String module = ModulePath();
    ComPtr<ITypeLib> library;
    // REGKIND_NONE loads without registering, which leaves that to the explicit call below, whose
    // failure is checked on its own.
    Check(LoadTypeLibEx(Wide(module), REGKIND_NONE, library.out()));
    Check(RegisterTypeLib(library.get(), const_cast<wchar_t*>(Wide(module)), nullptr));

    const std::wstring classKey = ClassKey();
    // The temporary closes its key at the end of the statement; server below is named because it
    // takes two values.
    RegistryKey(classKey).Set(nullptr, kClassName);
    RegistryKey server(classKey + L"\\InprocServer32");
    server.Set(nullptr, Wide(module));
    server.Set(L"ThreadingModel", kThreadingModel);
    RegistryKey(classKey + L"\\ProgID").Set(nullptr, kProgId);
    RegistryKey(classKey + L"\\TypeLib").Set(nullptr, GuidText(LIBID_Corvane));
    RegistryKey(classKey + L"\\Version").Set(nullptr, kVersion);

    // This second tree leads from the ProgID to the class id, the reverse of the ProgID entry
    // under the class key.
    RegistryKey(kProgId).Set(nullptr, kClassName);
    RegistryKey(std::wstring(kProgId) + L"\\CLSID").Set(nullptr, GuidText(CLSID_clsHelper));
  });
}

HRESULT UnregisterServer() noexcept {
  return Guarded(IID_NULL, [] {
    // Platforms differ in what unregistering an unknown library answers.
    Bstr registered;
    if (SUCCEEDED(QueryPathOfRegTypeLib(LIBID_Corvane, kMajorVersion, kMinorVersion, LANG_NEUTRAL,
                                        registered.out()))) {
      Check(
          UnRegisterTypeLib(LIBID_Corvane, kMajorVersion, kMinorVersion, LANG_NEUTRAL, SYS_WIN32));
    }
    DeleteTree(ClassKey());
    DeleteTree(kProgId);
  });
}

}  // namespace corvane::win32
