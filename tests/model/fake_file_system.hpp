#pragma once

#include <optional>
#include <set>

#include "core/errors.hpp"
#include "core/filesystem.hpp"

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
  std::optional<String> NotAFile(const String&) override { return std::nullopt; }

  std::set<String> files;
  std::optional<AutomationError> failure;
};

}  // namespace corvane::testing
