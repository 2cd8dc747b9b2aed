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
    // The step through void* lets the generic FARPROC be cast to an unrelated function type
    // without a compiler warning about mismatched signatures.
    getClassObject_ = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(module_, "DllGetClassObject")));
    canUnloadNow_ = Export("DllCanUnloadNow");
    ASSERT_NE(getClassObject_, nullptr);
    ASSERT_NE(canUnloadNow_, nullptr);
  }
  // Runs after the test body has ended, when its local ComPtr objects have already made their
  // Release calls into the module. A pointer kept in the fixture would outlive this call.
  void TearDown() override { FreeLibrary(module_); }

  // Null when the module has no export of that name, so callers check the result before calling
  // it. It fits only exports without parameters; DllGetClassObject and DllInstall get casts of
  // their own. The pointer is good only while module_ stays loaded.
  NoArguments Export(const char* name) {
    return reinterpret_cast<NoArguments>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  // Each call asks the module anew and hands the caller its own reference. Used as a temporary, as
  // in Factory()->CreateInstance, that reference is gone at the end of the statement, which the
  // unloading test counts on.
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
  // The last entry is the interface id of clsHelper rather than its class id: the two must not be
  // taken for each other.
  const CLSID others[] = {CLSID_clsCorvane, CLSID_clsSections, CLSID_clsSection,
                          CLSID_clsKeys,    CLSID_clsKey,      IID__clsHelper};
  for (const CLSID& other : others) {
    // Starts as a non-null value, so that the null found after the call proves the export cleared
    // the pointer itself when it refused.
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject_(other, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
  }
  ComPtr<_clsHelper> helper;
  ASSERT_EQ(
      Factory()->CreateInstance(nullptr, IID__clsHelper, reinterpret_cast<void**>(helper.out())),
      S_OK);
  // Any non-null outer object makes the request one for aggregation. IID_IUnknown is the one
  // interface COM allows there, so the refusal can't be blamed on the interface asked for.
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
    // Goes through COM and the registry instead of the export. Which failure code comes back is
    // left open; what counts is that no object does.
    EXPECT_TRUE(FAILED(CoCreateInstance(other, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                        reinterpret_cast<void**>(object.out()))));
    EXPECT_FALSE(object);
  }
}

TEST_F(Module, CanUnloadOnlyWhenEverythingIsReleasedAndNothingLocked) {
  // The baseline: an object or lock left over from an earlier test, with the module still loaded,
  // would already show here.
  EXPECT_EQ(canUnloadNow_(), S_OK);
  {
    TempDir dir;
    // Declared outside the inner block so that the section outlives the helper, the file object
    // and the class object. It is declared after dir, so it is also released before the directory
    // object is destroyed.
    ComPtr<_clsSection> kept;
    {
      ComPtr<_clsHelper> helper;
      ASSERT_EQ(Factory()->CreateInstance(nullptr, IID__clsHelper,
                                          reinterpret_cast<void**>(helper.out())),
                S_OK);
      WriteFile(dir / L"f.INI", "[a]\r\nk=v\r\n");
      Bstr file = NewBstr(L"f");
      Bstr directory = NewBstr(dir.path().native());
      ComPtr<_clsCorvane> ini;
      ASSERT_EQ(helper->OpenExisting(file.out(), directory.out(), ini.out()), S_OK);
      Bstr name = NewBstr(L"a");
      ASSERT_EQ(ini->GetSection(name.out(), kept.out()), S_OK);
    }
    // A section held alone keeps the module, and still reaches its file.
    EXPECT_EQ(canUnloadNow_(), S_FALSE);
    // The file has the single key k in section a, so a count of 1 shows that the section still
    // works after the object it came from was released.
    ComPtr<_clsKeys> keys;
    ASSERT_EQ(kept->get_Keys(keys.out()), S_OK);
    short count = 0;
    ASSERT_EQ(keys->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
  }
  EXPECT_EQ(canUnloadNow_(), S_OK);

  // A class object held by a client counts as a use of the module, just as the section did above.
  ComPtr<IClassFactory> factory = Factory();
  EXPECT_EQ(canUnloadNow_(), S_FALSE);
  // The lock is taken while the class object is still held, so the module is in use without a gap
  // when the reference goes in the next line.
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  // Assigning an empty pointer releases the class object. From here the lock alone must keep the
  // answer at S_FALSE.
  factory = ComPtr<IClassFactory>();
  EXPECT_EQ(canUnloadNow_(), S_FALSE);
  // Unlocks through a newly requested class object, not the pointer that locked. The lock
  // therefore has to be counted for the module, not for one client's reference.
  Factory()->LockServer(FALSE);
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

// The module keeps its type information for its life; that must neither
// keep it loaded nor be lost when it is loaded again.
TEST(ModuleLife, UnloadsWhenReleasedAndWorksWhenLoadedAgain) {
  // A copy, which nothing else in this process has loaded.
  TempDir dir;
  const std::wstring copy = dir / L"CorvaneLife.dll";
  // TRUE makes the copy fail if the target exists, so the test can't run against a stale file.
  ASSERT_TRUE(CopyFileW(DllPath().c_str(), copy.c_str(), TRUE));
  WriteFile(dir / L"f.INI", "[a]\r\nk=v\r\n");
  // The second round starts with fresh static data, because the first has ended with the module
  // unmapped. State that survived only in the first load can't help it.
  for (int load = 0; load < 2; ++load) {
    const HMODULE module = LoadLibraryW(copy.c_str());
    ASSERT_NE(module, nullptr);
    const auto getClassObject = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    const auto canUnloadNow = reinterpret_cast<NoArguments>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_NE(canUnloadNow, nullptr);
    {
      // This block ends before the module is asked and freed. An interface pointer released after
      // FreeLibrary would call into code that is no longer mapped.
      ComPtr<IClassFactory> factory;
      ASSERT_EQ(getClassObject(CLSID_clsHelper, IID_IClassFactory,
                               reinterpret_cast<void**>(factory.out())),
                S_OK);
      ComPtr<_clsHelper> helper;
      ASSERT_EQ(
          factory->CreateInstance(nullptr, IID__clsHelper, reinterpret_cast<void**>(helper.out())),
          S_OK);
      Bstr file = NewBstr(L"f");
      Bstr directory = NewBstr(dir.path().native());
      ComPtr<_clsCorvane> ini;
      ASSERT_EQ(helper->OpenExisting(file.out(), directory.out(), ini.out()), S_OK);
      // By name, as a script calls: through the type information.
      DISPID member = DISPID_UNKNOWN;
      // GetIDsOfNames takes an array of non-const strings although it only reads them, hence the
      // cast.
      LPOLESTR name[] = {const_cast<LPOLESTR>(L"GetValue")};
      ASSERT_EQ(ini->GetIDsOfNames(IID_NULL, name, 1, 0, &member), S_OK);
      VARIANT section = StringValue(L"a");
      VARIANT key = StringValue(L"k");
      DispatchCall call = Invoke(ini.get(), member, DISPATCH_METHOD, {&section, &key});
      EXPECT_EQ(call.status, S_OK);
      // Fatal, because the next line reads the BSTR member of the variant's union, which means
      // nothing for another type.
      ASSERT_EQ(V_VT(&call.result), VT_BSTR);
      EXPECT_EQ(Text(V_BSTR(&call.result)), L"v");
      VariantClear(&call.result);
      VariantClear(&section);
      VariantClear(&key);
    }
    EXPECT_EQ(canUnloadNow(), S_OK);
    ASSERT_TRUE(FreeLibrary(module));
    // The loader finds no module under this path only when its last reference is gone. A reference
    // that the module took on itself would leave a handle here, even though FreeLibrary succeeded.
    EXPECT_EQ(GetModuleHandleW(copy.c_str()), nullptr) << "load " << load;
  }
  // Nothing holds the file either.
  EXPECT_TRUE(DeleteFileW(copy.c_str()));
}

// A registry value under HKEY_CLASSES_ROOT, or nothing.
std::wstring RegistryValue(const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t value[1024];
  DWORD size = sizeof(value);
  // HKEY_CLASSES_ROOT merges the user's and the machine's classes, and the user's win. A
  // registration left under HKEY_CURRENT_USER would hide the machine's from these checks. A null
  // name reads the key's default value.
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return L"<none>";
  }
  return value;
}

std::wstring GuidText(REFGUID guid) {
  // A GUID in braces has 32 hex digits, 4 hyphens and 2 braces, 38 characters, and the terminator
  // makes 39.
  wchar_t text[39];
  StringFromGUID2(guid, text, 39);
  return text;
}

// Removal comes first and registration last, so that the test ends with the module registered
// again, as tests that create objects through COM need it.
TEST_F(Module, UnregistersEverythingAndRegistersAgain) {
  const NoArguments registerServer = Export("DllRegisterServer");
  const NoArguments unregisterServer = Export("DllUnregisterServer");
  ASSERT_NE(registerServer, nullptr);
  ASSERT_NE(unregisterServer, nullptr);
  const std::wstring classKey = L"CLSID\\" + GuidText(CLSID_clsHelper);
  // Type libraries are registered by version, then locale, then platform: version 1.0, the neutral
  // locale 0, and the platform name for this bitness.
  const std::wstring libraryKey =
      L"TypeLib\\" + GuidText(LIBID_Corvane) + L"\\1.0\\0\\" + kSysKindName;
  const std::wstring interfaceKey = L"Interface\\" + GuidText(IID__clsKey);

  ASSERT_EQ(unregisterServer(), S_OK);
  for (const std::wstring& key :
       {classKey, std::wstring(L"Corvane.clsHelper"), libraryKey, interfaceKey}) {
    HKEY opened = nullptr;
    // Success would mean a key left behind. The handle is then closed below, so that a failing
    // check leaks nothing into later tests.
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
  // ThreadingModel is a named value beside the path; the other checks read default values.
  EXPECT_EQ(RegistryValue(classKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
  EXPECT_EQ(RegistryValue(classKey + L"\\ProgID"), L"Corvane.clsHelper");
  EXPECT_EQ(RegistryValue(classKey + L"\\TypeLib"), GuidText(LIBID_Corvane));
  EXPECT_EQ(RegistryValue(L"Corvane.clsHelper\\CLSID"), GuidText(CLSID_clsHelper));
  EXPECT_EQ(RegistryValue(libraryKey), DllPath());
  CLSID found{};
  // Asks COM itself, so the ProgID has to work for clients and not merely look right in the
  // registry.
  EXPECT_EQ(CLSIDFromProgID(L"Corvane.clsHelper", &found), S_OK);
  EXPECT_EQ(found, CLSID_clsHelper);
}

// Every key and value below `path` in one registry view, one line each,
// named relative to `path`; empty when the key is missing.
std::vector<std::wstring> RegistryTree(HKEY root, const std::wstring& path) {
  std::vector<std::wstring> lines;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return lines;
  // The heading carries the whole path it was given, for subkeys too; Registered cuts off the part
  // the roots share. A key without values still leaves this one line.
  lines.push_back(L"[" + path + L"]");
  wchar_t name[256];
  wchar_t value[1024];
  for (DWORD index = 0;; ++index) {
    // Both lengths are input and output: the call overwrites them with what it found, so they are
    // set anew each round, or a short entry would shrink the room for the next. The name is
    // measured in characters, the data in bytes.
    DWORD nameLength = std::size(name);
    DWORD size = sizeof(value);
    DWORD type = 0;
    // Any error ends the listing, normally the one for no more items. A value that does not fit
    // the buffers would end it too.
    if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(value),
                      &size) != ERROR_SUCCESS) {
      break;
    }
    // A default value has an empty name and gives a line such as "=Apartment" without a name in
    // front. Data of another type is not read as text, only marked.
    lines.push_back(std::wstring(name) + L"=" + (type == REG_SZ ? value : L"<not text>"));
  }
  // The names are gathered first, so that the key can be closed before the recursion and only one
  // handle is open at a time.
  std::vector<std::wstring> subkeys;
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = std::size(name);
    if (RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    subkeys.push_back(path + L"\\" + name);
  }
  RegCloseKey(key);
  // Values come before subkeys, and both keep the order of enumeration. Comparing two results
  // therefore compares order as well as content.
  for (const std::wstring& subkey : subkeys) {
    for (std::wstring& line : RegistryTree(root, subkey)) lines.push_back(std::move(line));
  }
  return lines;
}

// What the module registers under a root's Software\Classes, paths relative
// to it.
std::vector<std::wstring> Registered(HKEY root) {
  const std::wstring classes = L"Software\\Classes\\";
  std::vector<std::wstring> lines;
  // The class, its ProgID, the type library and the six interfaces. A missing key adds no line, so
  // an empty result means that none of them exists under the root.
  const std::wstring keys[] = {
      L"CLSID\\" + GuidText(CLSID_clsHelper),      L"Corvane.clsHelper",
      L"TypeLib\\" + GuidText(LIBID_Corvane),      L"Interface\\" + GuidText(IID__clsCorvane),
      L"Interface\\" + GuidText(IID__clsSections), L"Interface\\" + GuidText(IID__clsSection),
      L"Interface\\" + GuidText(IID__clsKeys),     L"Interface\\" + GuidText(IID__clsKey),
      L"Interface\\" + GuidText(IID__clsHelper)};
  for (const std::wstring& key : keys) {
    for (std::wstring& line : RegistryTree(root, classes + key)) {
      // Keeps the bracket and erases the 17 characters of the prefix:
      // "[Software\Classes\Corvane.clsHelper]" becomes "[Corvane.clsHelper]". Lines of values
      // don't begin with it and stay as they are.
      if (line.rfind(L"[" + classes, 0) == 0) line.erase(1, classes.size());
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

using Install = HRESULT(STDAPICALLTYPE*)(BOOL, LPCWSTR);

TEST_F(Module, InstallsForTheUserTheKeysThatMachineRegistrationWrites) {
  const auto install =
      reinterpret_cast<Install>(reinterpret_cast<void*>(GetProcAddress(module_, "DllInstall")));
  ASSERT_NE(install, nullptr);
  // Taken before any call to DllInstall, as the model for the user's keys and as proof that the
  // machine's stay untouched.
  const std::vector<std::wstring> machine = Registered(HKEY_LOCAL_MACHINE);
  ASSERT_FALSE(machine.empty()) << "the fixture registers the module for the machine";
  // Clears what an interrupted run may have left for the user, so that the keys found later come
  // from this test.
  ASSERT_EQ(install(FALSE, L"user"), S_OK);
  EXPECT_TRUE(Registered(HKEY_CURRENT_USER).empty());

  // Written "User" here and "user" elsewhere: the scope is matched without regard to case.
  ASSERT_EQ(install(TRUE, L"User"), S_OK);
  EXPECT_EQ(Registered(HKEY_CURRENT_USER), machine);
  EXPECT_EQ(Registered(HKEY_LOCAL_MACHINE), machine);
  // Equal trees show only that both registrations agree. This shows that the user's names the
  // module under test.
  const std::wstring server =
      L"Software\\Classes\\CLSID\\" + GuidText(CLSID_clsHelper) + L"\\InprocServer32";
  wchar_t value[1024];
  DWORD size = sizeof(value);
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, server.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value,
                         &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(value), DllPath());

  // Also the clean-up for other tests, since a user's registration would take precedence over the
  // machine's.
  ASSERT_EQ(install(FALSE, L"user"), S_OK);
  EXPECT_TRUE(Registered(HKEY_CURRENT_USER).empty());
  EXPECT_EQ(Registered(HKEY_LOCAL_MACHINE), machine);
  // Removing what is gone is no failure.
  EXPECT_EQ(install(FALSE, L"user"), S_OK);
}

TEST_F(Module, RefusesToInstallForAScopeItDoesNotKnow) {
  const auto install =
      reinterpret_cast<Install>(reinterpret_cast<void*>(GetProcAddress(module_, "DllInstall")));
  ASSERT_NE(install, nullptr);
  const std::vector<std::wstring> machine = Registered(HKEY_LOCAL_MACHINE);
  // Near misses of "user": a longer word, another scope with a slash, and a leading space.
  // Matching by prefix or after trimming would let one of them through.
  for (const wchar_t* scope : {L"users", L"/machine", L" user"}) {
    EXPECT_EQ(install(TRUE, scope), E_INVALIDARG);
    EXPECT_EQ(install(FALSE, scope), E_INVALIDARG);
  }
  // Holds only if the user had no registration before, which the installing test ensures by
  // removing its own.
  EXPECT_TRUE(Registered(HKEY_CURRENT_USER).empty());
  EXPECT_EQ(Registered(HKEY_LOCAL_MACHINE), machine);
}

TEST(Host, IsOfTheModulesBitnessAndLoadsTheBuiltModule) {
  // Has to be set by whoever starts the tests; without it the test fails instead of passing
  // unchecked.
  const wchar_t* architecture = _wgetenv(L"CORVANE_HOST_ARCHITECTURE");
  ASSERT_NE(architecture, nullptr);
  EXPECT_EQ(std::wstring(architecture), sizeof(void*) == 8 ? L"AMD64" : L"x86");
  // Created through the registration: the module of this bitness is the one loaded.
  ComPtr<_clsHelper> helper = NewHelper();
  wchar_t loaded[MAX_PATH];
  const HMODULE module = GetModuleHandleW(L"Corvane.dll");
  ASSERT_NE(module, nullptr);
  ASSERT_GT(GetModuleFileNameW(module, loaded, MAX_PATH), 0u);
  // Windows paths ignore case, and the registered spelling may differ from that of DllPath, so the
  // comparison is ordinal with case ignored.
  EXPECT_EQ(CompareStringOrdinal(loaded, -1, DllPath().c_str(), -1, TRUE), CSTR_EQUAL)
      << std::string(loaded, loaded + wcslen(loaded));
}

TEST_F(Module, UnregisteringLeavesTheRegistrationOfAnotherCopyAlone) {
  // Another installation of the module, in another folder, registered last.
  TempDir dir;
  const std::wstring copy = dir / L"CorvaneCopy.dll";
  ASSERT_TRUE(CopyFileW(DllPath().c_str(), copy.c_str(), TRUE));
  // A different path gives a second module in the process, with its own static data and its own
  // idea of where it lies.
  const HMODULE other = LoadLibraryW(copy.c_str());
  ASSERT_NE(other, nullptr);
  const auto otherExport = [&](const char* name) {
    return reinterpret_cast<NoArguments>(reinterpret_cast<void*>(GetProcAddress(other, name)));
  };
  const std::wstring classKey = L"CLSID\\" + GuidText(CLSID_clsHelper);
  const std::wstring libraryKey =
      L"TypeLib\\" + GuidText(LIBID_Corvane) + L"\\1.0\\0\\" + kSysKindName;
  ASSERT_EQ(otherExport("DllRegisterServer")(), S_OK);

  // Succeeds although it removes nothing: the entries now name the copy's path, and the checks
  // below find all three still there.
  EXPECT_EQ(Export("DllUnregisterServer")(), S_OK);
  EXPECT_EQ(RegistryValue(classKey + L"\\InprocServer32"), copy);
  EXPECT_EQ(RegistryValue(L"Corvane.clsHelper\\CLSID"), GuidText(CLSID_clsHelper));
  EXPECT_EQ(RegistryValue(libraryKey), copy);

  // The copy does own the entries, so the same call from it removes them.
  EXPECT_EQ(otherExport("DllUnregisterServer")(), S_OK);
  EXPECT_EQ(RegistryValue(classKey + L"\\InprocServer32"), L"<none>");
  EXPECT_EQ(RegistryValue(L"Corvane.clsHelper\\CLSID"), L"<none>");
  EXPECT_EQ(RegistryValue(libraryKey), L"<none>");
  // Freed before dir goes out of scope, because Windows does not delete the file of a loaded
  // module.
  FreeLibrary(other);
  // The fixture's registration, for the tests after this one.
  ASSERT_EQ(Export("DllRegisterServer")(), S_OK);
  EXPECT_EQ(RegistryValue(classKey + L"\\InprocServer32"), DllPath());
}

TEST(ModuleVersion, MarksTheModuleAsSelfRegisteringWithItsVersionData) {
  const std::wstring path = DllPath();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  // VerQueryValueW returns pointers into this block rather than copies, so it has to outlive
  // fixed, translation and each value below.
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // The major number fills the high word and the minor the low one: 1.0 gives 0x00010000. The
  // remaining two parts of the version sit in the LS fields and are expected to be zero.
  constexpr DWORD kVersion = CORVANE_VERSION_MAJOR << 16 | CORVANE_VERSION_MINOR;
  EXPECT_EQ(fixed->dwFileVersionMS, kVersion);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, kVersion);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));

  // Laid over the raw data of the block, so the order and the size of the two words must stay as
  // they are.
  struct Translation {
    WORD language;
    WORD codePage;
  }* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  // Written as eight hex digits, this word and the next make the "040904B0" in the query below. If
  // the resource's language changes, both places must follow.
  EXPECT_EQ(translation->language, 0x0409);
  EXPECT_EQ(translation->codePage, 0x04B0);

  // 1.00 for 1.0.
  wchar_t version[16];
  // The minor number is padded to two digits, so 1 and 5 would give "1.05".
  swprintf(version, std::size(version), L"%d.%02d", CORVANE_VERSION_MAJOR, CORVANE_VERSION_MINOR);
  const std::pair<const wchar_t*, const wchar_t*> strings[] = {
      {L"ProductName", L"Corvane"},          {L"FileVersion", version},
      {L"ProductVersion", version},          {L"InternalName", L"Corvane"},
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
