// How the store reads: the rules the platform's private-profile functions follow.
#include <gtest/gtest.h>

#include "entry/utf8.hpp"
#include "posix/profile_store.hpp"
#include "test_files.hpp"

namespace corvane::testing {
namespace {

class ReadingFixture : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(dir_.path() / "reading.ini", FixtureBytes("reading.ini")); }
  String path() const { return dir_.Path("reading.ini"); }

  TempDir dir_;
  posix::PosixProfileStore store_;
};

struct ReadCase {
  const char* section;
  const char* key;
  std::optional<const char*> expected;
};

class ReadStringTest : public ReadingFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadStringTest, ReadsAsThePlatform) {
  const ReadCase& c = GetParam();
  const NullableString value = store_.ReadString(path(), Utf16(c.section), Utf16(c.key));
  if (c.expected) {
    ASSERT_TRUE(value.has_value()) << c.section << "/" << c.key;
    EXPECT_EQ(*value, Utf16(*c.expected));
  } else {
    EXPECT_FALSE(value.has_value()) << c.section << "/" << c.key;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ReadStringTest,
    ::testing::Values(
        ReadCase{"", "top", "before any header"}, ReadCase{"first", "plain", "value"},
        ReadCase{"FIRST", "PLAIN", "value"}, ReadCase{"first", "spaced", "padded value"},
        ReadCase{"first", "quoted", "in double quotes"},
        ReadCase{"first", "single", "in single quotes"},
        ReadCase{"first", "mixed", "\"not a pair'"}, ReadCase{"first", "lone", "\""},
        ReadCase{"first", "semi", "a;b ; not a comment"},
        ReadCase{"first", ";hidden", "comment line"}, ReadCase{"first", "#hash", "not a comment"},
        ReadCase{"first", "empty", std::nullopt}, ReadCase{"first", "blank", std::nullopt},
        ReadCase{"first", "quotedempty", std::nullopt},
        ReadCase{"first", "text line without equals", std::nullopt},
        ReadCase{"first", "dup", "first wins"}, ReadCase{"a]b", "key", "from a]b"},
        ReadCase{"padded name", "key", "from padded"},
        ReadCase{" padded name\t", " key ", "from padded"}, ReadCase{"second", "x", "1"},
        ReadCase{"", "nameless", std::nullopt}, ReadCase{"missing", "x", std::nullopt},
        ReadCase{"first", "missing", std::nullopt}));

TEST_F(ReadingFixture, ListsNamedSectionsInFileOrderWithRepeats) {
  const std::vector<String> expected = {u"first", u"a]b", u"padded name", u"FIRST", u"Second"};
  EXPECT_EQ(store_.SectionNames(path()), expected);
}

TEST_F(ReadingFixture, ListsFirstSectionsLinesTrimmedWithoutComments) {
  const std::vector<String> expected = {u"plain=value",
                                        u"spaced=padded value",
                                        u"quoted=\"in double quotes\"",
                                        u"single='in single quotes'",
                                        u"mixed=\"not a pair'",
                                        u"lone=\"",
                                        u"semi=a;b ; not a comment",
                                        u"#hash=not a comment",
                                        u"empty=",
                                        u"blank=",
                                        u"quotedempty=\"\"",
                                        u"text line without equals",
                                        u"Dup=first wins",
                                        u"dup=second"};
  EXPECT_EQ(store_.SectionLines(path(), u"First"), expected);
}

TEST_F(ReadingFixture, LoadingInFileOrderGivesARepeatTheFirstSectionsLines) {
  const std::vector<String> first = store_.SectionLines(path(), u"first");
  std::vector<std::vector<String>> loaded;
  for (const String& name : store_.SectionNames(path())) {
    loaded.push_back(store_.SectionLines(path(), name));
  }
  ASSERT_EQ(loaded.size(), 5u);
  EXPECT_EQ(loaded[0], first);
  EXPECT_EQ(loaded[1], std::vector<String>{u"key=from a]b"});
  EXPECT_EQ(loaded[3], first);
  EXPECT_EQ(loaded[4], std::vector<String>{u"x=1"});
}

TEST_F(ReadingFixture, AnOpenBracketWithoutCloseIsAnOrdinaryLine) {
  const std::vector<String> expected = {u"key=from padded", u"[b", u"key=from b"};
  EXPECT_EQ(store_.SectionLines(path(), u"padded name"), expected);
}

TEST_F(ReadingFixture, MissingSectionHasNoLines) {
  EXPECT_TRUE(store_.SectionLines(path(), u"missing").empty());
}

struct AbsentFileCase {
  const char* name;
  const char* content;  // null: no file at all
};

class AbsentContentTest : public ::testing::TestWithParam<AbsentFileCase> {};

TEST_P(AbsentContentTest, ReadsAsNothing) {
  TempDir dir;
  if (GetParam().content) WriteBytes(dir.path() / "f.ini", GetParam().content);
  posix::PosixProfileStore store;
  const String path = dir.Path("f.ini");
  EXPECT_TRUE(store.SectionNames(path).empty());
  EXPECT_TRUE(store.SectionLines(path, u"s").empty());
  EXPECT_FALSE(store.ReadString(path, u"s", u"k").has_value());
}

INSTANTIATE_TEST_SUITE_P(Files, AbsentContentTest,
                         ::testing::Values(AbsentFileCase{"missing", nullptr},
                                           AbsentFileCase{"empty", ""},
                                           AbsentFileCase{"only_blank_lines", "\r\n\r\n"},
                                           AbsentFileCase{"empty_header", "[]\r\nk=v\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reading, DirectoryAsPathReadsAsNothing) {
  TempDir dir;
  posix::PosixProfileStore store;
  EXPECT_TRUE(store.SectionNames(Utf16(dir.path().string())).empty());
}

TEST(Reading, UnreadableFileReadsAsNothing) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  WriteBytes(file, "[s]\r\nk=v\r\n");
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  std::filesystem::permissions(file, std::filesystem::perms::none);
  const int listed = RunUnprivileged([&] {
    posix::PosixProfileStore store;
    const String path = dir.Path("f.ini");
    return static_cast<int>(store.SectionNames(path).size() +
                            store.SectionLines(path, u"s").size() +
                            (store.ReadString(path, u"s", u"k") ? 1 : 0));
  });
  EXPECT_EQ(listed, 0);
}

TEST(Reading, BackslashSeparatesDirectories) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  WriteBytes(dir.path() / "sub" / "f.ini", "[s]\r\nk=v\r\n");
  posix::PosixProfileStore store;
  EXPECT_EQ(store.ReadString(Utf16(dir.path().string() + "\\sub\\f.ini"), u"s", u"k"), u"v");
}

}  // namespace
}  // namespace corvane::testing
