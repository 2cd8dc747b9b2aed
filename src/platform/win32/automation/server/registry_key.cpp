/*
 * Creates, writes, tests and deletes registry keys under a given root, in the registry view the
 * caller names by flags added to the access rights.
 */
#include "automation/server/registry_key.hpp"

#include "automation/com/com_failure.hpp"

namespace corvane::win32 {

RegistryKey::RegistryKey(HKEY root, const std::wstring& path, REGSAM view) {
  Check(HRESULT_FROM_WIN32(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE | view,
                                           nullptr, &key_, nullptr)));
}

RegistryKey::~RegistryKey() { RegCloseKey(key_); }

void RegistryKey::Set(const wchar_t* name, const std::wstring& value) {
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  Check(HRESULT_FROM_WIN32(
      RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes)));
}

bool RegistryKeyExists(HKEY root, const std::wstring& path, REGSAM view) {
  HKEY key = nullptr;
  // Any failure to open counts as absent, a denied access included.
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void DeleteRegistryTree(HKEY root, const std::wstring& path, REGSAM view) {
  HKEY key = nullptr;
  // RegDeleteTreeW takes no view, so the key is opened in its view first and emptied through the
  // handle.
  LONG status = RegOpenKeyExW(root, path.c_str(), 0, DELETE | KEY_READ | KEY_WRITE | view, &key);
  if (status == ERROR_FILE_NOT_FOUND) return;
  Check(HRESULT_FROM_WIN32(status));
  status = RegDeleteTreeW(key, nullptr);
  // Closed before the status is checked, so that a throw does not leak the handle.
  RegCloseKey(key);
  Check(HRESULT_FROM_WIN32(status));
  // The emptied key itself, named in its view.
  status = RegDeleteKeyExW(root, path.c_str(), view, 0);
  if (status != ERROR_FILE_NOT_FOUND) Check(HRESULT_FROM_WIN32(status));
}

}  // namespace corvane::win32
