// Calls through the vtable and through IDispatch by DISPID.

#include <gtest/gtest.h>

#include "client_support.hpp"

namespace corvane::client {
namespace {

// Moves the result's reference into the pointer, so a caller must not clear the VARIANT
// afterwards. A caller that ignores the returned pointer thereby releases the object.
ComPtr<IDispatch> DispatchOf(VARIANT& result) {
  EXPECT_EQ(V_VT(&result), VT_DISPATCH);
  return ComPtr<IDispatch>::Adopt(V_DISPATCH(&result));
}

// Builds a file from nothing, going from the helper to the file object, a section, its keys and
// one key, and compares what the objects answer with the bytes on disk.
TEST(Calls, ThroughTheVtableCreateEditAndReadAFile) {
  TempDir dir;
  Bstr file = NewBstr(L"settings");
  Bstr directory = NewBstr(dir.path().native());
  ComPtr<_clsCorvane> ini;
  ASSERT_EQ(NewHelper()->CreateNew(file.out(), directory.out(), ini.out()), S_OK);
  // The name was passed by reference and comes back with the extension added, while the directory
  // comes back as it was given.
  EXPECT_EQ(Text(file.get()), L"settings.INI");
  EXPECT_EQ(Text(directory.get()), dir.path().native());
  EXPECT_EQ(ReadFile(dir / L"settings.INI"), "");

  Bstr sectionName = NewBstr(L"alpha");
  ComPtr<_clsSection> section;
  ASSERT_EQ(ini->AddNewSection(sectionName.out(), section.out()), S_OK);
  ComPtr<_clsKeys> keys;
  ASSERT_EQ(section->get_Keys(keys.out()), S_OK);
  Bstr keyName = NewBstr(L"colour");
  Bstr value = NewBstr(L"blue");
  ComPtr<_clsKey> key;
  ASSERT_EQ(keys->Add(keyName.out(), value.out(), key.out()), S_OK);

  Bstr newValue = NewBstr(L"green");
  // Changed through the key object but read through the file object, then from disk, so the three
  // must agree without any separate save.
  ASSERT_EQ(key->put_Value(newValue.out()), S_OK);
  Bstr read;
  ASSERT_EQ(ini->GetValue(sectionName.out(), keyName.out(), read.out()), S_OK);
  EXPECT_EQ(Text(read.get()), L"green");
  EXPECT_EQ(ReadFile(dir / L"settings.INI"), "[alpha]\r\ncolour=green\r\n");

  short count = 0;
  ComPtr<_clsSections> sections;
  ASSERT_EQ(ini->get_Sections(sections.out()), S_OK);
  ASSERT_EQ(sections->get_Count(&count), S_OK);
  EXPECT_EQ(count, 1);
  // Starts as the opposite of the expected answer, so a call that wrote nothing would fail the
  // check.
  VARIANT_BOOL exists = VARIANT_FALSE;
  ASSERT_EQ(ini->KeyExists(sectionName.out(), keyName.out(), &exists), S_OK);
  EXPECT_EQ(exists, VARIANT_TRUE);
}

// The file name carries its own directory and already ends in .INI, so the path must come back
// unchanged, with no second extension.
TEST(Calls, ThroughTheVtableANullDirectoryReferenceLeavesTheDirectoryOut) {
  TempDir dir;
  WriteFile(dir / L"full.INI", "[a]\r\n");
  Bstr file = NewBstr(dir / L"full.INI");
  ComPtr<_clsCorvane> ini;
  ASSERT_EQ(NewHelper()->OpenExisting(file.out(), nullptr, ini.out()), S_OK);
  Bstr path;
  ASSERT_EQ(ini->get_File(path.out()), S_OK);
  EXPECT_EQ(Text(path.get()), dir / L"full.INI");
}

TEST(Calls, ANameWithoutADirectoryIsOneFileInTheCurrentDirectory) {
  TempDir dir;
  // Declared after dir and so destroyed before it, as Windows does not remove a directory while it
  // is a process's current one.
  const CurrentDirectory current(dir);
  // The Windows profile functions look for a bare file name in the Windows directory. The path
  // there is kept so that the test can check that no file turns up in it.
  const std::wstring misplaced = ClearedInWindowsDirectory(L"bare.INI");
  ComPtr<_clsHelper> helper = NewHelper();
  Bstr file = NewBstr(L"bare");
  ComPtr<_clsCorvane> created;
  ASSERT_EQ(helper->CreateNew(file.out(), nullptr, created.out()), S_OK);
  Bstr path;
  ASSERT_EQ(created->get_File(path.out()), S_OK);
  EXPECT_EQ(Text(path.get()), L"bare.INI");  // as composed, not resolved
  Bstr section = NewBstr(L"s");
  Bstr key = NewBstr(L"k");
  Bstr value = NewBstr(L"v");
  ComPtr<_clsSection> added;
  ASSERT_EQ(created->AddNewSection(section.out(), added.out()), S_OK);
  ComPtr<_clsKeys> keys;
  ASSERT_EQ(added->get_Keys(keys.out()), S_OK);
  ComPtr<_clsKey> addedKey;
  ASSERT_EQ(keys->Add(key.out(), value.out(), addedKey.out()), S_OK);
  // Creating the file, adding the section and adding the key must all reach the same file, so the
  // whole content is compared.
  EXPECT_EQ(ReadFile(dir / L"bare.INI"), "[s]\r\nk=v\r\n");
  EXPECT_EQ(GetFileAttributesW(misplaced.c_str()), INVALID_FILE_ATTRIBUTES);

  // Opened again by the same name, the tree and the values come from that file.
  ComPtr<_clsCorvane> opened;
  ASSERT_EQ(helper->OpenExisting(file.out(), nullptr, opened.out()), S_OK);
  Bstr read;
  ASSERT_EQ(opened->GetValue(section.out(), key.out(), read.out()), S_OK);
  EXPECT_EQ(Text(read.get()), L"v");
}

// A null BSTR means two things by position: as a name it is the empty name, which this file does
// not have, and as a value it removes the key's line but leaves the section header.
TEST(Calls, NullNamesAreTheEmptyNameAndANullValueDeletes) {
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[a]\r\nk=v\r\n");
  Bstr section = NewBstr(L"a");
  Bstr key = NewBstr(L"k");
  Bstr none;
  // Starts true, so the false answer must come from the call.
  VARIANT_BOOL exists = VARIANT_TRUE;
  ASSERT_EQ(ini->SectionExists(none.out(), &exists), S_OK);
  EXPECT_EQ(exists, VARIANT_FALSE);
  ASSERT_EQ(ini->SetValue(section.out(), key.out(), none.out()), S_OK);
  EXPECT_EQ(ReadFile(dir / L"given.INI"), "[a]\r\n");
}

// Neither spelling is the file's own, so both lookups have to ignore letter case to reach the
// section.
TEST(Calls, TwoLookupsOfOneNameGiveOneObject) {
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[Alpha]\r\nk=v\r\n");
  Bstr lower = NewBstr(L"alpha");
  Bstr upper = NewBstr(L"ALPHA");
  ComPtr<_clsSection> first, second;
  ASSERT_EQ(ini->GetSection(lower.out(), first.out()), S_OK);
  ASSERT_EQ(ini->GetSection(upper.out(), second.out()), S_OK);
  ComPtr<IUnknown> a, b;
  // COM promises a stable address only for the IUnknown that QueryInterface gives, so identity is
  // compared on that and not on the section pointers.
  first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(a.out()));
  second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(b.out()));
  EXPECT_EQ(a.get(), b.get());
}

TEST(Calls, ByDispidWithScriptVariablesWritesTheFileNameBack) {
  // Also when the call then fails; the directory variable is never written.
  struct Case {
    DISPID member;
    const wchar_t* name;
    std::uint32_t exception;  // 0: the call succeeds
  };
  const Case cases[] = {{kCreateNew, L"settings", 0},
                        {kOpenExisting, L"missing", errFileExistence}};
  TempDir dir;
  ComPtr<_clsHelper> helper = NewHelper();
  for (const Case& c : cases) {
    VARIANT file = StringValue(c.name);
    VARIANT directory = StringValue(dir.path().native());
    VARIANT fileRef = RefTo(file);
    VARIANT directoryRef = RefTo(directory);
    // The references point at file and directory themselves, so what the call writes is read from
    // those two variables below.
    DispatchCall call = Invoke(helper.get(), c.member, DISPATCH_METHOD, {&fileRef, &directoryRef});
    if (c.exception) {
      EXPECT_EQ(call.status, DISP_E_EXCEPTION);
      EXPECT_EQ(static_cast<std::uint32_t>(call.exception.scode), c.exception);
      // The strings in the exception record belong to the caller, who has to free them.
      SysFreeString(call.exception.bstrSource);
      SysFreeString(call.exception.bstrDescription);
    } else {
      ASSERT_EQ(call.status, S_OK);
      // Used only for its check of the type and to release the new file object.
      DispatchOf(call.result);
    }
    EXPECT_EQ(V_VT(&file), VT_BSTR);
    // Checked after both outcomes: "settings" becomes "settings.INI" and "missing" becomes
    // "missing.INI".
    EXPECT_EQ(Text(V_BSTR(&file)), std::wstring(c.name) + L".INI");
    EXPECT_EQ(Text(V_BSTR(&directory)), dir.path().native());
    VariantClear(&file);
    VariantClear(&directory);
  }
}

// Leaving an optional argument out has two forms in automation, and both must act like the null
// directory of the vtable call.
TEST(Calls, ByDispidTheDirectoryMayBeLeftOut) {
  TempDir dir;
  ComPtr<_clsHelper> helper = NewHelper();
  VARIANT missing;
  VariantInit(&missing);
  // An error value of DISP_E_PARAMNOTFOUND is the automation convention for an argument that was
  // skipped.
  V_VT(&missing) = VT_ERROR;
  V_ERROR(&missing) = DISP_E_PARAMNOTFOUND;
  // Left out at the end, or marked missing: either way the directory is "",
  // so a file name that holds its directory is used as it comes.
  for (const bool marked : {false, true}) {
    // Each pass has a name of its own, so the second does not meet the file the first created.
    const std::wstring name = dir / (marked ? L"marked" : L"absent");
    VARIANT file = StringValue(name);
    DispatchCall call = marked
                            ? Invoke(helper.get(), kCreateNew, DISPATCH_METHOD, {&file, &missing})
                            : Invoke(helper.get(), kCreateNew, DISPATCH_METHOD, {&file});
    ASSERT_EQ(call.status, S_OK) << marked;
    Bstr path;
    ComPtr<_clsCorvane> ini;
    // The temporary pointer lasts until the end of this statement, and QueryInterface gives ini a
    // reference of its own, so the object outlives it.
    DispatchOf(call.result)->QueryInterface(IID__clsCorvane, reinterpret_cast<void**>(ini.out()));
    ASSERT_EQ(ini->get_File(path.out()), S_OK);
    EXPECT_EQ(Text(path.get()), name + L".INI");
    VariantClear(&file);
  }
}

// Goes down from the file to one key through IDispatch alone, the way a script does, then reads
// the value and assigns it twice. The names are asked for in upper case and the file has them in
// lower case.
TEST(Calls, ByDispidZeroIsItemAndValueIsReadAndAssigned) {
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[a]\r\nk=old\r\n");
  ComPtr<IDispatch> file;
  ini->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(file.out()));

  DispatchCall sections = Invoke(file.get(), kSections, DISPATCH_PROPERTYGET, {});
  ASSERT_EQ(sections.status, S_OK);
  // A literal by value, as scripts pass them.
  VARIANT name = StringValue(L"A");
  // The collection is held by a temporary that lives until the statement ends, which is long
  // enough for the call. The returned section keeps its own reference.
  DispatchCall section = Invoke(DispatchOf(sections.result).get(), kItem,
                                DISPATCH_METHOD | DISPATCH_PROPERTYGET, {&name});
  ASSERT_EQ(section.status, S_OK);
  ComPtr<IDispatch> sectionObject = DispatchOf(section.result);
  DispatchCall keys = Invoke(sectionObject.get(), kKeys, DISPATCH_PROPERTYGET, {});
  ASSERT_EQ(keys.status, S_OK);
  VARIANT keyName = StringValue(L"K");
  // Here the method flag stands alone, while the section was asked for with both flags. The
  // default member answers either way.
  DispatchCall key = Invoke(DispatchOf(keys.result).get(), kItem, DISPATCH_METHOD, {&keyName});
  ASSERT_EQ(key.status, S_OK);
  ComPtr<IDispatch> keyObject = DispatchOf(key.result);

  DispatchCall read = Invoke(keyObject.get(), kValue, DISPATCH_PROPERTYGET, {});
  ASSERT_EQ(read.status, S_OK);
  EXPECT_EQ(Text(V_BSTR(&read.result)), L"old");
  // The result holds a string, not an object, so it is cleared here and does not go through
  // DispatchOf.
  VariantClear(&read.result);

  VARIANT newValue = StringValue(L"new");
  // A property put has to name its value argument DISPID_PROPERTYPUT, hence the extra parameter.
  DispatchCall assigned =
      Invoke(keyObject.get(), kValue, DISPATCH_PROPERTYPUT, {&newValue}, DISPID_PROPERTYPUT);
  ASSERT_EQ(assigned.status, S_OK);
  EXPECT_EQ(ReadFile(dir / L"given.INI"), "[a]\r\nk=new\r\n");
  // A number given for a string parameter is converted, not refused.
  VARIANT number;
  VariantInit(&number);
  // The integer 42 has to arrive in the file as the text "42".
  V_VT(&number) = VT_I4;
  V_I4(&number) = 42;
  ASSERT_EQ(
      Invoke(keyObject.get(), kValue, DISPATCH_PROPERTYPUT, {&number}, DISPID_PROPERTYPUT).status,
      S_OK);
  EXPECT_EQ(ReadFile(dir / L"given.INI"), "[a]\r\nk=42\r\n");
  VariantClear(&name);
  VariantClear(&keyName);
  VariantClear(&newValue);
}

TEST(Calls, ByDispidAPropertyAppliedToANameCallsItsDefaultMember) {
  // Scripts make `ini.Sections("a")` a method call when they drop the
  // result, and add the property get when they keep it.
  struct Case {
    // One call: which property is applied to which name, with which flags, and whether the caller
    // takes the result. An exception code of 0 goes with any status other than DISP_E_EXCEPTION,
    // and a null found means no element is looked at.
    DISPID collection;  // a property of the object `of`
    bool ofSection;     // else of the file object
    const wchar_t* name;
    WORD flags;
    Result result;
    HRESULT status;
    std::uint32_t exception;  // the scode of DISP_E_EXCEPTION
    const wchar_t* found;     // the Name of the element answered
  };
  constexpr WORD kMethod = DISPATCH_METHOD;
  constexpr WORD kBoth = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
  // Each collection is tried with the result dropped and kept. An unknown name must raise the
  // collection's own error even when the result is dropped, which shows that the lookup still
  // takes place. The names are asked for in upper case and found in the file's spelling, as "A"
  // gives "a".
  const Case cases[] = {
      {kSections, false, L"A", kMethod, Result::Dropped, S_OK, 0, nullptr},
      {kSections, false, L"A", kMethod, Result::Kept, S_OK, 0, L"a"},
      {kSections, false, L"A", kBoth, Result::Kept, S_OK, 0, L"a"},
      {kKeys, true, L"K", kMethod, Result::Dropped, S_OK, 0, nullptr},
      {kKeys, true, L"K", kMethod, Result::Kept, S_OK, 0, L"k"},
      {kSections, false, L"none", kMethod, Result::Dropped, DISP_E_EXCEPTION, errSectionNotFound,
       nullptr},
      {kKeys, true, L"none", kMethod, Result::Kept, DISP_E_EXCEPTION, errKeyNotFound, nullptr},
      // A text has no default member, whichever way it is asked for.
      {kFile, false, L"A", kMethod, Result::Dropped, DISP_E_NOTACOLLECTION, 0, nullptr},
      {kFile, false, L"A", kBoth, Result::Kept, DISP_E_NOTACOLLECTION, 0, nullptr},
  };
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[a]\r\nk=v\r\n");
  ComPtr<IDispatch> file;
  ini->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(file.out()));
  Bstr sectionName = NewBstr(L"a");
  ComPtr<_clsSection> section;
  ASSERT_EQ(ini->GetSection(sectionName.out(), section.out()), S_OK);
  for (const Case& c : cases) {
    // Names the failing row by its index, since all the rows share the same checks.
    SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
    // The keys belong to a section and the other properties to the file object, so each row picks
    // its target.
    IDispatch* object = c.ofSection ? static_cast<IDispatch*>(section.get()) : file.get();
    VARIANT name = StringValue(c.name);
    DispatchCall call = Invoke(object, c.collection, c.flags, {&name}, DISPID_UNKNOWN, c.result);
    EXPECT_EQ(call.status, c.status);
    if (c.status == DISP_E_EXCEPTION) {
      EXPECT_EQ(static_cast<std::uint32_t>(call.exception.scode), c.exception);
      SysFreeString(call.exception.bstrSource);
      SysFreeString(call.exception.bstrDescription);
    }
    // An element found is passed to DispatchOf, which takes its reference. Otherwise the result is
    // cleared, so it is released once on either path.
    if (c.found) {
      ASSERT_EQ(V_VT(&call.result), VT_DISPATCH);
      DispatchCall named = Invoke(DispatchOf(call.result).get(), kName, DISPATCH_PROPERTYGET, {});
      ASSERT_EQ(named.status, S_OK);
      EXPECT_EQ(Text(V_BSTR(&named.result)), c.found);
      VariantClear(&named.result);
    } else {
      VariantClear(&call.result);
    }
    VariantClear(&name);
  }
  // Without arguments, a property is still no method.
  EXPECT_EQ(Invoke(file.get(), kSections, kMethod, {}).status, DISP_E_MEMBERNOTFOUND);
}

// The first name is the member and the second one of its parameters. A parameter's id is its
// position counted from 0, so sDirectory, the second parameter, gives 1.
TEST(Calls, ByNameThroughGetIDsOfNames) {
  ComPtr<_clsHelper> helper = NewHelper();
  // The interface takes non-const strings but only reads them, so literals can be passed with the
  // const cast away.
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"OpenExisting"), const_cast<LPOLESTR>(L"sDirectory")};
  DISPID ids[2] = {};
  ASSERT_EQ(helper->GetIDsOfNames(IID_NULL, names, 2, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 0x60030001);
  EXPECT_EQ(ids[1], 1);
  LPOLESTR unknown = const_cast<LPOLESTR>(L"Nothing");
  DISPID id = 0;
  EXPECT_EQ(helper->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

// What the object answers for one name, beside what its type information does.
void ExpectSameIdAsTheTypeInformation(IDispatch* object, ITypeInfo* type, std::wstring name) {
  // The name is a copy, so data() gives the writable buffer that the interface's type asks for.
  LPOLESTR names[] = {name.data()};
  // The two start apart, so if neither call wrote an id the comparison would fail.
  DISPID fromObject = 1, fromType = 2;
  const HRESULT objectStatus = object->GetIDsOfNames(IID_NULL, names, 1, 0, &fromObject);
  const HRESULT typeStatus = type->GetIDsOfNames(names, 1, &fromType);
  // Only for the failure message: each unit is cut to a char, so letters outside ASCII may show
  // wrongly.
  const std::string shown(name.begin(), name.end());
  // Whatever failure the type information reports, the object must answer DISP_E_UNKNOWNNAME.
  EXPECT_EQ(objectStatus, typeStatus == S_OK ? S_OK : DISP_E_UNKNOWNNAME) << shown;
  if (typeStatus == S_OK) {
    EXPECT_EQ(fromObject, fromType) << shown;
  }
}

// Takes one object of each kind, lists the functions in its type information, and asks the object
// and the type information for the same spellings. Nothing is expected by a fixed number, so a new
// member is covered without a change here.
TEST(Calls, ByNameEveryMemberInAnyLetterCaseAsTheTypeInformationAnswers) {
  TempDir dir;
  ComPtr<_clsCorvane> file = OpenFile(dir, "[s]\r\nk=v\r\n");
  ComPtr<_clsSections> sections;
  ASSERT_EQ(file->get_Sections(sections.out()), S_OK);
  Bstr name = NewBstr(L"s");
  ComPtr<_clsSection> section;
  ASSERT_EQ(sections->Item(name.out(), section.out()), S_OK);
  ComPtr<_clsKeys> keys;
  ASSERT_EQ(section->get_Keys(keys.out()), S_OK);
  Bstr keyName = NewBstr(L"k");
  ComPtr<_clsKey> key;
  ASSERT_EQ(keys->Item(keyName.out(), key.out()), S_OK);
  const ComPtr<_clsHelper> helper = NewHelper();
  IDispatch* const objects[] = {helper.get(),  file.get(), sections.get(),
                                section.get(), keys.get(), key.get()};
  for (IDispatch* object : objects) {
    ComPtr<ITypeInfo> type;
    ASSERT_EQ(object->GetTypeInfo(0, 0, type.out()), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(type->GetTypeAttr(&attributes), S_OK);
    // The count is copied out first, because the attributes may not be read after they are
    // released.
    const WORD functions = attributes->cFuncs;
    type->ReleaseTypeAttr(attributes);
    for (UINT index = 0; index < functions; ++index) {
      FUNCDESC* desc = nullptr;
      ASSERT_EQ(type->GetFuncDesc(index, &desc), S_OK);
      Bstr member;
      UINT count = 0;
      // With room for one name, only the member's own comes back and not those of its parameters.
      // The description is released after its memid has been used.
      type->GetNames(desc->memid, member.out(), 1, &count);
      type->ReleaseFuncDesc(desc);
      const std::wstring given = Text(member.get());
      std::wstring lower = given, upper = given;
      for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
      for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
      // Three spellings differ in letter case only, and the others are near misses: "Item" also
      // gives "tem", "Items", "Item " and one with an accented letter. A near miss may be a real
      // member of the same object, so the type information decides whether it is known.
      for (const std::wstring& spelled :
           {given, lower, upper, given.substr(1), given + L"s", given + L" ", given + L"\u00e9"}) {
        ExpectSameIdAsTheTypeInformation(object, type.get(), spelled);
      }
    }
    // Names not built from a member: the empty one, an unknown word, one with a letter outside
    // ASCII, and a lone underscore.
    for (const wchar_t* other : {L"", L"Nothing", L"N\u00e4me", L"_"}) {
      ExpectSameIdAsTheTypeInformation(object, type.get(), other);
    }
  }
}

}  // namespace
}  // namespace corvane::client
