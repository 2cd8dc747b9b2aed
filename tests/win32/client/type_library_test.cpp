// The type library read back from the module and compared, member by
// member, with the library's contract.

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "client_support.hpp"

namespace corvane::client {
namespace {

// Loads the type library out of the module and checks what it describes against a table of
// expected interfaces. The fixture loads the library before a test body runs; its helpers find a
// type by name and step from the dispatch view to the vtable view. One test checks library
// attributes, one the list of types, and two walk kInterfaces, comparing vtable layout,
// signatures, names and ids. TypeOf turns a declared COM type into a Type value that can be
// compared with the table. The last test loads by registration, so it needs a registered library.
enum class Type { None, String, Integer, Boolean, Bytes, Unknown, Object };

// An entry with just a name, such as {L"sKey"}, stands for a required string, because the other
// two fields have defaults.
struct Parameter {
  const wchar_t* name;  // null: the unnamed value of a property put
  Type type = Type::String;
  bool optional = false;  // optional with the default ""
};

// Filled by position in the table, so the order of the fields matters. A property that can be read
// and written takes two entries with the same name and id, told apart by kind, as Value of _clsKey
// does.
struct Member {
  const wchar_t* name;
  INVOKEKIND kind;
  // Has to be unique within one interface only, apart from a get and put pair; the same number
  // recurs in other interfaces. Id 0 marks the default member, here Item.
  MEMBERID id;
  // Leaves out the return value, which COM counts as one more parameter at the end; result
  // describes that one.
  std::vector<Parameter> parameters;
  // Type::None means the member has no return value parameter at all, not that its type is
  // unknown.
  Type result;
  // Set for Type::Object results; null is compared as an empty name.
  const wchar_t* resultInterface = nullptr;
  bool hidden = false;
};

struct Interface {
  const wchar_t* name;
  std::vector<Member> members;  // in vtable order
};

constexpr INVOKEKIND kGet = INVOKE_PROPERTYGET;
constexpr INVOKEKIND kPut = INVOKE_PROPERTYPUT;
constexpr INVOKEKIND kMethod = INVOKE_FUNC;
// The id automation reserves for a collection's enumerator, which For Each in Visual Basic asks
// for.
constexpr MEMBERID kNewEnum = -4;

// The position of a member is part of the contract, since its index gives the expected vtable
// offset. Moving a row, or adding one in the middle, shifts the slots of those after it, and
// clients compiled against the old layout would then call the wrong entry.
const std::vector<Interface> kInterfaces = {
    {L"_clsCorvane",
     {
         {L"File", kGet, 0x68030001, {}, Type::String},
         {L"Sections", kGet, 0x68030000, {}, Type::Object, L"_clsSections"},
         {L"AddNewSection", kMethod, 0x60030004, {{L"sSectionName"}}, Type::Object, L"_clsSection"},
         {L"GetSection", kMethod, 0x60030005, {{L"sSection"}}, Type::Object, L"_clsSection"},
         {L"SectionExists", kMethod, 0x60030006, {{L"sSection"}}, Type::Boolean},
         {L"DeleteSection", kMethod, 0x60030007, {{L"sSection"}}, Type::None},
         {L"SetValue", kMethod, 0x60030008, {{L"sSection"}, {L"sKey"}, {L"sValue"}}, Type::None},
         {L"GetValue", kMethod, 0x60030009, {{L"sSection"}, {L"sKey"}}, Type::String},
         {L"KeyExists", kMethod, 0x6003000A, {{L"sSection"}, {L"sKey"}}, Type::Boolean},
         {L"DeleteKey", kMethod, 0x6003000B, {{L"sSection"}, {L"sKey"}}, Type::None},
         {L"StoreByteArray",
          kMethod,
          0x6003000C,
          {{L"sSectionName"}, {L"sKeyName"}, {L"arrData", Type::Bytes}},
          Type::Object,
          L"_clsKey"},
         {L"RetrieveByteArray",
          kMethod,
          0x6003000D,
          {{L"sSectionName"}, {L"sKeyName"}},
          Type::Bytes},
     }},
    {L"_clsSections",
     {
         {L"Count", kGet, 0x68030001, {}, Type::Integer},
         {L"Refresh", kMethod, 0x60030004, {}, Type::None},
         {L"Item", kMethod, 0, {{L"sName"}}, Type::Object, L"_clsSection"},
         {L"Add", kMethod, 0x60030005, {{L"sSectionName"}}, Type::Object, L"_clsSection"},
         {L"Remove", kMethod, 0x60030006, {{L"sSectionName"}}, Type::None},
         {L"NewEnum", kMethod, kNewEnum, {}, Type::Unknown, nullptr, true},
     }},
    {L"_clsSection",
     {
         {L"Name", kGet, 0x68030002, {}, Type::String},
         {L"Keys", kGet, 0x68030001, {}, Type::Object, L"_clsKeys"},
     }},
    {L"_clsKeys",
     {
         {L"Count", kGet, 0x68030001, {}, Type::Integer},
         {L"Item", kMethod, 0, {{L"sName"}}, Type::Object, L"_clsKey"},
         {L"NewEnum", kMethod, kNewEnum, {}, Type::Unknown, nullptr, true},
         {L"Add", kMethod, 0x60030004, {{L"sKey"}, {L"sValue"}}, Type::Object, L"_clsKey"},
         {L"Remove", kMethod, 0x60030005, {{L"sKey"}}, Type::None},
         {L"Refresh", kMethod, 0x60030007, {}, Type::None},
     }},
    {L"_clsKey",
     {
         {L"Name", kGet, 0x68030002, {}, Type::String},
         {L"Value", kGet, 0x68030001, {}, Type::String},
         {L"Value", kPut, 0x68030001, {{nullptr}}, Type::None},
     }},
    {L"_clsHelper",
     {
         {L"CreateNew",
          kMethod,
          0x60030000,
          {{L"sFile"}, {L"sDirectory", Type::String, true}},
          Type::Object,
          L"_clsCorvane"},
         {L"OpenExisting",
          kMethod,
          0x60030001,
          {{L"sFile"}, {L"sDirectory", Type::String, true}},
          Type::Object,
          L"_clsCorvane"},
     }},
};

// Entries of IUnknown and IDispatch before an interface's own members.
constexpr int kInheritedEntries = 7;
// With 8-byte pointers the third member, index 2, lies at (7 + 2) * 8 = 72; with 4-byte pointers
// at 36.
constexpr int kSlotBytes = sizeof(void*);

class TypeLibrary : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so the tests can use
  // library_ without checking it.
  void SetUp() override {
    // REGKIND_NONE reads the library without writing to the registry, so loading it here can't
    // make the registration test pass.
    ASSERT_EQ(LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, library_.out()), S_OK);
  }

  // The vtable view of a dual interface.
  ComPtr<ITypeInfo> VtableView(const wchar_t* name) {
    ComPtr<ITypeInfo> info = Find(name);
    HREFTYPE vtable = 0;
    // Index -1 is a special value: on the dispatch view of a dual interface it asks for the
    // matching vtable interface. The handle it returns has meaning only for the type info that
    // gave it, so it is resolved through the same info.
    EXPECT_EQ(info->GetRefTypeOfImplType(-1, &vtable), S_OK);
    ComPtr<ITypeInfo> view;
    EXPECT_EQ(info->GetRefTypeInfo(vtable, view.out()), S_OK);
    return view;
  }

  // Compares whole names with case, so _clsKey does not match _clsKeys or clsKey.
  ComPtr<ITypeInfo> Find(const wchar_t* name) {
    for (UINT index = 0; index < library_->GetTypeInfoCount(); ++index) {
      ComPtr<ITypeInfo> info;
      library_->GetTypeInfo(index, info.out());
      if (Name(info.get(), MEMBERID_NIL) == name) return info;
    }
    // The assertions that return early can't be used in a function that returns a value, so the
    // failure is recorded here and an empty pointer handed back.
    ADD_FAILURE() << "no type " << Narrow(name);
    return {};
  }

  // MEMBERID_NIL as the member asks for the name of the type itself. The null arguments leave out
  // the parts of the documentation not wanted here.
  static std::wstring Name(ITypeInfo* info, MEMBERID member) {
    Bstr name;
    info->GetDocumentation(member, name.out(), nullptr, nullptr, nullptr);
    return Text(name.get());
  }

  // Cuts each character down to a char, which keeps the ASCII names of the table intact. The
  // result goes into failure messages and is not compared.
  static std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
  }

  ComPtr<ITypeLib> library_;
};

TEST_F(TypeLibrary, NamesTheLibraryWithAHelpStringAndNoFlags) {
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library_->GetLibAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, LIBID_Corvane);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  EXPECT_EQ(attributes->lcid, 0u);
  // Built for the module's own bitness: a 64-bit module with a 32-bit
  // library would register it under the other bitness's entry.
  EXPECT_EQ(attributes->syskind, kSysKind);
  // The loader adds that it read the library from a file; the library sets none.
  EXPECT_EQ(attributes->wLibFlags & ~LIBFLAG_FHASDISKIMAGE, 0);
  // The attributes belong to the library and go back through the object that handed them out,
  // after the last read of them.
  library_->ReleaseTLibAttr(attributes);

  Bstr name, doc, helpFile;
  // Starts at 1 so that a 0 afterwards shows that the call wrote it.
  DWORD helpContext = 1;
  // Index -1 selects the library itself instead of one of its types.
  ASSERT_EQ(library_->GetDocumentation(-1, name.out(), doc.out(), &helpContext, helpFile.out()),
            S_OK);
  EXPECT_EQ(Text(name.get()), L"Corvane");
  EXPECT_EQ(Text(doc.get()), L"Corvane 1.0: one INI file as a tree of sections, keys and values");
  // SysStringLen gives 0 for a null string too, so a missing help file and an empty one both pass.
  EXPECT_EQ(SysStringLen(helpFile.get()), 0u);
  EXPECT_EQ(helpContext, 0u);
}

TEST_F(TypeLibrary, HoldsTheTwelveTypesInOrderWithTheirFlags) {
  struct Expected {
    const wchar_t* name;
    TYPEKIND kind;
    WORD flags;
  };
  // The sum of both views of a dual interface; neither view has to report the whole set alone.
  constexpr WORD kInterfaceFlags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE |
                                   TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
  // Only the helper class is marked as one a client can create. The other classes expect flags of
  // 0, as their objects are reached through members such as CreateNew and GetSection.
  constexpr WORD kHelperFlags = TYPEFLAG_FAPPOBJECT | TYPEFLAG_FCANCREATE | TYPEFLAG_FPREDECLID;
  const Expected expected[] = {
      {L"_clsCorvane", TKIND_DISPATCH, kInterfaceFlags},
      {L"clsCorvane", TKIND_COCLASS, 0},
      {L"_clsSections", TKIND_DISPATCH, kInterfaceFlags},
      {L"clsSections", TKIND_COCLASS, 0},
      {L"_clsSection", TKIND_DISPATCH, kInterfaceFlags},
      {L"clsSection", TKIND_COCLASS, 0},
      {L"_clsKeys", TKIND_DISPATCH, kInterfaceFlags},
      {L"clsKeys", TKIND_COCLASS, 0},
      {L"_clsKey", TKIND_DISPATCH, kInterfaceFlags},
      {L"clsKey", TKIND_COCLASS, 0},
      {L"_clsHelper", TKIND_DISPATCH, kInterfaceFlags},
      {L"clsHelper", TKIND_COCLASS, kHelperFlags},
  };
  // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(library_->GetTypeInfoCount(), std::size(expected));
  for (UINT index = 0; index < std::size(expected); ++index) {
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(library_->GetTypeInfo(index, info.out()), S_OK);
    SCOPED_TRACE(Narrow(expected[index].name));
    EXPECT_EQ(Name(info.get(), MEMBERID_NIL), expected[index].name);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, expected[index].kind);
    WORD flags = attributes->wTypeFlags;
    if (attributes->typekind == TKIND_DISPATCH) {
      // The platform tells a dual interface's flags across its two views.
      TYPEATTR* vtableAttributes = nullptr;
      ComPtr<ITypeInfo> vtable = VtableView(expected[index].name);
      ASSERT_EQ(vtable->GetTypeAttr(&vtableAttributes), S_OK);
      // A flag found in either view counts, while one outside the expected set in either view
      // still fails the comparison below.
      flags |= vtableAttributes->wTypeFlags;
      vtable->ReleaseTypeAttr(vtableAttributes);
    }
    EXPECT_EQ(flags, expected[index].flags);
    EXPECT_EQ(attributes->wMajorVerNum, 1);
    EXPECT_EQ(attributes->wMinorVerNum, 0);
    EXPECT_EQ(attributes->lcid, 0u);
    Bstr doc, helpFile;
    DWORD helpContext = 1;
    ASSERT_EQ(
        info->GetDocumentation(MEMBERID_NIL, nullptr, doc.out(), &helpContext, helpFile.out()),
        S_OK);
    EXPECT_GT(SysStringLen(doc.get()), 0u);
    EXPECT_EQ(helpContext, 0u);
    EXPECT_EQ(SysStringLen(helpFile.get()), 0u);
    if (attributes->typekind == TKIND_COCLASS) {
      // Each class implements its default interface alone, and no events.
      EXPECT_EQ(attributes->cImplTypes, 1);
      INT implFlags = 0;
      info->GetImplTypeFlags(0, &implFlags);
      // Compared as a whole value, so an interface also marked as an event source or as restricted
      // would fail.
      EXPECT_EQ(implFlags, IMPLTYPEFLAG_FDEFAULT);
      HREFTYPE reference = 0;
      info->GetRefTypeOfImplType(0, &reference);
      ComPtr<ITypeInfo> implemented;
      info->GetRefTypeInfo(reference, implemented.out());
      // The class name with an underscore in front gives its interface: clsKey has to lead to
      // _clsKey.
      EXPECT_EQ(Name(implemented.get(), MEMBERID_NIL), std::wstring(L"_") + expected[index].name);
    }
    // Released last, since the checks above read typekind and cImplTypes from it.
    info->ReleaseTypeAttr(attributes);
  }
}

// The type a parameter or result is declared with, in the table's terms.
Type TypeOf(ITypeInfo* info, const TYPEDESC& declared, std::wstring* interfaceName) {
  // Parameters and results here are passed by reference, so the outer type has to be a pointer.
  // None matches no parameter or result that is compared, so an unexpected declaration shows up as
  // a failure.
  if (declared.vt != VT_PTR) return Type::None;
  const TYPEDESC& target = *declared.lptdesc;
  switch (target.vt) {
    case VT_BSTR:
      return Type::String;
    case VT_I2:
      return Type::Integer;
    case VT_BOOL:
      return Type::Boolean;
    case VT_UNKNOWN:
      return Type::Unknown;
    case VT_SAFEARRAY:
      // For an array the nested description gives the element type; only an array of bytes counts
      // as Bytes.
      return target.lptdesc->vt == VT_UI1 ? Type::Bytes : Type::None;
    case VT_PTR:
      // An object result is a pointer to an interface pointer: VT_PTR, then VT_PTR, then
      // VT_USERDEFINED with a handle to the interface.
      if (target.lptdesc->vt == VT_USERDEFINED) {
        ComPtr<ITypeInfo> referred;
        // The handle is valid only for the type info whose function declared it, so callers pass
        // that same info.
        info->GetRefTypeInfo(target.lptdesc->hreftype, referred.out());
        Bstr name;
        referred->GetDocumentation(MEMBERID_NIL, name.out(), nullptr, nullptr, nullptr);
        *interfaceName = Text(name.get());
        return Type::Object;
      }
      return target.lptdesc->vt == VT_UNKNOWN ? Type::Unknown : Type::None;
    default:
      return Type::None;
  }
}

TEST_F(TypeLibrary, GivesEveryMemberItsEntryIdKindAndParameters) {
  for (const Interface& expected : kInterfaces) {
    SCOPED_TRACE(Narrow(expected.name));
    // The vtable view lists the interface's own functions with their HRESULT and return value
    // parameter. The dispatch view would present them as dispatch functions with the result as the
    // return type.
    ComPtr<ITypeInfo> info = VtableView(expected.name);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_INTERFACE);
    ASSERT_EQ(attributes->cFuncs, expected.members.size());
    info->ReleaseTypeAttr(attributes);

    for (UINT index = 0; index < expected.members.size(); ++index) {
      const Member& member = expected.members[index];
      SCOPED_TRACE(Narrow(member.name));
      FUNCDESC* desc = nullptr;
      ASSERT_EQ(info->GetFuncDesc(index, &desc), S_OK);
      EXPECT_EQ(desc->memid, member.id);
      EXPECT_EQ(desc->invkind, member.kind);
      EXPECT_EQ(desc->funckind, FUNC_PUREVIRTUAL);
      EXPECT_EQ(desc->callconv, CC_STDCALL);
      // One pointer a slot: 4 bytes in the 32-bit library, 8 in the 64-bit one.
      EXPECT_EQ(desc->oVft, static_cast<SHORT>((kInheritedEntries + index) * kSlotBytes));
      EXPECT_EQ(desc->elemdescFunc.tdesc.vt, VT_HRESULT);
      EXPECT_EQ((desc->wFuncFlags & FUNCFLAG_FHIDDEN) != 0, member.hidden);
      const auto optional = std::count_if(member.parameters.begin(), member.parameters.end(),
                                          [](const Parameter& p) { return p.optional; });
      EXPECT_EQ(desc->cParamsOpt, optional);

      const bool hasResult = member.result != Type::None;
      // StoreByteArray has three inputs and a result, so 4; SetValue has three inputs and no
      // result, so 3. A mismatch stops the test before the array below is indexed past its end.
      ASSERT_EQ(desc->cParams, static_cast<SHORT>(member.parameters.size() + (hasResult ? 1 : 0)));
      for (UINT p = 0; p < member.parameters.size(); ++p) {
        const Parameter& parameter = member.parameters[p];
        const ELEMDESC& actual = desc->lprgelemdescParam[p];
        std::wstring unused;
        EXPECT_EQ(TypeOf(info.get(), actual.tdesc, &unused), parameter.type) << "parameter " << p;
        // Inputs are passed by reference, so they carry the out flag as well as the in flag.
        USHORT flags = PARAMFLAG_FIN | PARAMFLAG_FOUT;
        if (parameter.optional) flags |= PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT;
        EXPECT_EQ(actual.paramdesc.wParamFlags, flags) << "parameter " << p;
        if (parameter.optional) {
          // The default value is reached through this pointer, so it has to be checked before it
          // is followed.
          ASSERT_NE(actual.paramdesc.pparamdescex, nullptr);
          const VARIANT& value = actual.paramdesc.pparamdescex->varDefaultValue;
          ASSERT_EQ(V_VT(&value), VT_BSTR);
          EXPECT_EQ(SysStringLen(V_BSTR(&value)), 0u);
        }
      }
      if (hasResult) {
        // The return value follows the inputs, so their number is its index.
        const ELEMDESC& result = desc->lprgelemdescParam[member.parameters.size()];
        EXPECT_EQ(result.paramdesc.wParamFlags, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
        std::wstring interfaceName;
        EXPECT_EQ(TypeOf(info.get(), result.tdesc, &interfaceName), member.result);
        // TypeOf writes the name for Type::Object alone; for other results both sides are empty.
        EXPECT_EQ(interfaceName, member.resultInterface ? member.resultInterface : L"");
      }

      // The names: the member's, then only the named parameters.
      std::vector<BSTR> names(desc->cParams + 1);
      // Can be lower than the room provided. GetValue has two inputs and a result, so there is
      // room for four names, but three are expected: GetValue, sSection and sKey.
      UINT count = 0;
      ASSERT_EQ(info->GetNames(desc->memid, names.data(), static_cast<UINT>(names.size()), &count),
                S_OK);
      std::vector<std::wstring> actualNames;
      for (UINT n = 0; n < count; ++n) {
        actualNames.push_back(Text(names[n]));
        // GetNames passes ownership of the strings to the caller, so they are freed once the text
        // is held in actualNames.
        SysFreeString(names[n]);
      }
      std::vector<std::wstring> expectedNames = {member.name};
      for (const Parameter& parameter : member.parameters) {
        if (parameter.name) expectedNames.push_back(parameter.name);
      }
      EXPECT_EQ(actualNames, expectedNames);

      // One sentence that names every parameter.
      Bstr doc, helpFile;
      DWORD helpContext = 1;
      ASSERT_EQ(
          info->GetDocumentation(desc->memid, nullptr, doc.out(), &helpContext, helpFile.out()),
          S_OK);
      const std::wstring help = Text(doc.get());
      // Has to come first and be fatal, since front and back need a string that isn't empty.
      ASSERT_GT(help.size(), 1u);
      EXPECT_TRUE(iswupper(help.front())) << Narrow(help);
      EXPECT_EQ(help.back(), L'.') << Narrow(help);
      // A full stop followed by a space would begin a second sentence, so an abbreviation in the
      // middle of the text fails as well.
      EXPECT_EQ(help.find(L". "), std::wstring::npos) << Narrow(help);
      for (const Parameter& parameter : member.parameters) {
        if (parameter.name) {
          EXPECT_NE(help.find(parameter.name), std::wstring::npos) << Narrow(parameter.name);
        }
      }
      EXPECT_EQ(helpContext, 0u);
      EXPECT_EQ(SysStringLen(helpFile.get()), 0u);
      info->ReleaseFuncDesc(desc);
    }
  }
}

TEST_F(TypeLibrary, MapsMemberNamesToTheirIds) {
  for (const Interface& expected : kInterfaces) {
    // Uses the dispatch view, unlike the test above, as this is the lookup a late-bound client
    // depends on.
    ComPtr<ITypeInfo> info = Find(expected.name);
    for (const Member& member : expected.members) {
      // The call takes a pointer to non-const text but only reads it, hence the cast.
      LPOLESTR name = const_cast<LPOLESTR>(member.name);
      MEMBERID id = 0;
      // The status matters as much as the id: id starts at 0, which is also the id of Item, so the
      // id alone would not show that Item was found.
      EXPECT_EQ(info->GetIDsOfNames(&name, 1, &id), S_OK) << Narrow(member.name);
      EXPECT_EQ(id, member.id) << Narrow(member.name);
    }
  }
}

TEST_F(TypeLibrary, IsTheModulesResourceAndItsRegisteredCopy) {
  ComPtr<ITypeLib> registered;
  // Looks up version 1.0 for the neutral language in the registry, so the module has to be
  // registered before this test runs.
  ASSERT_EQ(LoadRegTypeLib(LIBID_Corvane, 1, 0, 0, registered.out()), S_OK);
  EXPECT_EQ(registered->GetTypeInfoCount(), library_->GetTypeInfoCount());
}

}  // namespace
}  // namespace corvane::client
