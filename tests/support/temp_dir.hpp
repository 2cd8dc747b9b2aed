#pragma once

#include <filesystem>
#include <string>

#include "core/text.hpp"

// What every test target of both builds shares: a temporary directory of
// its own, and whole-file reads and writes.
namespace corvane::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it (whatever its permissions) at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A name in the directory, as the system spells paths (wide on Windows).
  std::filesystem::path::string_type operator/(const std::filesystem::path& name) const {
    return (path_ / name).native();
  }
  // The directory, and a path below it, as the library spells paths.
  String Text() const;
  String Path(const std::string& name) const;

  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
String Utf16(const std::string& utf8);

}  // namespace corvane::testing
