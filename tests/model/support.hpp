#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "corvane/errors.hpp"
#include "corvane/helper.hpp"
#include "fake_file_system.hpp"
#include "memory_store.hpp"

namespace corvane::testing {

// What an error carries, comparable and printable in test output.
struct Raised {
  std::uint32_t number = 0;
  String source;
  String description;
  bool operator==(const Raised&) const = default;
};

inline std::string Narrow(const String& text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\u{" + std::to_string(static_cast<unsigned>(c)) + "}";
    }
  }
  return out;
}

inline void PrintTo(const Raised& r, std::ostream* os) {
  *os << "{0x" << std::hex << r.number << std::dec << ", \"" << Narrow(r.source) << "\", \""
      << Narrow(r.description) << "\"}";
}

// The error that work raises; a number of 0 when it raises none.
template <class Work>
Raised RaisedBy(Work&& work) {
  try {
    work();
  } catch (const Error& e) {
    return {e.Number(), e.Source(), e.Description()};
  }
  return {0, u"nothing raised", u""};
}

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
