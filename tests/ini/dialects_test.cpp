// IniFile in each dialect: what a file reads as, and the edits that only a
// dialect's reading gives, each leaving every other byte as it was.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "corvane/ini.hpp"
#include "raised.hpp"
#include "temp_dir.hpp"

namespace corvane::testing {
namespace {

using Values = std::vector<std::optional<std::string>>;

// One text read in one dialect, with what each reading call must answer for a single key. A flag
// differs from a missing key: its value is the empty string, while a missing key has no value at
// all.
struct ReadCase {
  const char* name;
  Dialect dialect;
  std::string text;
  std::string section;
  std::string key;
  std::optional<std::string> value;  // Get's
  // One element for each line that gives the key, in file order. A line without a value is
  // nullopt, so a lone flag gives {nullopt} and a missing key gives {}.
  Values all;                        // GetAll's
  // Left out by the rows whose key is no flag.
  bool flag = false;                 // IsFlag's
};

class DialectRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DialectRead, ReadsAsTheProgramDoes) {
  const ReadCase& c = GetParam();
  const IniFile ini = IniFile::FromText("f.ini", c.text, c.dialect);
  EXPECT_EQ(ini.Get(c.section, c.key), c.value);
  EXPECT_EQ(ini.GetAll(c.section, c.key), c.all);
  EXPECT_EQ(ini.IsFlag(c.section, c.key), c.flag);
  // Has must agree with Get, so a flag counts as present because its value is empty but there.
  EXPECT_EQ(ini.Has(c.section, c.key), c.value.has_value());
  // A section's items are its keys each with what Get reads, from one look.
  std::vector<std::pair<std::string, std::string>> items;
  for (const std::string& key : ini.Keys(c.section)) {
    // The pairs are built one call at a time, in the order of Keys, and a key for which Get finds
    // nothing is left out. Items must match them in order as well as in content.
    if (std::optional<std::string> value = ini.Get(c.section, key)) items.emplace_back(key, *value);
  }
  EXPECT_EQ(ini.Items(c.section), items);
}

// Several rows read the same text in two dialects to show where they part. From "max = 30 ;
// seconds" Php gives 30 and Profile gives "30 ; seconds". From k = 1 and then k = 2 Php's Get
// gives 2 and Profile's gives 1, while GetAll gives both in either. "#port = 1" is a comment to
// Mysql and a key named #port to Profile. Python joins continuation lines with line feeds, drops
// their indentation and keeps the empty first line, which gives "\nA\nB".
INSTANTIATE_TEST_SUITE_P(
    Dialects, DialectRead,
    ::testing::Values(
        ReadCase{"php_inline_comment",
                 Dialect::Php,
                 "[PHP]\nmax = 30 ; seconds\n",
                 "PHP",
                 "max",
                 "30",
                 {"30"}},
        ReadCase{"profile_keeps_inline_text",
                 Dialect::Profile,
                 "[PHP]\nmax = 30 ; seconds\n",
                 "PHP",
                 "max",
                 "30 ; seconds",
                 {"30 ; seconds"}},
        ReadCase{"php_keys_before_the_first_header",
                 Dialect::Php,
                 "top = 1\n[s]\nk = 2\n",
                 "",
                 "top",
                 "1",
                 {"1"}},
        ReadCase{"php_hash_is_no_comment", Dialect::Php, "[s]\n#k = 1\n", "s", "#k", "1", {"1"}},
        ReadCase{
            "php_last_repeat_wins", Dialect::Php, "[s]\nk = 1\nk = 2\n", "s", "k", "2", {"1", "2"}},
        ReadCase{"mysql_flag",
                 Dialect::Mysql,
                 "[mysqld]\nskip-name-resolve\n",
                 "mysqld",
                 "skip-name-resolve",
                 "",
                 {std::nullopt},
                 true},
        ReadCase{"mysql_dash_is_underscore",
                 Dialect::Mysql,
                 "[mysqld]\nmax_connections = 9\n",
                 "mysqld",
                 "max-connections",
                 "9",
                 {"9"}},
        ReadCase{"mysql_hash_comment_after_value",
                 Dialect::Mysql,
                 "[client]\nport = 3306 # d\n",
                 "client",
                 "port",
                 "3306",
                 {"3306"}},
        ReadCase{"mysql_commented_out_line",
                 Dialect::Mysql,
                 "[mysqld]\n#port = 1\n",
                 "mysqld",
                 "#port",
                 std::nullopt,
                 {}},
        ReadCase{"profile_hash_is_a_key",
                 Dialect::Profile,
                 "[mysqld]\n#port = 1\n",
                 "mysqld",
                 "#port",
                 "1",
                 {"1"}},
        ReadCase{"profile_every_repeat_first_wins",
                 Dialect::Profile,
                 "[s]\nk=1\nk=2\n",
                 "s",
                 "k",
                 "1",
                 {"1", "2"}},
        ReadCase{"python_colon", Dialect::Python, "[tool]\nname: x\n", "tool", "name", "x", {"x"}},
        ReadCase{"python_continuation_joined",
                 Dialect::Python,
                 "[m]\nc =\n    A\n    B\n",
                 "m",
                 "c",
                 "\nA\nB",
                 {"\nA\nB"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The edit runs twice, on a text in memory and on a file, each time on a new IniFile. It must
// therefore depend on nothing but its argument, and the checks inside it hold for both runs.
struct EditCase {
  const char* name;
  Dialect dialect;
  std::string before;
  std::function<void(IniFile&)> edit;
  std::string after;
};

class DialectEdit : public ::testing::TestWithParam<EditCase> {
 protected:
  // googletest builds a new fixture for each test, so every case can use the name f.ini.
  TempDir dir;
};

// The whole text afterwards, so that every other byte shows as kept; the
// same edit of a file of those bytes writes the same bytes.
TEST_P(DialectEdit, ChangesOnlyItsOwnLines) {
  const EditCase& c = GetParam();
  IniFile text = IniFile::FromText("f.ini", c.before, c.dialect);
  c.edit(text);
  EXPECT_EQ(text.Text(), c.after);
  dir.Write("f.ini", c.before);
  IniFile file = IniFile::Open((dir.path() / "f.ini").string(), c.dialect);
  c.edit(file);
  // Read from the disk with no call that saves: an edit of an opened file has to be in the file by
  // the time it returns.
  EXPECT_EQ(dir.Read("f.ini"), c.after);
}

// The expected text is the whole file, so line ends, comments and spacing count too: the php row
// keeps its CR LF and "; seconds" while 30 becomes 60. Uncommenting turns the commented line
// itself into the setting instead of adding one at the section's end. In mysql_section_removed
// both [a] and [A] go, since Mysql ignores case in section names and one call removes every
// section that matches.
INSTANTIATE_TEST_SUITE_P(
    Dialects, DialectEdit,
    ::testing::Values(
        EditCase{"php_set_keeps_the_comment", Dialect::Php, "[PHP]\r\nmax = 30 ; seconds\r\n",
                 [](IniFile& ini) { ini.Set("PHP", "max", "60"); },
                 "[PHP]\r\nmax = 60 ; seconds\r\n"},
        EditCase{"php_uncomment_in_place", Dialect::Php, "[Date]\n;date.timezone =\nx = 1\n",
                 [](IniFile& ini) { ini.Set("Date", "date.timezone", "UTC", Uncomment::Yes); },
                 "[Date]\ndate.timezone = UTC\nx = 1\n"},
        EditCase{"profile_uncomment_in_place", Dialect::Profile, "[s]\n;k=1\nx=2\n",
                 [](IniFile& ini) { ini.Set("s", "k", "3", Uncomment::Yes); }, "[s]\nk=3\nx=2\n"},
        EditCase{"mysql_flag_added_and_removed", Dialect::Mysql,
                 "[mysqld]\nport = 3306\nskip-name-resolve\n",
                 [](IniFile& ini) {
                   // The new flag goes in below port. Remove then finds skip-name-resolve by its
                   // underscore spelling, because Mysql takes dash and underscore as the same.
                   ini.SetFlag("mysqld", "skip-external-locking");
                   EXPECT_TRUE(ini.Remove("mysqld", "skip_name_resolve"));
                 },
                 "[mysqld]\nport = 3306\nskip-external-locking\n"},
        EditCase{"mysql_repeat_added_and_one_removed", Dialect::Mysql,
                 "[mysqld]\nplugin-load-add = a.so\nport = 1\n",
                 [](IniFile& ini) {
                   // Add leaves the first line and puts a second below it, a.so and then b.so.
                   // Remove with a value takes only the line with that value, so b.so stays, and
                   // for c.so it answers false and changes nothing.
                   ini.Add("mysqld", "plugin-load-add", "b.so");
                   EXPECT_TRUE(ini.Remove("mysqld", "plugin-load-add", "a.so"));
                   EXPECT_FALSE(ini.Remove("mysqld", "plugin-load-add", "c.so"));
                 },
                 "[mysqld]\nplugin-load-add = b.so\nport = 1\n"},
        EditCase{"profile_values_set_as_a_list", Dialect::Profile, "[s]\nk=1\nk=2\nx=0\n",
                 [](IniFile& ini) {
                   // Two values meet two lines, so 1 becomes 2 and 2 becomes 3 where they stand,
                   // and x keeps its place below.
                   ini.SetAll("s", "k", {"2", "3"});
                 },
                 "[s]\nk=2\nk=3\nx=0\n"},
        EditCase{"python_continuation_replaced_whole", Dialect::Python,
                 "[m]\nc =\n    A\n    B\nname: x\n", [](IniFile& ini) { ini.Set("m", "c", "C"); },
                 "[m]\nc = C\nname: x\n"},
        EditCase{"new_line_in_the_file_style", Dialect::Python, "[m]\na = 1\n",
                 [](IniFile& ini) { ini.Set("m", "b", "2"); }, "[m]\na = 1\nb = 2\n"},
        EditCase{"php_key_before_the_first_header", Dialect::Php, "top = 1\n[s]\n",
                 [](IniFile& ini) { ini.Set("", "top", "2"); }, "top = 2\n[s]\n"},
        EditCase{"mysql_section_removed", Dialect::Mysql, "[a]\nx\n[b]\ny = 1\n[A]\nz\n",
                 [](IniFile& ini) { EXPECT_TRUE(ini.RemoveSection("a")); }, "[b]\ny = 1\n"},
        EditCase{"spacing_asked_for_beside_the_file_style", Dialect::Mysql,
                 "[s]\na=1\n[t]\nb = 2\n",
                 [](IniFile& ini) {
                   // The spacing asked for overrides the file's own for new lines. c = 3 goes to
                   // the end of [s]; then a = 4 goes in right after the last a and so lands above
                   // c. In [t], whose style is spaced, both d lines come out tight.
                   ini.Set("s", "c", "3", Uncomment::No, Spacing::Spaced);
                   ini.Add("s", "a", "4", Spacing::Spaced);
                   ini.SetAll("t", "d", {"5", "6"}, Spacing::Tight);
                 },
                 "[s]\na=1\na = 4\nc = 3\n[t]\nb = 2\nd=5\nd=6\n"},
        EditCase{"profile_spacing_asked_for", Dialect::Profile, "[s]\r\na=1\r\n",
                 [](IniFile& ini) {
                   // Spacing shapes only a line that is newly made: b is written as "b = 2", while
                   // a is there already and keeps its tight form as a=3.
                   ini.Set("s", "b", "2", Uncomment::No, Spacing::Spaced);
                   ini.Set("s", "a", "3", Uncomment::No, Spacing::Spaced);
                 },
                 "[s]\r\na=3\r\nb = 2\r\n"},
        EditCase{"empty_section_added_once", Dialect::Mysql, "[a]\nx = 1",
                 [](IniFile& ini) {
                   // The blanks around the name are dropped, and the last line, which had no line
                   // end, gets one before the header.
                   EXPECT_TRUE(ini.AddSection(" b "));
                   // Mysql finds [a] under A, and below it the [b] just added under B, so neither
                   // is added again. Php compares names as spelt, and in the next row [A] is added
                   // beside [a].
                   EXPECT_FALSE(ini.AddSection("A"));
                   EXPECT_FALSE(ini.AddSection("B"));
                 },
                 "[a]\nx = 1\n[b]\n"},
        EditCase{"php_sections_as_spelt_added", Dialect::Php, "[a]\r\n",
                 [](IniFile& ini) { EXPECT_TRUE(ini.AddSection("A")); }, "[a]\r\n[A]\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// No expected text is needed, since a refused edit must leave the text it began with.
struct RefusalCase {
  const char* name;
  Dialect dialect;
  std::string text;
  std::function<void(IniFile&)> edit;
};

class DialectRefusal : public ::testing::TestWithParam<RefusalCase> {};

// What a dialect cannot read back is refused, naming the dialect, and
// changes nothing.
TEST_P(DialectRefusal, RefusesAndWritesNothing) {
  const RefusalCase& c = GetParam();
  IniFile ini = IniFile::FromText("f.ini", c.text, c.dialect);
  // Keeps what the edit raised, so that number, kind and message can be checked after it.
  const Raised e = RaisedBy([&] { c.edit(ini); });
  EXPECT_EQ(e.number, errIllegalChars);
  EXPECT_EQ(e.kind, ErrorKind::Refused);
  // Only the dialect's name followed by the word dialect is looked for, which leaves the rest of
  // the wording free to change.
  EXPECT_NE(e.what.find(std::string(IniFile::NameOf(c.dialect)) + " dialect"), std::string::npos)
      << e.what;
  EXPECT_EQ(ini.Text(), c.text);
}

// Php and Profile refuse a line without a value. Python refuses a second k beside the one already
// in [s], although Set on that key would be an ordinary edit.
INSTANTIATE_TEST_SUITE_P(
    Dialects, DialectRefusal,
    ::testing::Values(RefusalCase{"php_has_no_flags", Dialect::Php, "[s]\nk = 1\n",
                                  [](IniFile& ini) { ini.SetFlag("s", "f"); }},
                      RefusalCase{"profile_has_no_flags", Dialect::Profile, "[s]\nk=1\n",
                                  [](IniFile& ini) { ini.SetFlag("s", "f"); }},
                      RefusalCase{"python_has_no_repeats", Dialect::Python, "[s]\nk = 1\n",
                                  [](IniFile& ini) { ini.Add("s", "k", "2"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialectAddSection, RefusesANameNoHeaderHoldsAndWritesNothing) {
  IniFile ini = IniFile::FromText("f.ini", "[s]\n", Dialect::Mysql);
  // The first name would split the header over two lines. The second is empty once its blanks are
  // dropped, as they are for " b " above.
  for (const char* name : {"a\nb", " "}) {
    const Raised e = RaisedBy([&] { ini.AddSection(name); });
    EXPECT_EQ(e.kind, ErrorKind::Refused) << e.what;
    EXPECT_EQ(ini.Text(), "[s]\n");
  }
}

TEST(DialectNames, NameEachDialectAndNoOther) {
  // Each name must lead back to the dialect it came from. The list is written by hand, so a
  // dialect added to the enumeration is tested only once it is added here too.
  for (const Dialect dialect :
       {Dialect::Profile, Dialect::Python, Dialect::Php, Dialect::Mysql, Dialect::Ansible}) {
    EXPECT_EQ(IniFile::DialectNamed(IniFile::NameOf(dialect)), dialect);
  }
  // Names match exactly: neither other capitals, as in PHP, nor a trailing blank, as in "mysql ",
  // is forgiven. An unknown name gives nullopt and raises nothing.
  for (const char* wrong : {"", "PHP", "ini", "mysql ", "configparser"}) {
    EXPECT_EQ(IniFile::DialectNamed(wrong), std::nullopt) << wrong;
  }
}

}  // namespace
}  // namespace corvane::testing
