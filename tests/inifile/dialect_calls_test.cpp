/*
 * Checks the free functions that take a Document and a dialect and answer with names and values in
 * UTF-8. One parameterised test makes the same edit in three byte forms of a text, compares the
 * raw bytes of the new document, then reads that document back. The other tests pin the reuse of a
 * dialect's reading, which line of a repeat is the one read, what becomes of bytes that are not
 * UTF-8, and the answer to an edit without effect.
 */
#include "inifile/dialect_calls.hpp"

#include <gtest/gtest.h>

#include <string>

// A file's content read and edited by a dialect in UTF-8, in either
// encoding it may be in.
namespace corvane::inifile {
namespace {

std::string Utf16Le(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  // The zero high byte makes a UTF-16 unit of each ASCII char, so "k" becomes 6B 00. The list form
  // of append takes the zero as a char, where a C string would end at it.
  for (const char c : ascii) bytes.append({c, '\0'});
  return bytes;
}

struct DocumentCase {
  const char* name;
  std::string before;
  std::string after;
};

// The mark at the start, the encoding and the CRLF line ends have to survive the edit, so the rows
// spell out whole byte strings on both sides.
const DocumentCase kDocuments[] = {
    {"Utf8", "[mysqld]\n#skip-name-resolve\nport = 1\n", "[mysqld]\nskip-name-resolve\nport = 1\n"},
    {"Utf8Bom", "\xEF\xBB\xBF[mysqld]\n#skip-name-resolve\nport = 1\n",
     "\xEF\xBB\xBF[mysqld]\nskip-name-resolve\nport = 1\n"},
    {"Utf16", Utf16Le("[mysqld]\r\n#skip-name-resolve\r\nport = 1\r\n"),
     Utf16Le("[mysqld]\r\nskip-name-resolve\r\nport = 1\r\n")},
};

class DialectCallsTest : public ::testing::TestWithParam<DocumentCase> {};

// The edit asks for skip_name_resolve while the comment has dashes: mysql takes both as one name,
// and the file's spelling stays. A value of nullopt stands for a flag.
TEST_P(DialectCallsTest, UncommentsAFlagAndReadsIt) {
  const Document document(GetParam().before);
  EXPECT_EQ(KeyNamesIn(document, Dialect::Mysql, "mysqld").names, std::vector<std::string>{"port"});
  const Change change =
      EditIn(document, Dialect::Mysql,
             {DialectEdit::Kind::SetValue, "mysqld", "skip_name_resolve", {std::nullopt}, true});
  // ASSERT, because the lines below dereference change.document, which is null when nothing
  // changed.
  ASSERT_EQ(change.kind, EditKind::Changed);
  EXPECT_EQ(change.document->bytes(), GetParam().after);
  const ValuesUtf8 flag = ValuesIn(*change.document, Dialect::Mysql, "MYSQLD", "skip-name-resolve");
  EXPECT_EQ(flag.values, std::vector<std::optional<std::string>>{std::nullopt});
  EXPECT_EQ(flag.read, 0u);
  EXPECT_EQ(ValuesIn(*change.document, Dialect::Mysql, "mysqld", "port").values,
            std::vector<std::optional<std::string>>{"1"});
  EXPECT_EQ(SectionNamesIn(*change.document, Dialect::Mysql).names,
            std::vector<std::string>{"mysqld"});
}

INSTANTIATE_TEST_SUITE_P(Encodings, DialectCallsTest, ::testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialectCalls, ADialectsReadingIsBuiltOncePerDocument) {
  const Document document("[s]\nk = 1\n");
  const auto address = [&](Dialect dialect) {
    return document.VisitDialect(
        dialect, [](const auto& reading) { return static_cast<const void*>(&reading); });
  };
  EXPECT_EQ(address(Dialect::Php), address(Dialect::Php));
  EXPECT_NE(address(Dialect::Php), address(Dialect::Mysql));
}

// read is an index into values. The first and last lines both hold "1", so only the index, 2 or 0,
// tells which of them was taken.
TEST(DialectCalls, ARepeatReadsAsTheDialectTakesIt) {
  const Document document("[s]\nk = 1\nk = 2\nk = 1\n");
  EXPECT_EQ(ValuesIn(document, Dialect::Php, "s", "k").read, 2u);
  EXPECT_EQ(ValuesIn(document, Dialect::Profile, "s", "k").read, 0u);
}

// E9 opens a multi-byte sequence in UTF-8, and the line break after it cannot continue one.
TEST(DialectCalls, ValuesNotUtf8AreToldAndLeftOut) {
  const Document document("[s]\nk = caf\xE9\n");
  const ValuesUtf8 found = ValuesIn(document, Dialect::Php, "s", "k");
  EXPECT_TRUE(found.not_utf8);
  EXPECT_TRUE(found.values.empty());
}

TEST(DialectCalls, AnEditThatChangesNothingAnswersSo) {
  const Document document("[s]\nk = 1\n");
  const Change change =
      EditIn(document, Dialect::Php, {DialectEdit::Kind::SetValues, "s", "k", {"1"}, false});
  EXPECT_EQ(change.kind, EditKind::Unchanged);
  EXPECT_EQ(change.document, nullptr);
}

}  // namespace
}  // namespace corvane::inifile
