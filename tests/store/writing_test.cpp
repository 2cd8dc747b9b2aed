// How the store writes: only the lines a write concerns change, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <functional>

#include "inifile/profile.hpp"
#include "platform/posix/profile_store.hpp"
#include "test_files.hpp"

namespace corvane::testing {
namespace {

using namespace std::string_literals;

using Operation = std::function<WriteResult(ProfileStore&, const String&)>;

// Captures by value, because the operation is stored in a test parameter and runs long after the
// arguments of this call are gone. The path comes in at run time, since the directory does not
// exist yet when the cases are built.
Operation Set(String section, String key, String value) {
  return [=](ProfileStore& store, const String& path) {
    return store.WriteString(path, section, key, value);
  };
}
Operation DeleteKey(String section, String key) {
  return [=](ProfileStore& store, const String& path) {
    // A value of none is what asks for the key's removal. An empty string would be written as "k="
    // and keep the key.
    return store.WriteString(path, section, key, std::nullopt);
  };
}
Operation SetSection(String section, std::vector<String> lines) {
  return [=](ProfileStore& store, const String& path) {
    // An empty list of lines is still a list: it leaves the header with nothing below it, or adds
    // the header if there was none. Removing the section with its header takes std::nullopt, as
    // DeleteSection passes.
    return store.WriteSection(path, section, lines);
  };
}
Operation DeleteSection(String section) {
  return [=](ProfileStore& store, const String& path) {
    return store.WriteSection(path, section, std::nullopt);
  };
}

struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // none: no file
  Operation operation;
  std::optional<std::string> after;  // none: still no file
};

// After a write the store reads from what it kept (an index that follows
// from the one before where a write stays within a line); a fresh store
// parses the file. Both must read alike.
void ExpectKeptReadsAsFreshParse(ProfileStore& store, const String& path) {
  // Made anew at each call, so it holds nothing from before the write and has to take its answers
  // from the file as it is now.
  posix::PosixProfileStore fresh;
  const std::vector<String> sections = fresh.SectionNames(path);
  // ASSERT stops this helper at the first difference, because the loops below walk the names just
  // compared. It returns from the helper only; the calling test goes on.
  ASSERT_EQ(store.SectionNames(path), sections);
  for (const String& section : sections) {
    const std::vector<String> keys = fresh.KeyNames(path, section);
    ASSERT_EQ(store.KeyNames(path, section), keys);
    for (const String& key : keys) {
      // Names come from the listings, so this compares keys that have a line with '='. Bare lines
      // are not listed and so not asked for here, and a repeated key is asked for again and
      // answers with its first line both times.
      EXPECT_EQ(store.ReadString(path, section, key), fresh.ReadString(path, section, key));
    }
  }
}

class WriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteTest, ChangesOnlyTheLinesConcerned) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  if (c.before) WriteBytes(file, *c.before);
  posix::PosixProfileStore store;
  // A deletion that finds nothing to delete must report success as well, including one on a file
  // that does not exist.
  ASSERT_TRUE(c.operation(store, dir.Path("f.ini")).ok());
  if (c.after) {
    EXPECT_EQ(ReadBytes(file), *c.after);
    // Passes the store that did the writing, since the point is what it kept. A new store here
    // would compare two fresh parses.
    ExpectKeptReadsAsFreshParse(store, dir.Path("f.ini"));
  } else {
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

// A new key goes after the section's last key or bare line, or right after the header, so comments
// above the next header stay with that header. It takes the line ending of the line before it. A
// bare " k " becomes " k=v ", its trailing blank staying behind the value. In the CR and LF row,
// removing only "a=1\n" would leave the header's "\r" next to the "\n" of a blank line, and the
// two would read as one ending; both blank lines go too, giving "[s]\rb=2\n".
INSTANTIATE_TEST_SUITE_P(
    Rules, WriteTest,
    ::testing::Values(
        WriteCase{"replaces_only_the_value", "; c\r\n[s]\r\n  Key = old  \r\nother=1\r\n",
                  Set(u"s", u"KEY", u"new"), "; c\r\n[s]\r\n  Key = new  \r\nother=1\r\n"},
        WriteCase{"replaces_first_of_repeated_keys", "[s]\r\nk=1\r\nK=2\r\n", Set(u"s", u"k", u"3"),
                  "[s]\r\nk=3\r\nK=2\r\n"},
        WriteCase{"addresses_first_of_repeated_sections", "[s]\na=1\n[S]\na=2\n",
                  Set(u"S", u"a", u"3"), "[s]\na=3\n[S]\na=2\n"},
        WriteCase{"appends_after_last_line_of_section", "[s]\r\na=1\r\n; note\r\n\r\n[t]\r\n",
                  Set(u"s", u"b", u"2"), "[s]\r\na=1\r\nb=2\r\n; note\r\n\r\n[t]\r\n"},
        WriteCase{"appends_before_the_comment_that_leads_into_the_next_header",
                  "[a]\nx=1\n\n; [b] is the backend\n[b]\n", Set(u"a", u"y", u"2"),
                  "[a]\nx=1\ny=2\n\n; [b] is the backend\n[b]\n"},
        WriteCase{"appends_after_a_bare_line", "[s]\nk=1\nflag\n;c\n[t]\n", Set(u"s", u"j", u"2"),
                  "[s]\nk=1\nflag\nj=2\n;c\n[t]\n"},
        WriteCase{"appends_after_header_before_comments", "[a]\n; about a\n\n[b]\n",
                  Set(u"a", u"k", u"v"), "[a]\nk=v\n; about a\n\n[b]\n"},
        WriteCase{"appends_right_after_header", "[s]\r\n\r\n[t]\r\n", Set(u"s", u"b", u"2"),
                  "[s]\r\nb=2\r\n\r\n[t]\r\n"},
        WriteCase{"new_section_at_end_with_files_line_ending", "[s]\na=1\n", Set(u"t", u"k", u"v"),
                  "[s]\na=1\n[t]\nk=v\n"},
        WriteCase{"ends_unterminated_last_line_first", "[s]\na=1", Set(u"s", u"b", u"2"),
                  "[s]\na=1\nb=2\n"},
        WriteCase{"cr_only_file", "[s]\ra=1\r", Set(u"s", u"b", u"2"), "[s]\ra=1\rb=2\r"},
        WriteCase{"new_file_gets_lf", std::nullopt, Set(u"s", u"k", u"v"), "[s]\nk=v\n"},
        WriteCase{"empty_file_gets_lf", "", Set(u"s", u"k", u"v"), "[s]\nk=v\n"},
        WriteCase{"empty_value_kept_as_empty", "[s]\r\n", Set(u"s", u"k", u""), "[s]\r\nk=\r\n"},
        WriteCase{"fills_an_empty_value", "[s]\r\nk=  \r\n", Set(u"s", u"k", u"v"),
                  "[s]\r\nk=  v\r\n"},
        WriteCase{"bare_line_gets_the_value", "[s]\r\n k \r\nk=old\r\n", Set(u"s", u"K", u"v"),
                  "[s]\r\n k=v \r\nk=old\r\n"},
        WriteCase{"bare_line_up_to_a_nul_gets_the_value", "[s]\r\n k\0 x\r\n"s,
                  Set(u"s", u"k", u"v"), "[s]\r\n k=v\r\n"},
        WriteCase{"a_name_cut_after_its_blank_is_another_key", "[s]\nn \0=2\n"s,
                  Set(u"s", u"n", u"3"), "[s]\nn \0=2\nn=3\n"s},
        // The key's first line goes, bare or not; a bare line alone is no key to delete.
        WriteCase{"deleting_removes_a_bare_first_line", "[s]\r\nk\r\nk=old\r\n",
                  DeleteKey(u"s", u"k"), "[s]\r\nk=old\r\n"},
        WriteCase{"deleting_removes_a_lone_bare_line", "[s]\r\nk\r\nj=1\r\n", DeleteKey(u"s", u"k"),
                  "[s]\r\nj=1\r\n"},
        // A NUL ends a key's or a section's name: they are found under the name before it.
        WriteCase{"setting_a_key_named_up_to_a_nul_drops_the_rest", "[s]\r\n K\0x=v \r\nj=1\r\n"s,
                  Set(u"s", u"k", u"new"), "[s]\r\n K=new\r\nj=1\r\n"},
        WriteCase{"deletes_a_key_named_up_to_a_nul", "[s]\r\nk\0x=v\r\nj=1\r\n"s,
                  DeleteKey(u"s", u"K"), "[s]\r\nj=1\r\n"},
        WriteCase{"sets_in_a_header_named_up_to_a_nul", "[s\0x]\r\na=1\r\n"s, Set(u"s", u"a", u"2"),
                  "[s\0x]\r\na=2\r\n"s},
        WriteCase{"adds_to_a_header_named_up_to_a_nul", "[s\0x]\r\na=1\r\n"s, Set(u"S", u"b", u"2"),
                  "[s\0x]\r\na=1\r\nb=2\r\n"s},
        WriteCase{"deletes_a_header_named_up_to_a_nul", "[s\0x]\r\na=1\r\n[t]\r\n"s,
                  DeleteSection(u"s"), "[t]\r\n"},
        WriteCase{"same_value_writes_nothing", "[s]\r\nk = v\r\n", Set(u"s", u"k", u"v"),
                  "[s]\r\nk = v\r\n"},
        WriteCase{"deletes_first_key_line", "[s]\r\na=1\r\nb=2\r\na=3\r\n", DeleteKey(u"s", u"A"),
                  "[s]\r\nb=2\r\na=3\r\n"},
        WriteCase{"deleting_missing_key_changes_nothing", "[s]\r\na=1\r\n", DeleteKey(u"s", u"b"),
                  "[s]\r\na=1\r\n"},
        WriteCase{"deleting_from_missing_file_creates_nothing", std::nullopt, DeleteKey(u"s", u"k"),
                  std::nullopt},
        WriteCase{"deletes_section_up_to_next_header", "[s]\r\na=1\r\n; c\r\n[t]\r\nb=2\r\n",
                  DeleteSection(u"S"), "[t]\r\nb=2\r\n"},
        WriteCase{"deletes_last_section", "[t]\r\nb=2\r\n[s]\r\na=1", DeleteSection(u"s"),
                  "[t]\r\nb=2\r\n"},
        WriteCase{"deleting_section_of_missing_file_creates_nothing", std::nullopt,
                  DeleteSection(u"s"), std::nullopt},
        WriteCase{"replaces_section_lines", "[s]\r\na=1\r\n[t]\r\n",
                  SetSection(u"s", {u"x=1", u"y"}), "[s]\r\nx=1\r\ny\r\n[t]\r\n"},
        WriteCase{"empties_a_section", "[s]\r\na=1\r\n[t]\r\n", SetSection(u"s", {}),
                  "[s]\r\n[t]\r\n"},
        WriteCase{"creates_an_empty_section", "[s]\r\n", SetSection(u"t", {}), "[s]\r\n[t]\r\n"},
        WriteCase{"creates_file_with_empty_section", std::nullopt, SetSection(u"t", {}), "[t]\n"},
        WriteCase{"fills_header_without_line_ending", "[s]", SetSection(u"s", {u"a=1"}),
                  "[s]\na=1\n"},
        WriteCase{"new_line_ends_as_the_line_before", "[s]\r\na=1\n", Set(u"s", u"b", u"2"),
                  "[s]\r\na=1\nb=2\n"},
        WriteCase{"deleting_never_joins_cr_and_lf", "[s]\ra=1\n\n\nb=2\n", DeleteKey(u"s", u"a"),
                  "[s]\rb=2\n"},
        WriteCase{"keeps_utf8_byte_order_mark", "\xEF\xBB\xBF[s]\r\n", Set(u"s", u"k", u"\u00e9"),
                  "\xEF\xBB\xBF[s]\r\nk=\xC3\xA9\r\n"},
        // Every letter with a simple case fold names one key or section in either case.
        WriteCase{"sets_an_accented_key_under_its_own_spelling",
                  "[Caf\xC3\xA9]\r\nGr\xC3\xB6\xC3\x9F"
                  "e=gro\xC3\x9F\r\n",
                  Set(u"CAF\u00c9", u"GR\u00d6\u00dfE", u"klein"),
                  "[Caf\xC3\xA9]\r\nGr\xC3\xB6\xC3\x9F"
                  "e=klein\r\n"},
        WriteCase{"sets_a_greek_key_under_its_own_spelling",
                  "[\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1]\n\xCE\x8C=1\n",
                  Set(u"\u03b5\u03bb\u03bb\u03ac\u03b4\u03b1", u"\u03cc", u"2"),
                  "[\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1]\n\xCE\x8C=2\n"},
        WriteCase{"deletes_a_greek_key_in_another_case", "[s]\n\xCF\x89=1\nj=2\n",
                  DeleteKey(u"S", u"\u03a9"), "[s]\nj=2\n"},
        WriteCase{"deletes_an_accented_section_in_another_case", "[\xC3\xA9t\xC3\xA9]\nk=1\n[t]\n",
                  DeleteSection(u"\u00c9T\u00c9"), "[t]\n"},
        // The Kelvin sign folds to a letter of another length in UTF-8: it stays apart.
        WriteCase{"kelvin_sign_is_no_k", "[s]\nk=1\n", Set(u"s", u"\u212a", u"2"),
                  "[s]\nk=1\n\xE2\x84\xAA=2\n"},
        // Bytes that are no UTF-8 fold to nothing else.
        WriteCase{"stray_bytes_match_only_themselves", "[s]\n\xC9=1\n", Set(u"s", u"\u00e9", u"2"),
                  "[s]\n\xC9=1\n\xC3\xA9=2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Writing, UntouchedLinesKeepEveryByte) {
  TempDir dir;
  WriteBytes(dir.path() / "f.ini", FixtureBytes("untouched.ini"));
  posix::PosixProfileStore store;
  const String path = dir.Path("f.ini");
  // The three writes go to three different sections, one after another on the same file, and the
  // result is compared once at the end. A byte lost or altered by any of them shows up there, line
  // endings included. The semicolon belongs to the value and must not cut it short.
  ASSERT_TRUE(store.WriteString(path, u"main", u"name", String(u"new ; kept")).ok());
  ASSERT_TRUE(store.WriteString(path, u"other", u"added", String(u"yes")).ok());
  ASSERT_TRUE(store.WriteString(path, u"fresh", u"q", String(u"r")).ok());
  EXPECT_EQ(ReadBytes(dir.path() / "f.ini"), FixtureBytes("untouched.expected.ini"));
}

TEST(Writing, AFileWithTheLongestNameIsWrittenAndLeavesNothingBeside) {
  TempDir dir;
  // At this length a helper file whose name was made by adding to this one could not be created,
  // so a write that replaces the file must name its temporary file in some other way.
  const std::string name = std::string(251, 'n') + ".ini";  // 255 bytes, the most a name holds
  WriteBytes(dir.path() / name, "[s]\r\nk=1\r\n");
  posix::PosixProfileStore store;
  const String path = dir.Path(name);
  ASSERT_TRUE(store.WriteString(path, u"s", u"k", String(u"2")).ok());
  // The same limit for a file that does not exist yet, which the write has to create.
  ASSERT_TRUE(store.WriteString(dir.Path(std::string(255, 'm')), u"s", u"k", String(u"v")).ok());
  EXPECT_EQ(ReadBytes(dir.path() / name), "[s]\r\nk=2\r\n");
  EXPECT_EQ(ReadBytes(dir.path() / std::string(255, 'm')), "[s]\nk=v\n");
  // Counts the directory's entries: the two files written and nothing else, so no temporary file
  // was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(Writing, ABareLineNeverGetsAValueThatMakesItAHeader) {
  TempDir dir;
  WriteBytes(dir.path() / "f.ini", "[s]\r\n[x\r\n");
  posix::PosixProfileStore store;
  // Giving the bare line "[x" the value "]" would make it "[x=]", which starts with a bracket and
  // has a closing one, so the next parse would take it for a header. The write is refused with a
  // status of its own, and the file keeps its bytes.
  EXPECT_EQ(store.WriteString(dir.Path("f.ini"), u"s", u"[x", String(u"]")).status,
            WriteResult::Status::Unrepresentable);
  EXPECT_EQ(ReadBytes(dir.path() / "f.ini"), "[s]\r\n[x\r\n");
}

TEST(Writing, RefusesAnEditThatWouldTurnTheFileIntoAnotherEncoding) {
  const inifile::Document document(std::string("k=1\r\n"));
  // The bytes FF FE at the start mark a file as UTF-16, and EF BB BF below marks it as UTF-8.
  // Either one put in front of existing text would change how the whole file is decoded, so Apply
  // gives no result and the document stays as it was.
  EXPECT_EQ(document.Apply(inifile::Splice<char>{0, 0, "\xFF\xFE"}), std::nullopt);
  EXPECT_EQ(document.Apply(inifile::Splice<char>{0, 0, "\xEF\xBB\xBF"}), std::nullopt);
}

TEST(Writing, WhatTheStoreKeepsReadsAsAFreshParse) {
  TempDir dir;
  WriteBytes(dir.path() / "f.ini", FixtureBytes("untouched.ini"));
  posix::PosixProfileStore store;
  const String path = dir.Path("f.ini");
  // Each write works on the file the one before it left, so the order matters: a value grows and
  // shrinks, a key is added and taken away again, a section is added, and one is removed last. The
  // value "[not a header]" stays a value because its line begins with "q=".
  const std::vector<std::function<WriteResult()>> writes = {
      [&] { return store.WriteString(path, u"main", u"name", String(u"a much longer value")); },
      [&] { return store.WriteString(path, u"main", u"name", String(u"v")); },
      [&] { return store.WriteString(path, u"other", u"added", String(u"yes")); },
      [&] { return store.WriteString(path, u"other", u"added", std::nullopt); },
      [&] { return store.WriteString(path, u"fresh", u"q", String(u"r")); },
      [&] { return store.WriteString(path, u"fresh", u"q", String(u"[not a header]")); },
      [&] { return store.WriteSection(path, u"main", std::nullopt); },
  };
  for (std::size_t i = 0; i < writes.size(); ++i) {
    ASSERT_TRUE(writes[i]().ok()) << "write " << i;
    SCOPED_TRACE("after write " + std::to_string(i));
    // Checked after each write and not once at the end, since a later write could make the store
    // parse the file anew and so hide what an earlier one had got wrong.
    ExpectKeptReadsAsFreshParse(store, path);
  }
}

// An edit within one line makes the next document from the one before,
// keeping what reads there learnt of the sections' key names. Where the
// line then answers to another name, a read must still find the key's
// first line, as a fresh parse does.
struct LineEditCase {
  const char* name;
  const char* before;
  // Offsets in bytes from the start of the text, with end not included. Equal offsets replace
  // nothing and insert the replacement at that place.
  std::size_t begin, end;           // the splice: these bytes of before
  const char* replacement;          // replaced by these
  // Some cases name one key twice, so that the second read can make use of what the first one
  // learnt.
  std::vector<std::string> learnt;  // keys of [s] read before the edit
  std::vector<std::string> read;    // keys of [s] read after it
};

class LineEditTest : public ::testing::TestWithParam<LineEditCase> {};

TEST_P(LineEditTest, ReadsAsAFreshParse) {
  const LineEditCase& edit = GetParam();
  const inifile::Document before{std::string(edit.before)};
  // The results are dropped on purpose: the reads are made for what they leave in the document,
  // which happens even though it is const. Without them the document built below would have
  // nothing to take over.
  for (const std::string& key : edit.learnt) inifile::LookUpUtf8(before, "s", key);
  const inifile::Splice<char> splice{edit.begin, edit.end, edit.replacement};
  const std::optional<std::string> bytes = before.Apply(splice);
  ASSERT_TRUE(bytes.has_value());
  // The new bytes, the document before and the splice must belong together, because the
  // constructor uses the splice to carry over what was learnt. Bytes made by any other edit would
  // leave it pointing at the wrong places.
  const inifile::Document kept(*bytes, before, splice);
  const inifile::Document fresh(*bytes);
  for (const std::string& key : edit.read) {
    SCOPED_TRACE(key);
    // Twice: the first read leaves a guess the second takes.
    for (int round = 0; round < 2; ++round) {
      // Compares with a fresh document and not with a value written in the case, so a case needs
      // only the edit and the keys to read.
      EXPECT_EQ(inifile::LookUpUtf8(kept, "s", key).value,
                inifile::LookUpUtf8(fresh, "s", key).value);
    }
  }
}

// Taking out byte 4 of "[s]\n;k=1\nk=2\n" turns the comment into k=1, which is then the first line
// of k, so a remembered k=2 must give way to 1. Putting ";" at the same offset before k=1 does the
// reverse and leaves 2. Replacing byte 8 of "[s]\na=1\nb=2\n" by "a" makes a second a: a still
// reads 1, and b is gone. A blank put at offset 4 of "[s]\nk=1\n" moves the '=' from 5 to 6.
INSTANTIATE_TEST_SUITE_P(
    Writing, LineEditTest,
    ::testing::Values(
        LineEditCase{"ValueChanged", "[s]\na=1\nb=2\n", 9, 10, "3", {"a", "b"}, {"b", "a"}},
        LineEditCase{"RepeatUncommented", "[s]\n;k=1\nk=2\n", 4, 5, "", {"k", "k"}, {"k"}},
        LineEditCase{"FirstCommentedOut", "[s]\nk=1\nk=2\n", 4, 4, ";", {"k", "k"}, {"k"}},
        LineEditCase{"RenamedIntoAnother", "[s]\na=1\nb=2\n", 8, 9, "a", {"a", "b"}, {"a", "b"}},
        LineEditCase{"BareLineGivenAValue", "[s]\nk\nk=2\n", 5, 5, "=1", {"k", "k"}, {"k"}},
        // The key read last is found again where its name and '=' are now.
        LineEditCase{
            "ValueOfTheKeyReadLast", "[s]\na=1\nb=2\n", 10, 11, "three", {"b"}, {"b", "a"}},
        LineEditCase{"BlankBeforeTheEqualsOfTheKeyReadLast",
                     "[s]\nk=1\nj=2\n",
                     5,
                     5,
                     " ",
                     {"k"},
                     {"k", "j"}},
        LineEditCase{"BlankBeforeTheKeyReadLast", "[s]\nk=1\n", 4, 4, " ", {"k"}, {"k"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Writing, WrittenValueReadsBackThroughTheCache) {
  TempDir dir;
  posix::PosixProfileStore store;
  const String path = dir.Path("f.ini");
  ASSERT_TRUE(store.WriteString(path, u"s", u"k", String(u"one")).ok());
  // This read makes sure the store has answered with the first value before it changes. Without
  // it, the read after the second write could not show that an old answer was kept.
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), u"one");
  ASSERT_TRUE(store.WriteString(path, u"s", u"k", String(u"two")).ok());
  EXPECT_EQ(store.ReadString(path, u"s", u"k"), u"two");
  // The new store reads the file, which shows that the second value was written and not just kept
  // in the first store's memory.
  posix::PosixProfileStore fresh;
  EXPECT_EQ(fresh.ReadString(path, u"s", u"k"), u"two");
}

TEST(Writing, KeepsPermissionBits) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  WriteBytes(file, "[s]\r\n");
  ::chmod(file.c_str(), 0640);
  posix::PosixProfileStore store;
  ASSERT_TRUE(store.WriteString(dir.Path("f.ini"), u"s", u"k", String(u"v")).ok());
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  // The mask drops the bits for the file's type and keeps the permissions together with the set-id
  // and sticky bits. A mode of 0640 differs from what a newly created file usually gets, so a
  // replacement that did not take over the mode would be noticed.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// What is kept beside the bytes (an SELinux context, ACLs, user attributes)
// stays with the file that replaces it.
TEST(Writing, KeepsExtendedAttributes) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  WriteBytes(file, "[s]\r\n");
  constexpr char kName[] = "user.corvane.origin";
  constexpr std::string_view kValue = "deployed by hand";
  // Not all file systems accept user attributes, and then there is nothing to keep, so the test is
  // skipped and does not fail.
  if (::setxattr(file.c_str(), kName, kValue.data(), kValue.size(), 0) != 0) {
    GTEST_SKIP() << "this file system keeps no user attributes";
  }
  posix::PosixProfileStore store;
  ASSERT_TRUE(store.WriteString(dir.Path("f.ini"), u"s", u"k", String(u"v")).ok());
  // Makes sure the file was really rewritten. Had the write done nothing, the attribute would be
  // there without proving anything.
  ASSERT_EQ(ReadBytes(file), "[s]\r\nk=v\r\n");
  std::string kept(64, '\0');
  const ssize_t size = ::getxattr(file.c_str(), kName, kept.data(), kept.size());
  // A failed call returns -1, which the cast below would turn into an enormous size for resize, so
  // the test has to stop here.
  ASSERT_GE(size, 0) << "the attribute is gone";
  // The buffer of 64 bytes is larger than the 16 of the value, and getxattr adds no terminator but
  // returns the length; the unused NULs must go before the comparison.
  kept.resize(static_cast<std::size_t>(size));
  EXPECT_EQ(kept, kValue);
}

TEST(Writing, WritesThroughASymbolicLinkToItsTarget) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "real");
  WriteBytes(dir.path() / "real" / "f.ini", "[s]\r\n");
  // The target is relative and is resolved from the directory the link is in, not from the one the
  // test runs in.
  std::filesystem::create_symlink("real/f.ini", dir.path() / "link.ini");
  posix::PosixProfileStore store;
  ASSERT_TRUE(store.WriteString(dir.Path("link.ini"), u"s", u"k", String(u"v")).ok());
  // Renaming a new file onto the link's own name would put a regular file in place of the link and
  // leave the target as it was. This check and the next one rule out both.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.ini"));
  EXPECT_EQ(ReadBytes(dir.path() / "real" / "f.ini"), "[s]\r\nk=v\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "real"), {}), 1);
}

// A write lands where the path leads at that moment: the store remembers
// where it led only while no name along the path changed.
TEST(Writing, WritesFollowWhereAnotherProgramMadeThePathLead) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir.path() / "real" / "one");
  fs::create_directories(dir.path() / "real" / "two");
  WriteBytes(dir.path() / "real" / "one" / "f.ini", "[s]\r\n");
  WriteBytes(dir.path() / "real" / "two" / "f.ini", "[s]\r\n");
  fs::create_directory_symlink("real/one", dir.path() / "current");
  posix::PosixProfileStore store;
  const String path = dir.Path("current/f.ini");
  // The first write gives the store a chance to remember where the path leads; the changes below
  // are made after that, to catch it using an old answer.
  ASSERT_TRUE(store.WriteString(path, u"s", u"k", String(u"1")).ok());
  // Another program points the link elsewhere, by a rename as deployments do.
  fs::create_directory_symlink("real/two", dir.path() / "next");
  // A rename replaces the existing link in one step, so the path leads to one directory or the
  // other and is at no moment missing.
  fs::rename(dir.path() / "next", dir.path() / "current");
  ASSERT_TRUE(store.WriteString(path, u"s", u"k", String(u"2")).ok());
  EXPECT_EQ(ReadBytes(dir.path() / "real" / "one" / "f.ini"), "[s]\r\nk=1\r\n");
  EXPECT_EQ(ReadBytes(dir.path() / "real" / "two" / "f.ini"), "[s]\r\nk=2\r\n");
  // And a directory along the path moved away, another put in its place.
  fs::rename(dir.path() / "real", dir.path() / "old");
  // The link still says "real/two", but that now names a new directory without a file in it. The
  // write creates one, which is why the text expected there ends its lines with LF, while the file
  // moved away to "old" keeps its CRLF and the value 2.
  fs::create_directories(dir.path() / "real" / "two");
  ASSERT_TRUE(store.WriteString(path, u"s", u"k", String(u"3")).ok());
  EXPECT_EQ(ReadBytes(dir.path() / "real" / "two" / "f.ini"), "[s]\nk=3\n");
  EXPECT_EQ(ReadBytes(dir.path() / "old" / "two" / "f.ini"), "[s]\r\nk=2\r\n");
}

TEST(Writing, ChangeByAnotherProgramIsSeenAtTheNextCall) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  WriteBytes(file, "[s]\r\nk=before\r\n");
  posix::PosixProfileStore store;
  const String path = dir.Path("f.ini");
  ASSERT_EQ(store.ReadString(path, u"s", u"k"), u"before");
  // The same size in place: only the times tell the change.
  WriteBytes(file, "[s]\r\nk=after!\r\n");
  // "before" and "after!" both have six letters, so the size gives nothing away. Moving the time a
  // second ahead makes sure it differs even where the file system's clock is too coarse to tell
  // two quick writes apart.
  std::filesystem::last_write_time(
      file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
  EXPECT_EQ(store.ReadString(path, u"s", u"k"), u"after!");
  // A write has to start from the changed content too. Built on the text the store had read first,
  // it would bring back k=before and undo the other program's change.
  ASSERT_TRUE(store.WriteString(path, u"s", u"j", String(u"1")).ok());
  EXPECT_EQ(ReadBytes(file), "[s]\r\nk=after!\r\nj=1\r\n");
}

}  // namespace
}  // namespace corvane::testing
