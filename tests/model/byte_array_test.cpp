/*
 * Stores byte arrays as hexadecimal text in an INI value and reads them back through the file
 * object. The tests compare the text in the in-memory store with the arrays passed in, so both the
 * encoding and the write are covered. Refused arrays are checked against the value that was there
 * before, which must survive. Errors are expected to name the file object as their source, even
 * where the cause is a lookup or a failed write.
 */
#include <gtest/gtest.h>

#include "support.hpp"

namespace corvane::testing {
namespace {

// Builds a one-dimensional array. The count is taken before the vector is moved from; afterwards
// its size could no longer be relied on.
ByteArray Bytes(std::int32_t lower, std::vector<std::uint8_t> bytes) {
  ByteArray a;
  a.dims.push_back({lower, static_cast<std::uint32_t>(bytes.size())});
  a.bytes = std::move(bytes);
  return a;
}

class ByteArrays : public ModelTest {
 protected:
  void SetUp() override { file = Open(u"[Data]\nBlob=old\n"); }

  // Reads through the model, with "(null)" standing for an absent value so that it cannot be
  // confused with stored text.
  String Stored() { return file->GetValue(u"Data", u"Blob").value_or(u"(null)"); }

  Ref<clsCorvane> file;
};

TEST_F(ByteArrays, StoredAsHexAndReadBackFromOne) {
  // The lower bound is not stored: arrays starting at 0, 5 and -3 give the same text, and the
  // array read back starts at 1.
  for (std::int32_t lower : {0, 5, -3}) {
    Ref<clsKey> key = file->StoreByteArray(u"DATA", u"blob", Bytes(lower, {0, 10, 255}));
    EXPECT_EQ(key, file->GetSection(u"Data")->Keys()->Item(u"Blob"));
    // The file keeps the spelling "Data" and "Blob" although the call used "DATA" and "blob", so
    // the model has to write the names it holds and not those it was given.
    EXPECT_EQ(store->Text(kPath), u"[Data]\nBlob=000AFF\n");
    const ByteArray back = file->RetrieveByteArray(u"data", u"BLOB");
    ASSERT_EQ(back.dims.size(), 1u);
    EXPECT_EQ(back.dims[0].lower, 1);
    EXPECT_EQ(back.dims[0].count, 3u);
    EXPECT_EQ(back.bytes, (std::vector<std::uint8_t>{0, 10, 255}));
  }
}

TEST_F(ByteArrays, LowerCaseDigitsWrittenElsewhereAreRead) {
  file->SetValue(u"Data", u"Blob", u"0a0b");
  EXPECT_EQ(file->RetrieveByteArray(u"Data", u"Blob").bytes, (std::vector<std::uint8_t>{10, 11}));
}

// An array with one dimension of zero elements is valid and becomes an empty value. Reading that,
// or a value that was set to null, gives an unallocated array and not an error.
TEST_F(ByteArrays, ElementlessArrayKeepsTheKeyWithAnEmptyValue) {
  file->StoreByteArray(u"Data", u"Blob", Bytes(1, {}));
  EXPECT_EQ(store->Text(kPath), u"[Data]\nBlob=\n");
  EXPECT_FALSE(file->RetrieveByteArray(u"Data", u"Blob").allocated());
  file->SetValue(u"Data", u"Blob", std::nullopt);
  EXPECT_FALSE(file->RetrieveByteArray(u"Data", u"Blob").allocated());
}

// Three kinds are refused: no dimension, two dimensions, and eight elements from 32760, whose last
// index is 32760 + 7 = 32767.
TEST_F(ByteArrays, ArraysThatCannotBeTranslatedWriteNothing) {
  ByteArray twoDims = Bytes(0, {1, 2, 3, 4});
  twoDims.dims = {{0, 2}, {0, 2}};
  for (const ByteArray& array :
       {ByteArray{}, twoDims, Bytes(32760, std::vector<std::uint8_t>(8))}) {
    EXPECT_EQ(RaisedBy([&] { file->StoreByteArray(u"Data", u"Blob", array); }),
              (Raised{0x800403F1, u"Corvane.clsCorvane",
                      u"Unable to translate the specified byte array"}));
    EXPECT_EQ(Stored(), u"old");
  }
}

// Each byte takes two digits: 16383 bytes make 32766 characters, within the limit of 32767, while
// 16384 make 32768.
TEST_F(ByteArrays, LargestArrayFitsAndOneMoreIsTooLarge) {
  file->StoreByteArray(u"Data", u"Blob", Bytes(0, std::vector<std::uint8_t>(16383, 0xAB)));
  EXPECT_EQ(Stored().size(), 32766u);
  EXPECT_EQ(RaisedBy([&] {
              file->StoreByteArray(u"Data", u"Blob", Bytes(0, std::vector<std::uint8_t>(16384)));
            }),
            (Raised{0x800403F4, u"Corvane.clsCorvane",
                    u"The value specified for Key 'Blob' in Section 'Data' of '/ini/test.INI' was "
                    u"too large ( more than 32767 bytes).\r\nThe data has not been written."}));
  EXPECT_EQ(Stored().size(), 32766u);
}

TEST_F(ByteArrays, OtherErrorsKeepNumberAndTextUnderTheFileObject) {
  const ByteArray bytes = Bytes(1, {1});
  EXPECT_EQ(RaisedBy([&] { file->StoreByteArray(u"Data", u"Missing", bytes); }),
            (Raised{0x800403EF, u"Corvane.clsCorvane",
                    u"The Key 'Missing' does not exist in Section 'Data' of '/ini/test.INI'."}));
  // Storing into an unknown key must not create it.
  EXPECT_FALSE(file->KeyExists(u"Data", u"Missing"));
  EXPECT_EQ(RaisedBy([&] { file->RetrieveByteArray(u"Nope", u"Blob"); }),
            (Raised{0x800403EC, u"Corvane.clsCorvane",
                    u"The Section 'Nope' does not exist in '/ini/test.INI'."}));
  // Set last because it stays in force for later writes.
  store->failWrites = WriteResult::Error(5);
  EXPECT_EQ(RaisedBy([&] { file->StoreByteArray(u"Data", u"Blob", bytes); }),
            (Raised{0x800403EB, u"Corvane.clsCorvane",
                    u"Unable to write to the INI file. Error code was 5"}));
}

// "abc" has an odd number of digits and the others hold a character that is no hex digit. The
// message repeats the names as the caller spelled them, here 'BLOB' and 'data'.
TEST_F(ByteArrays, TextThatIsNotPairsOfHexDigitsFailsToDecode) {
  for (const String value : {u"zz", u"abc", u"0 1", u"0x"}) {
    file->SetValue(u"Data", u"Blob", value);
    EXPECT_EQ(RaisedBy([&] { file->RetrieveByteArray(u"data", u"BLOB"); }),
              (Raised{0x800403F2, u"Corvane.clsCorvane",
                      u"Unable to translate the contents of Key 'BLOB' in Section 'data' of "
                      u"'/ini/test.INI' to a byte array.\r\nThe contents of the Key were: '" +
                          value + u"'."}))
        << Narrow(value);
  }
}

}  // namespace
}  // namespace corvane::testing
