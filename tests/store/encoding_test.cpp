// Text at the boundary: UTF-8 with byte escapes, UTF-16 files, line endings, NUL.
#include <gtest/gtest.h>

#include "core/utf8.hpp"
#include "platform/posix/profile_store.hpp"
#include "test_files.hpp"

namespace corvane::testing {
namespace {

// The bytes are a std::string and not a char pointer so that a case can hold a NUL. The name
// becomes the suffix of the generated test's name.
struct Utf8Case {
  const char* name;
  std::string bytes;
  String text;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

// Both directions are checked against the table, so a decoder and an encoder that make the same
// mistake cannot cancel each other out.
TEST_P(Utf8Test, DecodesAndEncodesBackByteExactly) {
  EXPECT_EQ(FromUtf8(GetParam().bytes), GetParam().text);
  EXPECT_EQ(ToUtf8(GetParam().text), GetParam().bytes);
}

// A byte that is not part of valid UTF-8 becomes the unit 0xDC00 plus the byte: 0x80 gives DC80,
// 0xC3 gives DCC3. Each byte of a bad sequence is escaped separately, so C0 AF gives two units,
// and decoding resumes at once: FF C3 A9 gives DCFF and then a proper U+00E9. The NUL case passes
// its length, because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Conversions, Utf8Test,
    ::testing::Values(Utf8Case{"ascii", "abc", u"abc"},
                      Utf8Case{"two_bytes", "\xC3\xA9", u"\u00e9"},
                      Utf8Case{"three_bytes", "\xE2\x82\xAC", u"\u20ac"},
                      Utf8Case{"four_bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
                      Utf8Case{"nul", std::string("a\0b", 3), String(u"a\0b", 3)},
                      Utf8Case{"lone_continuation", "\x80", u"\xDC80"},
                      Utf8Case{"cut_sequence", "\xC3", u"\xDCC3"},
                      Utf8Case{"overlong", "\xC0\xAF", u"\xDCC0\xDCAF"},
                      Utf8Case{"encoded_surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
                      Utf8Case{"beyond_unicode", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
                      Utf8Case{"invalid_then_valid", "\xFF\xC3\xA9", u"\xDCFF\u00e9"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every sequence of the table, valid or not, after ASCII runs of every
// length up to a few words: the validity test skips ASCII by the word and
// must judge what follows exactly as alone; StoredUtf8 gives back only
// what is valid.
TEST(Utf8, ValidityDoesNotDependOnTheAsciiBeforeOrAfter) {
  // The invalid ones each break a different rule: a continuation byte alone, a sequence cut short,
  // an overlong form, an encoded surrogate, a value above U+10FFFF, and a byte that UTF-8 does not
  // use.
  const struct {
    std::string bytes;
    bool valid;
  } sequences[] = {{"\xC3\xA9", true},
                   {"\xF0\x9F\x98\x80", true},
                   {"\x80", false},
                   {"\xC3", false},
                   {"\xC0\xAF", false},
                   {"\xED\xA0\x80", false},
                   {"\xF4\x90\x80\x80", false},
                   {"\xFF", false}};
  for (const auto& sequence : sequences) {
    // With 8-byte words, 0 to 17 puts the sequence at every offset within a word, after none, one
    // and two whole words of ASCII.
    for (std::size_t before = 0; before <= 17; ++before) {
      // With 0 the text ends right at the sequence; 1, 8 and 9 end it just past the sequence,
      // after a word, and one byte beyond that.
      for (const std::size_t after : {0, 1, 8, 9}) {
        const std::string bytes =
            std::string(before, 'a') + sequence.bytes + std::string(after, 'z');
        EXPECT_EQ(IsUtf8(bytes), sequence.valid) << before << " + " << after;
        // Decoding keeps bad bytes as escapes, which ToUtf8 would turn back into bytes. StoredUtf8
        // must answer nothing for them instead: a, 0x80, z decodes to a, DC80, z and yields
        // nullopt.
        EXPECT_EQ(StoredUtf8(FromUtf8(bytes)),
                  sequence.valid ? std::optional(bytes) : std::nullopt);
      }
    }
  }
  // Pure ASCII of five 8-byte words, with no sequence to stop at.
  EXPECT_TRUE(IsUtf8(std::string(40, 'x')));
  EXPECT_EQ(StoredUtf8(u"plain ascii"), "plain ascii");
}

// Decoding widens ASCII by the chunk, and the end of a run as a chunk that
// overlaps the one before: every sequence decodes alike wherever the runs
// around it end, and every ASCII unit lands in its own place.
TEST(Utf8, DecodesEverySequenceWhereverTheAsciiAroundItEnds) {
  // The empty sequence lets head and tail meet directly, which tests plain ASCII of every length
  // from 0 to 80.
  const struct {
    std::string bytes;
    String text;
  } sequences[] = {
      {"", u""}, {"\xC3\xA9", u"\u00e9"}, {"\xF0\x9F\x98\x80", u"\U0001F600"}, {"\xFF", u"\xDCFF"}};
  // The letters cycle through the alphabet, so neighbours differ and a unit that is lost, doubled
  // or shifted changes the result. A run of one repeated letter would hide a shift. Head and tail
  // use different cases to keep them apart.
  const auto ascii = [](std::size_t length, char first) {
    std::string run;
    for (std::size_t i = 0; i < length; ++i) run += static_cast<char>(first + i % 26);
    return run;
  };
  for (const auto& sequence : sequences) {
    for (std::size_t before = 0; before <= 40; ++before) {
      for (std::size_t after = 0; after <= 40; ++after) {
        const std::string head = ascii(before, 'a');
        const std::string tail = ascii(after, 'A');
        EXPECT_EQ(
            FromUtf8(head + sequence.bytes + tail),
            String(head.begin(), head.end()) + sequence.text + String(tail.begin(), tail.end()))
            << before << " + " << after;
      }
    }
  }
}

// The count is in UTF-16 units, neither bytes nor characters: a, a four-byte emoji and z are six
// bytes and three characters, but four units, because the emoji needs a surrogate pair.
TEST(Utf8, CountsTheUtf16UnitsItDecodesTo) {
  for (const char* text : {"", "ascii", "caf\xC3\xA9", "\xE4\xB8\xAD\xE6\x96\x87",
                           "a\xF0\x9F\x98\x80z", "\xF4\x8F\xBF\xBF\xC2\x80"}) {
    EXPECT_EQ(Utf16Length(text), FromUtf8(text).size()) << text;
  }
}

// Only DC80 to DCFF stand for escaped bytes. DC7F lies just below that range, DC00 and DFFF are
// its far neighbours, and D800 and DBFF are high surrogates with no low one after them. None has a
// byte form, so both encoders answer nothing.
TEST(Utf8, UnpairedSurrogatesOutsideTheEscapesCannotBeEncoded) {
  for (const String& text : {String(u"\xD800"), String(u"a\xDBFFz"), String(u"\xDC00"),
                             String(u"\xDC7F"), String(u"\xDFFF")}) {
    EXPECT_FALSE(ToUtf8(text).has_value());
    EXPECT_FALSE(StoredUtf8(text).has_value());
  }
}

// A UTF-16 file in either byte order, told by its byte order mark.
struct Utf16Order {
  const char* name;
  std::string mark;
  bool big_endian;

  // Leaves out the mark, which the tests put in front once. Units are written one by one, so a
  // lone surrogate passes unchanged: U+20AC becomes AC 20 in little endian and 20 AC in big
  // endian.
  std::string Bytes(const String& text) const {
    std::string bytes;
    for (char16_t unit : text) {
      const char low = char(unit & 0xFF);
      const char high = char(unit >> 8);
      bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
  }
};

class Utf16FileTest : public ::testing::TestWithParam<Utf16Order> {};

TEST_P(Utf16FileTest, ReadsAndWritesBackInItsOwnByteOrder) {
  const Utf16Order& order = GetParam();
  TempDir dir;
  const auto file = dir.path() / "w.ini";
  const std::string bytes =
      order.mark + order.Bytes(u"; \u00e9t\u00e9\r\n[S]\r\nk=\u20ac\xD800\r\n");
  WriteBytes(file, bytes);
  posix::PosixProfileStore store;
  const String path = dir.Path("w.ini");
  EXPECT_EQ(store.SectionNames(path), std::vector<String>{u"S"});
  // The section is asked for as s while the file says [S], and the value's lone surrogate comes
  // back as it was.
  EXPECT_EQ(store.ReadString(path, u"s", u"k"), String(u"\u20ac\xD800"));
  // Everything is representable in UTF-16, lone surrogates included.
  ASSERT_TRUE(store.WriteString(path, u"s", u"new", String(u"\U0001F600\xDC00")).ok());
  // The new key goes to the end of its section with the file's own line ending and byte order; the
  // bytes before it are untouched.
  EXPECT_EQ(ReadBytes(file), bytes + order.Bytes(u"new=\U0001F600\xDC00\r\n"));
}

TEST_P(Utf16FileTest, NewSectionsAreUtf16AndAnOddLastByteStaysLast) {
  const Utf16Order& order = GetParam();
  TempDir dir;
  const auto file = dir.path() / "w.ini";
  // Lines end in a bare line feed here, and the new section's lines must follow suit.
  const std::string bytes = order.mark + order.Bytes(u"[a]\nk=1\n");
  WriteBytes(file, bytes + "\x7F");
  posix::PosixProfileStore store;
  ASSERT_TRUE(store.WriteString(dir.Path("w.ini"), u"\u00e9", u"k", String(u"v")).ok());
  // The stray byte is half a unit. Text appended after it would be shifted by one byte and become
  // unreadable, so the new section goes in front of it.
  EXPECT_EQ(ReadBytes(file), bytes + order.Bytes(u"[\u00e9]\nk=v\n") + "\x7F");
  EXPECT_EQ(store.SectionNames(dir.Path("w.ini")), (std::vector<String>{u"a", u"\u00e9"}));
}

// Greek names, where header and key differ from the request in the case of their first letter;
// folding ASCII alone would not match them. The write must change the value on the existing line,
// not add a second section or key in the caller's spelling.
TEST_P(Utf16FileTest, NamesInAnotherCaseFindTheFilesSpelling) {
  const Utf16Order& order = GetParam();
  TempDir dir;
  const auto file = dir.path() / "w.ini";
  WriteBytes(file, order.mark + order.Bytes(u"[\u0395\u03bb\u03bb\u03ac\u03b4\u03b1]\r\n"
                                            u"\u038c\u03bd\u03bf\u03bc\u03b1=a\r\n"));
  posix::PosixProfileStore store;
  const String path = dir.Path("w.ini");
  const String section = u"\u03b5\u03bb\u03bb\u03ac\u03b4\u03b1";
  const String key = u"\u03cc\u03bd\u03bf\u03bc\u03b1";
  EXPECT_EQ(store.ReadString(path, section, key), String(u"a"));
  ASSERT_TRUE(store.WriteString(path, section, key, String(u"b")).ok());
  EXPECT_EQ(ReadBytes(file), order.mark + order.Bytes(u"[\u0395\u03bb\u03bb\u03ac\u03b4\u03b1]\r\n"
                                                      u"\u038c\u03bd\u03bf\u03bc\u03b1=b\r\n"));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, Utf16FileTest,
                         ::testing::Values(Utf16Order{"little_endian", "\xFF\xFE", false},
                                           Utf16Order{"big_endian", "\xFE\xFF", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8File, InvalidBytesRoundTripAndStayInUntouchedLines) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  WriteBytes(file, FixtureBytes("untouched.ini"));
  posix::PosixProfileStore store;
  const String path = dir.Path("f.ini");
  // Decoded by the same rule as the file, so the invalid bytes in the key become the same escapes
  // on both sides and compare equal.
  const String key = FromUtf8("\xff\xfe raw \xc3 bytes");
  EXPECT_EQ(store.ReadString(path, u"main", key), String(u"\xDC80"));
  // Writing back what was read leaves the file as it was.
  ASSERT_TRUE(store.WriteString(path, u"main", key, *store.ReadString(path, u"main", key)).ok());
  ASSERT_TRUE(store.WriteString(path, u"main", key, String(u"\xDCFF")).ok());
  std::string expected = FixtureBytes("untouched.ini");
  // The position is moved one past the equals sign, so only the byte 0x80 is exchanged; every
  // other byte must match the fixture.
  expected.replace(expected.find("=\x80") + 1, 1, "\xFF");
  EXPECT_EQ(ReadBytes(file), expected);
}

TEST(Utf8File, ANulEndsItsLineButNotTheFile) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  // The length is given because a literal would otherwise end at its first NUL: 5 bytes of header,
  // 9 for the nul line, 3 for the line holding only a NUL, and 9 for the last.
  const std::string bytes("[s]\r\nnul=a\0b\r\n\0\r\nafter=1\r\n", 26);
  WriteBytes(file, bytes);
  posix::PosixProfileStore store;
  const String path = dir.Path("f.ini");
  EXPECT_EQ(store.ReadString(path, u"s", u"nul"), u"a");
  // The line that begins with a NUL reads as empty and gives no key, yet the line after it is
  // still found.
  EXPECT_EQ(store.KeyNames(path, u"s"), (std::vector<String>{u"nul", u"after"}));
  EXPECT_EQ(store.ReadString(path, u"s", u"after"), u"1");
  // What a read cannot give back is refused, and the file stays as it was.
  EXPECT_EQ(store.WriteString(path, u"s", u"k", String(u"x\0y", 3)).status,
            WriteResult::Status::Unrepresentable);
  EXPECT_EQ(ReadBytes(file), bytes);
  // A new value replaces the whole old one, the text after the NUL too.
  ASSERT_TRUE(store.WriteString(path, u"s", u"nul", String(u"c")).ok());
  // Two bytes shorter than before, 24 against 26: the NUL and the b went with the old value. The
  // NUL on the next line stays, since that line was not written.
  EXPECT_EQ(ReadBytes(file), std::string("[s]\r\nnul=c\r\n\0\r\nafter=1\r\n", 24));
}

TEST(Utf8File, ALongLineIsReadWhole) {
  TempDir dir;
  // Well past MAX_PROFILE_CHARS, so a read cut at that length would give a shorter value and fail.
  const std::string value(5 * MAX_PROFILE_CHARS, 'x');
  WriteBytes(dir.path() / "f.ini", "[s]\nk=" + value + "\n");
  posix::PosixProfileStore store;
  EXPECT_EQ(store.ReadString(dir.Path("f.ini"), u"s", u"k"), Utf16(value));
}

class LineEndingTest : public ::testing::TestWithParam<const char*> {};

// The doubled ending makes a blank line, which must not count as a key, and the x has no equals
// sign and must not be taken for a section. A bare carriage return has to end a line just as the
// other two forms do.
TEST_P(LineEndingTest, EveryLineEndingReadsTheSame) {
  const std::string eol = GetParam();
  TempDir dir;
  WriteBytes(dir.path() / "f.ini", "[a]" + eol + "k=1" + eol + eol + "[b]" + eol + "x" + eol);
  posix::PosixProfileStore store;
  const String path = dir.Path("f.ini");
  EXPECT_EQ(store.SectionNames(path), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(store.ReadString(path, u"a", u"k"), u"1");
  EXPECT_EQ(store.KeyNames(path, u"a"), std::vector<String>{u"k"});
}

INSTANTIATE_TEST_SUITE_P(Endings, LineEndingTest, ::testing::Values("\r\n", "\n", "\r"));

}  // namespace
}  // namespace corvane::testing
