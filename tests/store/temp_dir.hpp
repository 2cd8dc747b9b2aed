#pragma once

#include <filesystem>
#include <string>

#include "corvane/text.hpp"

namespace corvane::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A path below the directory as the library spells paths.
  String Path(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// The content of a file under tests/store/fixtures.
std::string FixtureBytes(const std::string& name);
String Utf16(const std::string& utf8);

}  // namespace corvane::testing
