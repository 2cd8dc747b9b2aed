// The Windows profile store over the platform's kernel32, including the
// places where the platform needs help to keep the store's promises.

#include <gtest/gtest.h>

#include <string>

#include "client_support.hpp"
#include "store/win32_profile_store.hpp"

namespace corvane::client {
namespace {

using win32::Win32ProfileStore;

String U(const std::wstring& text) { return String(text.begin(), text.end()); }

class Store : public ::testing::Test {
 protected:
  void Given(const std::string& content) { WriteFile(file_, content); }
  std::string Content() const { return ReadFile(file_); }

  TempDir dir_;
  std::wstring file_ = dir_ / L"store.INI";
  String path_ = U(file_);
  Win32ProfileStore store_;
};

TEST_F(Store, ReadsAValueOfTheLargestSizeWhole) {
  const std::string value(MAX_PROFILE_CHARS, 'x');
  Given("[s]\r\nk=" + value + "\r\n");
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), String(value.begin(), value.end()));
}

TEST_F(Store, WritesAValueOfTheLargestSizeInsteadOfDeletingTheKey) {
  Given("[s]\r\nk=old\r\nother=kept\r\n");
  const String value(MAX_PROFILE_CHARS, u'y');
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"k", value).ok());
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), value);
  EXPECT_EQ(store_.ReadString(path_, u"s", u"other"), u"kept");
}

TEST_F(Store, LookUpTellsAnEmptyKeyFromAMissingOne) {
  Given("[s]\r\nk=v\r\nempty=\r\nbare\r\n");
  struct Case {
    const char16_t* section;
    const char16_t* key;
    NullableString value;
  };
  const Case cases[] = {
      {u"s", u"k", u"v"},         {u"S", u"EMPTY", u""},
      {u"s", u"bare", u""},       {u"s", u"none", std::nullopt},
      {u"t", u"k", std::nullopt},
  };
  for (const Case& c : cases) {
    const KeyLookup found = store_.LookUp(path_, c.section, c.key);
    EXPECT_EQ(found.value, c.value)
        << std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key));
    EXPECT_FALSE(found.unreadable);
  }
  EXPECT_FALSE(store_.LookUp(dir_.Text() + u"\\missing.ini", u"s", u"k").value);
}

TEST_F(Store, ADirectoryIsAFileThatCannotBeRead) {
  const KeyLookup found = store_.LookUp(U(dir_.path().native()), u"s", u"k");
  ASSERT_TRUE(found.unreadable);
  EXPECT_EQ(found.unreadable->reason, u"Is a directory");
  EXPECT_TRUE(store_.State(U(dir_.path().native())).unreadable);
  EXPECT_FALSE(store_.State(path_).unreadable);
}

TEST_F(Store, ListsSectionsAndLinesLongerThanOneBuffer) {
  // Each name or line takes 11 characters of the answer: more than 32767 in all.
  constexpr int kCount = 4000;
  std::string content;
  std::string lines;
  for (int i = 0; i < kCount; ++i) {
    const std::string number = std::to_string(10000 + i);
    content += "[sect" + number + "]\r\n";
    lines += "key" + number + "=v\r\n";
  }
  Given(content + "[big]\r\n" + lines);
  const auto names = store_.SectionNames(path_);
  ASSERT_EQ(names.size(), kCount + 1u);
  EXPECT_EQ(names.front(), u"sect10000");
  EXPECT_EQ(names.back(), u"big");
  const auto read = store_.KeyNames(path_, u"big");
  ASSERT_EQ(read.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(read.back(), u"key" + U(std::to_wstring(10000 + kCount - 1)));
}

TEST_F(Store, AddsAnEmptySectionThatIsInTheFile) {
  Given("[a]\r\nk=v\r\n");
  ASSERT_TRUE(store_.WriteSection(path_, u"new", std::vector<String>{}).ok());
  const auto names = store_.SectionNames(path_);
  EXPECT_EQ(names, (std::vector<String>{u"a", u"new"}));
  EXPECT_EQ(store_.ReadString(path_, u"a", u"k"), u"v");
  EXPECT_TRUE(store_.KeyNames(path_, u"new").empty());
}

TEST_F(Store, EmptiesReplacesAndRemovesSections) {
  Given("[a]\r\nk=v\r\n[b]\r\nx=1\r\n");
  ASSERT_TRUE(store_.WriteSection(path_, u"a", std::vector<String>{}).ok());
  EXPECT_TRUE(store_.KeyNames(path_, u"a").empty());
  ASSERT_TRUE(store_.WriteSection(path_, u"a", std::vector<String>{u"p=1", u"q=2"}).ok());
  EXPECT_EQ(store_.KeyNames(path_, u"a"), (std::vector<String>{u"p", u"q"}));
  ASSERT_TRUE(store_.WriteSection(path_, u"b", std::nullopt).ok());
  EXPECT_EQ(store_.SectionNames(path_), std::vector<String>{u"a"});
}

TEST_F(Store, RefusesTextTheCodePageCannotHoldAndWritesNothing) {
  Given("[s]\r\n?=question\r\n");
  const String zhe = u"\u0416";
  struct Write {
    const char* what;
    WriteResult result;
  };
  const Write writes[] = {
      {"value", store_.WriteString(path_, u"s", u"k", u"a" + zhe)},
      {"key", store_.WriteString(path_, u"s", zhe, u"v")},
      {"section", store_.WriteString(path_, zhe, u"k", u"v")},
      {"line", store_.WriteSection(path_, u"s", std::vector<String>{u"k=" + zhe})},
  };
  for (const Write& write : writes) {
    EXPECT_EQ(write.result.status, WriteResult::Status::Unrepresentable) << write.what;
  }
  EXPECT_EQ(Content(), "[s]\r\n?=question\r\n");
  // A name the file cannot hold is not read as its best fit.
  EXPECT_EQ(store_.ReadString(path_, u"s", zhe), std::nullopt);
}

TEST_F(Store, KeepsCharactersOfTheCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "the check is written for code page 1252";
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"k", u"caf\u00e9").ok());
  EXPECT_EQ(Content(), "[s]\r\nk=caf\xe9\r\n");
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), u"caf\u00e9");
}

TEST_F(Store, AddressesAPathWithoutADirectoryAsTheFileSystemDoes) {
  ASSERT_TRUE(CreateDirectoryW((dir_ / L"sub").c_str(), nullptr));
  const CurrentDirectory current(dir_);
  struct Form {
    std::wstring path;  // as the store receives it
    std::wstring file;  // in the test's directory
  };
  const Form forms[] = {
      {L"bare.INI", L"bare.INI"},
      {L"sub\\nested.INI", L"sub\\nested.INI"},
      // A drive without a directory: that drive's current directory.
      {dir_.path().native().substr(0, 2) + L"drive.INI", L"drive.INI"},
  };
  for (const Form& form : forms) {
    const String path = U(form.path);
    const std::wstring misplaced = ClearedInWindowsDirectory(form.file);
    ASSERT_TRUE(store_.WriteString(path, u"s", u"k", u"v").ok()) << Wide(path);
    ASSERT_TRUE(store_.WriteSection(path, u"t", std::vector<String>{u"p=1"}).ok());
    EXPECT_EQ(ReadFile(dir_ / form.file), "[s]\r\nk=v\r\n[t]\r\np=1\r\n") << Wide(path);
    EXPECT_EQ(store_.ReadString(path, u"s", u"k"), u"v");
    EXPECT_EQ(store_.SectionNames(path), (std::vector<String>{u"s", u"t"}));
    EXPECT_EQ(store_.KeyNames(path, u"t"), std::vector<String>{u"p"});
    EXPECT_EQ(GetFileAttributesW(misplaced.c_str()), INVALID_FILE_ATTRIBUTES) << Wide(path);
  }
}

TEST_F(Store, AnswersTheWindowsCodeOfAFailedWrite) {
  const String missing = U(dir_ / L"missing\\store.INI");
  const WriteResult result = store_.WriteString(missing, u"s", u"k", u"v");
  EXPECT_EQ(result.status, WriteResult::Status::Failed);
  EXPECT_EQ(result.failure.code, static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
}  // namespace corvane::client
