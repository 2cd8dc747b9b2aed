#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace corvane::win32 {

// An open registry key, created with its parents when missing. `view` is
// one of the KEY_WOW64_* flags: which bitness's registry view the path
// names where the platform keeps two. Throws ComFailure when the key cannot
// be created (for HKEY_LOCAL_MACHINE without elevation: access denied).
class RegistryKey {
 public:
  RegistryKey(HKEY root, const std::wstring& path, REGSAM view);
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey();

  // name null: the key's default value.
  void Set(const wchar_t* name, const std::wstring& value);

 private:
  HKEY key_ = nullptr;
};

// Whether the key exists in that view.
bool RegistryKeyExists(HKEY root, const std::wstring& path, REGSAM view);
// The key's default value when it is text; nothing when the key or the
// value is missing.
std::optional<std::wstring> RegistryDefaultText(HKEY root, const std::wstring& path, REGSAM view);
// Deletes the key and everything below it in that view; a missing key is
// no failure.
void DeleteRegistryTree(HKEY root, const std::wstring& path, REGSAM view);
// Deletes the key in that view when it holds no subkey and no value (a
// default value counts); anything else, a missing key or a refusal, leaves
// it as it is.
void DeleteRegistryKeyIfEmpty(HKEY root, const std::wstring& path, REGSAM view) noexcept;

}  // namespace corvane::win32
