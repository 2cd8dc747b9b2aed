/*
 * Gives a store test its own directory and moves whole files in and out of it as plain bytes, so
 * line endings and NULs arrive unchanged.
 */
#include "temp_dir.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "posix/utf8.hpp"

namespace corvane::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvane-store-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // mkdtemp writes the chosen name over the X's in pattern, so path_ is taken after the call.
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken the owner's rights away, and remove_all needs them. Errors are dropped
  // because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

String TempDir::Path(const std::string& name) const { return Utf16((path_ / name).string()); }

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string FixtureBytes(const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(CORVANE_STORE_FIXTURES) / name;
  if (!std::filesystem::exists(file)) throw std::runtime_error("missing fixture " + name);
  return ReadBytes(file);
}

String Utf16(const std::string& utf8) { return posix::FromUtf8(utf8); }

}  // namespace corvane::testing
