#pragma once

#include <string>

namespace corvane::win32::test_support {

// A fresh directory of the caller's own, removed with what it holds.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::wstring& path() const { return path_; }
  // The path of a name in the directory.
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

}  // namespace corvane::win32::test_support
