// Errors reach a client as the call's status with the thread's error
// information, and through IDispatch as an exception record.

#include <gtest/gtest.h>

#include <functional>

#include "client_support.hpp"

namespace corvane::client {
namespace {

// The order of the members matters: the path and the file object are built from the directory, and
// are destroyed before it.
struct Fixture {
  TempDir dir;
  std::wstring path = dir / L"given.INI";
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[a]\r\nk=v\r\n");
};

// The description is a function because most texts contain the path of a temporary directory,
// which is unknown until the fixture exists.
struct ErrorCase {
  const char* what;
  std::function<HRESULT(Fixture&)> call;
  std::uint32_t number;
  const wchar_t* source;
  std::function<std::wstring(const Fixture&)> description;
};

// The status is not checked: the fixture's file is well formed, and a null result would stop the
// test at its first use.
ComPtr<_clsSections> SectionsOf(Fixture& f) {
  ComPtr<_clsSections> sections;
  f.ini->get_Sections(sections.out());
  return sections;
}

// Relies on the fixture's section "a"; the collection returned stays valid after the section's own
// pointer is released here.
ComPtr<_clsKeys> KeysOfA(Fixture& f) {
  Bstr name = NewBstr(L"a");
  ComPtr<_clsSection> section;
  f.ini->GetSection(name.out(), section.out());
  ComPtr<_clsKeys> keys;
  section->get_Keys(keys.out());
  return keys;
}

const ErrorCase kCases[] = {
    {"OpenExisting of a missing file",
     [](Fixture& f) {
       // The full path carries no extension and the directory is a null string. The expected text
       // names missing.INI, so the extension is added before the check.
       Bstr file = NewBstr(f.dir / L"missing");
       Bstr none;
       ComPtr<_clsCorvane> ini;
       return NewHelper()->OpenExisting(file.out(), none.out(), ini.out());
     },
     errFileExistence, L"Corvane.clsHelper",
     [](const Fixture& f) {
       return L"The file '" + f.dir / L"missing.INI" + L"' does not exist.";
     }},
    {"Sections.Item of a missing section",
     [](Fixture& f) {
       Bstr name = NewBstr(L"nope");
       ComPtr<_clsSection> section;
       return SectionsOf(f)->Item(name.out(), section.out());
     },
     errSectionNotFound, L"Corvane.clsSections",
     [](const Fixture& f) { return L"The Section 'nope' does not exist in '" + f.path + L"'."; }},
    {"Keys.Item of a missing key",
     [](Fixture& f) {
       Bstr name = NewBstr(L"nope");
       ComPtr<_clsKey> key;
       return KeysOfA(f)->Item(name.out(), key.out());
     },
     errKeyNotFound, L"Corvane.clsKeys",
     [](const Fixture& f) {
       return L"The Key 'nope' does not exist in Section 'a' of '" + f.path + L"'.";
     }},
    {"Sections.Add of a present section",
     [](Fixture& f) {
       // The present section is "a": names collide without regard to case, and the message quotes
       // the name as the caller wrote it.
       Bstr name = NewBstr(L"A");
       ComPtr<_clsSection> section;
       return SectionsOf(f)->Add(name.out(), section.out());
     },
     errSectionExists, L"Corvane.clsSections",
     [](const Fixture& f) {
       return L"Failed to add the Section 'A' to '" + f.path +
              L"'. A section with this name already exists.";
     }},
    {"a value written after the file's directory went away",
     [](Fixture& f) {
       Bstr name = NewBstr(L"k");
       ComPtr<_clsKey> key;
       // The key is looked up while the file still exists, so that the failure comes from the
       // write.
       KeysOfA(f)->Item(name.out(), key.out());
       // The file goes first, because RemoveDirectoryW removes only an empty directory.
       DeleteFileW(f.path.c_str());
       RemoveDirectoryW(f.dir.path().native().c_str());
       Bstr value = NewBstr(L"new");
       return key->put_Value(value.out());
     },
     errWriteFailed, L"Corvane.clsKey",
     [](const Fixture&) {
       // The system's code for a missing directory, which differs from the one for a missing file.
       return std::wstring(L"Unable to write to the INI file. Error code was ") +
              std::to_wstring(ERROR_PATH_NOT_FOUND);
     }},
};

class ErrorThroughVtable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorThroughVtable, IsTheNumberAndTheErrorInformation) {
  const ErrorCase& c = GetParam();
  Fixture f;
  // HRESULT is signed and the catalogue's numbers are unsigned, so the cast compares the bits.
  EXPECT_EQ(static_cast<std::uint32_t>(c.call(f)), c.number);
  // Taken straight after the failing call, since a later COM call on this thread could replace or
  // clear the information.
  const RaisedError raised = TakeErrorInfo();
  EXPECT_EQ(raised.source, c.source);
  EXPECT_EQ(raised.description, c.description(f));
  EXPECT_FALSE(raised.hasHelpFile);
}

// The descriptions contain spaces and dots, which test names may not, so the index is used: case3
// is Sections.Add.
INSTANTIATE_TEST_SUITE_P(Catalogue, ErrorThroughVtable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ErrorThroughDispatch, IsAnExceptionRecordWithTheNumberUnchanged) {
  Fixture f;
  ComPtr<_clsSections> sections = SectionsOf(f);
  VARIANT name = StringValue(L"nope");
  // DISPID_VALUE is the default member, here Item, the one a script reaches by writing
  // sections("nope").
  DispatchCall call = Invoke(sections.get(), DISPID_VALUE, DISPATCH_METHOD, {&name});
  EXPECT_EQ(call.status, DISP_E_EXCEPTION);
  EXPECT_EQ(static_cast<std::uint32_t>(call.exception.scode), errSectionNotFound);
  // An exception record uses either wCode or scode; with the number in scode this one must be 0.
  EXPECT_EQ(call.exception.wCode, 0);
  EXPECT_EQ(Text(call.exception.bstrSource), L"Corvane.clsSections");
  EXPECT_EQ(Text(call.exception.bstrDescription),
            L"The Section 'nope' does not exist in '" + f.path + L"'.");
  EXPECT_EQ(call.exception.bstrHelpFile, nullptr);
  EXPECT_EQ(call.exception.dwHelpContext, 0u);
  // The caller owns the strings of the record. The help file was just found null, so two are
  // freed.
  SysFreeString(call.exception.bstrSource);
  SysFreeString(call.exception.bstrDescription);
  VariantClear(&name);
}

TEST(ErrorInformation, IsSupportedByEachClassForItsInterface) {
  Fixture f;
  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(f.ini->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.out())),
            S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID__clsCorvane), S_OK);
  // Each class vouches for its own interface alone, so asking the file object about the keys'
  // interface gives S_FALSE.
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID__clsKeys), S_FALSE);
  ComPtr<ISupportErrorInfo> keysSupport;
  ASSERT_EQ(KeysOfA(f)->QueryInterface(IID_ISupportErrorInfo,
                                       reinterpret_cast<void**>(keysSupport.out())),
            S_OK);
  EXPECT_EQ(keysSupport->InterfaceSupportsErrorInfo(IID__clsKeys), S_OK);
}

// The first call leaves an error object on the thread and the second must remove it. Reading the
// information in between would clear it and prove nothing.
TEST(ErrorInformation, IsClearedByACallThatSucceeds) {
  Fixture f;
  Bstr missing = NewBstr(L"nope");
  ComPtr<_clsSection> section;
  EXPECT_EQ(static_cast<std::uint32_t>(f.ini->GetSection(missing.out(), section.out())),
            errSectionNotFound);
  Bstr present = NewBstr(L"a");
  EXPECT_EQ(f.ini->GetSection(present.out(), section.out()), S_OK);
  ComPtr<IErrorInfo> info;
  EXPECT_EQ(GetErrorInfo(0, info.out()), S_FALSE);
}

}  // namespace
}  // namespace corvane::client
