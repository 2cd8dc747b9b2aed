// The module's exports, called directly: class objects, unloading and
// registration.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "client_support.hpp"

namespace corvane::client {
namespace {

using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
using NoArguments = HRESULT(STDAPICALLTYPE*)();

class Module : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(DllPath().c_str());
    ASSERT_NE(module_, nullptr);
    getClassObject_ = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(module_, "DllGetClassObject")));
    canUnloadNow_ = Export("DllCanUnloadNow");
    ASSERT_NE(getClassObject_, nullptr);
    ASSERT_NE(canUnloadNow_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }

  NoArguments Export(const char* name) {
    return reinterpret_cast<NoArguments>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  ComPtr<IClassFactory> Factory() {
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(getClassObject_(CLSID_clsHelper, IID_IClassFactory,
                              reinterpret_cast<void**>(factory.out())),
              S_OK);
    return factory;
  }

  HMODULE module_ = nullptr;
  GetClassObject getClassObject_ = nullptr;
  NoArguments canUnloadNow_ = nullptr;
};

TEST_F(Module, HandsOutAClassObjectForClsHelperOnly) {
  const CLSID others[] = {CLSID_clsCorvane, CLSID_clsSections, CLSID_clsSection,
                          CLSID_clsKeys,    CLSID_clsKey,      IID__clsHelper};
  for (const CLSID& other : others) {
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject_(other, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
  }
  ComPtr<_clsHelper> helper;
  ASSERT_EQ(
      Factory()->CreateInstance(nullptr, IID__clsHelper, reinterpret_cast<void**>(helper.out())),
      S_OK);
  ComPtr<IUnknown> outer;
  helper->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(outer.out()));
  void* aggregated = nullptr;
  EXPECT_EQ(Factory()->CreateInstance(outer.get(), IID_IUnknown, &aggregated),
            CLASS_E_NOAGGREGATION);
}

TEST_F(Module, RefusesToCreateTheOtherClassesThroughTheRegistration) {
  const CLSID others[] = {CLSID_clsCorvane, CLSID_clsSections, CLSID_clsSection, CLSID_clsKeys,
                          CLSID_clsKey};
  for (const CLSID& other : others) {
    ComPtr<IUnknown> object;
    EXPECT_TRUE(FAILED(CoCreateInstance(other, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                        reinterpret_cast<void**>(object.out()))));
    EXPECT_FALSE(object);
  }
}

TEST_F(Module, CanUnloadOnlyWhenEverythingIsReleasedAndNothingLocked) {
  EXPECT_EQ(canUnloadNow_(), S_OK);
  {
    TempDir dir;
    ComPtr<_clsSection> kept;
    {
      ComPtr<_clsHelper> helper;
      ASSERT_EQ(Factory()->CreateInstance(nullptr, IID__clsHelper,
                                          reinterpret_cast<void**>(helper.out())),
                S_OK);
      WriteFile(dir / L"f.INI", "[a]\r\nk=v\r\n");
      Bstr file = NewBstr(L"f");
      Bstr directory = NewBstr(dir.path());
      ComPtr<_clsCorvane> ini;
      ASSERT_EQ(helper->OpenExisting(file.out(), directory.out(), ini.out()), S_OK);
      Bstr name = NewBstr(L"a");
      ASSERT_EQ(ini->GetSection(name.out(), kept.out()), S_OK);
    }
    // A section held alone keeps the module, and still reaches its file.
    EXPECT_EQ(canUnloadNow_(), S_FALSE);
    ComPtr<_clsKeys> keys;
    ASSERT_EQ(kept->get_Keys(keys.out()), S_OK);
    short count = 0;
    ASSERT_EQ(keys->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
  }
  EXPECT_EQ(canUnloadNow_(), S_OK);

  ComPtr<IClassFactory> factory = Factory();
  EXPECT_EQ(canUnloadNow_(), S_FALSE);
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  factory = ComPtr<IClassFactory>();
  EXPECT_EQ(canUnloadNow_(), S_FALSE);
  Factory()->LockServer(FALSE);
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

// A registry value under HKEY_CLASSES_ROOT, or nothing.
std::wstring RegistryValue(const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t value[1024];
  DWORD size = sizeof(value);
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return L"<none>";
  }
  return value;
}

std::wstring GuidText(REFGUID guid) {
  wchar_t text[39];
  StringFromGUID2(guid, text, 39);
  return text;
}

TEST_F(Module, UnregistersEverythingAndRegistersAgain) {
  const NoArguments registerServer = Export("DllRegisterServer");
  const NoArguments unregisterServer = Export("DllUnregisterServer");
  ASSERT_NE(registerServer, nullptr);
  ASSERT_NE(unregisterServer, nullptr);
  const std::wstring classKey = L"CLSID\\" + GuidText(CLSID_clsHelper);
  const std::wstring libraryKey = L"TypeLib\\" + GuidText(LIBID_Corvane) + L"\\1.0\\0\\win32";
  const std::wstring interfaceKey = L"Interface\\" + GuidText(IID__clsKey);

  ASSERT_EQ(unregisterServer(), S_OK);
  for (const std::wstring& key :
       {classKey, std::wstring(L"Corvane.clsHelper"), libraryKey, interfaceKey}) {
    HKEY opened = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened), ERROR_SUCCESS)
        << std::string(key.begin(), key.end());
    if (opened) RegCloseKey(opened);
  }
  ComPtr<IUnknown> none;
  EXPECT_EQ(CoCreateInstance(CLSID_clsHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(none.out())),
            REGDB_E_CLASSNOTREG);
  // Unregistering what is gone already is no failure.
  EXPECT_EQ(unregisterServer(), S_OK);

  ASSERT_EQ(registerServer(), S_OK);
  EXPECT_EQ(RegistryValue(classKey + L"\\InprocServer32"), DllPath());
  EXPECT_EQ(RegistryValue(classKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
  EXPECT_EQ(RegistryValue(classKey + L"\\ProgID"), L"Corvane.clsHelper");
  EXPECT_EQ(RegistryValue(classKey + L"\\TypeLib"), GuidText(LIBID_Corvane));
  EXPECT_EQ(RegistryValue(L"Corvane.clsHelper\\CLSID"), GuidText(CLSID_clsHelper));
  EXPECT_EQ(RegistryValue(libraryKey), DllPath());
  CLSID found{};
  EXPECT_EQ(CLSIDFromProgID(L"Corvane.clsHelper", &found), S_OK);
  EXPECT_EQ(found, CLSID_clsHelper);
}

TEST(ModuleVersion, MarksTheModuleAsSelfRegisteringWithItsVersionData) {
  const std::wstring path = DllPath();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));

  struct Translation {
    WORD language;
    WORD codePage;
  }* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  EXPECT_EQ(translation->language, 0x0409);
  EXPECT_EQ(translation->codePage, 0x04B0);

  const std::pair<const wchar_t*, const wchar_t*> strings[] = {
      {L"ProductName", L"Corvane"},          {L"FileVersion", L"1.00"},
      {L"ProductVersion", L"1.00"},          {L"InternalName", L"Corvane"},
      {L"OriginalFilename", L"Corvane.dll"}, {L"OLESelfRegister", L""},
  };
  for (const auto& [name, expected] : strings) {
    wchar_t* value = nullptr;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    ASSERT_TRUE(
        VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
        << std::string(name, name + wcslen(name));
    EXPECT_EQ(std::wstring(value), expected);
  }
}

}  // namespace
}  // namespace corvane::client
