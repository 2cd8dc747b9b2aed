// IniFile over a text in memory (FromText, Text) and the text of a value
// (ValueText).
#include <gtest/gtest.h>

#include <functional>

#include "corvane/ini.hpp"
#include "raised.hpp"
#include "temp_dir.hpp"
#include "unprivileged.hpp"

namespace corvane::testing {
namespace {

using Names = std::vector<std::string>;

// The edit takes any IniFile, so the same function runs once on a file and once on a text in
// memory.
struct EditCase {
  const char* name;
  std::string text;
  std::function<void(IniFile&)> edit;
};

class TextEdit : public ::testing::TestWithParam<EditCase> {
 protected:
  TempDir dir;
};

// The text an edit leaves is byte for byte what the store writes to a file
// that held the same text.
TEST_P(TextEdit, MakesTheBytesTheStoreWrites) {
  // The file's result is the measure for the text's. No expected bytes are written in the table,
  // so a new edit needs just its input and the calls.
  const EditCase& c = GetParam();
  dir.Write("app.ini", c.text);
  IniFile file = IniFile::Open((dir.path() / "app.ini").string());
  c.edit(file);
  // The name is a label for Path() and for messages, and the content comes from the second
  // argument.
  IniFile text = IniFile::FromText("<stdin>", c.text);
  c.edit(text);
  EXPECT_EQ(text.Text(), dir.Read("app.ini"));
  // Text() of an IniFile on disk has to agree with a raw reading of that file as well.
  EXPECT_EQ(file.Text(), dir.Read("app.ini"));
}

// Blanks around one '=', a comment and a blank line between sections give an edit something to
// disturb.
const std::string kCrLf = "; top\r\n[db]\r\nhost = a\r\nport=1\r\n\r\n[web]\r\nroot=/\r\n";
constexpr char kUtf16Bytes[] = "\xFF\xFE[\0s\0]\0\n\0k\0=\0v\0\n\0";  // [s] k=v, UTF-16LE
// The length is given because every second byte after the mark is NUL, and a string made from the
// pointer alone would stop at the first. The 1 taken off is the NUL the compiler adds, which
// leaves 18 bytes: the mark and eight units.
const std::string kUtf16(kUtf16Bytes, sizeof kUtf16Bytes - 1);

// The rows include the cases where a write must add more than its own line: a text without a last
// line ending, an empty one, and one in UTF-16, whose encoding has to be kept. In "several" each
// edit works on what the one before it left.
INSTANTIATE_TEST_SUITE_P(
    Edits, TextEdit,
    ::testing::Values(
        EditCase{"value_in_crlf", kCrLf, [](IniFile& ini) { ini.Set("DB", "port", "2"); }},
        EditCase{"new_key", kCrLf, [](IniFile& ini) { ini.Set("db", "user", " spaced "); }},
        EditCase{"new_section", kCrLf, [](IniFile& ini) { ini.Set("cache", "size", "10"); }},
        EditCase{"without_last_line_ending", "[s]\nk=v",
                 [](IniFile& ini) { ini.Set("t", "k", "v"); }},
        EditCase{"key_removed", kCrLf, [](IniFile& ini) { ini.Remove("db", "host"); }},
        EditCase{"section_removed", kCrLf, [](IniFile& ini) { ini.RemoveSection("db"); }},
        EditCase{"utf16", kUtf16, [](IniFile& ini) { ini.Set("s", "k", "w"); }},
        EditCase{"empty", "", [](IniFile& ini) { ini.Set("s", "k", "v"); }},
        EditCase{"several", kCrLf,
                 [](IniFile& ini) {
                   ini.Set("web", "root", "/srv");
                   ini.Remove("db", "port");
                   ini.Set("new", "k", "'q'");
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FromText, ReadsAsAFileOfTheBytesIsReadAndNamesItsName) {
  const IniFile ini = IniFile::FromText("<stdin>", kCrLf);
  EXPECT_EQ(ini.Path(), "<stdin>");
  EXPECT_EQ(ini.Sections(), (Names{"db", "web"}));
  EXPECT_EQ(ini.Get("db", "host"), "a");
  EXPECT_EQ(ini.Get<int>("db", "port"), 1);
  // The mark at the start decides the encoding, for a text in memory as for a file.
  EXPECT_EQ(IniFile::FromText("-", kUtf16).Get("s", "k"), "v");
  // The error names the label given to FromText where it would name a file's path.
  const Raised e = RaisedBy([] { IniFile::FromText("<stdin>", "[caf\xE9]\n").Sections(); });
  EXPECT_EQ(e.kind, ErrorKind::Refused);
  EXPECT_EQ(e.what,
            "The name 'caf\xEF\xBF\xBD' in '<stdin>' is not text that UTF-8 can give "
            "unchanged.");
}

TEST(FromText, ItsWritesReadBackAndARefusalChangesNoByte) {
  IniFile ini = IniFile::FromText("t", kCrLf);
  ini.Set("db", "port", "2");
  EXPECT_EQ(ini.Get("db", "port"), "2");
  EXPECT_EQ(ini.Keys("db"), (Names{"host", "port"}));
  // Taken after a successful Set, so the refusal must keep that change and not fall back to the
  // text first given.
  const std::string before = ini.Text();
  EXPECT_EQ(RaisedBy([&] { ini.Set("db", "a=b", "v"); }).kind, ErrorKind::Refused);
  EXPECT_EQ(ini.Text(), before);
}

TEST(Text, OfAFileIsItsBytesNowAndOfAnUnreadableOneRaises) {
  TempDir dir;
  dir.Write("app.ini", kCrLf);
  const std::string path = (dir.path() / "app.ini").string();
  const IniFile ini = IniFile::Open(path);
  EXPECT_EQ(ini.Text(), kCrLf);
  // Changed behind the open object: Text() reads the file again and does not answer from what was
  // there at the opening.
  dir.Write("app.ini", "[other]\n");
  EXPECT_EQ(ini.Text(), "[other]\n");
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  // Closed after the opening, so it is the later reading that fails. The directory is opened to
  // all above so that the path itself can still be reached.
  std::filesystem::permissions(path, std::filesystem::perms::none);
  const int failures = RunUnprivileged([&] {
    const Raised e = RaisedBy([&] { ini.Text(); });
    return e.kind == ErrorKind::FileFailed &&
                   e.what == "Unable to read the INI file '" + path + "': Permission denied."
               ? 0
               : 1;
  });
  EXPECT_EQ(failures, 0);
}

struct ValueCase {
  const char* name;
  std::string value;
  // What stands after the '=' on the key's line, with the added quotes where the value needs them.
  std::string text;
};

class ValueText : public ::testing::TestWithParam<ValueCase> {};

// The value's text on a key's line reads back as the value.
TEST_P(ValueText, ReadsBackAsTheValue) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(IniFile::ValueText(c.value), c.text);
  // The second half of the check: the text is put on a real line and read, so the writing and the
  // reading rule cannot drift apart.
  EXPECT_EQ(IniFile::FromText("t", "[s]\nk=" + c.text + "\n").Get("s", "k"), c.value);
}

// Quotes are added when a value begins or ends with a blank or tab, or when its first and last
// characters are the same quote. Reading takes off one outer pair, so ""q"" gives "q" back. A lone
// quote is its own first and last character and becomes three, while "q' has unlike ends and stays
// bare.
INSTANTIATE_TEST_SUITE_P(Values, ValueText,
                         ::testing::Values(ValueCase{"plain", "localhost", "localhost"},
                                           ValueCase{"empty", "", ""},
                                           ValueCase{"outer_blanks", " x ", "\" x \""},
                                           ValueCase{"leading_tab", "\tx", "\"\tx\""},
                                           ValueCase{"inner_tab", "a\tb", "a\tb"},
                                           ValueCase{"double_quoted", "\"q\"", "\"\"q\"\""},
                                           ValueCase{"single_quoted", "'q'", "\"'q'\""},
                                           ValueCase{"one_quote", "\"", "\"\"\""},
                                           ValueCase{"quotes_inside", "a \"b\" c", "a \"b\" c"},
                                           ValueCase{"unlike_quotes", "\"q'", "\"q'"},
                                           ValueCase{"equals_and_semicolon", "a=b ;c", "a=b ;c"},
                                           ValueCase{"utf8", "caf\xC3\xA9", "caf\xC3\xA9"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValueTextRefusal, NoLineHoldsALineBreakOrANul) {
  // The third value is given its length of 3, as it would otherwise end before the NUL and be an
  // allowed "a".
  for (const std::string& value :
       {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3)}) {
    const Raised e = RaisedBy([&] { IniFile::ValueText(value); });
    EXPECT_EQ(e.number, errIllegalChars);
    EXPECT_EQ(e.kind, ErrorKind::Refused);
  }
  // No file or key is named, since ValueText is given the value alone. The line break is shown as
  // a backslash and an n.
  EXPECT_EQ(RaisedBy([] { IniFile::ValueText("a\nb"); }).what,
            "The value 'a\\nb' contains line breaks or NUL characters, which no line can hold.");
}

}  // namespace
}  // namespace corvane::testing
