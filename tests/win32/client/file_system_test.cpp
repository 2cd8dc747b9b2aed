// The Windows file system of opening and creating files.

#include <gtest/gtest.h>

#include "client_support.hpp"
#include "platform/win32/filesystem/win32_file_system.hpp"

namespace corvane::client {
namespace {

using win32::Win32FileSystem;

// Copies unit by unit; on Windows wchar_t and char16_t are both 16 bits wide, so no unit is cut.
String U(const std::wstring& text) { return String(text.begin(), text.end()); }

class FileSystem : public ::testing::Test {
 protected:
  // Three kinds of taken name: a file with content, an empty hidden file, and a folder that is
  // named like a file.
  void SetUp() override {
    WriteFile(dir_ / L"plain.INI", "[a]\r\n");
    WriteFile(dir_ / L"hidden.INI", "");
    SetFileAttributesW((dir_ / L"hidden.INI").c_str(), FILE_ATTRIBUTE_HIDDEN);
    CreateDirectoryW((dir_ / L"folder.INI").c_str(), nullptr);
  }

  TempDir dir_;
  Win32FileSystem files_;
};

TEST_F(FileSystem, IsFileIsExact) {
  struct Case {
    const wchar_t* name;
    bool file;
  };
  // The wildcard names would match plain.INI if they were treated as search patterns. A missing
  // parent folder answers false here, while CreateExclusive raises an error for one.
  const Case cases[] = {
      {L"plain.INI", true},   {L"PLAIN.ini", true},           {L"hidden.INI", true},
      {L"folder.INI", false}, {L"missing.INI", false},        {L"*.INI", false},
      {L"plai?.INI", false},  {L"missing\\plain.INI", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files_.IsFile(U(dir_ / c.name)), c.file)
        << std::string(c.name, c.name + wcslen(c.name));
  }
}

TEST_F(FileSystem, CreatesExclusivelyAndTouchesNothingThere) {
  EXPECT_TRUE(files_.CreateExclusive(U(dir_ / L"new.INI")));
  EXPECT_EQ(ReadFile(dir_ / L"new.INI"), "");
  // new.INI is taken by the first call of this test, so its second creation has to answer false.
  for (const wchar_t* taken : {L"plain.INI", L"hidden.INI", L"folder.INI", L"new.INI"}) {
    EXPECT_FALSE(files_.CreateExclusive(U(dir_ / taken)));
  }
  // A creation that truncated an existing file would leave this empty.
  EXPECT_EQ(ReadFile(dir_ / L"plain.INI"), "[a]\r\n");
}

TEST_F(FileSystem, RaisesPathNotFoundAndBadFileName) {
  struct Case {
    const wchar_t* name;
    Condition condition;
    bool create;
  };
  const Case cases[] = {
      {L"missing\\new.INI", errPathNotFound, true},
      {L"bad<name>.INI", errBadFileNameOrNumber, true},
      {L"bad<name>.INI", errBadFileNameOrNumber, false},
  };
  // The bad name is tried through both calls: IsFile answers false for a name that is merely
  // missing, but raises for one that cannot be a file name.
  for (const Case& c : cases) {
    const String path = U(dir_ / c.name);
    try {
      if (c.create) {
        files_.CreateExclusive(path);
      } else {
        files_.IsFile(path);
      }
      // Reached only when the call returns normally; without it a missing error would pass
      // unnoticed.
      ADD_FAILURE() << "no error for " << std::string(c.name, c.name + wcslen(c.name));
    } catch (const AutomationError& error) {
      EXPECT_EQ(error.Number(), c.condition.number);
      EXPECT_EQ(error.Description(), c.condition.description);
    }
  }
}

}  // namespace
}  // namespace corvane::client
