/*
 * Asks a DialectIndex for edits and compares the whole text afterwards, so that a change outside
 * the intended lines fails as much as a wrong value does. An edit call leaves the text alone: it
 * answers with a kind and one splice, a range and its replacement, which the tests apply
 * themselves. The table pairs a text and an edit with the expected text or a refusal, and small
 * factory functions put off each edit until the test has built the reading. Two more tests cover a
 * name with a NUL in it and the reading back of written values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "inifile/dialect_index.hpp"

namespace corvane::inifile {
namespace {

using Reading = DialectIndex<char>;
using EditOf = std::function<Edit<char>(const Reading&)>;

struct EditCase {
  const char* name;
  Dialect dialect;
  const char* before;
  EditOf edit;
  const char* after;  // the whole text afterwards; nullptr where the edit is refused
  // Changed is no refusal, so it serves as the default: a row with a null after that names nothing
  // here expects Unrepresentable. Rows refused for another reason, such as Held, name it.
  EditKind refusal = EditKind::Changed;
};

// The factories capture by value because the edit runs long after the table was initialised, when
// their parameters are gone. The captured pointers stay good as the rows pass string literals.
EditOf Set(const char* section, const char* key, const char* value, bool uncomment = false) {
  return [=](const Reading& r) { return r.SetValue(section, key, value, uncomment); };
}
EditOf Flag(const char* section, const char* key, bool uncomment = false) {
  return [=](const Reading& r) { return r.SetFlag(section, key, uncomment); };
}
EditOf Add(const char* section, const char* key, const char* value) {
  return [=](const Reading& r) { return r.AddValue(section, key, value); };
}
// The pair is a flag mark and a text: false with "2" picks the line whose value is 2 among the
// repeats of the key.
EditOf RemoveValue(const char* section, const char* key, const char* value) {
  return [=](const Reading& r) { return r.RemoveValue(section, key, {false, value}); };
}
// The same call with the flag mark set and no text, for a line that is a name alone.
EditOf RemoveFlag(const char* section, const char* key) {
  return [=](const Reading& r) { return r.RemoveValue(section, key, {true, {}}); };
}
EditOf RemoveKey(const char* section, const char* key) {
  return [=](const Reading& r) { return r.RemoveKey(section, key); };
}
// The vector is copied into the closure, but its elements are only views; they have to point at
// text that outlives the table, as literals do.
EditOf SetList(const char* section, const char* key, std::vector<std::string_view> values) {
  return [=](const Reading& r) { return r.SetValues(section, key, values); };
}
EditOf AddSection(const char* section) {
  return [=](const Reading& r) { return r.AddSection(section); };
}
EditOf RemoveSection(const char* section) {
  return [=](const Reading& r) { return r.RemoveSection(section); };
}

// Holds a key before the first header, an inline comment, a commented-out key, a quoted value and
// a section without keys. The blank line and "; next" at the end of [PHP] show where a new key
// goes: right after include_path, not below the comment that leads to the next section.
constexpr char kPhpIni[] =
    "; banner\n"
    "top = 1\n"
    "[PHP]\n"
    "max_execution_time = 30 ; seconds\n"
    ";date.timezone =\n"
    "include_path = \".:/usr/share/php\"\n"
    "\n"
    "; next\n"
    "[Date]\n";

// The group mysqld stands twice with [client] between, and mysql reads both parts as one. Removing
// it has to take out both, with their comments and the !includedir line, and leave "# server" and
// [client]. As an edit has a single splice, its range spans both parts and its text carries
// [client] through.
constexpr char kMyCnf[] =
    "# server\n"
    "[mysqld]\n"
    "port = 3306 # default\n"
    "# max_connections = 100\n"
    "#skip-name-resolve\n"
    "skip-external-locking\n"
    "!includedir /etc/mysql/conf.d/\n"
    "[client]\n"
    "user=me\n"
    "[mysqld]\n"
    "bind-address=::1\n";

constexpr char kRepeated[] = "[s]\nk=1\nx=0\nk=2\nk=3\n";
// The value of classifiers lies on the two indented lines below it. Setting or removing the key
// has to cover all three lines, or A and B would be left behind.
constexpr char kSetupCfg[] = "[metadata]\nname = pkg\nclassifiers =\n  A\n  B\nurl = u\n";

// Blanks around = follow the section's own keys, or else the file's: [Date] has no keys, so its
// new line is spaced like the rest. On a tie, as with a = 1 beside b=2, or where the file has no
// key at all, the new line is tight. A last line without a line break gets one before anything is
// added. Python refuses v for the flag k above the indented x = 1, which would then read as a
// continuation of v.
const EditCase kEdits[] = {
    // Setting a value: the inline comment and the quoting stay.
    {"PhpSetKeepsInlineComment", Dialect::Php, "[s]\na = 1 ; c\n", Set("s", "a", "2"),
     "[s]\na = 2 ; c\n"},
    {"PhpSetKeepsQuotes", Dialect::Php, kPhpIni, Set("PHP", "include_path", ".:/opt"),
     "; banner\ntop = 1\n[PHP]\nmax_execution_time = 30 ; seconds\n;date.timezone =\n"
     "include_path = \".:/opt\"\n\n; next\n[Date]\n"},
    {"PhpSetQuotesWhatWouldReadOtherwise", Dialect::Php, "[s]\na = 1\n", Set("s", "a", "x;y\"z"),
     "[s]\na = \"x;y\\\"z\"\n"},
    {"PhpSetSameValueChangesNothing", Dialect::Php, "[s]\na = \"x\" ; c\n", Set("s", "a", "x"),
     "[s]\na = \"x\" ; c\n"},
    {"MysqlSetKeepsComment", Dialect::Mysql, kMyCnf, Set("mysqld", "port", "3307"),
     "# server\n[mysqld]\nport = 3307 # default\n# max_connections = 100\n#skip-name-resolve\n"
     "skip-external-locking\n!includedir /etc/mysql/conf.d/\n[client]\nuser=me\n[mysqld]\n"
     "bind-address=::1\n"},
    {"MysqlSetQuotesHashAndEscapesBackslash", Dialect::Mysql, "[s]\na = 1\nb = 2\n",
     Set("s", "a", "x#y\\z"), "[s]\na = \"x#y\\\\z\"\nb = 2\n"},
    {"MysqlSetEscapesBackslash", Dialect::Mysql, "[s]\na = 1\n", Set("s", "a", "C:\\tmp"),
     "[s]\na = C:\\\\tmp\n"},
    {"MysqlSetLastRepeat", Dialect::Mysql, kRepeated, Set("s", "k", "9"),
     "[s]\nk=1\nx=0\nk=2\nk=9\n"},
    {"ProfileSetFirstRepeat", Dialect::Profile, kRepeated, Set("s", "k", "9"),
     "[s]\nk=9\nx=0\nk=2\nk=3\n"},
    {"PythonContinuedValueReplacedWhole", Dialect::Python, kSetupCfg,
     Set("metadata", "classifiers", "C"), "[metadata]\nname = pkg\nclassifiers = C\nurl = u\n"},
    {"SetEmptyValueAfterSpacedDelimiter", Dialect::Php, "[s]\nk =\n", Set("s", "k", "v"),
     "[s]\nk = v\n"},
    // New lines: after the section's last key line, in its style.
    {"NewKeyInSpacedSection", Dialect::Php, kPhpIni, Set("PHP", "memory_limit", "128M"),
     "; banner\ntop = 1\n[PHP]\nmax_execution_time = 30 ; seconds\n;date.timezone =\n"
     "include_path = \".:/usr/share/php\"\nmemory_limit = 128M\n\n; next\n[Date]\n"},
    {"NewKeyInTightSectionOfSpacedFile", Dialect::Mysql, kMyCnf, Set("client", "host", "h"),
     "# server\n[mysqld]\nport = 3306 # default\n# max_connections = 100\n#skip-name-resolve\n"
     "skip-external-locking\n!includedir /etc/mysql/conf.d/\n[client]\nuser=me\nhost=h\n"
     "[mysqld]\nbind-address=::1\n"},
    {"NewKeyInSectionWithoutKeysTakesTheFiles", Dialect::Php, kPhpIni,
     Set("Date", "date.timezone", "UTC"),
     "; banner\ntop = 1\n[PHP]\nmax_execution_time = 30 ; seconds\n;date.timezone =\n"
     "include_path = \".:/usr/share/php\"\n\n; next\n[Date]\ndate.timezone = UTC\n"},
    {"ProfileNewKeyInSpacedSection", Dialect::Profile, "[s]\na = 1\n", Set("s", "b", "2"),
     "[s]\na = 1\nb = 2\n"},
    {"ProfileNewKeyOnTieIsTight", Dialect::Profile, "[s]\na = 1\nb=2\n", Set("s", "c", "3"),
     "[s]\na = 1\nb=2\nc=3\n"},
    {"NewSectionInFileStyle", Dialect::Python, kSetupCfg, Set("tool", "k", "v"),
     "[metadata]\nname = pkg\nclassifiers =\n  A\n  B\nurl = u\n[tool]\nk = v\n"},
    {"MergedGroupGetsNewKeyInItsLastSection", Dialect::Mysql, "[s]\na=1\n[t]\n[s]\nb=2\n",
     Set("s", "c", "3"), "[s]\na=1\n[t]\n[s]\nb=2\nc=3\n"},
    // Uncommenting in place, only where the key is missing.
    {"PhpUncomment", Dialect::Php, kPhpIni, Set("PHP", "date.timezone", "UTC", true),
     "; banner\ntop = 1\n[PHP]\nmax_execution_time = 30 ; seconds\ndate.timezone = UTC\n"
     "include_path = \".:/usr/share/php\"\n\n; next\n[Date]\n"},
    {"MysqlUncomment", Dialect::Mysql, kMyCnf, Set("mysqld", "max-connections", "200", true),
     "# server\n[mysqld]\nport = 3306 # default\nmax_connections = 200\n#skip-name-resolve\n"
     "skip-external-locking\n!includedir /etc/mysql/conf.d/\n[client]\nuser=me\n[mysqld]\n"
     "bind-address=::1\n"},
    {"MysqlUncommentFlag", Dialect::Mysql, kMyCnf, Flag("mysqld", "skip-name-resolve", true),
     "# server\n[mysqld]\nport = 3306 # default\n# max_connections = 100\nskip-name-resolve\n"
     "skip-external-locking\n!includedir /etc/mysql/conf.d/\n[client]\nuser=me\n[mysqld]\n"
     "bind-address=::1\n"},
    {"ProfileUncomment", Dialect::Profile, "[s]\n  ;k=1\nx=2\n", Set("s", "k", "5", true),
     "[s]\n  k=5\nx=2\n"},
    {"ProfileUncommentIgnoredWhereTheKeyIs", Dialect::Profile, "[s]\n;k=1\nk=2\n",
     Set("s", "k", "5", true), "[s]\n;k=1\nk=5\n"},
    {"UncommentWithoutCommentAddsLine", Dialect::Python, "[s]\na = 1\n", Set("s", "b", "2", true),
     "[s]\na = 1\nb = 2\n"},
    {"WithoutUncommentTheCommentStays", Dialect::Php, "[s]\n;k = 1\n", Set("s", "k", "2"),
     "[s]\nk=2\n;k = 1\n"},
    // Flags.
    {"MysqlAddFlag", Dialect::Mysql, "[mysqld]\nport = 1\n", Flag("mysqld", "skip-networking"),
     "[mysqld]\nport = 1\nskip-networking\n"},
    {"MysqlFlagHeldChangesNothing", Dialect::Mysql, kMyCnf, Flag("mysqld", "skip_external_locking"),
     kMyCnf},
    {"MysqlKeyBecomesFlag", Dialect::Mysql, "[s]\nk = 1 # c\n", Flag("s", "k"), "[s]\nk # c\n"},
    {"MysqlFlagGetsValue", Dialect::Mysql, "[s]\nk\n", Set("s", "k", "1"), "[s]\nk=1\n"},
    {"PythonRemoveFlag", Dialect::Python, "[s]\nflag\nk = 1\n", RemoveFlag("s", "flag"),
     "[s]\nk = 1\n"},
    {"ProfileHasNoFlags", Dialect::Profile, "[s]\n", Flag("s", "k"), nullptr},
    {"PhpHasNoFlags", Dialect::Php, "[s]\n", Flag("s", "k"), nullptr},
    // Repeated keys.
    {"MysqlAddRepeatAfterTheLast", Dialect::Mysql, "[s]\nk=1\nx=2\n", Add("s", "k", "3"),
     "[s]\nk=1\nk=3\nx=2\n"},
    {"AddOfAMissingKeyIsASet", Dialect::Mysql, "[s]\nx=2\n", Add("s", "k", "3"), "[s]\nx=2\nk=3\n"},
    {"PythonRefusesARepeat", Dialect::Python, "[s]\nk = 1\n", Add("s", "k", "2"), nullptr},
    {"RemoveOneByValue", Dialect::Mysql, kRepeated, RemoveValue("s", "k", "2"),
     "[s]\nk=1\nx=0\nk=3\n"},
    {"RemoveAll", Dialect::Php, kRepeated, RemoveKey("s", "k"), "[s]\nx=0\n"},
    {"RemoveContinuedKey", Dialect::Python, kSetupCfg, RemoveKey("metadata", "classifiers"),
     "[metadata]\nname = pkg\nurl = u\n"},
    {"SetListKeepsLinesInPlace", Dialect::Mysql, kRepeated, SetList("s", "k", {"3", "4", "1"}),
     "[s]\nk=1\nx=0\nk=3\nk=4\n"},
    {"SetListOfNoneRemovesAll", Dialect::Mysql, kRepeated, SetList("s", "k", {}), "[s]\nx=0\n"},
    {"SetListOfAMissingKey", Dialect::Php, "[s]\nx = 0\n", SetList("s", "k", {"1", "2"}),
     "[s]\nx = 0\nk = 1\nk = 2\n"},
    {"SetListUnchanged", Dialect::Mysql, kRepeated, SetList("s", "k", {"1", "2", "3"}), kRepeated},
    {"PythonRefusesAListOfTwo", Dialect::Python, "[s]\n", SetList("s", "k", {"1", "2"}), nullptr},
    // The section "" where keys before the first header are read.
    {"PhpSetNamelessKey", Dialect::Php, kPhpIni, Set("", "top", "2"),
     "; banner\ntop = 2\n[PHP]\nmax_execution_time = 30 ; seconds\n;date.timezone =\n"
     "include_path = \".:/usr/share/php\"\n\n; next\n[Date]\n"},
    {"PhpNewNamelessKey", Dialect::Php, kPhpIni, Set("", "next", "3"),
     "; banner\ntop = 1\nnext = 3\n[PHP]\nmax_execution_time = 30 ; seconds\n;date.timezone =\n"
     "include_path = \".:/usr/share/php\"\n\n; next\n[Date]\n"},
    {"PhpFirstNamelessKeyGoesFirst", Dialect::Php, "[s]\n", Set("", "k", "1"), "k=1\n[s]\n"},
    {"PythonHasNoNamelessSection", Dialect::Python, "k = 1\n[s]\n", Set("", "k", "2"), nullptr},
    // Sections.
    {"AddSection", Dialect::Python, "[a]\nk = 1", AddSection("b"), "[a]\nk = 1\n[b]\n"},
    {"AddSectionHeldAsSpelt", Dialect::Mysql, "[Client]\n", AddSection("client"), nullptr,
     EditKind::Held},
    {"PythonSectionOfOtherCaseIsNew", Dialect::Python, "[Client]\n", AddSection("client"),
     "[Client]\n[client]\n"},
    {"RemoveMergedSection", Dialect::Mysql, kMyCnf, RemoveSection("MYSQLD"),
     "# server\n[client]\nuser=me\n"},
    // What would not read back as asked is refused.
    {"PythonKeyWithColon", Dialect::Python, "[s]\n", Set("s", "a:b", "1"), nullptr},
    {"PhpKeyWithSemicolon", Dialect::Php, "[s]\n", Set("s", "a;b", "1"), nullptr},
    {"MysqlKeyWithHash", Dialect::Mysql, "[s]\n", Set("s", "a#b", "1"), nullptr},
    {"MysqlKeyLikeAComment", Dialect::Mysql, "[s]\n", Set("s", "#a", "1"), nullptr},
    {"KeyLikeAHeader", Dialect::Php, "[s]\n", Set("s", "[x]", "1"), nullptr},
    {"ValueWithLineBreak", Dialect::Python, "[s]\n", Set("s", "k", "a\nb"), nullptr,
     EditKind::UnrepresentableValue},
    {"PythonValueThatWouldTakeInTheNextLine", Dialect::Python, "[s]\nk\n  x = 1\n",
     Set("s", "k", "v"), nullptr},
    {"PythonValueWithTrailingBlankReadsTrimmed", Dialect::Python, "[s]\nk = 1\n",
     Set("s", "k", "2 "), nullptr, EditKind::UnrepresentableValue},
};

class DialectEditTest : public ::testing::TestWithParam<EditCase> {};

// A refused row ends at the kind. Otherwise the edit is applied to a copy, and a row whose edit is
// Unchanged has to give its own starting text as after.
TEST_P(DialectEditTest, ChangesOnlyItsLines) {
  const EditCase& c = GetParam();
  const std::string before = c.before;
  const Index<char> index(before);
  const Reading reading(index, c.dialect);
  const Edit<char> edit = c.edit(reading);
  if (!c.after) {
    EXPECT_EQ(edit.kind, c.refusal == EditKind::Changed ? EditKind::Unrepresentable : c.refusal);
    return;
  }
  std::string after = before;
  if (edit.kind == EditKind::Changed) {
    // The offsets count in the text before the edit, so they fit only the untouched copy. The end
    // is exclusive, while replace wants a length.
    after.replace(edit.splice.begin, edit.splice.end - edit.splice.begin, edit.splice.text);
  } else {
    EXPECT_EQ(edit.kind, EditKind::Unchanged);
  }
  EXPECT_EQ(after, c.after);
}

// The name of a row becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Edits, DialectEditTest, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// A name that a NUL cuts after a blank is read, listed and set trimmed.
TEST(DialectEditTest, KeyNameCutAtNulIsTrimmed) {
  // The length 11 carries the NUL into the string: 4 chars of header line, then k, a blank and the
  // NUL, then the 4 chars of x=1 and its line break. Without it the text would end after the
  // blank.
  const std::string before("[s]\nk \0x=1\n", 11);
  const Index<char> index(before);
  const Reading reading(index, Dialect::Mysql);
  EXPECT_EQ(reading.KeyNames("s"), std::vector<std::string_view>{"k"});
  const Edit<char> edit = reading.SetValue("s", "k", "2");
  ASSERT_EQ(edit.kind, EditKind::Changed);
  std::string after = before;
  after.replace(edit.splice.begin, edit.splice.end - edit.splice.begin, edit.splice.text);
  // Only the value changes; the blank, the NUL and the x after it stay in the line.
  EXPECT_EQ(after, std::string("[s]\nk \0x=2\n", 11));
}

// What an edit wrote reads back as asked, through the same dialect.
TEST(DialectEditTest, WrittenValuesReadBack) {
  struct Case {
    Dialect dialect;
    const char* value;
  };
  // Most of these values would come back changed if written bare: php would cut at the semicolon,
  // drop the outer blanks or take off the quotes, and mysql would cut at the hash. The python one
  // can stand as it is, since that dialect has no inline comments.
  for (const Case& c : {Case{Dialect::Php, "a \"b\" ; c"}, Case{Dialect::Php, " padded "},
                        Case{Dialect::Php, "'q'"}, Case{Dialect::Mysql, "'q'"},
                        Case{Dialect::Mysql, " a\\b # c "}, Case{Dialect::Python, "x ; y # z"}}) {
    const std::string before = "[s]\nk = 1\n";
    const Index<char> index(before);
    const Edit<char> edit = Reading(index, c.dialect).SetValue("s", "k", c.value);
    // A failure here leaves the whole test, later cases included, so the message gives the value
    // at which it stopped.
    ASSERT_EQ(edit.kind, EditKind::Changed) << c.value;
    std::string after = before;
    after.replace(edit.splice.begin, edit.splice.end - edit.splice.begin, edit.splice.text);
    // The first index describes the text before the edit; reading the new value takes one built
    // over the result.
    const Index<char> reread(after);
    EXPECT_EQ(Reading(reread, c.dialect).Read("s", "k")->text, c.value) << after;
  }
}

}  // namespace
}  // namespace corvane::inifile
