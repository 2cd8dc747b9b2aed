// How the store reads: the rules the platform's private-profile functions follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "core/names.hpp"
#include "core/utf8.hpp"
#include "platform/posix/profile_store.hpp"
#include "test_files.hpp"
#include "unprivileged.hpp"

namespace corvane::testing {
namespace {

// A store over a file of these bytes, in a directory of its own.
struct FileInStore {
  // The body runs after the members are initialised, so the directory exists by the time the file
  // is written, and the store has not yet been asked about it.
  explicit FileInStore(const std::string& bytes) { WriteBytes(dir.path() / "f.ini", bytes); }
  // Declared first because path is built from it, and so destroyed last: the path and the store
  // are gone before the directory and its file are removed. Moving this member below path would
  // have path ask a directory that is not yet made.
  TempDir dir;
  posix::PosixProfileStore store;
  const String path = dir.Path("f.ini");
};

using namespace std::string_literals;

// GoogleTest builds a new fixture object for each test, so a test starts with its own directory,
// its own copy of the fixture file and a store that has read nothing yet. What one test leaves in
// a store's cache cannot change the result of another.
class ReadingFixture : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(dir_.path() / "reading.ini", FixtureBytes("reading.ini")); }
  String path() const { return dir_.Path("reading.ini"); }

  TempDir dir_;
  posix::PosixProfileStore store_;
};

struct ReadCase {
  const char* section;
  const char* key;
  // None where the read gives no value. That covers a missing section or key and a line without
  // '=', but also three keys that the key listing does hold: empty, blank and quotedempty.
  // ReadString alone therefore cannot tell an empty value from a missing key; LookUp can.
  std::optional<const char*> expected;
};

// Takes WithParamInterface and not TestWithParam because ReadingFixture already derives from Test;
// TestWithParam would bring in a second Test base and make its members ambiguous.
class ReadStringTest : public ReadingFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadStringTest, ReadsAsThePlatform) {
  const ReadCase& c = GetParam();
  const NullableString value = store_.ReadString(path(), Utf16(c.section), Utf16(c.key));
  if (c.expected) {
    // Ends the case when nothing was read, since the next line dereferences the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(value.has_value()) << c.section << "/" << c.key;
    EXPECT_EQ(*value, Utf16(*c.expected));
  } else {
    EXPECT_FALSE(value.has_value()) << c.section << "/" << c.key;
  }
}

// Matching ignores case and drops blanks around the name asked for, so " padded name\t" with " key
// " finds the line the bare names find. A matching pair of quotes comes off a value, while a lone
// quote, or one kind at the start and the other at the end, stays. The section "" stands for the
// lines before the first header. A comment line can be read by key if the name asked for includes
// its semicolon, as ;hidden shows, and a semicolon inside a value is text.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadStringTest,
    ::testing::Values(
        ReadCase{"", "top", "before any header"}, ReadCase{"first", "plain", "value"},
        ReadCase{"FIRST", "PLAIN", "value"}, ReadCase{"first", "spaced", "padded value"},
        ReadCase{"first", "quoted", "in double quotes"},
        ReadCase{"first", "single", "in single quotes"},
        ReadCase{"first", "mixed", "\"not a pair'"}, ReadCase{"first", "lone", "\""},
        ReadCase{"first", "semi", "a;b ; not a comment"},
        ReadCase{"first", ";hidden", "comment line"}, ReadCase{"first", "#hash", "not a comment"},
        ReadCase{"first", "empty", std::nullopt}, ReadCase{"first", "blank", std::nullopt},
        ReadCase{"first", "quotedempty", std::nullopt},
        ReadCase{"first", "text line without equals", std::nullopt},
        ReadCase{"first", "dup", "first wins"}, ReadCase{"a]b", "key", "from a]b"},
        ReadCase{"padded name", "key", "from padded"},
        ReadCase{" padded name\t", " key ", "from padded"}, ReadCase{"second", "x", "1"},
        ReadCase{"", "nameless", std::nullopt}, ReadCase{"missing", "x", std::nullopt},
        ReadCase{"first", "missing", std::nullopt}));

TEST_F(ReadingFixture, ListsNamedSectionsInFileOrderWithRepeats) {
  // "FIRST" stands beside "first" because this listing does not merge names that differ in case.
  // The lines before the first header add no entry, although a read with the section "" reaches
  // them.
  const std::vector<String> expected = {u"first", u"a]b", u"padded name", u"FIRST", u"Second"};
  EXPECT_EQ(store_.SectionNames(path()), expected);
}

TEST_F(ReadingFixture, ListsFirstSectionsKeyNamesTrimmedWithoutComments) {
  // Both "Dup" and "dup" are expected: this listing keeps a repeated key, where KeyNamesUtf8 gives
  // a name once. The comment ";hidden" and the line without '=' are left out, so a name missing
  // here may still be one that a read by key finds. Asking for "First" matches the header without
  // regard to case.
  const std::vector<String> expected = {u"plain",       u"spaced", u"quoted", u"single", u"mixed",
                                        u"lone",        u"semi",   u"#hash",  u"empty",  u"blank",
                                        u"quotedempty", u"Dup",    u"dup"};
  EXPECT_EQ(store_.KeyNames(path(), u"First"), expected);
}

// What a whole-tree load is told, as one list: "[section]" then its keys.
class Told final : public TreeBuilder {
 public:
  void Expect(std::size_t sections) override { expected = sections; }
  // The keys arrive as views and are copied into strings here, so the list stays valid however
  // long the loader keeps the text behind them. Putting the header in brackets keeps a section
  // apart from a key of the same name when the lists are compared.
  void Section(String name, const std::vector<std::u16string_view>& keys) override {
    told.push_back(u"[" + name + u"]");
    told.insert(told.end(), keys.begin(), keys.end());
    ++sections;
  }
  std::vector<String> told;
  std::size_t expected = 0;  // what Expect was told
  std::size_t sections = 0;  // how many Section calls came
};

// The expected list is built from the two listings, which other tests check on their own, and then
// compared with what LoadTree tells. A change to the order, the trimming or the treatment of
// repeats in LoadTree alone shows up as a difference between the two.
TEST_F(ReadingFixture, LoadingInFileOrderTellsTheFirstSectionOfEachName) {
  std::vector<String> expected;
  std::vector<String> told;  // the names told so far
  for (const String& name : store_.SectionNames(path())) {
    const auto same = [&](const String& n) { return names::EqualsIgnoringCase<char16_t>(n, name); };
    // A later section whose name was told already is skipped whole. The listing gives five names,
    // "FIRST" is dropped because it equals "first" without case, and four headers remain. This
    // agrees with KeyNames, which answers for the first section of a name, so the keys of the
    // second one are not told at all.
    if (std::any_of(told.begin(), told.end(), same)) continue;
    told.push_back(name);
    expected.push_back(u"[" + name + u"]");
    for (const String& key : store_.KeyNames(path(), name)) expected.push_back(key);
  }
  Told tree;
  store_.LoadTree(path(), tree);
  EXPECT_EQ(tree.told, expected);
  // The number given to Expect may be too high, since repeated sections can be counted before they
  // are dropped, but it must not be lower than the number of Section calls that follow.
  EXPECT_GE(tree.expected, tree.sections) << "told to expect fewer sections than came";
  // These three counts look at the expected list itself. Had the listings gone wrong in the same
  // way as the load, the comparison above would still pass; a fixed count of a known header and of
  // known keys would not.
  EXPECT_EQ(std::count(expected.begin(), expected.end(), u"[FIRST]"), 0) << "[first] is told once";
  EXPECT_EQ(std::count(expected.begin(), expected.end(), u"plain"), 1);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), u"x"), 1);
  // The base's way, a listing and then each section's names, tells the same.
  Told asked;
  // The qualified name turns off virtual dispatch, so this runs the base class's LoadTree on the
  // same store and not the override called above. Both ways must give the same list, because a
  // store without its own override relies on the base.
  store_.ProfileStore::LoadTree(path(), asked);
  EXPECT_EQ(asked.told, expected);
  EXPECT_GE(asked.expected, asked.sections);
}

TEST_F(ReadingFixture, AnOpenBracketWithoutCloseIsAnOrdinaryLine) {
  // Were the line with the open bracket taken for a header, the section would end there and lose
  // what follows. The name appears twice because this listing keeps repeats.
  const std::vector<String> expected = {u"key", u"key"};
  EXPECT_EQ(store_.KeyNames(path(), u"padded name"), expected);
}

TEST_F(ReadingFixture, MissingSectionHasNoKeys) {
  EXPECT_TRUE(store_.KeyNames(path(), u"missing").empty());
}

struct AbsentFileCase {
  const char* name;
  const char* content;  // null: no file at all
};

class AbsentContentTest : public ::testing::TestWithParam<AbsentFileCase> {};

TEST_P(AbsentContentTest, ReadsAsNothing) {
  TempDir dir;
  // Null leaves the directory empty, so the path names no file. The check also keeps a null
  // pointer from being turned into a std::string, which is undefined. An empty string is a
  // different case: the file exists and holds no bytes.
  if (GetParam().content) WriteBytes(dir.path() / "f.ini", GetParam().content);
  posix::PosixProfileStore store;
  const String path = dir.Path("f.ini");
  EXPECT_TRUE(store.SectionNames(path).empty());
  EXPECT_TRUE(store.KeyNames(path, u"s").empty());
  EXPECT_FALSE(store.ReadString(path, u"s", u"k").has_value());
}

// In the last row "[]" is a header without a name. It is not listed as a section, and the key
// below it does not turn up under another name such as "s".
INSTANTIATE_TEST_SUITE_P(Files, AbsentContentTest,
                         ::testing::Values(AbsentFileCase{"missing", nullptr},
                                           AbsentFileCase{"empty", ""},
                                           AbsentFileCase{"only_blank_lines", "\r\n\r\n"},
                                           AbsentFileCase{"empty_header", "[]\r\nk=v\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Small files that show one rule each: what the section listing, the key
// listing and a read by key give.
struct RuleCase {
  // Becomes the suffix of the test's name, so it may hold letters, digits and underscores only and
  // must differ from the other names in the suite.
  const char* name;
  // A std::string and not a char pointer, because some rows hold a NUL. Those rows need the s
  // suffix on the literal: without it the conversion would stop at the first NUL and the test
  // would run on a shorter file than the one written down.
  std::string bytes;
  std::vector<String> sections;
  const char16_t* section;  // asked for as given
  // In file order. A line such as "=e" is a key with an empty name, so a list holding one empty
  // string means something else than an empty list.
  std::vector<String> keys;
  const char16_t* key;
  std::optional<const char16_t*> value;
};

class ReadingRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ReadingRuleTest, ReadsAsThePlatform) {
  const RuleCase& c = GetParam();
  FileInStore file(c.bytes);
  posix::PosixProfileStore& store = file.store;
  const String& path = file.path;
  EXPECT_EQ(store.SectionNames(path), c.sections);
  // The listing and the read below get the very same section string, which is how one row can show
  // no keys and yet a value. For " s1 " the listing finds no section of exactly that name, while
  // the read trims it to "s1" and returns "v".
  EXPECT_EQ(store.KeyNames(path, c.section), c.keys);
  const NullableString value = store.ReadString(path, c.section, c.key);
  if (c.value) {
    EXPECT_EQ(value, String(*c.value));
  } else {
    EXPECT_EQ(value, std::nullopt);
  }
}

// The NUL rows show two orders of work. A key name loses its outer blanks first and is cut
// afterwards: " k \0x " becomes "k \0x" and then "k ", which a request trimmed to "k" does not
// match. A header name and a value keep no blank before the cut: "[ s \0x]" is listed as "s", and
// " 'v' \0w" becomes 'v' with nothing after it, so its quotes form a pair and come off, leaving v.
INSTANTIATE_TEST_SUITE_P(Rules, ReadingRuleTest,
                         ::testing::Values(
                             // The listing takes the name exactly as given; a read by key trims it.
                             RuleCase{"listing_does_not_trim_the_name",
                                      "[ s1 ]\r\nk=v\r\n",
                                      {u"s1"},
                                      u" s1 ",
                                      {},
                                      u"k",
                                      u"v"},
                             RuleCase{"listing_finds_the_trimmed_header",
                                      "[ s1 ]\r\nk=v\r\n",
                                      {u"s1"},
                                      u"s1",
                                      {u"k"},
                                      u"k",
                                      u"v"},
                             RuleCase{"vertical_tab_form_feed_and_ctrl_z_are_blanks",
                                      "\x1A[t]\r\n\v k\f=\x1A v \v\r\n\v\f\x1A\r\n",
                                      {u"t"},
                                      u"t",
                                      {u"k"},
                                      u"k",
                                      u"v"},
                             RuleCase{"blanks_around_a_header_name",
                                      "[\f t \x1A]\r\nk=1\r\n",
                                      {u"t"},
                                      u"t",
                                      {u"k"},
                                      u"\vk\x1A",
                                      u"1"},
                             RuleCase{"no_break_space_is_text",
                                      "[t]\r\nk=\xC2\xA0v\xC2\xA0\r\n",
                                      {u"t"},
                                      u"t",
                                      {u"k"},
                                      u"k",
                                      u"\u00a0v\u00a0"},
                             // A line without '=' is no key for a read, yet it is the first
                             // line of its name, which hides a later key line.
                             RuleCase{"bare_line_hides_a_later_key_line",
                                      "[s]\r\nk\r\nk=v\r\n",
                                      {u"s"},
                                      u"s",
                                      {u"k"},
                                      u"K",
                                      std::nullopt},
                             RuleCase{"bare_line_of_another_name_hides_nothing",
                                      "[s]\r\nj\r\nk=v\r\n",
                                      {u"s"},
                                      u"s",
                                      {u"k"},
                                      u"k",
                                      u"v"},
                             RuleCase{"comment_with_equals_is_no_key",
                                      "[s]\r\n ;k=v\r\n=e\r\n",
                                      {u"s"},
                                      u"s",
                                      {u""},
                                      u";k",
                                      u"v"},
                             // A NUL ends a name as it ends a value; the '=' and the ']' are
                             // found in the whole line.
                             RuleCase{"nul_ends_a_key_name",
                                      "[s]\r\nk\0x=v\r\nj=1\r\n"s,
                                      {u"s"},
                                      u"s",
                                      {u"k", u"j"},
                                      u"k",
                                      u"v"},
                             // Trimmed first, then cut: the blank before the NUL stays,
                             // and no trimmed name reads the key.
                             RuleCase{"key_name_is_cut_at_its_nul_after_trimming",
                                      "[s]\r\n k \0x = 'v' \0w\r\n"s,
                                      {u"s"},
                                      u"s",
                                      {u"k "},
                                      u"K",
                                      std::nullopt},
                             RuleCase{"key_name_cut_at_a_nul_after_its_blanks",
                                      "[s]\r\n k\0 x = 'v' \0w\r\n"s,
                                      {u"s"},
                                      u"s",
                                      {u"k"},
                                      u"K",
                                      u"v"},
                             RuleCase{"bare_line_with_a_nul_hides_a_later_key_line",
                                      "[s]\r\nk\0x\r\nk=v\r\n"s,
                                      {u"s"},
                                      u"s",
                                      {u"k"},
                                      u"k",
                                      std::nullopt},
                             RuleCase{"nul_ends_a_header_name",
                                      "[s\0x]\r\na=1\r\n[t]\r\n"s,
                                      {u"s", u"t"},
                                      u"s",
                                      {u"a"},
                                      u"a",
                                      u"1"},
                             RuleCase{"header_named_up_to_a_nul_is_first_of_its_name",
                                      "[ s \0x]\r\na=1\r\n[S]\r\na=2\r\nb=3\r\n"s,
                                      {u"s", u"S"},
                                      u"S",
                                      {u"a"},
                                      u"a",
                                      u"1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads one after another from one store: each finds its key's first line
// whatever line the read before it found, repeats and bare lines included.
struct ReadsInARowCase {
  const char* name;
  std::string bytes;
  // Section, key, and the value found (empty for a line without a value);
  // none for a key that is missing or whose first line has no '='.
  std::vector<std::tuple<const char16_t*, const char16_t*, std::optional<const char16_t*>>> reads;
};

class ReadsInARowTest : public ::testing::TestWithParam<ReadsInARowCase> {};

TEST_P(ReadsInARowTest, FindTheFirstLineOfEachKey) {
  const ReadsInARowCase& c = GetParam();
  FileInStore file(c.bytes);
  posix::PosixProfileStore& store = file.store;
  const String& path = file.path;
  // The order of the reads is part of the case. They go through one store, so whatever it
  // remembers of the line found last is in place when the next key is looked for. Sorting the rows
  // or using a new store for each read would leave that path untested.
  for (const auto& [section, key, value] : c.reads) {
    const NullableString expected =
        value ? NullableString(String(*value)) : NullableString(std::nullopt);
    // LookUp is used because its value tells an empty string from no value, a difference that
    // ReadString does not show.
    EXPECT_EQ(store.LookUp(path, section, key).value, expected)
        << *ToUtf8(section) << "." << *ToUtf8(key);
  }
}

// A section of 70 keys, "k0=0" to "k69=69".
std::string LongSectionOfOtherNames() {
  std::string text = "[s]\n";
  // Names of different lengths share a beginning here: "k1" also starts "k10" to "k19". A search
  // that compared beginnings, and not whole names, would be caught by this section.
  for (int i = 0; i < 70; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  return text;
}

// Has to use the same prefix and the same bound of 70 as LongSectionOfOtherNames, since the
// listing cases compare the two directly. The repeat of k1 at the end of the other section adds no
// name here.
std::vector<std::string> LongSectionsNames() {
  std::vector<std::string> names;
  for (int i = 0; i < 70; ++i) names.push_back("k" + std::to_string(i));
  return names;
}

std::string LongSectionWithARepeatAtItsEnd() { return LongSectionOfOtherNames() + "k1=again\n"; }

// A name longer than a read keeps of the line it found, and one far
// from its '=': such a line is read again.
const std::u16string kLongName(200, u'n');
std::string LinesTooLongToKeep() {
  // The 200 letters must match the length of kLongName, which the cases ask for. The 20,000 blanks
  // between "far" and its '=' are not part of the name, so that line is still read with the plain
  // key "far".
  return "[s]\n" + std::string(200, 'n') + "=1\nfar" + std::string(20'000, ' ') + "=2\nb=3\n";
}

// In the first row b is found on the third line, and a must then give 1 from the line before it; a
// search that only went on from b would meet a=3. In the row with two sections, looking for j in t
// must not run into j=0 of s. Literals with UTF-8 bytes are split after an escape because a
// following letter such as e, f or b would be read as another hex digit of it.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadsInARowTest,
    ::testing::Values(
        ReadsInARowCase{
            "a_repeat_after_the_line_read_before",
            "[s]\na=1\nb=2\na=3\nc=4\n",
            {{u"s", u"b", u"2"}, {u"s", u"a", u"1"}, {u"s", u"c", u"4"}, {u"s", u"a", u"1"}}},
        ReadsInARowCase{"a_repeat_in_other_case",
                        "[s]\nb=2\nA=3\na=1\n",
                        {{u"s", u"b", u"2"}, {u"s", u"a", u"3"}, {u"s", u"A", u"3"}}},
        ReadsInARowCase{
            "a_bare_line_before_the_key_line",
            "[s]\nb=2\na\na=3\n",
            {{u"s", u"b", u"2"}, {u"s", u"a", std::nullopt}, {u"s", u"a", std::nullopt}}},
        ReadsInARowCase{"a_lone_bare_line",
                        "[s]\nflag\nk=v\n",
                        {{u"s", u"k", u"v"}, {u"s", u"flag", std::nullopt}, {u"s", u"k", u"v"}}},
        ReadsInARowCase{"a_name_ended_by_a_nul_repeats_the_next",
                        "[s]\nb=2\na\0x=9\na=3\n"s,
                        {{u"s", u"b", u"2"}, {u"s", u"a", u"9"}, {u"s", u"a", u"9"}}},
        ReadsInARowCase{
            "blank_lines_and_comments_between",
            "[s]\na=1\n\n;a=no\nb=2\n\nc=3\n",
            {{u"s", u"a", u"1"}, {u"s", u"b", u"2"}, {u"s", u"c", u"3"}, {u"s", u";a", u"no"}}},
        ReadsInARowCase{"one_name_in_two_sections",
                        "[s]\nk=1\nj=0\n[t]\nk=2\nk=3\n",
                        {{u"s", u"k", u"1"},
                         {u"t", u"k", u"2"},
                         {u"s", u"j", u"0"},
                         {u"t", u"k", u"2"},
                         {u"t", u"j", std::nullopt}}},
        ReadsInARowCase{
            "a_long_section",
            LongSectionWithARepeatAtItsEnd(),
            {{u"s", u"k0", u"0"}, {u"s", u"k1", u"1"}, {u"s", u"k69", u"69"}, {u"s", u"k1", u"1"}}},
        ReadsInARowCase{"names_beyond_ascii_in_any_place",
                        "[Gr\xC3\xB6\xC3\x9F"
                        "e]\nabcd\xC3\xA9"
                        "fgh=1\n\xC3\xA9"
                        "bcdefgh=2\n",
                        {{u"Gr\u00f6\u00dfe", u"abcd\u00c9fgh", u"1"},
                         {u"GR\u00d6\u00dfE", u"\u00c9BCDEFGH", u"2"},
                         {u"gr\u00f6\u00dfe", u"abcdefgh", std::nullopt}}},
        ReadsInARowCase{"lines_too_long_to_keep",
                        LinesTooLongToKeep(),
                        {{u"s", kLongName.c_str(), u"1"},
                         {u"s", kLongName.c_str(), u"1"},
                         {u"s", u"far", u"2"},
                         {u"s", u"far", u"2"},
                         {u"s", u"b", u"3"},
                         {u"s", kLongName.c_str(), u"1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The UTF-8 listing of a section's keys holds each name once, at its first
// key line, and reads after it still find each key's first line, bare or not.
struct ListingCase {
  const char* name;
  std::string bytes;
  // Spelled as on the first line that has an '=', which need not be the spelling of a bare line
  // further up.
  std::vector<std::string> listed;                                        // of [s]
  std::vector<std::pair<std::string, std::optional<std::string>>> reads;  // of [s], after it
};

class ListingThenReadsTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListingThenReadsTest, ListFirstNamesAndReadFirstLines) {
  const ListingCase& c = GetParam();
  FileInStore file(c.bytes);
  posix::PosixProfileStore& store = file.store;
  const String& path = file.path;
  // The listing has to come before the reads: what it leaves behind in the store is what the reads
  // below may then use, and they must not take a listed line for a key's first line when a bare
  // one precedes it.
  EXPECT_EQ(store.KeyNamesUtf8(path, "s").names, c.listed);
  for (const auto& [key, value] : c.reads) {
    EXPECT_EQ(store.LookUpUtf8(path, "s", key).value, value) << key;
  }
}

// In the first row the lines are a, A=1, b=2 and a=3. The listing passes over the bare line and
// gives "A", but a read of "a" or "A" stops at that bare line and finds no value. In the row with
// ab, bb and AB, the first two agree in length and last letter, so only a full comparison keeps
// them apart, while AB is a repeat of ab.
INSTANTIATE_TEST_SUITE_P(
    Listings, ListingThenReadsTest,
    ::testing::Values(ListingCase{"a_bare_line_before_the_key_line",
                                  "[s]\na\nA=1\nb=2\na=3\n",
                                  {"A", "b"},
                                  {{"a", std::nullopt}, {"b", "2"}, {"A", std::nullopt}}},
                      ListingCase{
                          "a_comment_named_like_a_key", "[s]\n;a=1\na=2\n", {"a"}, {{"a", "2"}}},
                      ListingCase{"a_repeat_in_other_case",
                                  "[s]\nK=1\nj=2\nk=3\n",
                                  {"K", "j"},
                                  {{"k", "1"}, {"j", "2"}, {"K", "1"}}},
                      ListingCase{"names_that_differ",
                                  "[s]\na=1\nb=2\nc=3\n",
                                  {"a", "b", "c"},
                                  {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"b", "2"}}},
                      ListingCase{"names_of_one_length_and_last_letter",
                                  "[s]\nab=1\nbb=2\nAB=3\n",
                                  {"ab", "bb"},
                                  {{"ab", "1"}, {"bb", "2"}, {"AB", "1"}}},
                      ListingCase{"a_long_section_of_other_names",
                                  LongSectionOfOtherNames(),
                                  LongSectionsNames(),
                                  {{"k0", "0"}, {"k1", "1"}, {"k69", "69"}, {"k68", "68"}}},
                      ListingCase{"a_long_section_with_a_repeat_at_its_end",
                                  LongSectionWithARepeatAtItsEnd(),
                                  LongSectionsNames(),
                                  {{"k0", "0"}, {"k1", "1"}, {"k2", "2"}, {"k1", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A bare line reads as a missing key, yet is a line a delete of its name takes.
TEST(Reading, ALookUpTellsABareLineFromAMissingKey) {
  FileInStore file("[s]\nflag\nempty=\n");
  posix::PosixProfileStore& store = file.store;
  const String& path = file.path;
  const auto held = [&](const char16_t* section, const char16_t* key) {
    const KeyLookup found = store.LookUp(path, section, key);
    return std::pair(found.value, found.line_held);
  };
  EXPECT_EQ(held(u"s", u"FLAG"), std::pair(NullableString(), true));
  // The value is an empty string and not none: the line has its '='. In a bare line such as flag
  // the value is none, and line_held alone tells it from a missing key.
  EXPECT_EQ(held(u"s", u"empty"), std::pair(NullableString(u""), true));
  EXPECT_EQ(held(u"s", u"none"), std::pair(NullableString(), false));
  EXPECT_EQ(held(u"t", u"flag"), std::pair(NullableString(), false));
}

// The store finds the entry of the path asked about last without a lookup,
// and starts its cache over past a bound: files read and written in turn,
// past that bound and back, each answer their own content, and a change
// another store makes meanwhile is seen.
TEST(Reading, FilesTakenInTurnPastTheCacheAnswerTheirOwn) {
  TempDir dir;
  // Has to stay above the number of files the store keeps before it starts over; below that, the
  // restart would not be reached and the test would pass without covering it.
  constexpr int kFiles = 150;
  const auto name = [](int i) { return "f" + std::to_string(i) + ".ini"; };
  for (int i = 0; i < kFiles; ++i) dir.Write(name(i), "[s]\nk=" + std::to_string(i) + "\n");
  posix::PosixProfileStore store;
  const String first = dir.Path(name(0));
  // The second round returns to files that may have been dropped since, and it writes 1 where the
  // first wrote 0, so it is a real change and not a write of the same value.
  for (int round = 0; round < 2; ++round) {
    for (int i = 1; i < kFiles; ++i) {
      const String path = dir.Path(name(i));
      ASSERT_EQ(store.ReadString(path, u"s", u"k"), Utf16(std::to_string(i))) << round << " " << i;
      // Going back to the first file after each other one keeps changing the path asked about
      // last. A shortcut that kept the wrong entry would answer with i here and not with 0.
      ASSERT_EQ(store.ReadString(first, u"s", u"k"), u"0") << round << " " << i;
      ASSERT_TRUE(store.WriteString(path, u"s", u"w", Utf16(std::to_string(round))).ok());
      ASSERT_EQ(store.ReadString(path, u"s", u"w"), Utf16(std::to_string(round)));
    }
  }
  // A second store shares no state with the first one, so its write reaches that one through the
  // file alone, as a change by another program would.
  posix::PosixProfileStore other;
  ASSERT_TRUE(other.WriteString(first, u"s", u"k", u"changed").ok());
  EXPECT_EQ(store.ReadString(first, u"s", u"k"), u"changed");
  EXPECT_EQ(store.ReadString(dir.Path(name(7)), u"s", u"w"), u"1");
}

TEST(Reading, DirectoryAsPathReadsAsNothing) {
  TempDir dir;
  posix::PosixProfileStore store;
  EXPECT_TRUE(store.SectionNames(Utf16(dir.path().string())).empty());
}

TEST(Reading, UnreadableFileReadsAsNothing) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  WriteBytes(file, "[s]\r\nk=v\r\n");
  // The directory is opened to everyone so that the unprivileged code can reach the file; the
  // refusal then comes from the file's own permissions and not from the way to it.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  std::filesystem::permissions(file, std::filesystem::perms::none);
  // Permission bits do not stop root, so a test run as root would read the file without trouble.
  // The store is created inside the callback to do its work there.
  const int listed = RunUnprivileged([&] {
    posix::PosixProfileStore store;
    const String path = dir.Path("f.ini");
    // One number sums up the three ways of reading, and it is 0 only when none of them found
    // anything. With the file readable it would be 3: one section, one key and one value.
    return static_cast<int>(store.SectionNames(path).size() + store.KeyNames(path, u"s").size() +
                            (store.ReadString(path, u"s", u"k") ? 1 : 0));
  });
  EXPECT_EQ(listed, 0);
}

TEST(Reading, BackslashSeparatesDirectories) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  WriteBytes(dir.path() / "sub" / "f.ini", "[s]\r\nk=v\r\n");
  posix::PosixProfileStore store;
  // On a POSIX system a backslash is an ordinary character of a file name. Untranslated, this path
  // would name a single odd file beside the temporary directory, and the read would give nothing.
  EXPECT_EQ(store.ReadString(Utf16(dir.path().string() + "\\sub\\f.ini"), u"s", u"k"), u"v");
}

}  // namespace
}  // namespace corvane::testing
