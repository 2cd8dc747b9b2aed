/*
 * Drives the object model against real files in a temporary directory and checks both what the
 * model answers and which bytes are left on disk. A test opens a file from given bytes, then edits
 * it through the model or overwrites it behind the model's back. Names come from the tree loaded
 * at opening or refresh, while values are read from the file, and several tests rest on that
 * difference.
 */
#include <gtest/gtest.h>

#include "platform/posix/file_system.hpp"
#include "platform/posix/profile_store.hpp"
#include "support.hpp"
#include "temp_dir.hpp"

namespace corvane::testing {
namespace {

// The object model over the Linux store and real files.
class RealFile : public ::testing::Test {
 protected:
  Ref<clsCorvane> Open(const std::string& bytes) {
    dir.Write("test.INI", bytes);
    String name = u"test.INI";
    return helper.OpenExisting(name, dir.Text());
  }

  TempDir dir;
  clsHelper helper{std::make_shared<posix::PosixProfileStore>(),
                   std::make_shared<posix::PosixFileSystem>()};
};

TEST_F(RealFile, EditsByAnotherProgramAreSeenAfterRefresh) {
  Ref<clsCorvane> file = Open("[a]\nk=1\n");
  // Written past the model, so the loaded tree still knows only section a with key k. The new
  // value of k shows at once, the key new only after Refresh.
  dir.Write("test.INI", "[a]\nk=2\nnew=3\n[b]\nx=4\n");
  EXPECT_EQ(file->GetValue(u"a", u"k"), u"2") << "values are never cached";
  EXPECT_FALSE(file->KeyExists(u"a", u"new"));
  file->Sections()->Refresh();
  EXPECT_EQ(file->GetValue(u"a", u"new"), u"3");
  EXPECT_EQ(file->GetValue(u"b", u"x"), u"4");
}

TEST_F(RealFile, ValuesReadBackExactlyAsAssigned) {
  Ref<clsCorvane> file = Open("[s]\nk=1\n");
  // Outer blanks and quotes are where a store could strip or add characters; a lone quote and an
  // empty quoted pair are the edge cases of such stripping.
  for (const String& value :
       {String(u" both "), String(u"\"q\""), String(u"'s'"), String(u"\""), String(u"\"\""),
        String(u"'"), String(u"a\"b"), String(u" \"x\" "), String(u"caf\u00e9 \U0001F600")}) {
    file->SetValue(u"s", u"k", value);
    EXPECT_EQ(file->GetValue(u"s", u"k"), value) << Narrow(value);
  }
}

TEST_F(RealFile, ReadsAreNeverCut) {
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "[section number " + std::to_string(i) + "]\n";
  text += "[last]\n";
  for (int i = 0; i < 4000; ++i) text += "key number " + std::to_string(i) + "=v\n";
  Ref<clsCorvane> file = Open(text);
  EXPECT_EQ(file->Sections()->Count(), 4001);
  EXPECT_EQ(file->GetSection(u"last")->Keys()->Count(), 4000);
  // 32766 units of x and a final y make 32767, so losing even the last unit shows.
  const String longest = String(32766, u'x') + u"y";
  file->SetValue(u"last", u"key number 3999", longest);
  EXPECT_EQ(file->GetValue(u"last", u"key number 3999"), longest);
}

TEST_F(RealFile, SectionsCountOverflowsBeyond32767WhileLookupAndEnumerationWork) {
  std::string text;
  // Numbers 0 to 32767 give 32768 sections, one more than a signed 16-bit count can hold.
  for (int i = 0; i <= 32767; ++i) text += "[s" + std::to_string(i) + "]\n";
  Ref<clsCorvane> file = Open(text);
  EXPECT_EQ(RaisedBy([&] { file->Sections()->Count(); }),
            (Raised{0x800A0006, u"Corvane.clsSections", u"Overflow"}));
  EXPECT_EQ(file->Sections()->NewEnum().size(), 32768u);
  // The last section is asked for with a capital S and answers with the spelling in the file.
  EXPECT_EQ(file->GetSection(u"S32767")->Name(), u"s32767");
}

TEST_F(RealFile, TextTheFileCannotHoldIsRefusedAndTheFileKeepsItsBytes) {
  Ref<clsCorvane> file = Open("[s]\nk=1\n");
  // A high surrogate with no partner has no UTF-8 form. The escape ends at y, which is no hex
  // digit.
  const String lone = u"x\xD800y";
  EXPECT_EQ(RaisedBy([&] { file->SetValue(u"s", u"k", lone); }).number, errIllegalChars);
  EXPECT_EQ(RaisedBy([&] { file->AddNewSection(lone); }).number, errIllegalChars);
  EXPECT_EQ(RaisedBy([&] { file->GetSection(u"s")->Keys()->Add(lone, u"v"); }).description,
            u"The name '" + lone +
                u"' contains characters that cannot be stored in the file's code page and cannot "
                u"be written to '" +
                dir.Text() + u"\\test.INI'.\r\nThe data has not been written.");
  EXPECT_EQ(dir.Read("test.INI"), "[s]\nk=1\n");
}

TEST_F(RealFile, AddRefusesNamesTheFileGainedAfterLoading) {
  Ref<clsCorvane> file = Open("[s]\nk=1\n");
  // The tree was loaded before these names came, so a check of the tree alone would miss them and
  // the add would go through.
  dir.Write("test.INI", "[s]\nk=1\nlate = keep\n[Late]\nx=keep\n");
  EXPECT_EQ(RaisedBy([&] { file->AddNewSection(u"LATE"); }).number, errSectionExists);
  EXPECT_EQ(RaisedBy([&] { file->GetSection(u"s")->Keys()->Add(u"Late", u"v"); }).number,
            errKeyExists);
  EXPECT_EQ(dir.Read("test.INI"), "[s]\nk=1\nlate = keep\n[Late]\nx=keep\n");
}

// The same names in other cases, in a UTF-8 file and in a UTF-16 one.
struct FoldedNames {
  const char* name;
  std::string bytes;  // [Café] Größe=groß, or [Ελλάδα] Όνομα=α
  String section;
  String key;
  std::string after;  // the key set to x
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw contents.
void PrintTo(const FoldedNames& c, std::ostream* os) { *os << c.name; }

class RealFileNames : public RealFile, public ::testing::WithParamInterface<FoldedNames> {};

TEST_P(RealFileNames, LookupsExistenceAndAddsAgreeOnEveryCase) {
  const FoldedNames& c = GetParam();
  Ref<clsCorvane> file = Open(c.bytes);
  EXPECT_TRUE(file->SectionExists(c.section));
  EXPECT_TRUE(file->KeyExists(c.section, c.key));
  Ref<clsSection> section = file->Sections()->Item(c.section);
  EXPECT_NE(section->Name(), c.section) << "the file's own spelling";
  EXPECT_EQ(RaisedBy([&] { file->Sections()->Add(c.section); }).number, errSectionExists);
  EXPECT_EQ(RaisedBy([&] { section->Keys()->Add(c.key, u"x"); }).number, errKeyExists);
  EXPECT_EQ(dir.Read("test.INI"), c.bytes);
  // The key is found under its folded name, so only the value changes and the line keeps the
  // file's own spelling.
  file->SetValue(c.section, c.key, u"x");
  EXPECT_EQ(dir.Read("test.INI"), c.after);
  // A section and key the file gained after the load are refused alike.
  dir.Write("test.INI", c.bytes);
  // Open writes an empty file first, so this tree holds no names. The bytes go back afterwards,
  // and the refusal must come from the file.
  Ref<clsCorvane> empty = Open("");
  dir.Write("test.INI", c.bytes);
  EXPECT_EQ(RaisedBy([&] { empty->AddNewSection(c.section); }).number, errSectionExists);
  EXPECT_EQ(dir.Read("test.INI"), c.bytes);
}

// UTF-16 little-endian bytes of ASCII and Greek text, with the mark.
std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  // Low byte first: U+0395 becomes 95 03.
  for (const char16_t unit : text) bytes += {char(unit & 0xFF), char(unit >> 8)};
  return bytes;
}

// Stops at the equals sign, so the same text serves before the edit with the value U+03B1 and
// after it with x.
const std::u16string kGreekFile =
    u"[\u0395\u03bb\u03bb\u03ac\u03b4\u03b1]\r\n\u038c\u03bd\u03bf\u03bc\u03b1=";

INSTANTIATE_TEST_SUITE_P(Files, RealFileNames,
                         ::testing::Values(FoldedNames{"utf8_accents",
                                                       "[Caf\xC3\xA9]\nGr\xC3\xB6\xC3\x9F"
                                                       "e=gro\xC3\x9F\n",
                                                       u"CAF\u00c9", u"GR\u00d6\u00dfE",
                                                       "[Caf\xC3\xA9]\nGr\xC3\xB6\xC3\x9F"
                                                       "e=x\n"},
                                           FoldedNames{"utf16_greek",
                                                       Utf16Bytes(kGreekFile + u"\u03b1\r\n"),
                                                       u"\u03b5\u039b\u039b\u0386\u0394\u0391",
                                                       u"\u03cc\u039d\u039f\u039c\u0391",
                                                       Utf16Bytes(kGreekFile + u"x\r\n")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealFile, HeldKeyWritesItsSectionBackAfterDeleteSection) {
  Ref<clsCorvane> file = Open("[gone]\nk=1\n[stay]\n");
  Ref<clsKey> key = file->GetSection(u"gone")->Keys()->Item(u"k");
  file->DeleteSection(u"gone");
  EXPECT_EQ(dir.Read("test.INI"), "[stay]\n");
  // Only the key is held from here on, and it must keep alive what it needs to reach the file.
  file = {};
  key->Value(u"back");
  EXPECT_EQ(key->Value(), u"back");
  EXPECT_NE(dir.Read("test.INI").find("[gone]"), std::string::npos);
}

}  // namespace
}  // namespace corvane::testing
