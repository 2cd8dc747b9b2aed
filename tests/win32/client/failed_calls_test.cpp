// What a failed call leaves its caller: the result empty (VT_EMPTY through
// IDispatch, a null pointer through the vtable), never a null object that a
// script host would then use, and each in/out parameter as documented.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "automation/com/safe_array.hpp"
#include "client_support.hpp"

namespace corvane::client {
namespace {

using win32::SafeArray;

// The objects of one file "[a] k=v" (given.INI), each through IDispatch.
struct Objects {
  // Declared first and so destroyed last, after the objects that work on the file in it.
  TempDir dir;
  ComPtr<IDispatch> helper;
  ComPtr<IDispatch> file;
  ComPtr<IDispatch> sections;
  ComPtr<IDispatch> section;
  ComPtr<IDispatch> keys;
};

// Returns a second reference, so the object lives on when the typed pointer it came from is
// released.
template <class Interface>
ComPtr<IDispatch> DispatchOf(Interface* object) {
  ComPtr<IDispatch> dispatch;
  EXPECT_EQ(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.out())), S_OK);
  return dispatch;
}

// A failed ASSERT leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// as well.
void Open(Objects& objects) {
  ComPtr<_clsCorvane> ini = OpenFile(objects.dir, "[a]\r\nk=v\r\n");
  ComPtr<_clsSections> sections;
  ASSERT_EQ(ini->get_Sections(sections.out()), S_OK);
  Bstr name = NewBstr(L"a");
  ComPtr<_clsSection> section;
  ASSERT_EQ(sections->Item(name.out(), section.out()), S_OK);
  ComPtr<_clsKeys> keys;
  ASSERT_EQ(section->get_Keys(keys.out()), S_OK);
  // The helper is a temporary that ends with this statement; the IDispatch reference keeps the
  // object alive.
  objects.helper = DispatchOf(NewHelper().get());
  objects.file = DispatchOf(ini.get());
  objects.sections = DispatchOf(sections.get());
  objects.section = DispatchOf(section.get());
  objects.keys = DispatchOf(keys.get());
}

// A call as a script host makes it, into a result that held a value before
// (which the server must not keep).
struct Call {
  HRESULT status = S_OK;
  VARIANT result;
  EXCEPINFO exception{};
};

// Takes over the arguments: a caller may build them in place and need not clear them. The server
// sees bitwise copies in reverse order, {a, b} as b, a, so clearing the originals frees each value
// once.
Call InvokeInto(IDispatch* object, DISPID member, WORD flags, std::vector<VARIANT> args) {
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  Call call;
  VariantInit(&call.result);
  // A result that started empty could not show whether the server cleared it. The integer owns no
  // memory, so overwriting it loses nothing.
  V_VT(&call.result) = VT_I4;  // what the caller's variable held
  V_I4(&call.result) = 7;
  UINT argumentError = 0;
  call.status = object->Invoke(member, IID_NULL, 0, flags, &params, &call.result, &call.exception,
                               &argumentError);
  // Clearing a by-reference argument leaves the variable behind it alone, so a caller can still
  // read what the server wrote there.
  for (VARIANT& arg : args) VariantClear(&arg);
  return call;
}

VARIANT Number(LONG value) {
  VARIANT number;
  VariantInit(&number);
  V_VT(&number) = VT_I4;
  V_I4(&number) = value;
  return number;
}

// A byte array of two dimensions, which no value can be made of.
VARIANT TwoDimensionalBytes() {
  // Each bound is a count and a lower index, so this is 2 by 2, or 4 bytes, counted from 0.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  VARIANT array;
  VariantInit(&array);
  V_VT(&array) = VT_ARRAY | VT_UI1;
  // The VARIANT owns the array, and InvokeInto destroys it with the other arguments.
  V_ARRAY(&array) = SafeArrayCreate(VT_UI1, 2, bounds);
  return array;
}

constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
constexpr WORD kMethod = DISPATCH_METHOD;

// The call is a function because the table is built before COM is initialised and before the
// objects exist; its arguments are allocated when the test runs.
struct FailingCall {
  const char* what;
  std::function<Call(Objects&)> call;
  // The number is looked for in the exception's scode, as the status itself is DISP_E_EXCEPTION
  // for all failing members alike.
  std::uint32_t error;  // the scode the exception carries (0: none, the call answers)
};

void PrintTo(const FailingCall& failing, std::ostream* out) { *out << failing.what; }

std::wstring DirText(const Objects& objects) { return objects.dir.path().native(); }

const FailingCall kFailingCalls[] = {
    // The members that return an object.
    {"clsHelper_CreateNew_AFileThatExists",
     [](Objects& o) {
       // The name has no extension, yet it collides with given.INI: the extension is added before
       // the check.
       return InvokeInto(o.helper.get(), kCreateNew, kMethod,
                         {StringValue(L"given"), StringValue(DirText(o))});
     },
     errFileExistence},
    {"clsHelper_OpenExisting_AMissingFile",
     [](Objects& o) {
       return InvokeInto(o.helper.get(), kOpenExisting, kMethod,
                         {StringValue(L"missing"), StringValue(DirText(o))});
     },
     errFileExistence},
    {"clsCorvane_AddNewSection_ASectionThatExists",
     [](Objects& o) { return InvokeInto(o.file.get(), 0x60030004, kMethod, {StringValue(L"A")}); },
     errSectionExists},
    {"clsCorvane_GetSection_AMissingSection",
     [](Objects& o) {
       return InvokeInto(o.file.get(), 0x60030005, kMethod, {StringValue(L"none")});
     },
     errSectionNotFound},
    {"clsCorvane_StoreByteArray_ArrayOfTwoDimensions",
     [](Objects& o) {
       // The section exists and the key may be new, so the shape of the array is what fails.
       return InvokeInto(o.file.get(), kStoreByteArray, kMethod,
                         {StringValue(L"a"), StringValue(L"bytes"), TwoDimensionalBytes()});
     },
     errByteArrayEncode},
    {"clsCorvane_Sections_AppliedToAMissingName",
     [](Objects& o) { return InvokeInto(o.file.get(), kSections, kGet, {StringValue(L"none")}); },
     errSectionNotFound},
    {"clsCorvane_Sections_AppliedToAMissingNameAsAMethod",
     [](Objects& o) {
       // The same property asked for as a method alone must fail in the same way as with the
       // property flag.
       return InvokeInto(o.file.get(), kSections, kMethod, {StringValue(L"none")});
     },
     errSectionNotFound},
    {"clsSections_Item_AMissingName",
     [](Objects& o) { return InvokeInto(o.sections.get(), kItem, kGet, {StringValue(L"none")}); },
     errSectionNotFound},
    {"clsSections_Item_ANumber",
     [](Objects& o) { return InvokeInto(o.sections.get(), kItem, kGet, {Number(1)}); },
     errSectionNotFound},
    {"clsSections_Add_ASectionThatExists",
     [](Objects& o) {
       // The name matches exactly here, while AddNewSection above is given "A" for "a".
       return InvokeInto(o.sections.get(), 0x60030005, kMethod, {StringValue(L"a")});
     },
     errSectionExists},
    {"clsSection_Keys_AppliedToAMissingName",
     [](Objects& o) { return InvokeInto(o.section.get(), kKeys, kGet, {StringValue(L"Name")}); },
     errKeyNotFound},
    {"clsKeys_Item_AMissingName",
     [](Objects& o) { return InvokeInto(o.keys.get(), kItem, kGet, {StringValue(L"Name")}); },
     errKeyNotFound},
    {"clsKeys_Item_ANumber",
     [](Objects& o) { return InvokeInto(o.keys.get(), kItem, kGet, {Number(1)}); }, errKeyNotFound},
    {"clsKeys_Add_AKeyThatExists",
     [](Objects& o) {
       // "K" collides with the present "k", as key names ignore case too.
       return InvokeInto(o.keys.get(), 0x60030004, kMethod, {StringValue(L"K"), StringValue(L"x")});
     },
     errKeyExists},
    // Members of other results, failing alike.
    {"clsCorvane_GetValue_AMissingKey",
     [](Objects& o) {
       return InvokeInto(o.file.get(), kGetValue, kMethod, {StringValue(L"a"), StringValue(L"no")});
     },
     errKeyNotFound},
    {"clsCorvane_RetrieveByteArray_AValueThatIsNoHex",
     [](Objects& o) {
       // The key exists and its value "v" is not a hexadecimal digit, so the lookup succeeds and
       // the decoding fails.
       return InvokeInto(o.file.get(), 0x6003000D, kMethod, {StringValue(L"a"), StringValue(L"k")});
     },
     errByteArrayDecode},
    {"clsCorvane_SetValue_AMissingSection",
     [](Objects& o) {
       // SetValue reports a missing section instead of creating it.
       return InvokeInto(o.file.get(), kSetValue, kMethod,
                         {StringValue(L"none"), StringValue(L"k"), StringValue(L"v")});
     },
     errSectionNotFound},
    {"clsCorvane_SectionExists_ANameWithALineBreak",
     [](Objects& o) {
       // No section can have such a name, and the member answers with a Boolean instead of raising
       // an error.
       return InvokeInto(o.file.get(), 0x60030006, kMethod, {StringValue(L"a\nb")});
     },
     0},
};

class FailedCall : public ::testing::TestWithParam<FailingCall> {};

// Makes one call on fresh objects and checks three things: the status, the result that held 7
// before, and the file, which a failed call must not change.
TEST_P(FailedCall, LeavesTheResultEmpty) {
  const FailingCall& failing = GetParam();
  Objects objects;
  ASSERT_NO_FATAL_FAILURE(Open(objects));
  Call call = failing.call(objects);
  if (failing.error == 0) {
    // A member that answers rather than fails keeps its result.
    EXPECT_EQ(call.status, S_OK);
    // The type alone is checked: VT_BOOL shows that the answer replaced the integer.
    EXPECT_EQ(V_VT(&call.result), VT_BOOL);
  } else {
    EXPECT_EQ(call.status, DISP_E_EXCEPTION);
    EXPECT_EQ(static_cast<std::uint32_t>(call.exception.scode), failing.error);
    EXPECT_EQ(V_VT(&call.result), VT_EMPTY);
  }
  VariantClear(&call.result);
  // SysFreeString accepts null, and the record starts zeroed, so this also holds for the case that
  // raises nothing.
  SysFreeString(call.exception.bstrSource);
  SysFreeString(call.exception.bstrDescription);
  SysFreeString(call.exception.bstrHelpFile);
  EXPECT_EQ(ReadFile(objects.dir / L"given.INI"), "[a]\r\nk=v\r\n");
}

// The text is used as the test's name, hence the underscores where a sentence would have dots or
// spaces.
INSTANTIATE_TEST_SUITE_P(Members, FailedCall, ::testing::ValuesIn(kFailingCalls),
                         [](const auto& info) { return std::string(info.param.what); });

// Covers failures found before a member is chosen or its arguments are accepted, so there is no
// exception record, and still the old result must go.
TEST(FailedCall, ACallThatIsNotMadeLeavesTheResultEmpty) {
  Objects objects;
  ASSERT_NO_FATAL_FAILURE(Open(objects));
  // A status of the dispatch itself, before any member runs.
  Call call = InvokeInto(objects.keys.get(), 0x60031234, kGet, {StringValue(L"k")});
  EXPECT_EQ(call.status, DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(V_VT(&call.result), VT_EMPTY);
  // The previous result was just found empty, so overwriting it leaks nothing. Item takes one
  // argument, and none is given here.
  call = InvokeInto(objects.keys.get(), kItem, kGet, {});
  EXPECT_EQ(call.status, DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(V_VT(&call.result), VT_EMPTY);
}

// The name is passed by reference, so its change can be seen: "given" goes in and "given.INI"
// comes back although the call fails.
TEST(FailedCall, CreateNewWritesTheComposedNameBackAlsoWhenItFails) {
  // sFile's documented state after a failure: the name as composed.
  Objects objects;
  ASSERT_NO_FATAL_FAILURE(Open(objects));
  VARIANT file = StringValue(L"given");
  Call call = InvokeInto(objects.helper.get(), kCreateNew, kMethod,
                         {RefTo(file), StringValue(DirText(objects))});
  EXPECT_EQ(call.status, DISP_E_EXCEPTION);
  EXPECT_EQ(V_VT(&call.result), VT_EMPTY);
  // Asserted before the string is read, since V_BSTR means something only for this type.
  ASSERT_EQ(V_VT(&file), VT_BSTR);
  EXPECT_EQ(Text(V_BSTR(&file)), L"given.INI");
  // Frees the string that the server left in the variable, not the one put there at the start.
  VariantClear(&file);
  SysFreeString(call.exception.bstrSource);
  SysFreeString(call.exception.bstrDescription);
}

// A failure must not stick to the object: the same collection answers the next lookup as usual.
TEST(FailedCall, AfterAFailedCallTheNextOneWorks) {
  Objects objects;
  ASSERT_NO_FATAL_FAILURE(Open(objects));
  Call failed = InvokeInto(objects.keys.get(), kItem, kGet, {StringValue(L"Name")});
  ASSERT_EQ(V_VT(&failed.result), VT_EMPTY);
  SysFreeString(failed.exception.bstrSource);
  SysFreeString(failed.exception.bstrDescription);
  Call found = InvokeInto(objects.keys.get(), kItem, kGet, {StringValue(L"k")});
  // Each assertion guards the next step, so that the pointer is not read from a result of another
  // type.
  ASSERT_EQ(found.status, S_OK);
  ASSERT_EQ(V_VT(&found.result), VT_DISPATCH);
  ASSERT_NE(V_DISPATCH(&found.result), nullptr);
  // Releases the reference to the key that the result holds.
  VariantClear(&found.result);
}

// Through the vtable the result of a failed call is a null pointer,
// whatever the caller's variable held.
template <class Interface>
Interface* Stale() {
  // An address that is not null and is never followed; it stands for whatever an uninitialised
  // variable held.
  return reinterpret_cast<Interface*>(static_cast<std::uintptr_t>(0x10));
}

// Repeats the failing calls on the typed interfaces, where no VARIANT marks the result as empty
// and a caller would use the pointer as it stands.
TEST(FailedCall, ThroughTheVtableLeavesANullResult) {
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[a]\r\nk=v\r\n");
  ComPtr<_clsHelper> helper = NewHelper();
  ComPtr<_clsSections> sections;
  ASSERT_EQ(ini->get_Sections(sections.out()), S_OK);
  Bstr a = NewBstr(L"a");
  ComPtr<_clsSection> section;
  ASSERT_EQ(sections->Item(a.out(), section.out()), S_OK);
  ComPtr<_clsKeys> keys;
  ASSERT_EQ(section->get_Keys(keys.out()), S_OK);

  Bstr given = NewBstr(L"given");
  Bstr missing = NewBstr(L"missing");
  Bstr directory = NewBstr(dir.path().native());
  Bstr none = NewBstr(L"none");
  Bstr k = NewBstr(L"k");
  Bstr x = NewBstr(L"x");
  // The wrapper owns the array until the end of the test.
  SafeArray twoDimensions = [] {
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    return SafeArray(SafeArrayCreate(VT_UI1, 2, bounds));
  }();
  // StoreByteArray takes the address of an array pointer, so it gets this copy of the pointer.
  SAFEARRAY* array = twoDimensions.get();

  struct Case {
    const char* what;
    // The results have different interface types; an untyped pointer lets one table and one check
    // serve them all.
    std::function<HRESULT(void**)> call;
  };
  const Case cases[] = {
      {"CreateNew",
       [&](void** out) {
         return helper->CreateNew(given.out(), directory.out(),
                                  reinterpret_cast<_clsCorvane**>(out));
       }},
      {"OpenExisting",
       [&](void** out) {
         return helper->OpenExisting(missing.out(), directory.out(),
                                     reinterpret_cast<_clsCorvane**>(out));
       }},
      {"AddNewSection",
       [&](void** out) {
         // "a" is present in the file, so adding it fails, here and in Sections.Add.
         return ini->AddNewSection(a.out(), reinterpret_cast<_clsSection**>(out));
       }},
      {"GetSection",
       [&](void** out) {
         return ini->GetSection(none.out(), reinterpret_cast<_clsSection**>(out));
       }},
      {"StoreByteArray",
       [&](void** out) {
         // The key "k" exists already, but that is no obstacle; the two dimensions are what is
         // refused.
         return ini->StoreByteArray(a.out(), k.out(), &array, reinterpret_cast<_clsKey**>(out));
       }},
      {"Sections.Item",
       [&](void** out) {
         return sections->Item(none.out(), reinterpret_cast<_clsSection**>(out));
       }},
      {"Sections.Add",
       [&](void** out) { return sections->Add(a.out(), reinterpret_cast<_clsSection**>(out)); }},
      {"Keys.Item",
       [&](void** out) { return keys->Item(none.out(), reinterpret_cast<_clsKey**>(out)); }},
      {"Keys.Add",
       [&](void** out) { return keys->Add(k.out(), x.out(), reinterpret_cast<_clsKey**>(out)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew for each case, so a null left by the case before cannot pass for a result cleared
    // by this one.
    void* result = Stale<void>();
    // Success or failure is enough here, because the numbers are checked through IDispatch above.
    EXPECT_TRUE(FAILED(c.call(&result)));
    EXPECT_EQ(result, nullptr);
  }
}

}  // namespace
}  // namespace corvane::client
