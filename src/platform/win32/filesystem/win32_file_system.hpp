#pragma once

#include "core/filesystem.hpp"

namespace corvane::win32 {

// The file-system steps of opening and creating files, through the wide
// file functions. A name with a wildcard names no file: IsFile answers
// false for it. Failures carry the condition nearest to the Windows error
// (core/windows_codes.hpp) with the source "Corvane.clsHelper".
class Win32FileSystem final : public FileSystem {
 public:
  bool IsFile(const String& path) override;
  bool CreateExclusive(const String& path) override;
  // "Is a directory", or the system's words for what keeps the path from
  // being looked at.
  std::optional<String> NotAFile(const String& path) override;
};

}  // namespace corvane::win32
