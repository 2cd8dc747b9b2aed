// Late-bound calls whose DISPPARAMS do not hold what a well-behaved client
// passes: each answers a status and reads nothing it was not given.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "client_support.hpp"

namespace corvane::client {
namespace {

// A number that none of the called members has, for calls that must fail in the lookup of the
// member.
constexpr DISPID kUnknownMember = 0x60031234;

// Where a case's arrays point: at real arguments, or at nothing.
enum class Array { Given, Null };

// The counts and the arrays are set apart from each other, so that a case can make them disagree:
// NoArgumentArray claims 2 arguments and passes a null array.
struct Shape {
  const char* what;
  DISPID member;
  WORD flags;
  UINT count;  // cArgs
  UINT named;  // cNamedArgs
  Array arguments;
  Array names;
  // Further names count up from this one, so a case with 2 names starting at 0 passes 0 and 1.
  DISPID firstName;  // the first named argument's DISPID
  HRESULT status;
};

// googletest finds this by the argument's namespace and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.what; }

class DispatchParams : public ::testing::TestWithParam<Shape> {};

constexpr WORD kMethod = DISPATCH_METHOD;
// Script hosts set both flags where a call's result is used, since they cannot tell a method from
// a property with arguments.
constexpr WORD kGetOrMethod = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// Calls of a well-formed shape reach the platform's type-driven dispatch,
// and the status is the platform's.
const Shape kShapes[] = {
    {"MoreNamedThanGiven", kGetValue, kMethod, 0, 1, Array::Null, Array::Given, 0,
     DISP_E_BADPARAMCOUNT},
    {"MoreNamedThanGivenWithArrays", kGetValue, kMethod, 1, 2, Array::Given, Array::Given, 0,
     DISP_E_BADPARAMCOUNT},
    {"MoreNamedThanGivenOfAnUnknownMember", kUnknownMember, kMethod, 0, 1, Array::Null,
     Array::Given, 0, DISP_E_BADPARAMCOUNT},
    {"MoreNamedThanGivenOnAPropertyAppliedToArguments", kSections, kMethod, 0, 1, Array::Null,
     Array::Given, 0, DISP_E_BADPARAMCOUNT},
    {"NoArgumentArray", kGetValue, kMethod, 2, 0, Array::Null, Array::Null, 0, E_INVALIDARG},
    {"NoArgumentArrayOnAPropertyAppliedToArguments", kSections, kMethod, 1, 0, Array::Null,
     Array::Null, 0, E_INVALIDARG},
    {"NoNameArray", kGetValue, kMethod, 2, 1, Array::Given, Array::Null, 0, E_INVALIDARG},
    {"UnknownMember", kUnknownMember, kMethod, 2, 0, Array::Given, Array::Null, 0,
     DISP_E_MEMBERNOTFOUND},
    {"UnknownMemberWithANamedArgument", kUnknownMember, kMethod, 2, 1, Array::Given, Array::Given,
     0, DISP_E_MEMBERNOTFOUND},
    {"NameOfNoParameter", kGetValue, kGetOrMethod, 2, 1, Array::Given, Array::Given, 7,
     DISP_E_BADPARAMCOUNT},
    {"NegativeName", kGetValue, kGetOrMethod, 2, 1, Array::Given, Array::Given, -7,
     DISP_E_BADPARAMCOUNT},
    {"TooManyArguments", kGetValue, kGetOrMethod, 3, 0, Array::Given, Array::Null, 0,
     DISP_E_BADPARAMCOUNT},
    {"TooFewArguments", kSetValue, kMethod, 2, 0, Array::Given, Array::Null, 0,
     DISP_E_BADPARAMCOUNT},
    {"NoArguments", kGetValue, kGetOrMethod, 0, 0, Array::Null, Array::Null, 0,
     DISP_E_BADPARAMCOUNT},
};

// Each case gets its own file and object, so an earlier malformed call cannot affect a later one.
TEST_P(DispatchParams, AnswersAStatus) {
  const Shape& shape = GetParam();
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[a]\r\nk=v\r\n");
  ComPtr<IDispatch> file;
  ini->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(file.out()));

  // Filled to the claimed count even when the case passes a null array, so that the cleanup below
  // is the same for each shape.
  std::vector<VARIANT> arguments(shape.count);
  for (VARIANT& argument : arguments) argument = StringValue(L"a");
  std::vector<DISPID> names(shape.named);
  // For NegativeName the single name is -7, which differs from DISPID_PROPERTYPUT (-3), the one
  // negative name with a meaning for a put.
  for (UINT n = 0; n < shape.named; ++n) names[n] = shape.firstName + static_cast<DISPID>(n);
  DISPPARAMS params{shape.arguments == Array::Given ? arguments.data() : nullptr,
                    shape.names == Array::Given ? names.data() : nullptr, shape.count, shape.named};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT argumentError = 0;
  EXPECT_EQ(file->Invoke(shape.member, IID_NULL, 0, shape.flags, &params, &result, &exception,
                         &argumentError),
            shape.status);
  VariantClear(&result);
  for (VARIANT& argument : arguments) VariantClear(&argument);
  // A refused call must not have reached the file, which matters most for the SetValue case.
  EXPECT_EQ(ReadFile(dir / L"given.INI"), "[a]\r\nk=v\r\n");
}

// The text becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, DispatchParams, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.what); });

// Covers arguments whose type says "by reference" while the pointer is null. The expected status
// is E_POINTER from Invoke itself, not DISP_E_EXCEPTION with a record.
TEST(DispatchParamsByReference, AReferenceToNothingIsRefused) {
  // As the vtable refuses a null BSTR* or SAFEARRAY**.
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[a]\r\nk=v\r\n");
  ComPtr<IDispatch> file;
  ini->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(file.out()));
  struct Case {
    DISPID member;
    VARTYPE nothing;  // the by-reference type of the last argument
  };
  const Case cases[] = {{kGetValue, VT_BYREF | VT_VARIANT},
                        {kGetValue, VT_BYREF | VT_BSTR},
                        {kGetValue, VT_BYREF | VT_I4},
                        {kStoreByteArray, VT_BYREF | VT_ARRAY | VT_UI1},
                        {kStoreByteArray, VT_BYREF | VT_VARIANT}};
  for (const Case& c : cases) {
    // The pointer difference is the index in the table, 0 to 4, which tells the cases apart in a
    // failure message.
    SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
    VARIANT section = StringValue(L"a");
    VARIANT key = StringValue(L"k");
    VARIANT nothing;
    VariantInit(&nothing);
    V_VT(&nothing) = c.nothing;
    // V_BYREF is the untyped pointer of the union, so one assignment serves all the by-reference
    // types in the table.
    V_BYREF(&nothing) = nullptr;
    // The null reference stands last in both forms: as the key of GetValue's two arguments and as
    // the array of StoreByteArray's three. It owns nothing and needs no clearing.
    DispatchCall call =
        c.member == kGetValue
            ? Invoke(file.get(), c.member, kGetOrMethod, {&section, &nothing})
            : Invoke(file.get(), c.member, kGetOrMethod, {&section, &key, &nothing});
    EXPECT_EQ(call.status, E_POINTER);
    VariantClear(&call.result);
    VariantClear(&section);
    VariantClear(&key);
  }
}

// A null BSTR as the new value removes the key. The three ways of passing it must agree, so each
// starts from a fresh file and is compared with the same result.
TEST(NullStringByValue, DeletesTheKeyAsByReferenceAndThroughTheVtable) {
  enum class Way { Vtable, ByValue, ByReference };
  for (const Way way : {Way::Vtable, Way::ByValue, Way::ByReference}) {
    SCOPED_TRACE(::testing::Message() << "way " << static_cast<int>(way));
    TempDir dir;
    ComPtr<_clsCorvane> ini = OpenFile(dir, "[a]\r\nk=v\r\nother=w\r\n");
    Bstr section = NewBstr(L"a");
    Bstr key = NewBstr(L"k");
    VARIANT null;
    VariantInit(&null);
    // The type is still a string and just its pointer is null. StringValue(L"") would not do here,
    // as it allocates a string of length 0.
    V_VT(&null) = VT_BSTR;
    V_BSTR(&null) = nullptr;
    if (way == Way::Vtable) {
      // The vtable receives a valid address of a null string, unlike a null address, which is
      // refused.
      Bstr none;
      ASSERT_EQ(ini->SetValue(section.out(), key.out(), none.out()), S_OK);
    } else {
      ComPtr<IDispatch> file;
      ini->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(file.out()));
      VARIANT sectionArgument = StringValue(L"a");
      VARIANT keyArgument = StringValue(L"k");
      VARIANT reference = RefTo(null);
      // The reference leads to the same variable, so the server has to follow it to find the null
      // string.
      VARIANT* value = way == Way::ByValue ? &null : &reference;
      ASSERT_EQ(
          Invoke(file.get(), kSetValue, kMethod, {&sectionArgument, &keyArgument, value}).status,
          S_OK);
      VariantClear(&sectionArgument);
      VariantClear(&keyArgument);
    }
    // The neighbouring key proves that one line was removed and not the whole section.
    EXPECT_EQ(ReadFile(dir / L"given.INI"), "[a]\r\nother=w\r\n");
    // The caller's variable still holds its null string.
    EXPECT_EQ(V_VT(&null), VT_BSTR);
    // By reference the server could have written into the variable, so this shows that it left it
    // alone.
    EXPECT_EQ(V_BSTR(&null), nullptr);
  }
}

TEST(NullStringByValue, AssignsTheNullValueOfAKeyThroughItsPut) {
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[a]\r\nk=v\r\n");
  Bstr section = NewBstr(L"a");
  Bstr name = NewBstr(L"k");
  ComPtr<_clsSection> found;
  ASSERT_EQ(ini->GetSection(section.out(), found.out()), S_OK);
  ComPtr<_clsKeys> keys;
  ASSERT_EQ(found->get_Keys(keys.out()), S_OK);
  ComPtr<_clsKey> key;
  ASSERT_EQ(keys->Item(name.out(), key.out()), S_OK);
  VARIANT null;
  VariantInit(&null);
  V_VT(&null) = VT_BSTR;
  V_BSTR(&null) = nullptr;
  // A put passes its value as the argument named DISPID_PROPERTYPUT; the key is not an argument
  // because the object stands for it.
  ASSERT_EQ(Invoke(key.get(), kValue, DISPATCH_PROPERTYPUT, {&null}, DISPID_PROPERTYPUT).status,
            S_OK);
  // The section's header stays although its last key is gone.
  EXPECT_EQ(ReadFile(dir / L"given.INI"), "[a]\r\n");
}

}  // namespace
}  // namespace corvane::client
