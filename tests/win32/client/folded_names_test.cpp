// Names that differ only in the case of letters beyond ASCII are one name
// through every member, in a file of the code page and in a UTF-16 file,
// and no edit writes a second spelling of a name the file holds.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "client_support.hpp"

namespace corvane::client {
namespace {

// One file's names in two spellings. The file is written with section and key, the calls use
// otherSection and otherKey, and what the file holds afterwards must still show the first pair.
struct FoldedCase {
  const char* name;
  bool utf16;
  std::wstring section;  // as the file spells it
  std::wstring key;
  std::wstring otherSection;  // the same names in other cases
  std::wstring otherKey;
};

// Lets the test framework print a case by its name instead of dumping the bytes of the structure.
void PrintTo(const FoldedCase& c, std::ostream* os) { *os << c.name; }

// The file's bytes for its text: UTF-16, or code page 1252.
std::string FileBytes(const FoldedCase& c, const std::wstring& text) {
  if (c.utf16) return Utf16File(std::u16string(text.begin(), text.end()));
  std::string bytes;
  // The cast keeps the low byte, which is right for these letters because code page 1252 gives
  // them their Unicode numbers: U+00E9 becomes the byte E9.
  for (const wchar_t unit : text) bytes += static_cast<char>(unit);  // Latin-1 letters alone
  return bytes;
}

class FoldedNames : public ::testing::TestWithParam<FoldedCase> {
 protected:
  void SetUp() override {
    // Under another code page the byte E9 could stand for a different letter, and the two
    // spellings would no longer match. The UTF-16 cases do not depend on the code page and run
    // everywhere.
    if (!GetParam().utf16 && GetACP() != 1252) {
      GTEST_SKIP() << "the code-page file is written for code page 1252";
    }
  }
  // Builds the expected content in the file's own spelling, so comparing it with Bytes also
  // catches a name rewritten in the caller's spelling.
  std::wstring Text(const std::wstring& value) const {
    const FoldedCase& c = GetParam();
    return L"[" + c.section + L"]\r\n" + c.key + L"=" + value + L"\r\n";
  }
  // Reads the file from disk, not through the object, so the comparisons see what was really
  // written.
  std::string Bytes() const { return ReadFile(dir_ / L"given.INI"); }

  TempDir dir_;
};

// Goes through the lookups first, then the adds that must be refused, then one edit. Each takes
// the other spelling, and the file is compared after the adds and again after the edit.
TEST_P(FoldedNames, ItemExistsAndAddAgreeOnEveryCase) {
  const FoldedCase& c = GetParam();
  const ComPtr<_clsCorvane> ini = OpenFile(dir_, FileBytes(c, Text(L"v")));
  ASSERT_TRUE(ini);
  Bstr section = NewBstr(c.otherSection), key = NewBstr(c.otherKey);
  VARIANT_BOOL exists = VARIANT_FALSE;
  ASSERT_EQ(ini->SectionExists(section.out(), &exists), S_OK);
  EXPECT_EQ(exists, VARIANT_TRUE);
  // Reset so that the true left by SectionExists cannot pass for the answer of KeyExists.
  exists = VARIANT_FALSE;
  ASSERT_EQ(ini->KeyExists(section.out(), key.out(), &exists), S_OK);
  EXPECT_EQ(exists, VARIANT_TRUE);

  ComPtr<_clsSections> sections;
  ASSERT_EQ(ini->get_Sections(sections.out()), S_OK);
  ComPtr<_clsSection> found;
  ASSERT_EQ(sections->Item(section.out(), found.out()), S_OK);
  Bstr name;
  ASSERT_EQ(found->get_Name(name.out()), S_OK);
  // The name comes back as the file spells it, not as it was asked for. The call is qualified
  // because the fixture's own Text hides the free function.
  EXPECT_EQ(client::Text(name.get()), c.section);
  ComPtr<_clsKeys> keys;
  ASSERT_EQ(found->get_Keys(keys.out()), S_OK);
  ComPtr<_clsKey> foundKey;
  ASSERT_EQ(keys->Item(key.out(), foundKey.out()), S_OK);
  Bstr value;
  ASSERT_EQ(foundKey->get_Value(value.out()), S_OK);
  EXPECT_EQ(client::Text(value.get()), L"v");

  ComPtr<_clsSection> addedSection;
  EXPECT_EQ(sections->Add(section.out(), addedSection.out()),
            static_cast<HRESULT>(errSectionExists));
  Bstr x = NewBstr(L"x");
  ComPtr<_clsKey> addedKey;
  EXPECT_EQ(keys->Add(key.out(), x.out(), addedKey.out()), static_cast<HRESULT>(errKeyExists));
  // The whole file is compared, so a refused add that still wrote a line would show here.
  EXPECT_EQ(Bytes(), FileBytes(c, Text(L"v")));

  // The value changes in the existing line: asked for GRÖßE, the file goes from Größe=v to Größe=x
  // and gains no second key.
  ASSERT_EQ(ini->SetValue(section.out(), key.out(), x.out()), S_OK);
  EXPECT_EQ(Bytes(), FileBytes(c, Text(L"x")));
}

// The file changes behind the loaded tree, so a check against the tree alone would let the add
// through. The refusal has to come from the names in the file at the time of the write.
TEST_P(FoldedNames, AnAddTheTreeDidNotSeeComingWritesNoSecondSpelling) {
  const FoldedCase& c = GetParam();
  // The section is loaded without keys, so that GetSection below finds it while its key collection
  // is still empty.
  const ComPtr<_clsCorvane> ini = OpenFile(dir_, FileBytes(c, L"[" + c.section + L"]\r\n"));
  ASSERT_TRUE(ini);
  // Another program adds the key after the load: the tree does not hold it.
  WriteFile(dir_ / L"given.INI", FileBytes(c, Text(L"v")));
  Bstr section = NewBstr(c.otherSection), key = NewBstr(c.otherKey), x = NewBstr(L"x");
  ComPtr<_clsSection> found;
  ASSERT_EQ(ini->GetSection(section.out(), found.out()), S_OK);
  ComPtr<_clsKeys> keys;
  ASSERT_EQ(found->get_Keys(keys.out()), S_OK);
  ComPtr<_clsKey> added;
  EXPECT_EQ(keys->Add(key.out(), x.out(), added.out()), static_cast<HRESULT>(errKeyExists));
  EXPECT_EQ(Bytes(), FileBytes(c, Text(L"v")));

  // And the section, under its other spelling, for a tree loaded empty.
  const ComPtr<_clsCorvane> empty = OpenFile(dir_, "");
  // Has to follow OpenFile: the tree must be loaded from the empty content before the section
  // appears on disk.
  WriteFile(dir_ / L"given.INI", FileBytes(c, Text(L"v")));
  ComPtr<_clsSection> addedSection;
  EXPECT_EQ(empty->AddNewSection(section.out(), addedSection.out()),
            static_cast<HRESULT>(errSectionExists));
  EXPECT_EQ(Bytes(), FileBytes(c, Text(L"v")));
}

// The letter ß is the same in both spellings, since it has no single capital in the usual
// one-to-one case mapping. The last case mixes cases within a name, so neither spelling is simply
// all capitals.
INSTANTIATE_TEST_SUITE_P(
    Files, FoldedNames,
    ::testing::Values(FoldedCase{"code_page_accents", false, L"Caf\u00e9", L"Gr\u00f6\u00dfe",
                                 L"CAF\u00c9", L"GR\u00d6\u00dfE"},
                      FoldedCase{"utf16_greek", true, L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1",
                                 L"\u038c\u03bd\u03bf\u03bc\u03b1",
                                 L"\u03b5\u039b\u039b\u0386\u0394\u0391",
                                 L"\u03cc\u039d\u039f\u039c\u0391"},
                      FoldedCase{"utf16_accents", true, L"Caf\u00e9", L"Gr\u00f6\u00dfe",
                                 L"cAF\u00c9", L"gR\u00d6\u00dfe"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder whose name the code page cannot hold: a file there of either
// kind opens, reads and writes as anywhere else.
struct FolderCase {
  const char* name;
  std::wstring folder;
  bool utf16;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class FolderOutsideTheCodePage : public ::testing::TestWithParam<FolderCase> {
 protected:
  std::string FileBytes(const std::wstring& text) const {
    if (GetParam().utf16) return Utf16File(std::u16string(text.begin(), text.end()));
    // Narrowing each unit to a byte holds for ASCII, which is the same in the usual Windows code
    // pages, so these tests need no skip for the code page.
    return std::string(text.begin(), text.end());  // ASCII alone
  }
  std::wstring Folder() const { return dir_ / GetParam().folder; }

  TempDir dir_;
};

// Only the folder's name is outside the code page; the file name and the content are ASCII, so a
// failure points to how the path is handled.
TEST_P(FolderOutsideTheCodePage, AFileThereOpensReadsAndWrites) {
  ASSERT_TRUE(CreateDirectoryW(Folder().c_str(), nullptr));
  const std::wstring path = Folder() + L"\\f.INI";
  WriteFile(path, FileBytes(L"[Window]\r\nWidth=800\r\n"));
  Bstr file = NewBstr(L"f.INI"), directory = NewBstr(Folder());
  ComPtr<_clsCorvane> ini;
  // The folder travels as a BSTR, which is UTF-16, so its name reaches the call unharmed.
  ASSERT_EQ(NewHelper()->OpenExisting(file.out(), directory.out(), ini.out()), S_OK);
  ComPtr<_clsSections> sections;
  ASSERT_EQ(ini->get_Sections(sections.out()), S_OK);
  short count = 0;
  ASSERT_EQ(sections->get_Count(&count), S_OK);
  EXPECT_EQ(count, 1);
  Bstr window = NewBstr(L"Window"), width = NewBstr(L"Width"), value;
  ASSERT_EQ(ini->GetValue(window.out(), width.out(), value.out()), S_OK);
  EXPECT_EQ(Text(value.get()), L"800");

  Bstr wider = NewBstr(L"1024"), extra = NewBstr(L"Extra");
  ASSERT_EQ(ini->SetValue(window.out(), width.out(), wider.out()), S_OK);
  ComPtr<_clsSection> added;
  ASSERT_EQ(ini->AddNewSection(extra.out(), added.out()), S_OK);
  // The value is replaced in place and the new section goes at the end with no blank line before
  // it. For the UTF-16 file the expected bytes have one byte-order mark at the start, so added
  // text must carry on in the same encoding without another.
  EXPECT_EQ(ReadFile(path), FileBytes(L"[Window]\r\nWidth=1024\r\n[Extra]\r\n"));
}

TEST_P(FolderOutsideTheCodePage, ANewFileThereTakesSectionsAndKeys) {
  // The UTF-16 parameters would only repeat the same steps, because CreateNew takes no choice of
  // encoding.
  if (GetParam().utf16) GTEST_SKIP() << "a new file is a file of the code page";
  ASSERT_TRUE(CreateDirectoryW(Folder().c_str(), nullptr));
  // Given without an extension; the file is read back below as s.INI.
  Bstr file = NewBstr(L"s"), directory = NewBstr(Folder());
  ComPtr<_clsCorvane> ini;
  ASSERT_EQ(NewHelper()->CreateNew(file.out(), directory.out(), ini.out()), S_OK);
  Bstr window = NewBstr(L"Window"), width = NewBstr(L"Width"), value = NewBstr(L"800");
  ComPtr<_clsSection> section;
  ASSERT_EQ(ini->AddNewSection(window.out(), section.out()), S_OK);
  ComPtr<_clsKeys> keys;
  ASSERT_EQ(section->get_Keys(keys.out()), S_OK);
  ComPtr<_clsKey> key;
  ASSERT_EQ(keys->Add(width.out(), value.out(), key.out()), S_OK);
  // Each add has reached the disk by the time it returns: the test calls nothing to save, and the
  // objects are still alive here.
  EXPECT_EQ(ReadFile(Folder() + L"\\s.INI"), "[Window]\r\nWidth=800\r\n");
}

// Each folder is paired with both kinds of file. The case names become part of the test names, so
// they must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderOutsideTheCodePage,
    ::testing::Values(FolderCase{"greek_code_page_file", L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1",
                                 false},
                      FolderCase{"greek_utf16_file", L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1", true},
                      FolderCase{"cjk_code_page_file", L"\u6570\u636e", false},
                      FolderCase{"cjk_utf16_file", L"\u6570\u636e", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::client
