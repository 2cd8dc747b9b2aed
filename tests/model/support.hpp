#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "core/errors.hpp"
#include "core/helper.hpp"
#include "fake_file_system.hpp"
#include "memory_store.hpp"
#include "raised.hpp"

namespace corvane::testing {

inline constexpr char16_t kPath[] = u"/ini/test.INI";

// A helper over an in-memory store and file system, and a file opened on it.
class ModelTest : public ::testing::Test {
 protected:
  Ref<clsCorvane> Open(const String& text) {
    store->Put(kPath, text);
    fileSystem->files.insert(kPath);
    String file = kPath;
    return helper.OpenExisting(file);
  }

  std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
  std::shared_ptr<FakeFileSystem> fileSystem = std::make_shared<FakeFileSystem>();
  clsHelper helper{store, fileSystem};
};

// Names of a collection's elements in enumeration order.
template <class Collection>
std::vector<String> NamesOf(const Collection& collection) {
  std::vector<String> names;
  for (const auto& element : collection->NewEnum()) names.push_back(element->Name());
  return names;
}

}  // namespace corvane::testing
