/*
 * Checks ApplyDialectEdit and the DialectRead functions on a Document. The parameterised test
 * uncomments a mysql flag in three byte forms of one text, compares the resulting bytes, and
 * queries the new document for the flag, the untouched key and the section. The tests after it
 * cover the reuse of a dialect's reading and two edits that yield no new document content: one
 * refused, one already fulfilled.
 */
#include "inifile/dialect_document.hpp"

#include <gtest/gtest.h>

#include <string>

// A file's content edited by a dialect in UTF-8, in either encoding it
// may be in.
namespace corvane::inifile {
namespace {

std::string Utf16Le(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  // Each ASCII char is followed by a zero byte to make one little-endian unit; text beyond ASCII
  // would need real conversion.
  for (const char c : ascii) bytes.append({c, '\0'});
  return bytes;
}

// The texts are std::string because the UTF-16 ones contain zero bytes, at which a C string would
// stop.
struct DocumentCase {
  const char* name;
  std::string before;
  std::string after;
};

const DocumentCase kDocuments[] = {
    {"Utf8", "[mysqld]\n#skip-name-resolve\nport = 1\n", "[mysqld]\nskip-name-resolve\nport = 1\n"},
    {"Utf8Bom", "\xEF\xBB\xBF[mysqld]\n#skip-name-resolve\nport = 1\n",
     "\xEF\xBB\xBF[mysqld]\nskip-name-resolve\nport = 1\n"},
    {"Utf16", Utf16Le("[mysqld]\r\n#skip-name-resolve\r\nport = 1\r\n"),
     Utf16Le("[mysqld]\r\nskip-name-resolve\r\nport = 1\r\n")},
};

class DialectDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DialectDocumentTest, UncommentsAFlagAndReadsIt) {
  const Document document(GetParam().before);
  EXPECT_EQ(DialectKeyNames(document, Dialect::Mysql, "mysqld"), std::vector<std::string>{"port"});
  const Change change =
      ApplyDialectEdit(document, Dialect::Mysql,
                       {DialectEdit::Kind::SetFlag, "mysqld", "skip_name_resolve", {}, true});
  ASSERT_EQ(change.kind, EditKind::Changed);
  // Uncommenting counts as adding a key: the commented line was not among the key names listed
  // before the edit.
  EXPECT_TRUE(change.key_added);
  EXPECT_EQ(change.document->bytes(), GetParam().after);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(DialectReadKey(*change.document, Dialect::Mysql, "MYSQLD", "skip-name-resolve"),
            (DialectRead{true, {}}));
  EXPECT_EQ(DialectReadAll(*change.document, Dialect::Mysql, "mysqld", "port"),
            std::vector<DialectRead>{(DialectRead{false, "1"})});
  EXPECT_EQ(DialectSectionNames(*change.document, Dialect::Mysql),
            std::vector<std::string>{"mysqld"});
}

INSTANTIATE_TEST_SUITE_P(Encodings, DialectDocumentTest, ::testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialectDocumentTest, ADialectsReadingIsBuiltOncePerDocument) {
  const Document document("[s]\nk = 1\n");
  const auto address = [&](Dialect dialect) {
    return document.VisitDialect(
        dialect, [](const auto& reading) { return static_cast<const void*>(&reading); });
  };
  // Addresses are compared because a reading built afresh would have the same content and pass
  // unnoticed.
  EXPECT_EQ(address(Dialect::Php), address(Dialect::Php));
  EXPECT_NE(address(Dialect::Php), address(Dialect::Mysql));
}

// The empty list holds no value to write. It is not taken as an empty string or as a flag; the
// edit is refused as UnrepresentableValue.
TEST(DialectDocumentTest, ASetWithoutValueIsRefused) {
  const Document document("[s]\n");
  EXPECT_EQ(
      ApplyDialectEdit(document, Dialect::Php, {DialectEdit::Kind::SetValue, "s", "k", {}, false})
          .kind,
      EditKind::UnrepresentableValue);
}

TEST(DialectDocumentTest, AnEditThatChangesNothingAnswersSo) {
  const Document document("[s]\nk = 1\n");
  const Change change = ApplyDialectEdit(document, Dialect::Php,
                                         {DialectEdit::Kind::SetValues, "s", "k", {"1"}, false});
  // The kind has to be looked at before the document, which is null here since k already reads as
  // 1.
  EXPECT_EQ(change.kind, EditKind::Unchanged);
  EXPECT_EQ(change.document, nullptr);
}

}  // namespace
}  // namespace corvane::inifile
