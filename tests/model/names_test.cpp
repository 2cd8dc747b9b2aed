// Which names are one: every letter with a simple case fold compares
// ignoring its case, alike in UTF-16 and in UTF-8, and names that are one
// hash and mark alike.
#include "core/names.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/utf8.hpp"

namespace corvane {
namespace {

struct NamePair {
  const char* why;
  std::u16string a;
  std::u16string b;
  bool same;
};

class NamesTest : public ::testing::TestWithParam<NamePair> {};

template <class Unit>
void ExpectOneNameOrTwo(std::basic_string_view<Unit> a, std::basic_string_view<Unit> b, bool same) {
  EXPECT_EQ(names::EqualsIgnoringCase(a, b), same);
  EXPECT_EQ(names::EqualsIgnoringCase(b, a), same);
  if (same) {
    EXPECT_EQ(names::FoldedHash(a), names::FoldedHash(b));
    EXPECT_EQ(names::ShortMark(a), names::ShortMark(b));
  }
}

TEST_P(NamesTest, CompareAlikeInUtf16AndUtf8) {
  const NamePair& pair = GetParam();
  ExpectOneNameOrTwo<char16_t>(pair.a, pair.b, pair.same);
  const std::string a = ToUtf8(pair.a).value();
  const std::string b = ToUtf8(pair.b).value();
  ExpectOneNameOrTwo<char>(a, b, pair.same);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, NamesTest,
    ::testing::Values(
        NamePair{"ascii", u"Width", u"wIDTH", true},
        NamePair{"latin", u"Caf\u00e9", u"CAF\u00c9", true},
        NamePair{"sharp_s_has_no_capital_fold", u"Gr\u00f6\u00dfe", u"GR\u00d6\u00dfE", true},
        NamePair{"greek_with_tonos", u"\u038c\u03bd\u03bf\u03bc\u03b1",
                 u"\u03cc\u039d\u039f\u039c\u0391", true},
        NamePair{"final_sigma_is_sigma", u"\u03bb\u03cc\u03b3\u03bf\u03c2",
                 u"\u039b\u038c\u0393\u039f\u03a3", true},
        NamePair{"cyrillic", u"\u0418\u043c\u044f", u"\u0438\u041c\u042f", true},
        NamePair{"fullwidth", u"\uff21", u"\uff41", true},
        NamePair{"other_letters", u"Caf\u00e9", u"Cafe", false},
        NamePair{"kelvin_sign_keeps_its_length_apart", u"\u212a", u"k", false},
        NamePair{"long_s_keeps_its_length_apart", u"\u017f", u"s", false},
        NamePair{"dotted_capital_i_is_no_i", u"\u0130", u"i", false},
        NamePair{"supplementary_letters_do_not_fold", u"\U00010400", u"\U00010428", false},
        NamePair{"cjk_has_no_case", u"\u6570\u636e", u"\u6570\u636e", true}),
    [](const auto& info) { return std::string(info.param.why); });

TEST(Names, BytesThatAreNoUtf8MatchOnlyThemselves) {
  using View = std::string_view;
  EXPECT_TRUE(names::EqualsIgnoringCase(View("caf\xC9"), View("CAF\xC9")));
  EXPECT_FALSE(names::EqualsIgnoringCase(View("caf\xC9"), View("caf\xE9")));
  // A lead byte cut short stands alone, and the letter after it folds.
  EXPECT_TRUE(names::EqualsIgnoringCase(View("\xC3x"), View("\xC3X")));
  // An encoded surrogate and an overlong form are bytes, which do not fold.
  EXPECT_FALSE(names::EqualsIgnoringCase(View("\xED\xA0\x80"), View("\xED\xA0\x81")));
  EXPECT_FALSE(names::EqualsIgnoringCase(View("\xC1\x81"), View("\xC1\xA1")));
}

}  // namespace
}  // namespace corvane
