// A UTF-16 file through the module: text beyond the code page read,
// written back and edited, every byte of the file as expected afterwards;
// and a file in the code page as before.

#include <gtest/gtest.h>

#include <string>

#include "client_support.hpp"

namespace corvane::client {
namespace {

// CJK, Greek and an emoji (a surrogate pair), none of them in code page 1252.
const std::wstring kCafe = L"caf\u00e9 \u65e5\u672c";
const std::wstring kGreek = L"\u03b1\u03b2\u03b3";
const std::wstring kEmoji = L"\U0001F600";

// wchar_t is 16 bits wide on Windows, so copying element by element keeps the UTF-16 units as they
// are; the emoji stays the pair D83D DE00.
std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

class UnicodeFile : public ::testing::Test {
 protected:
  void Open(const std::string& bytes) { ini_ = OpenFile(dir_, bytes); }
  // Reads the file from disk, so the tests compare what the module has written, not what it holds
  // in memory.
  std::string Bytes() const { return ReadFile(dir_ / L"given.INI"); }

  // The strings go in by address because the interface takes its inputs by reference. A failed
  // call is recorded without ending the test, as a function with a return value can't use the
  // fatal assertions.
  std::wstring Get(const std::wstring& section, const std::wstring& key) {
    Bstr s = NewBstr(section), k = NewBstr(key), value;
    EXPECT_EQ(ini_->GetValue(s.out(), k.out(), value.out()), S_OK);
    return Text(value.get());
  }
  // Hands the status back unchecked, so that a test can expect a refusal as well as a success.
  HRESULT Set(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    Bstr s = NewBstr(section), k = NewBstr(key), v = NewBstr(value);
    return ini_->SetValue(s.out(), k.out(), v.out());
  }

  // Declared before ini_ and so destroyed after it: the test gives up the file object before the
  // directory is deleted.
  TempDir dir_;
  ComPtr<_clsCorvane> ini_;
};

TEST_F(UnicodeFile, ReadsWritesBackAndEditsEveryCharacterExactly) {
  const std::wstring start =
      L"[s]\r\nk=" + kCafe + L"\r\ng=" + kGreek + L"\r\n[\u65e5\u672c]\r\ne=" + kEmoji + L"\r\n";
  // A fatal failure inside a helper ends only the helper; this wrapper ends the test too.
  ASSERT_NO_FATAL_FAILURE(Open(Utf16File(U16(start))));
  EXPECT_EQ(Get(L"s", L"k"), kCafe);
  EXPECT_EQ(Get(L"\u65e5\u672c", L"e"), kEmoji);
  ComPtr<_clsSections> sections;
  ASSERT_EQ(ini_->get_Sections(sections.out()), S_OK);
  short count = 0;
  ASSERT_EQ(sections->get_Count(&count), S_OK);
  EXPECT_EQ(count, 2);

  // Read and written back: not a byte changes.
  for (const auto& [section, key] :
       {std::pair(L"s", L"k"), std::pair(L"s", L"g"), std::pair(L"\u65e5\u672c", L"e")}) {
    // Sets the value just read, so loss in either direction would change the bytes compared below.
    ASSERT_EQ(Set(section, key, Get(section, key)), S_OK);
  }
  EXPECT_EQ(Bytes(), Utf16File(U16(start)));

  // A key and a section of such text, a value changed, then deleted again.
  Bstr keysOf = NewBstr(L"\u65e5\u672c");
  ComPtr<_clsSection> cjk;
  ASSERT_EQ(ini_->GetSection(keysOf.out(), cjk.out()), S_OK);
  ComPtr<_clsKeys> keys;
  ASSERT_EQ(cjk->get_Keys(keys.out()), S_OK);
  Bstr name = NewBstr(L"\u03ba\u03bb\u03b5\u03b9\u03b4\u03af"), value = NewBstr(kEmoji + kGreek);
  ComPtr<_clsKey> added;
  // The new key is expected at the end of its own section, after e.
  ASSERT_EQ(keys->Add(name.out(), value.out(), added.out()), S_OK);
  Bstr greek = NewBstr(L"\u03a3");
  ComPtr<_clsSection> section;
  ASSERT_EQ(ini_->AddNewSection(greek.out(), section.out()), S_OK);
  ComPtr<_clsKeys> greekKeys;
  ASSERT_EQ(section->get_Keys(greekKeys.out()), S_OK);
  Bstr zhe = NewBstr(L"\u0416"), cafe = NewBstr(kCafe);
  ComPtr<_clsKey> zheKey;
  ASSERT_EQ(greekKeys->Add(zhe.out(), cafe.out(), zheKey.out()), S_OK);
  // Changes a value in the first section after the later ones have grown; the line keeps its place
  // in the file.
  ASSERT_EQ(Set(L"s", L"g", kEmoji), S_OK);
  EXPECT_EQ(Bytes(),
            Utf16File(U16(L"[s]\r\nk=" + kCafe + L"\r\ng=" + kEmoji + L"\r\n[\u65e5\u672c]\r\ne=" +
                          kEmoji + L"\r\n\u03ba\u03bb\u03b5\u03b9\u03b4\u03af=" + kEmoji + kGreek +
                          L"\r\n[\u03a3]\r\n\u0416=" + kCafe + L"\r\n")));
  Bstr keyName = NewBstr(L"\u03ba\u03bb\u03b5\u03b9\u03b4\u03af");
  // Goes through the same keys object as the earlier Add, although a section has been added and a
  // value changed since.
  ASSERT_EQ(keys->Remove(keyName.out()), S_OK);
  Bstr deleted = NewBstr(L"\u03a3");
  ASSERT_EQ(ini_->DeleteSection(deleted.out()), S_OK);
  // The section goes together with the key inside it. What remains is the starting text with the
  // one changed value of g.
  EXPECT_EQ(Bytes(), Utf16File(U16(L"[s]\r\nk=" + kCafe + L"\r\ng=" + kEmoji +
                                   L"\r\n[\u65e5\u672c]\r\ne=" + kEmoji + L"\r\n")));
}

TEST_F(UnicodeFile, ThroughIDispatchAValueComesAndGoesExactly) {
  ASSERT_NO_FATAL_FAILURE(Open(Utf16File(U16(L"[s]\r\nk=" + kCafe + L"\r\n"))));
  ComPtr<IDispatch> file;
  ASSERT_EQ(ini_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(file.out())), S_OK);
  VARIANT section = StringValue(L"s"), key = StringValue(L"k"), emoji = StringValue(kEmoji);
  DispatchCall got = Invoke(file.get(), kGetValue, DISPATCH_METHOD, {&section, &key});
  ASSERT_EQ(got.status, S_OK);
  ASSERT_EQ(V_VT(&got.result), VT_BSTR);
  EXPECT_EQ(Text(V_BSTR(&got.result)), kCafe);
  // A plain copy of the structure, so both variants point to the same string, and the VariantClear
  // of back below frees it for both. The module gets back exactly the string it returned.
  VARIANT back = got.result;
  DispatchCall set = Invoke(file.get(), kSetValue, DISPATCH_METHOD, {&section, &key, &back});
  EXPECT_EQ(set.status, S_OK);
  EXPECT_EQ(Bytes(), Utf16File(U16(L"[s]\r\nk=" + kCafe + L"\r\n")));
  set = Invoke(file.get(), kSetValue, DISPATCH_METHOD, {&section, &key, &emoji});
  EXPECT_EQ(set.status, S_OK);
  EXPECT_EQ(Bytes(), Utf16File(U16(L"[s]\r\nk=" + kEmoji + L"\r\n")));
  VariantClear(&back);
  VariantClear(&section);
  VariantClear(&key);
  VariantClear(&emoji);
}

TEST_F(UnicodeFile, AFileInTheCodePageRefusesTextItCannotHoldAsBefore) {
  // The byte E9 and the expected refusal depend on the system's code page, so on other systems the
  // test is skipped.
  if (GetACP() != 1252) GTEST_SKIP() << "the check is written for code page 1252";
  ASSERT_NO_FATAL_FAILURE(Open("[s]\r\nk=caf\xe9\r\n"));
  EXPECT_EQ(Get(L"s", L"k"), L"caf\u00e9");
  // The page can hold the accented letter in this value but not the two CJK characters; the value
  // is refused as a whole.
  EXPECT_EQ(Set(L"s", L"k", kCafe), static_cast<HRESULT>(errIllegalChars));
  // COM keeps one error object per thread, so it is taken right after the failed call, before
  // another call can replace it.
  const RaisedError raised = TakeErrorInfo();
  // The error names the key class as its source, although the call was made on the file object.
  EXPECT_EQ(raised.source, L"Corvane.clsKey");
  EXPECT_EQ(raised.description, L"The value specified for Key 'k' in Section 's' of '" +
                                    (dir_ / L"given.INI") +
                                    L"' contained characters that cannot be stored in the file's "
                                    L"code page.\r\nThe data has not been written.");
  // The refused write has to leave the file as it was, with no substitute characters and no partly
  // written value.
  EXPECT_EQ(Bytes(), "[s]\r\nk=caf\xe9\r\n");
}

}  // namespace
}  // namespace corvane::client
