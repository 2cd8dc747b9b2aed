/*
 * Checks what each dialect reads from small texts and which spellings of a name it accepts. One
 * table gives the whole reading as Dumped prints it, the other looks up single names in one fixed
 * text, and a last test holds the profile dialect against the plain Index. The constant texts are
 * shared by rows of several dialects, so that a difference between their expected readings comes
 * from the rules and not from the input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialect_dump.hpp"
#include "inifile/dialect.hpp"
#include "inifile/dialect_index.hpp"

namespace corvane::inifile {
namespace {

using testing::Dumped;

struct ReadCase {
  const char* name;
  Dialect dialect;
  const char* text;
  const char* dump;
};

// The same few lines, read by each program's rules.
constexpr char kHashLines[] = "[s]\n# banner\n#k = 1\nj = 2\n";
// Php cuts a at the semicolon; mysql cuts b and c at the hash, even without a blank before it in
// x#y. The other three keep all the lines whole.
constexpr char kInline[] = "[s]\na = x ; semi\nb = x # hash\nc = x#y\n";
// The url line holds both marks: python splits at the first, the =, and keeps the colons in the
// value. Ansible takes the whole line "k: v" as a flag's name, while profile and php drop it.
constexpr char kColon[] = "[s]\nk: v\nurl = http://h:1\n";
constexpr char kFlags[] = "[s]\nskip-name-resolve\nport = 1\n";
// The j between the repeats shows that a key is listed once, at its first place, even where the
// value comes from the last line.
constexpr char kRepeats[] = "[s]\nk = 1\nj = 0\nk = 2\n";
// Profile stops at the first [s]. Python adds d to it but keeps [S] apart, php lets the last [s]
// replace the first and so loses a, and mysql and ansible merge all three under the first
// spelling.
constexpr char kSections[] = "[s]\na = 1\n[t]\nb = 2\n[S]\nc = 3\n[s]\nd = 4\n";
constexpr char kNameless[] = "; banner\ntop = 1\n[s]\nk = 2\n";
// In the file c is "a\\b\"c" with its quotes. Php resolves the escapes to a\b"c and joins d to ab;
// profile takes off one pair of quotes only where it encloses the whole value, so a and d keep
// theirs.
constexpr char kQuotes[] = "[s]\na = \"x;y\" ; c\nb = 'q'\nc = \"a\\\\b\\\"c\"\nd = \"a\" b\n";

const ReadCase kReads[] = {
    {"ProfileHashIsText", Dialect::Profile, kHashLines, "[s]\n#k=1\nj=2\n"},
    {"PythonHashIsComment", Dialect::Python, kHashLines, "[s]\nj=2\n"},
    {"PhpHashIsText", Dialect::Php, kHashLines, "[s]\n#k=1\nj=2\n"},
    {"MysqlHashIsComment", Dialect::Mysql, kHashLines, "[s]\nj=2\n"},
    {"AnsibleHashIsComment", Dialect::Ansible, kHashLines, "[s]\nj=2\n"},
    {"ProfileNoInline", Dialect::Profile, kInline, "[s]\na=x ; semi\nb=x # hash\nc=x#y\n"},
    {"PythonNoInline", Dialect::Python, kInline, "[s]\na=x ; semi\nb=x # hash\nc=x#y\n"},
    {"PhpSemicolonInline", Dialect::Php, kInline, "[s]\na=x\nb=x # hash\nc=x#y\n"},
    {"MysqlHashInline", Dialect::Mysql, kInline, "[s]\na=x ; semi\nb=x\nc=x\n"},
    {"AnsibleNoInline", Dialect::Ansible, kInline, "[s]\na=x ; semi\nb=x # hash\nc=x#y\n"},
    {"ProfileColonIsNoDelimiter", Dialect::Profile, kColon, "[s]\nurl=http://h:1\n"},
    {"PythonColonDelimits", Dialect::Python, kColon, "[s]\nk=v\nurl=http://h:1\n"},
    {"PhpColonIsNoDelimiter", Dialect::Php, kColon, "[s]\nurl=http://h:1\n"},
    {"AnsibleColonIsNoDelimiter", Dialect::Ansible, kColon, "[s]\nk: v\nurl=http://h:1\n"},
    {"ProfileNameAloneIsNoKey", Dialect::Profile, kFlags, "[s]\nport=1\n"},
    {"PythonFlag", Dialect::Python, kFlags, "[s]\nskip-name-resolve\nport=1\n"},
    {"PhpNameAloneIsNoKey", Dialect::Php, kFlags, "[s]\nport=1\n"},
    {"MysqlFlag", Dialect::Mysql, kFlags, "[s]\nskip-name-resolve\nport=1\n"},
    {"AnsibleFlag", Dialect::Ansible, kFlags, "[s]\nskip-name-resolve\nport=1\n"},
    {"ProfileFirstRepeatWins", Dialect::Profile, kRepeats, "[s]\nk=1 all=1|2\nj=0\n"},
    {"PythonLastRepeatWins", Dialect::Python, kRepeats, "[s]\nk=2 all=1|2\nj=0\n"},
    {"PhpLastRepeatWins", Dialect::Php, kRepeats, "[s]\nk=2 all=1|2\nj=0\n"},
    {"MysqlLastRepeatWins", Dialect::Mysql, kRepeats, "[s]\nk=2 all=1|2\nj=0\n"},
    {"AnsibleFirstRepeatWins", Dialect::Ansible, kRepeats, "[s]\nk=1 all=1|2\nj=0\n"},
    {"ProfileFirstSectionOfAName", Dialect::Profile, kSections, "[s]\na=1\n[t]\nb=2\n"},
    {"PythonSectionsMergeAsSpelt", Dialect::Python, kSections,
     "[s]\na=1\nd=4\n[t]\nb=2\n[S]\nc=3\n"},
    {"PhpLaterSectionReplaces", Dialect::Php, kSections, "[s]\nd=4\n[t]\nb=2\n[S]\nc=3\n"},
    {"MysqlGroupsMergeIgnoringCase", Dialect::Mysql, kSections, "[s]\na=1\nc=3\nd=4\n[t]\nb=2\n"},
    {"AnsibleSectionsMergeIgnoringCase", Dialect::Ansible, kSections,
     "[s]\na=1\nc=3\nd=4\n[t]\nb=2\n"},
    {"ProfileNothingBeforeTheFirstHeader", Dialect::Profile, kNameless, "[s]\nk=2\n"},
    {"PythonNothingBeforeTheFirstHeader", Dialect::Python, kNameless, "[s]\nk=2\n"},
    {"PhpNamelessSection", Dialect::Php, kNameless, "[]\ntop=1\n[s]\nk=2\n"},
    {"MysqlNothingBeforeTheFirstHeader", Dialect::Mysql, kNameless, "[s]\nk=2\n"},
    {"AnsibleNamelessSection", Dialect::Ansible, kNameless, "[]\ntop=1\n[s]\nk=2\n"},
    {"AnsibleIndentedLineIsItsOwn", Dialect::Ansible, "[s]\nk = a\n  j = b\n", "[s]\nk=a\nj=b\n"},
    {"PythonContinuationJoined", Dialect::Python,
     "[s]\nk = a\n  b\n\n# skipped\n  c\n\nj = 2\n  \n", "[s]\nk=a\nb\n\nc\nj=2\n"},
    {"PythonContinuationOfAnEmptyValue", Dialect::Python, "[s]\nk =\n  b\n", "[s]\nk=\nb\n"},
    {"PythonIndentedKeyIsNoContinuation", Dialect::Python, "[s]\n  k = 1\n  j = 2\n",
     "[s]\nk=1\nj=2\n"},
    {"ProfileIndentedLineIsItsOwn", Dialect::Profile, "[s]\nk = a\n  j = b\n", "[s]\nk=a\nj=b\n"},
    {"ProfileOnePairOfQuotes", Dialect::Profile, kQuotes,
     "[s]\na=\"x;y\" ; c\nb=q\nc=a\\\\b\\\"c\nd=\"a\" b\n"},
    {"PythonQuotesKept", Dialect::Python, kQuotes,
     "[s]\na=\"x;y\" ; c\nb='q'\nc=\"a\\\\b\\\"c\"\nd=\"a\" b\n"},
    {"PhpQuotedStrings", Dialect::Php, kQuotes, "[s]\na=x;y\nb=q\nc=a\\b\"c\nd=ab\n"},
    {"AnsibleQuotesKept", Dialect::Ansible, kQuotes,
     "[s]\na=\"x;y\" ; c\nb='q'\nc=\"a\\\\b\\\"c\"\nd=\"a\" b\n"},
    {"MysqlQuotesAndEscapes", Dialect::Mysql,
     "[s]\na = \"x # y\" # c\nb = 'it''s'\nc = a\\tb\\sc\\\\d\\qe\nd = a\"b\"\n",
     "[s]\na=x # y\nb=it''s\nc=a\tb c\\d\\qe\nd=a\"b\"\n"},
    {"MysqlDirectivesKeptUnread", Dialect::Mysql,
     "[s]\n!include /etc/x.cnf\n!includedir /etc/d\nk = 1\n", "[s]\nk=1\n"},
    {"MysqlFlagWithComment", Dialect::Mysql, "[s]\nskip-x # why\n", "[s]\nskip-x\n"},
};

class DialectReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DialectReadTest, ReadsAsTheProgramDoes) {
  EXPECT_EQ(Dumped(GetParam().text, GetParam().dialect), GetParam().dump);
}

INSTANTIATE_TEST_SUITE_P(Rules, DialectReadTest, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

struct MatchCase {
  const char* name;
  Dialect dialect;
  const char* section;
  const char* key;
  // nullopt means that the name must not be found, which differs from finding an empty value.
  std::optional<std::string> value;
};

// Mixed case in the section and in one key, an underscore in one key and a dash in the other let
// each rule be tried apart.
constexpr char kNames[] = "[Sect]\nMax_Conn = 1\nskip-name = 2\n";

// Each row asks with one spelling. The php row with blanks around both names shows that the names
// asked for are trimmed, though their case counts. Mysql ignores case in the section but not in
// the key, where only dash and underscore are alike; for ansible it is the other way round.
const MatchCase kMatches[] = {
    {"ProfileSectionIgnoresCase", Dialect::Profile, "sect", "max_conn", "1"},
    {"PythonSectionAsSpelt", Dialect::Python, "sect", "max_conn", std::nullopt},
    {"PythonKeyIgnoresCase", Dialect::Python, "Sect", "MAX_CONN", "1"},
    {"PhpSectionAsSpelt", Dialect::Php, "sect", "Max_Conn", std::nullopt},
    {"PhpKeyAsSpelt", Dialect::Php, "Sect", "max_conn", std::nullopt},
    {"PhpExactNames", Dialect::Php, " Sect ", " Max_Conn ", "1"},
    {"MysqlGroupIgnoresCase", Dialect::Mysql, "SECT", "Max_Conn", "1"},
    {"MysqlDashIsUnderscore", Dialect::Mysql, "sect", "Max-Conn", "1"},
    {"MysqlUnderscoreIsDash", Dialect::Mysql, "sect", "skip_name", "2"},
    {"MysqlKeyCaseCounts", Dialect::Mysql, "sect", "max_conn", std::nullopt},
    {"AnsibleSectionIgnoresCase", Dialect::Ansible, "SECT", "Max_Conn", "1"},
    {"AnsibleKeyIgnoresCase", Dialect::Ansible, "Sect", "MAX_CONN", "1"},
    {"AnsibleDashIsNoUnderscore", Dialect::Ansible, "Sect", "skip_name", std::nullopt},
    {"AnsibleExactNames", Dialect::Ansible, "Sect", "skip-name", "2"},
};

class DialectNameMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(DialectNameMatchTest, ComparesNamesAsTheProgramDoes) {
  const Index<char> index(kNames);
  const DialectIndex<char> reading(index, GetParam().dialect);
  const auto value = reading.Read(GetParam().section, GetParam().key);
  if (!GetParam().value) {
    EXPECT_FALSE(value.has_value());
    return;
  }
  // ASSERT stops here if nothing was found, before the next line dereferences the value.
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->text, *GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Rules, DialectNameMatchTest, ::testing::ValuesIn(kMatches),
                         [](const auto& info) { return std::string(info.param.name); });

// The profile dialect reads every key as the Index, whose reading it is.
TEST(ProfileDialectTest, ReadsEveryKeyAsTheIndex) {
  // The last text adds what the shared ones lack: blanks and a tab around a name, blanks inside
  // quotes, a key with bytes beyond ASCII, and a CRLF line end among plain ones.
  for (const char* text : {kHashLines, kInline, kQuotes, kRepeats, kSections,
                           "[s]\n k \t= \" v \"\n\xC3\x89t\xC3\xA9 = 1\r\nx=a\n"}) {
    const Index<char> index(text);
    const DialectIndex<char> reading(index, Dialect::Profile);
    for (const std::string_view section : reading.SectionNames()) {
      // ReadKey wants the section as the Index finds it, not by name, so each listed name is
      // looked up first.
      const std::size_t found = index.FindSection(section).value();
      for (const std::string_view key : reading.KeyNames(section)) {
        EXPECT_EQ(reading.Read(section, key)->text, index.ReadKey(found, key).value())
            << text << " " << key;
      }
    }
  }
}

}  // namespace
}  // namespace corvane::inifile
