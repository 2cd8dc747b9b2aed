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
        NamePair{"cjk_has_no_case", u"\u6570\u636e", u"\u6570\u636e", true},
        // Each unit of a word folds alone: the marks beside the capitals
        // are no letters, and a long name's words are told one by one.
        NamePair{"at_sign_is_no_capital", u"key@", u"key`", false},
        NamePair{"bracket_is_no_capital", u"key[", u"key{", false},
        NamePair{"first_and_last_capitals", u"KEYAZ", u"keyaz", true},
        NamePair{"long_names_in_other_case", u"Printer.Gdansk-00012", u"PRINTER.gdansk-00012",
                 true},
        NamePair{"long_names_that_differ_at_the_end", u"Printer.Gdansk-00012",
                 u"printer.gdansk-00013", false},
        NamePair{"a_letter_beyond_ascii_in_a_later_word", u"abcdefgh\u00c9", u"ABCDEFGH\u00e9",
                 true},
        NamePair{"ascii_differs_after_a_letter_beyond", u"\u00e9abcdefghij", u"\u00c9ABCDEFGHIK",
                 false}),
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

// Names of every length up to three words, told apart or taken for one
// at every position: the words of a name overlap at its end.
TEST(Names, EveryUnitOfANameCounts) {
  for (std::size_t size = 1; size <= 24; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      std::u16string name(size, u'n');
      std::u16string capital = name;
      std::u16string other = name;
      capital[at] = u'N';
      other[at] = u'm';
      ExpectOneNameOrTwo<char16_t>(name, capital, true);
      ExpectOneNameOrTwo<char16_t>(name, other, false);
      ExpectOneNameOrTwo<char>(ToUtf8(name).value(), ToUtf8(capital).value(), true);
      ExpectOneNameOrTwo<char>(ToUtf8(name).value(), ToUtf8(other).value(), false);
    }
  }
}

}  // namespace
}  // namespace corvane
