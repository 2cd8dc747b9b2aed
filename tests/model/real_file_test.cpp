#include <gtest/gtest.h>

#include "posix/file_system.hpp"
#include "posix/profile_store.hpp"
#include "support.hpp"
#include "temp_dir.hpp"

namespace corvane::testing {
namespace {

// The object model over the Linux store and real files.
class RealFile : public ::testing::Test {
 protected:
  // Writes the bytes before opening, as OpenExisting refuses a missing file. The name needs a
  // variable because the call takes it by reference.
  Ref<clsCorvane> Open(const std::string& bytes) {
    dir.Write("test.INI", bytes);
    String name = u"test.INI";
    return helper.OpenExisting(name, dir.Text());
  }

  // Members are destroyed in reverse order, so the directory outlives the helper.
  TempDir dir;
  clsHelper helper{std::make_shared<posix::PosixProfileStore>(),
                   std::make_shared<posix::PosixFileSystem>()};
};

TEST_F(RealFile, EditsByAnotherProgramAreSeenAfterRefresh) {
  Ref<clsCorvane> file = Open("[a]\nk=1\n");
  dir.Write("test.INI", "[a]\nk=2\nnew=3\n[b]\nx=4\n");
  EXPECT_EQ(file->GetValue(u"a", u"k"), u"2") << "values are never cached";
  EXPECT_FALSE(file->KeyExists(u"a", u"new"));
  // Refreshing the sections also renews the keys under them, so 'new' in [a] appears along with
  // [b].
  file->Sections()->Refresh();
  EXPECT_EQ(file->GetValue(u"a", u"new"), u"3");
  EXPECT_EQ(file->GetValue(u"b", u"x"), u"4");
}

TEST_F(RealFile, ValuesReadBackExactlyAsAssigned) {
  Ref<clsCorvane> file = Open("[s]\nk=1\n");
  // Outer blanks and a surrounding pair of quotes are what profile readers usually strip, so such
  // values come back whole only if writing protects them.
  for (const String& value :
       {String(u" both "), String(u"\"q\""), String(u"'s'"), String(u"\""), String(u"\"\""),
        String(u"'"), String(u"a\"b"), String(u" \"x\" "), String(u"caf\u00e9 \U0001F600")}) {
    file->SetValue(u"s", u"k", value);
    EXPECT_EQ(file->GetValue(u"s", u"k"), value) << Narrow(value);
  }
}

TEST_F(RealFile, ReadsAreNeverCut) {
  std::string text;
  // These names alone come to 74,890 characters, which would overrun a fixed buffer of 65,536.
  for (int i = 0; i < 4000; ++i) text += "[section number " + std::to_string(i) + "]\n";
  text += "[last]\n";
  for (int i = 0; i < 4000; ++i) text += "key number " + std::to_string(i) + "=v\n";
  Ref<clsCorvane> file = Open(text);
  EXPECT_EQ(file->Sections()->Count(), 4001);
  EXPECT_EQ(file->GetSection(u"last")->Keys()->Count(), 4000);
  // 32767 characters in all. The different last one makes the loss of even a single character
  // visible.
  const String longest = String(32766, u'x') + u"y";
  file->SetValue(u"last", u"key number 3999", longest);
  EXPECT_EQ(file->GetValue(u"last", u"key number 3999"), longest);
}

TEST_F(RealFile, SectionsCountOverflowsBeyond32767WhileLookupAndEnumerationWork) {
  std::string text;
  // Makes s0 to s32767, which is 32768 sections and one too many for Count.
  for (int i = 0; i <= 32767; ++i) text += "[s" + std::to_string(i) + "]\n";
  Ref<clsCorvane> file = Open(text);
  EXPECT_EQ(RaisedBy([&] { file->Sections()->Count(); }),
            (Raised{0x800A0006, u"Corvane.clsSections", u"Overflow"}));
  EXPECT_EQ(file->Sections()->NewEnum().size(), 32768u);
  EXPECT_EQ(file->GetSection(u"S32767")->Name(), u"s32767");
}

TEST_F(RealFile, TextTheFileCannotHoldIsRefusedAndTheFileKeepsItsBytes) {
  Ref<clsCorvane> file = Open("[s]\nk=1\n");
  // A high surrogate without its partner has no valid encoding. The hex escape ends at 'y' only
  // because that is no hex digit; a letter from a to f would be taken into it.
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
  // Written after loading, so the tree knows neither name. Both additions must consult the file
  // itself, and without regard to case, or they would overwrite what the other program stored.
  dir.Write("test.INI", "[s]\nk=1\nlate = keep\n[Late]\nx=keep\n");
  EXPECT_EQ(RaisedBy([&] { file->AddNewSection(u"LATE"); }).number, errSectionExists);
  EXPECT_EQ(RaisedBy([&] { file->GetSection(u"s")->Keys()->Add(u"Late", u"v"); }).number,
            errKeyExists);
  EXPECT_EQ(dir.Read("test.INI"), "[s]\nk=1\nlate = keep\n[Late]\nx=keep\n");
}

TEST_F(RealFile, HeldKeyWritesItsSectionBackAfterDeleteSection) {
  Ref<clsCorvane> file = Open("[gone]\nk=1\n[stay]\n");
  Ref<clsKey> key = file->GetSection(u"gone")->Keys()->Item(u"k");
  file->DeleteSection(u"gone");
  EXPECT_EQ(dir.Read("test.INI"), "[stay]\n");
  // The key is now the only object held, and it keeps alive what it needs to write.
  file = {};
  key->Value(u"back");
  EXPECT_EQ(key->Value(), u"back");
  EXPECT_NE(dir.Read("test.INI").find("[gone]"), std::string::npos);
}

}  // namespace
}  // namespace corvane::testing
