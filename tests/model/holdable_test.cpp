/*
 * Checks the rules for text an INI file can hold: which characters are refused, and which names
 * would be read back as something else. A name is judged separately as a section and as a key,
 * since the same text can suit one and not the other.
 */
#include "core/holdable.hpp"

#include <gtest/gtest.h>

#include "support.hpp"

namespace corvane::testing {
namespace {

using holdable::NameFault;

TEST(HasIllegalChars, RefusesExactlyTheControlCharacters) {
  struct Case {
    String text;
    bool illegal;
  };
  // The limit is 0x20: 0x1f is refused, while a blank and 0x7f pass. The NUL is built by count
  // because a literal holding only it would give an empty string.
  const Case cases[] = {
      {u"", false},           {u"plain = value; #", false},
      {u" ", false},          {u"\x7f", false},
      {u"caf\u00e9", false},  {u"\u3042\u3044", false},
      {u"\U0001F600", false}, {String(1, u'\0'), true},
      {u"a\tb", true},        {u"a\nb", true},
      {u"a\r", true},         {u"\x1f", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(holdable::HasIllegalChars<char16_t>(c.text), c.illegal) << Narrow(c.text);
  }
}

TEST(NameFaults, TellWhyANameWouldReadBackAsSomethingElse) {
  struct Case {
    String name;
    NameFault as_section;
    NameFault as_key;
  };
  // For keys only the first character after leading blanks can start a header or comment, so 'k;['
  // passes. A blank name is a fault for a section but not for a key. A tab is no fault here,
  // although HasIllegalChars refuses it.
  const Case cases[] = {
      {u"plain", NameFault::None, NameFault::None},
      {u" padded\t", NameFault::None, NameFault::None},
      {u"a\nb", NameFault::LineBreak, NameFault::LineBreak},
      {u"a\rb", NameFault::LineBreak, NameFault::LineBreak},
      {String(u"a\0b", 3), NameFault::LineBreak, NameFault::LineBreak},
      {u"", NameFault::Blank, NameFault::None},
      {u" \t\v\f\x1a", NameFault::Blank, NameFault::None},
      {u"a=b", NameFault::None, NameFault::HoldsEquals},
      {u"[k]", NameFault::None, NameFault::StartsHeader},
      {u" [k", NameFault::None, NameFault::StartsHeader},
      {u";k", NameFault::None, NameFault::StartsComment},
      {u"\t;k", NameFault::None, NameFault::StartsComment},
      {u"k;[", NameFault::None, NameFault::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(holdable::SectionNameFault<char16_t>(c.name), c.as_section) << Narrow(c.name);
    EXPECT_EQ(holdable::KeyNameFault<char16_t>(c.name), c.as_key) << Narrow(c.name);
    // Bytes follow the same rules as UTF-16.
    const std::string bytes(c.name.begin(), c.name.end());
    // Copying each UTF-16 unit into a char loses nothing, as every name in the table is ASCII.
    EXPECT_EQ(holdable::KeyNameFault<char>(bytes), c.as_key) << Narrow(c.name);
  }
}

}  // namespace
}  // namespace corvane::testing
