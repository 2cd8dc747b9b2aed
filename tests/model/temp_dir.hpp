/*
 * Creates a uniquely named directory under the system's temporary path, hands its paths out as
 * native paths or as UTF-16 text, and moves file contents as raw bytes.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "corvane/text.hpp"
#include "entry/utf8.hpp"

namespace corvane::testing {

// A directory of its own for one test, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in this buffer, so the pattern must be writable, and afterwards it
    // holds the real name.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "corvane-model-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  // A copy's destructor would remove the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  String Text() const { return FromUtf8(path_.string()); }
  String TextOf(const std::string& name) const { return FromUtf8((path_ / name).string()); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

}  // namespace corvane::testing
