#pragma once

#include <filesystem>
#include <functional>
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

// Runs body as a user without privileges, so that permission bits apply to
// it: directly when this process has none, else in a child process that
// drops them first. Answers what body answers (255 when it cannot run).
int RunUnprivileged(const std::function<int()>& body);

}  // namespace corvane::testing
