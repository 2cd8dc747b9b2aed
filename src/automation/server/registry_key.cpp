/*
 * Wraps the Win32 registry calls so that each path is resolved in the bitness view the caller
 * passes. Creating a key, writing a value and deleting a tree report failure by throwing through
 * Check; the two queries turn a failed open into false or nothing, and the removal of an empty key
 * ignores failure. Only RegistryKey holds a handle beyond one call; the free functions open and
 * close their own.
 */
#include "automation/server/registry_key.hpp"

#include <cwchar>
#include <utility>

#include "automation/com/com_failure.hpp"

namespace corvane::win32 {

RegistryKey::RegistryKey(HKEY root, const std::wstring& path, REGSAM view) {
  Check(HRESULT_FROM_WIN32(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE | view,
                                           nullptr, &key_, nullptr)));
}

// Runs only after the constructor succeeded, since a throwing constructor skips it, so key_ is an
// open handle here.
RegistryKey::~RegistryKey() { RegCloseKey(key_); }

void RegistryKey::Set(const wchar_t* name, const std::wstring& value) {
  // The size is in bytes and counts the terminating null: "ab" gives (2 + 1) * 2 = 6.
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  Check(HRESULT_FROM_WIN32(
      RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes)));
}

bool RegistryKeyExists(HKEY root, const std::wstring& path, REGSAM view) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

std::optional<std::wstring> RegistryDefaultText(HKEY root, const std::wstring& path, REGSAM view) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::optional<std::wstring> text;
  DWORD bytes = 0;
  // The first call asks only for the size, the second fills a buffer of that size.
  if (RegGetValueW(key, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) ==
      ERROR_SUCCESS) {
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(key, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, value.data(), &bytes) ==
        ERROR_SUCCESS) {
      // The reported size covers the terminator, so "abc" arrives as four characters and is cut to
      // three.
      value.resize(wcslen(value.c_str()));
      text = std::move(value);
    }
  }
  RegCloseKey(key);
  return text;
}

void DeleteRegistryTree(HKEY root, const std::wstring& path, REGSAM view) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyExW(root, path.c_str(), 0, DELETE | KEY_READ | KEY_WRITE | view, &key);
  if (status == ERROR_FILE_NOT_FOUND) return;
  Check(HRESULT_FROM_WIN32(status));
  // With a null subkey this deletes the contents but not the key. The handle is closed before the
  // status is checked, because Check may throw.
  status = RegDeleteTreeW(key, nullptr);
  RegCloseKey(key);
  Check(HRESULT_FROM_WIN32(status));
  // The emptied key itself, named in its view.
  status = RegDeleteKeyExW(root, path.c_str(), view, 0);
  if (status != ERROR_FILE_NOT_FOUND) Check(HRESULT_FROM_WIN32(status));
}

void DeleteRegistryKeyIfEmpty(HKEY root, const std::wstring& path, REGSAM view) noexcept {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return;
  DWORD subkeys = 0;
  DWORD values = 0;
  const LONG status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                       &values, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(key);
  // RegDeleteKeyExW refuses a key with subkeys but not one with values, so the value count has to
  // be tested here.
  if (status == ERROR_SUCCESS && subkeys == 0 && values == 0) {
    RegDeleteKeyExW(root, path.c_str(), view, 0);
  }
}

}  // namespace corvane::win32
