/*
 * Checks the free functions of modMain with tables of cases: bytes to hex text, hex text to bytes,
 * and the joining of a directory and a file name. The hex functions report input they cannot
 * translate as an empty optional instead of raising. BuildPath returns the path and also changes
 * its file argument, so its test compares both.
 */
#include <gtest/gtest.h>

#include "core/hex_codec.hpp"
#include "core/paths.hpp"
#include "support.hpp"

namespace corvane::testing {
namespace {

using modMain::BuildPath;
using modMain::ByteArrayToHex;
using modMain::HexToByteArray;

ByteArray Bytes(std::int32_t lower, std::vector<std::uint8_t> bytes) {
  ByteArray a;
  // The size has to be read before the vector is moved from in the next statement.
  a.dims.push_back({lower, static_cast<std::uint32_t>(bytes.size())});
  a.bytes = std::move(bytes);
  return a;
}

TEST(ByteArrayToHex, TranslatesOneDimensionWithinSixteenBitIndices) {
  struct Case {
    const char* name;
    ByteArray array;
    std::optional<String> text;
  };
  // Two by two matches the four bytes, so the number of dimensions is the only reason to refuse
  // this array.
  ByteArray twoDims = Bytes(0, {1, 2, 3, 4});
  twoDims.dims = {{0, 2}, {0, 2}};
  // The upper bound is lower + count - 1 and must lie within -32768..32766. Seven bytes from 32760
  // end at 32766 and pass, eight end at 32767 and do not. No elements at 32767 gives 32766 and
  // passes, while none at -32768 gives -32769 and is refused.
  const Case cases[] = {
      {"bytes at 0..2", Bytes(0, {0, 10, 255}), u"000AFF"},
      {"bytes at 5..7", Bytes(5, {0, 10, 255}), u"000AFF"},
      {"every digit", Bytes(1, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}),
       u"0123456789ABCDEF"},
      {"allocated, no elements", Bytes(1, {}), u""},
      {"lowest index", Bytes(-32768, {7}), u"07"},
      {"highest index", Bytes(32760, {1, 2, 3, 4, 5, 6, 7}), u"01020304050607"},
      {"no elements at 32767", Bytes(32767, {}), u""},
      {"never allocated", ByteArray{}, std::nullopt},
      {"two dimensions", twoDims, std::nullopt},
      {"upper bound 32767", Bytes(32760, {1, 2, 3, 4, 5, 6, 7, 8}), std::nullopt},
      {"lower bound below -32768", Bytes(-32769, {1}), std::nullopt},
      {"upper bound below -32768", Bytes(-32768, {}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ByteArrayToHex(c.array), c.text) << c.name;
}

TEST(HexToByteArray, ReadsPairsOfDigitsWithLowerBoundOne) {
  struct Case {
    NullableString text;
    std::optional<std::vector<std::uint8_t>> bytes;  // nullopt: cannot translate
  };
  // Odd lengths are refused, and so are signs, blanks and a 0x prefix, which a general number
  // parser might accept.
  const Case cases[] = {
      {u"000AFF", std::vector<std::uint8_t>{0, 10, 255}},
      {u"0a0b", std::vector<std::uint8_t>{10, 11}},
      {u"fFAa09", std::vector<std::uint8_t>{0xFF, 0xAA, 0x09}},
      {u"zz", std::nullopt},
      {u"0", std::nullopt},
      {u"000", std::nullopt},
      {u"0g", std::nullopt},
      {u"+1", std::nullopt},
      {u" 1", std::nullopt},
      {u"0x1F", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<ByteArray> result = HexToByteArray(c.text);
    // Fatal on a mismatch, because the lines below dereference both optionals.
    ASSERT_EQ(result.has_value(), c.bytes.has_value()) << Narrow(*c.text);
    if (!result) continue;
    ASSERT_EQ(result->dims.size(), 1u);
    EXPECT_EQ(result->dims[0].lower, 1);
    EXPECT_EQ(result->dims[0].count, c.bytes->size());
    EXPECT_EQ(result->bytes, *c.bytes);
  }
}

// Empty text is a success, not a refusal. It does not survive a round trip, though: ByteArrayToHex
// gives nullopt for an array never allocated.
TEST(HexToByteArray, EmptyOrNullTextIsTheArrayNeverAllocated) {
  for (const NullableString& text : {NullableString{}, NullableString{u""}}) {
    const std::optional<ByteArray> result = HexToByteArray(text);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->allocated());
    EXPECT_TRUE(result->bytes.empty());
  }
}

TEST(BuildPath, JoinsWithABackslashAndAppendsTheExtension) {
  struct Case {
    String directory;
    String file;
    String path;
    String fileAfter;
  };
  // The extension is recognised in any case but needs its dot, so 'ini' becomes 'ini.INI'. Only a
  // backslash counts as a closing separator: 'C:/data/' still gets one. An empty directory adds
  // nothing, which lets a full path pass as the file.
  const Case cases[] = {
      {u"C:\\data", u"settings", u"C:\\data\\settings.INI", u"settings.INI"},
      {u"C:\\data", u"Settings.ini", u"C:\\data\\Settings.ini", u"Settings.ini"},
      {u"C:\\data", u"x.iNi", u"C:\\data\\x.iNi", u"x.iNi"},
      {u"C:\\data", u"notes.txt", u"C:\\data\\notes.txt.INI", u"notes.txt.INI"},
      {u"C:\\data", u"ini", u"C:\\data\\ini.INI", u"ini.INI"},
      {u"C:\\data", u"", u"C:\\data\\.INI", u".INI"},
      {u"C:\\data\\", u"a.INI", u"C:\\data\\a.INI", u"a.INI"},
      {u"C:", u"a.INI", u"C:\\a.INI", u"a.INI"},
      {u"C:/data/", u"a.INI", u"C:/data/\\a.INI", u"a.INI"},
      {u"", u"a", u"a.INI", u"a.INI"},
      {u"", u"/tmp/x/a.ini", u"/tmp/x/a.ini", u"/tmp/x/a.ini"},
  };
  for (const Case& c : cases) {
    String file = c.file;
    const String directory = c.directory;
    EXPECT_EQ(BuildPath(directory, file), c.path) << Narrow(c.directory) << " + " << Narrow(c.file);
    EXPECT_EQ(file, c.fileAfter);
    EXPECT_EQ(directory, c.directory);
  }
}

}  // namespace
}  // namespace corvane::testing
