// Real safe arrays of every shape, stored in a key and read back.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "automation/com/safe_array.hpp"
#include "client_support.hpp"

namespace corvane::client {
namespace {

using win32::SafeArray;

// Copies the bytes one at a time, with byte i at index lower + i: a lower bound of 5 and three
// bytes fill the indices 5 to 7.
SafeArray Vector(LONG lower, const std::vector<unsigned char>& bytes) {
  SAFEARRAYBOUND bound{static_cast<ULONG>(bytes.size()), lower};
  SafeArray array(SafeArrayCreate(VT_UI1, 1, &bound));
  for (LONG i = 0; i < static_cast<LONG>(bytes.size()); ++i) {
    LONG index = lower + i;
    SafeArrayPutElement(array.get(), &index, const_cast<unsigned char*>(&bytes[i]));
  }
  return array;
}

// Leaves the elements at the zero SafeArrayCreate gives them, which is why 16383 bytes are
// expected as 32766 digits '0'.
SafeArray Filled(LONG lower, ULONG count) {
  SAFEARRAYBOUND bound{count, lower};
  return SafeArray(SafeArrayCreate(VT_UI1, 1, &bound));
}

// Two by two bytes: the element type is the accepted one, so the number of dimensions is the only
// reason to refuse it.
SafeArray TwoDimensional() {
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  return SafeArray(SafeArrayCreate(VT_UI1, 2, bounds));
}

// One array to store and what must come of it. The array is given as a function so that it is
// created inside the running test and not while the static table is initialised.
struct StoreCase {
  const char* what;
  std::function<SafeArray()> array;
  std::uint32_t status;  // 0: stored
  std::string stored;    // the key's line afterwards
};

// Both the line each file starts with and the line a refused store must leave. It stands before
// the table because the table copies it during initialisation, which runs in order of definition.
const std::string kOld = "k=old";
// The limits are tried from both sides. 16383 bytes make 32766 digits and are stored, while 16384
// make 32768 and are too large. The upper bound is lower + count - 1, so 8 bytes from 32760 end at
// 32767 and are refused, though the array is short. An array with no elements stores an empty
// value and is no error.
const StoreCase kStoreCases[] = {
    {"lower bound 0",
     [] {
       return Vector(0, {0, 10, 255});
     },
     0, "k=000AFF"},
    {"lower bound 5",
     [] {
       return Vector(5, {0, 10, 255});
     },
     0, "k=000AFF"},
    {"lowest 16-bit bound",
     [] {
       return Vector(-32768, {1, 2});
     },
     0, "k=0102"},
    {"no elements", [] { return Filled(1, 0); }, 0, "k="},
    {"16383 bytes", [] { return Filled(0, 16383); }, 0, "k=" + std::string(32766, '0')},
    {"never allocated", [] { return SafeArray(); }, errByteArrayEncode, kOld},
    {"two dimensions", TwoDimensional, errByteArrayEncode, kOld},
    {"upper bound 32767", [] { return Filled(32760, 8); }, errByteArrayEncode, kOld},
    {"16384 bytes", [] { return Filled(0, 16384); }, errValueTooLarge, kOld},
};

class StoreByteArray : public ::testing::TestWithParam<StoreCase> {};

// The key holds a value beforehand, so a refusal can be told from a store by the file alone.
TEST_P(StoreByteArray, StoresTheHexTextOrRefusesAndKeepsTheValue) {
  const StoreCase& c = GetParam();
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[s]\r\n" + kOld + "\r\n");
  Bstr section = NewBstr(L"s");
  Bstr key = NewBstr(L"k");
  SafeArray array = c.array();
  // The call gets the address of this copy, so a replaced pointer would differ from the one array
  // still holds.
  SAFEARRAY* given = array.get();
  ComPtr<_clsKey> stored;
  const HRESULT status = ini->StoreByteArray(section.out(), key.out(), &given, stored.out());
  EXPECT_EQ(static_cast<std::uint32_t>(status), c.status);
  EXPECT_EQ(given, array.get());  // the argument is never changed
  EXPECT_EQ(ReadFile(dir / L"given.INI"), "[s]\r\n" + c.stored + "\r\n");
  if (c.status == errByteArrayEncode) {
    const RaisedError raised = TakeErrorInfo();
    EXPECT_EQ(raised.source, L"Corvane.clsCorvane");
    EXPECT_EQ(raised.description, L"Unable to translate the specified byte array");
  }
  if (c.status == 0) {
    // The key object returned is the one the collection holds.
    ComPtr<_clsSection> sectionObject;
    ini->GetSection(section.out(), sectionObject.out());
    ComPtr<_clsKeys> keys;
    sectionObject->get_Keys(keys.out());
    ComPtr<_clsKey> held;
    keys->Item(key.out(), held.out());
    // Both pointers have the same interface type, so equal addresses mean one object and not two
    // with equal content.
    EXPECT_EQ(static_cast<IUnknown*>(held.get()), static_cast<IUnknown*>(stored.get()));
  }
}

// Cases are named by index, since the descriptions contain spaces, which a test name may not.
INSTANTIATE_TEST_SUITE_P(Shapes, StoreByteArray, ::testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A key's text and the bytes it must give. When empty is set the call must answer no array at all,
// and bytes is not looked at.
struct RetrieveCase {
  const char* value;
  std::vector<unsigned char> bytes;  // read back with lower bound 1
  bool empty;                        // the null array
};

// Hex digits are accepted in either letter case, though storing writes upper case.
const RetrieveCase kRetrieveCases[] = {
    {"000AFF", {0, 10, 255}, false},
    {"0a0b", {10, 11}, false},
    {"", {}, true},
};

class RetrieveByteArray : public ::testing::TestWithParam<RetrieveCase> {};

TEST_P(RetrieveByteArray, GivesLowerBoundOneOrTheNullArray) {
  const RetrieveCase& c = GetParam();
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, std::string("[s]\r\nk=") + c.value + "\r\n");
  Bstr section = NewBstr(L"s");
  Bstr key = NewBstr(L"k");
  // Starts as a pointer that is neither null nor valid, so a null result shows that the call wrote
  // it.
  SAFEARRAY* result = reinterpret_cast<SAFEARRAY*>(1);
  ASSERT_EQ(ini->RetrieveByteArray(section.out(), key.out(), &result), S_OK);
  // Takes the array over before the checks, so that it is released even when an assertion leaves
  // the test early.
  SafeArray owned(result);
  if (c.empty) {
    EXPECT_EQ(result, nullptr);
    return;
  }
  ASSERT_NE(result, nullptr);
  VARTYPE type = VT_EMPTY;
  SafeArrayGetVartype(result, &type);
  EXPECT_EQ(type, VT_UI1);
  EXPECT_EQ(SafeArrayGetDim(result), 1u);
  LONG lower = 0, upper = 0;
  SafeArrayGetLBound(result, 1, &lower);
  SafeArrayGetUBound(result, 1, &upper);
  EXPECT_EQ(lower, 1);
  // With a lower bound of 1 the upper bound equals the count: three bytes have the indices 1 to 3.
  EXPECT_EQ(upper, static_cast<LONG>(c.bytes.size()));
  win32::SafeArrayData data(result);
  const auto* bytes = static_cast<const unsigned char*>(data.data());
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + c.bytes.size()), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Values, RetrieveByteArray, ::testing::ValuesIn(kRetrieveCases));

// The names are passed in upper case while the file has them in lower case. The key is still
// found, and the message repeats the caller's spelling, not the file's.
TEST(RetrieveByteArray, RefusesTextThatIsNotHex) {
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[s]\r\nk=zz\r\n");
  Bstr section = NewBstr(L"S");
  Bstr key = NewBstr(L"K");
  SAFEARRAY* result = nullptr;
  EXPECT_EQ(static_cast<std::uint32_t>(ini->RetrieveByteArray(section.out(), key.out(), &result)),
            errByteArrayDecode);
  EXPECT_EQ(result, nullptr);
  const RaisedError raised = TakeErrorInfo();
  EXPECT_EQ(raised.source, L"Corvane.clsCorvane");
  EXPECT_EQ(raised.description, L"Unable to translate the contents of Key 'K' in Section 'S' of '" +
                                    dir / L"given.INI" +
                                    L"' to a byte array.\r\nThe contents of the Key were: 'zz'.");
}

TEST(StoreByteArrayByDispatch, TakesAnArrayByValueAndInAScriptVariable) {
  TempDir dir;
  ComPtr<_clsCorvane> ini = OpenFile(dir, "[s]\r\nk=old\r\n");
  SafeArray array = Vector(0, {1, 171});
  VARIANT section = StringValue(L"s");
  VARIANT key = StringValue(L"k");
  VARIANT value;
  VariantInit(&value);
  V_VT(&value) = VT_ARRAY | VT_UI1;
  // The VARIANT only borrows the array, which the SafeArray still owns. That is why value is not
  // cleared at the end, as the strings are.
  V_ARRAY(&value) = array.get();
  VARIANT variable = RefTo(value);
  for (VARIANT* given : {&value, &variable}) {
    // 171 is AB in hex, so both ways of passing the array must write 01AB.
    DispatchCall call = Invoke(ini.get(), 0x6003000C, DISPATCH_METHOD, {&section, &key, given});
    ASSERT_EQ(call.status, S_OK);
    VariantClear(&call.result);
    EXPECT_EQ(ReadFile(dir / L"given.INI"), "[s]\r\nk=01AB\r\n");
    // Puts the old value back, so the second pass cannot succeed on what the first one wrote.
    WriteFile(dir / L"given.INI", "[s]\r\nk=old\r\n");
  }
  VariantClear(&section);
  VariantClear(&key);
}

}  // namespace
}  // namespace corvane::client
