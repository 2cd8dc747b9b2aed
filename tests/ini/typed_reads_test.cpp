// IniFile::Get<T> and GetOr<T>: values read as integers, doubles and booleans.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "corvane/ini.hpp"
#include "raised.hpp"
#include "temp_dir.hpp"

namespace corvane::testing {
namespace {

// The boundary texts lie one apart (2147483647 and 2147483648), so a range check that is off by
// one shows up. Blanks around an unquoted value are dropped, which lets "answer = 42" read as 42,
// while the quotes of quoted_blanks keep its blanks inside the value.
constexpr char kValues[] =
    "[n]\n"
    "answer = 42\n"
    "negative=-7\n"
    "zero=0\n"
    "int_max=2147483647\n"
    "int_min=-2147483648\n"
    "beyond_int=2147483648\n"
    "u64_max=18446744073709551615\n"
    "byte=255\n"
    "real=-0.5\n"
    "tiny=1e-3\n"
    "infinite=-inf\n"
    "not_a_number=nan\n"
    "plus=+5\n"
    "hex=0x10\n"
    "quoted_blanks=\" 5 \"\n"
    "trailing=12abc\n"
    "comma=1,5\n"
    "overflowing=1e999\n"
    "empty=\n"
    "[b]\n"
    "one=1\n"
    "yes=YES\n"
    "true=True\n"
    "on=oN\n"
    "nought=0\n"
    "no=No\n"
    "false=FALSE\n"
    "off=off\n"
    "two=2\n"
    "yess=yess\n"
    "y=y\n";

// Writes kValues to a real file and opens it anew for each test, so a case needs only section and
// key names.
class TypedReads : public ::testing::Test {
 protected:
  TypedReads() : ini(Opened(dir)) {}

  // Static because it runs in the constructor's initialiser list, before ini exists. The file has
  // to be on disk before Open is called with its path.
  static IniFile Opened(TempDir& dir) {
    dir.Write("app.ini", kValues);
    return IniFile::Open((dir.path() / "app.ini").string());
  }

  // Must stay declared before ini: members are built in declaration order, so the directory is
  // there when Opened writes into it, and it is destroyed only after ini.
  TempDir dir;
  IniFile ini;
};

TEST_F(TypedReads, IntegersReadTheWholeTextWithinTheirTypesRange) {
  EXPECT_EQ(ini.Get<int>("n", "answer"), 42);
  // Section and key are stored as "n" and "negative"; the upper-case names show that lookup
  // ignores case.
  EXPECT_EQ(ini.Get<long>("N", "NEGATIVE"), -7);
  EXPECT_EQ(ini.Get<short>("n", "zero"), 0);
  EXPECT_EQ(ini.Get<int>("n", "int_max"), std::numeric_limits<int>::max());
  EXPECT_EQ(ini.Get<int>("n", "int_min"), std::numeric_limits<int>::min());
  // The text that is one too large for int fits a 64-bit type, so the limit comes from the
  // requested type and not from the text.
  EXPECT_EQ(ini.Get<std::int64_t>("n", "beyond_int"), 2147483648LL);
  EXPECT_EQ(ini.Get<unsigned long long>("n", "u64_max"),
            std::numeric_limits<unsigned long long>::max());
  // A one-byte type is read as a number, not as a character: "255" gives 255 and not the code of
  // '2'.
  EXPECT_EQ(ini.Get<std::uint8_t>("n", "byte"), 255);
  // An absent key or section gives an empty optional and raises nothing; only text that is there
  // but does not fit is an error.
  EXPECT_EQ(ini.Get<int>("n", "missing"), std::nullopt);
  EXPECT_EQ(ini.Get<int>("missing", "answer"), std::nullopt);
}

TEST_F(TypedReads, DoublesReadWhatFromCharsReads) {
  EXPECT_EQ(ini.Get<double>("n", "answer"), 42.0);
  EXPECT_EQ(ini.Get<double>("n", "real"), -0.5);
  EXPECT_EQ(ini.Get<double>("n", "tiny"), 1e-3);
  EXPECT_EQ(ini.Get<double>("n", "infinite"), -std::numeric_limits<double>::infinity());
  // NaN compares unequal to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(*ini.Get<double>("n", "not_a_number")));
  EXPECT_EQ(ini.Get<double>("n", "missing"), std::nullopt);
}

// The key names are only labels; the words tested are their values, such as "YES", "oN" and
// "FALSE".
TEST_F(TypedReads, BooleansAreConfigparsersWordsInAnyCase) {
  for (const char* key : {"one", "yes", "true", "on"}) {
    EXPECT_EQ(ini.Get<bool>("b", key), true) << key;
  }
  for (const char* key : {"nought", "no", "false", "off"}) {
    EXPECT_EQ(ini.Get<bool>("b", key), false) << key;
  }
  EXPECT_EQ(ini.Get<bool>("b", "missing"), std::nullopt);
}

// T is deduced from the fallback, so 30 asks for an int and 2.5 for a double. Where another type
// is wanted, as with 8080, it has to be spelled out.
TEST_F(TypedReads, GetOrGivesTheFallbackOnlyWhereNothingIsThere) {
  EXPECT_EQ(ini.GetOr("n", "answer", 0), 42);
  EXPECT_EQ(ini.GetOr("n", "missing", 30), 30);
  EXPECT_EQ(ini.GetOr("missing", "x", 2.5), 2.5);
  EXPECT_EQ(ini.GetOr("b", "missing", true), true);
  EXPECT_EQ(ini.GetOr<std::uint16_t>("n", "missing", 8080), 8080);
  // The text form is still the untyped one.
  EXPECT_EQ(ini.GetOr("n", "missing", "text"), "text");
  // The key exists with the text "2", so the fallback does not hide the mismatch and the read
  // raises.
  EXPECT_EQ(RaisedBy([&] { ini.GetOr("b", "two", false); }).kind, ErrorKind::Refused);
}

// A typed read whose answer the case does not need.
using Read = void (*)(const IniFile& ini, const char* section, const char* key);
// Gives the reads of different types one signature, so that a plain function pointer in a table
// can stand for the type.
template <class T>
void ReadAs(const IniFile& ini, const char* section, const char* key) {
  ini.Get<T>(section, key);
}

// One unreadable value: text is what the error must quote after the quotes in the file are gone,
// wanted the phrase for the requested type.
struct MismatchCase {
  const char* name;
  Read read;
  const char* section;
  const char* key;
  const char* text;
  const char* wanted;
};

class TypedMismatch : public TypedReads, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(TypedMismatch, RaisesARefusalNamingFileSectionKeyAndText) {
  const MismatchCase& c = GetParam();
  // The fixture's ini is shared by the typed reads; the pointer in the case decides the type.
  const Raised e = RaisedBy([&] { c.read(ini, c.section, c.key); });
  EXPECT_EQ(e.number, 0x800A000Du);
  EXPECT_EQ(e.kind, ErrorKind::Refused);
  EXPECT_EQ(e.source, u"Corvane.IniFile");
  EXPECT_EQ(e.what, std::string("The value '") + c.text + "' of Key '" + c.key + "' in Section '" +
                        c.section + "' of '" + ini.Path() + "' is not " + c.wanted + ".");
}

constexpr char kInt[] = "an integer from -2147483648 to 2147483647";
constexpr char kBool[] = "a boolean (1, yes, true, on or 0, no, false, off)";

// Each refusal has its own reason: out of range (255 for int8_t, whose top is 127), a sign or
// prefix the reader does not take ("+5", "0x10"), text left over ("12abc"), or a near miss of a
// word ("yess"). Empty text is also refused, unlike a missing key, which gives an empty optional.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedMismatch,
    ::testing::Values(
        MismatchCase{"beyond_int", &ReadAs<int>, "n", "beyond_int", "2147483648", kInt},
        MismatchCase{"byte_beyond", &ReadAs<std::int8_t>, "n", "byte", "255",
                     "an integer from -128 to 127"},
        MismatchCase{"negative_unsigned", &ReadAs<unsigned>, "n", "negative", "-7",
                     "an integer from 0 to 4294967295"},
        MismatchCase{"plus_sign", &ReadAs<int>, "n", "plus", "+5", kInt},
        MismatchCase{"hex", &ReadAs<int>, "n", "hex", "0x10", kInt},
        MismatchCase{"blanks_kept_by_quotes", &ReadAs<int>, "n", "quoted_blanks", " 5 ", kInt},
        MismatchCase{"trailing_text", &ReadAs<long long>, "n", "trailing", "12abc",
                     "an integer from -9223372036854775808 to 9223372036854775807"},
        MismatchCase{"real_as_int", &ReadAs<int>, "n", "real", "-0.5", kInt},
        MismatchCase{"empty_int", &ReadAs<int>, "n", "empty", "", kInt},
        MismatchCase{"decimal_comma", &ReadAs<double>, "n", "comma", "1,5", "a number"},
        MismatchCase{"double_overflow", &ReadAs<double>, "n", "overflowing", "1e999", "a number"},
        MismatchCase{"empty_double", &ReadAs<double>, "n", "empty", "", "a number"},
        MismatchCase{"two_as_bool", &ReadAs<bool>, "b", "two", "2", kBool},
        MismatchCase{"word_prefix", &ReadAs<bool>, "b", "yess", "yess", kBool},
        MismatchCase{"letter", &ReadAs<bool>, "b", "y", "y", kBool},
        MismatchCase{"empty_bool", &ReadAs<bool>, "n", "empty", "", kBool}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::testing
