#pragma once

#include <optional>
#include <set>

#include "corvane/errors.hpp"
#include "corvane/filesystem.hpp"

namespace corvane::testing {

// Files by path; every call raises `failure` while it is set.
class FakeFileSystem : public FileSystem {
 public:
  bool IsFile(const String& path) override {
    if (failure) throw *failure;
    return files.contains(path);
  }
  bool CreateExclusive(const String& path) override {
    if (failure) throw *failure;
    return files.insert(path).second;
  }

  std::set<String> files;
  std::optional<Error> failure;
};

}  // namespace corvane::testing
