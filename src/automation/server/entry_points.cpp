// The module's four exports and its entry point.

#include <windows.h>

#include "Corvane.h"
#include "automation/server/class_factory.hpp"
#include "automation/server/module.hpp"
#include "automation/server/registration.hpp"
#include "automation/server/type_info.hpp"

using corvane::win32::HelperFactory;
using corvane::win32::Scope;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) corvane::win32::SetModuleHandle(instance);
  // On FreeLibrary only: when the process ends, other threads are gone
  // mid-call and the platform's libraries are no place to call into.
  if (reason == DLL_PROCESS_DETACH && !reserved) corvane::win32::ReleaseTypeInformation();
  return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (classId != CLSID_clsHelper) return CLASS_E_CLASSNOTAVAILABLE;
  HelperFactory* factory = new (std::nothrow) HelperFactory();
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT status = factory->QueryInterface(iid, object);
  factory->Release();
  return status;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return corvane::win32::ModuleInUse() ? S_FALSE : S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  return corvane::win32::RegisterServer(Scope::Machine);
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return corvane::win32::UnregisterServer(Scope::Machine);
}

// regsvr32 /i:user /n (and /u): the same registration for the calling user
// alone; "machine", or nothing, is every user's, as DllRegisterServer.
extern "C" HRESULT STDAPICALLTYPE DllInstall(BOOL install, LPCWSTR scopeName) {
  Scope scope = Scope::Machine;
  if (scopeName && CompareStringOrdinal(scopeName, -1, L"user", -1, TRUE) == CSTR_EQUAL) {
    scope = Scope::User;
  } else if (scopeName && *scopeName &&
             CompareStringOrdinal(scopeName, -1, L"machine", -1, TRUE) != CSTR_EQUAL) {
    return E_INVALIDARG;
  }
  return install ? corvane::win32::RegisterServer(scope) : corvane::win32::UnregisterServer(scope);
}
