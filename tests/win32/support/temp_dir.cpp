#include "temp_dir.hpp"

#include <windows.h>
// (the shell's header builds on windows.h)
#include <shellapi.h>

namespace corvane::win32::test_support {

TempDir::TempDir() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  wchar_t unique[MAX_PATH];
  GetTempFileNameW(base, L"cvn", 0, unique);
  DeleteFileW(unique);
  path_ = unique;
  CreateDirectoryW(path_.c_str(), nullptr);
}

TempDir::~TempDir() {
  std::wstring from = path_;
  from.push_back(L'\0');  // the list of paths ends with an empty one
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_NO_UI;
  SHFileOperationW(&operation);
}

}  // namespace corvane::win32::test_support
