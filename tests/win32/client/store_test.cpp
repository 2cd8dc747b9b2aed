// The Windows profile store over the platform's kernel32, including the
// places where the platform needs help to keep the store's promises.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "client_support.hpp"
#include "platform/win32/store/win32_profile_store.hpp"
#include "platform/win32/text/ansi_text.hpp"

namespace corvane::client {
namespace {

using win32::Win32ProfileStore;

// Copies unit by unit. On Windows wchar_t and char16_t both hold one UTF-16 unit, so a surrogate
// pair passes through as its two halves.
String U(const std::wstring& text) { return String(text.begin(), text.end()); }

// The fixture each test builds anew, so no file outlasts its test. The members depend on their
// order: file_ is made from dir_ and path_ from file_. Destruction runs backwards, so the store is
// gone before its directory is. No file exists at path_ until a test calls Given or writes through
// the store.
class Store : public ::testing::Test {
 protected:
  // Goes to the file directly, past the store, as another program would. Content reads it back the
  // same way, so the expected bytes do not depend on the store's own reading.
  void Given(const std::string& content) { WriteFile(file_, content); }
  std::string Content() const { return ReadFile(file_); }

  TempDir dir_;
  std::wstring file_ = dir_ / L"store.INI";
  String path_ = U(file_);
  Win32ProfileStore store_;
};

TEST_F(Store, ReadsAValueOfTheLargestSizeWhole) {
  const std::string value(MAX_PROFILE_CHARS, 'x');
  Given("[s]\r\nk=" + value + "\r\n");
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), String(value.begin(), value.end()));
}

TEST_F(Store, WritesAValueOfTheLargestSizeInsteadOfDeletingTheKey) {
  // The second key shows that the write touches its own line alone. Had the long value deleted k,
  // the read below would answer no value at all.
  Given("[s]\r\nk=old\r\nother=kept\r\n");
  const String value(MAX_PROFILE_CHARS, u'y');
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"k", value).ok());
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), value);
  EXPECT_EQ(store_.ReadString(path_, u"s", u"other"), u"kept");
}

// A bare line is no key to read, yet a line a delete of its name removes.
TEST_F(Store, LookUpTellsAnEmptyKeyFromAMissingOneAndABareLine) {
  Given("[s]\r\nk=v\r\nempty=\r\nbare\r\n");
  struct Case {
    const char16_t* section;
    const char16_t* key;
    NullableString value;
    bool line_held;
  };
  // Value and line_held vary separately: "empty" has a value of no characters, "bare" has a line
  // but no value, and "none" has neither. The upper-case row shows that both names match in any
  // case, and the last one that a missing section answers as a missing key does.
  const Case cases[] = {
      {u"s", u"k", u"v", true},
      {u"S", u"EMPTY", u"", true},
      {u"s", u"bare", std::nullopt, true},
      {u"s", u"none", std::nullopt, false},
      {u"t", u"k", std::nullopt, false},
  };
  for (const Case& c : cases) {
    const KeyLookup found = store_.LookUp(path_, c.section, c.key);
    EXPECT_EQ(found.value, c.value)
        << std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key));
    EXPECT_EQ(found.line_held, c.line_held);
    EXPECT_FALSE(found.unreadable);
  }
  EXPECT_FALSE(store_.LookUp(dir_.Text() + u"\\missing.ini", u"s", u"k").value);
}

TEST_F(Store, ADirectoryIsAFileThatCannotBeRead) {
  const KeyLookup found = store_.LookUp(U(dir_.path().native()), u"s", u"k");
  ASSERT_TRUE(found.unreadable);
  EXPECT_EQ(found.unreadable->reason, u"Is a directory");
  EXPECT_TRUE(store_.State(U(dir_.path().native())).unreadable);
  // Nothing has been written to path_ here, so a file that does not exist counts as absent, not as
  // unreadable.
  EXPECT_FALSE(store_.State(path_).unreadable);
}

TEST_F(Store, ListsSectionsAndLinesLongerThanOneBuffer) {
  // Each name or line takes 11 characters of the answer: more than 32767 in all.
  constexpr int kCount = 4000;
  std::string content;
  std::string lines;
  for (int i = 0; i < kCount; ++i) {
    // Counting from 10000 keeps each number at five digits, so all names have one length. The last
    // is 10000 + 4000 - 1 = 13999, and a list cut short at a buffer's end would fail both the size
    // and the last-name checks.
    const std::string number = std::to_string(10000 + i);
    content += "[sect" + number + "]\r\n";
    lines += "key" + number + "=v\r\n";
  }
  Given(content + "[big]\r\n" + lines);
  const auto names = store_.SectionNames(path_);
  ASSERT_EQ(names.size(), kCount + 1u);
  EXPECT_EQ(names.front(), u"sect10000");
  EXPECT_EQ(names.back(), u"big");
  const auto read = store_.KeyNames(path_, u"big");
  ASSERT_EQ(read.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(read.back(), u"key" + U(std::to_wstring(10000 + kCount - 1)));
}

TEST_F(Store, AddsAnEmptySectionThatIsInTheFile) {
  Given("[a]\r\nk=v\r\n");
  // An empty list asks for a section without lines, which still needs its header in the file. The
  // section is told from a missing one by SectionNames, since KeyNames is expected to be empty for
  // it.
  ASSERT_TRUE(store_.WriteSection(path_, u"new", std::vector<String>{}).ok());
  const auto names = store_.SectionNames(path_);
  EXPECT_EQ(names, (std::vector<String>{u"a", u"new"}));
  EXPECT_EQ(store_.ReadString(path_, u"a", u"k"), u"v");
  EXPECT_TRUE(store_.KeyNames(path_, u"new").empty());
}

// WriteSection takes three kinds of argument: an empty list clears the lines and leaves the
// header, a filled list replaces the lines, and nullopt removes header and lines together. The
// final list holds "a" alone because only "b" was given nullopt.
TEST_F(Store, EmptiesReplacesAndRemovesSections) {
  Given("[a]\r\nk=v\r\n[b]\r\nx=1\r\n");
  ASSERT_TRUE(store_.WriteSection(path_, u"a", std::vector<String>{}).ok());
  EXPECT_TRUE(store_.KeyNames(path_, u"a").empty());
  ASSERT_TRUE(store_.WriteSection(path_, u"a", std::vector<String>{u"p=1", u"q=2"}).ok());
  EXPECT_EQ(store_.KeyNames(path_, u"a"), (std::vector<String>{u"p", u"q"}));
  ASSERT_TRUE(store_.WriteSection(path_, u"b", std::nullopt).ok());
  EXPECT_EQ(store_.SectionNames(path_), std::vector<String>{u"a"});
}

TEST_F(Store, RefusesTextTheCodePageCannotHoldAndWritesNothing) {
  // The key "?" is a trap. A lossy conversion commonly turns a character it cannot hold into a
  // question mark, so a write or read of U+0416 done that way would land on this line and change
  // it or answer "question".
  Given("[s]\r\n?=question\r\n");
  const String zhe = u"\u0416";
  struct Write {
    const char* what;
    WriteResult result;
  };
  // The four writes run here, in order, while the array is filled. Each puts the character in a
  // different place, and the one check of the content after the loop covers them all.
  const Write writes[] = {
      {"value", store_.WriteString(path_, u"s", u"k", u"a" + zhe)},
      {"key", store_.WriteString(path_, u"s", zhe, u"v")},
      {"section", store_.WriteString(path_, zhe, u"k", u"v")},
      {"line", store_.WriteSection(path_, u"s", std::vector<String>{u"k=" + zhe})},
  };
  for (const Write& write : writes) {
    EXPECT_EQ(write.result.status, WriteResult::Status::Unrepresentable) << write.what;
  }
  EXPECT_EQ(Content(), "[s]\r\n?=question\r\n");
  // A name the file cannot hold is not read as its best fit.
  EXPECT_EQ(store_.ReadString(path_, u"s", zhe), std::nullopt);
}

TEST_F(Store, KeepsCharactersOfTheCodePage) {
  // The byte 0xE9 stands for U+00E9 in code page 1252; under another active code page the same
  // byte may be another character, and the expected bytes would not hold.
  if (GetACP() != 1252) GTEST_SKIP() << "the check is written for code page 1252";
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"k", u"caf\u00e9").ok());
  EXPECT_EQ(Content(), "[s]\r\nk=caf\xe9\r\n");
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), u"caf\u00e9");
}

TEST_F(Store, AddressesAPathWithoutADirectoryAsTheFileSystemDoes) {
  // The directory has to be there first: a write creates a missing file but fails where its
  // directory is missing.
  ASSERT_TRUE(CreateDirectoryW((dir_ / L"sub").c_str(), nullptr));
  const CurrentDirectory current(dir_);
  struct Form {
    std::wstring path;  // as the store receives it
    std::wstring file;  // in the test's directory
  };
  // Each form is paired with the place it must reach. The first two characters of the directory's
  // path are its drive, so on drive C the last form is "C:drive.INI", with no backslash after the
  // colon.
  const Form forms[] = {
      {L"bare.INI", L"bare.INI"},
      {L"sub\\nested.INI", L"sub\\nested.INI"},
      // A drive without a directory: that drive's current directory.
      {dir_.path().native().substr(0, 2) + L"drive.INI", L"drive.INI"},
  };
  for (const Form& form : forms) {
    const String path = U(form.path);
    // The Windows profile functions look for a bare file name in the Windows directory. The place
    // is cleared before the write, so a file found there at the end of the loop could only come
    // from this round.
    const std::wstring misplaced = ClearedInWindowsDirectory(form.file);
    ASSERT_TRUE(store_.WriteString(path, u"s", u"k", u"v").ok()) << Wide(path);
    ASSERT_TRUE(store_.WriteSection(path, u"t", std::vector<String>{u"p=1"}).ok());
    // Read by its full path, so the check does not lean on the way the store resolves a relative
    // one.
    EXPECT_EQ(ReadFile(dir_ / form.file), "[s]\r\nk=v\r\n[t]\r\np=1\r\n") << Wide(path);
    EXPECT_EQ(store_.ReadString(path, u"s", u"k"), u"v");
    EXPECT_EQ(store_.SectionNames(path), (std::vector<String>{u"s", u"t"}));
    EXPECT_EQ(store_.KeyNames(path, u"t"), std::vector<String>{u"p"});
    EXPECT_EQ(GetFileAttributesW(misplaced.c_str()), INVALID_FILE_ATTRIBUTES) << Wide(path);
  }
}

// Text beyond code page 1252: CJK, Greek, and an emoji as a surrogate pair.
constexpr char16_t kCafe[] = u"caf\u00e9 \u65e5\u672c";
constexpr char16_t kGreek[] = u"\u03b1\u03b2\u03b3";
// One character but two UTF-16 units, 0xD83D and 0xDE00. Code that handled units singly or cut
// between them would not give it back.
constexpr char16_t kEmoji[] = u"\U0001F600";

TEST_F(Store, ReadsAUtf16FileExactly) {
  // Text outside code page 1252 stands in each position a name or value can take: a value, a key
  // and a section. A path that went through the code page anywhere would lose one of them.
  Given(Utf16File(u"[s]\r\nk=" + String(kCafe) + u"\r\n\u03a3=" + kGreek + u"\r\ne=" + kEmoji +
                  u"\r\nempty=\r\n[\u65e5\u672c]\r\nx=1\r\n"));
  EXPECT_EQ(store_.SectionNames(path_), (std::vector<String>{u"s", u"\u65e5\u672c"}));
  EXPECT_EQ(store_.KeyNames(path_, u"s"), (std::vector<String>{u"k", u"\u03a3", u"e", u"empty"}));
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), kCafe);
  EXPECT_EQ(store_.ReadString(path_, u"s", u"\u03a3"), kGreek);
  EXPECT_EQ(store_.ReadString(path_, u"s", u"e"), kEmoji);
  EXPECT_EQ(store_.ReadString(path_, u"\u65e5\u672c", u"x"), u"1");
  EXPECT_EQ(store_.LookUp(path_, u"s", u"empty").value, u"");
  EXPECT_EQ(store_.LookUp(path_, u"s", u"none").value, std::nullopt);
  EXPECT_EQ(store_.LookUp(path_, u"s", u"e").value, kEmoji);
}

TEST_F(Store, WritesAUtf16FileExactly) {
  const String start = u"[s]\r\nk=" + String(kCafe) + u"\r\n";
  Given(Utf16File(start));
  // A value written back as it was read leaves every byte.
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"k", *store_.ReadString(path_, u"s", u"k")).ok());
  EXPECT_EQ(Content(), Utf16File(start));
  // Text the code page cannot hold goes in as it is: a key, a section, lines.
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"\u03a3", kEmoji).ok());
  ASSERT_TRUE(store_.AddSection(path_, u"\u65e5\u672c").ok());
  ASSERT_TRUE(
      store_.WriteSection(path_, u"\u0416", std::vector<String>{u"p=" + String(kGreek)}).ok());
  // The new key joins the end of its own section, while the two new sections follow at the end of
  // the file in the order of the calls. The comparison covers the byte-order mark and the line
  // ends too.
  EXPECT_EQ(Content(), Utf16File(start + u"\u03a3=" + kEmoji +
                                 u"\r\n[\u65e5\u672c]\r\n[\u0416]\r\np=" + kGreek + u"\r\n"));
  EXPECT_EQ(store_.AddSection(path_, u"\u65e5\u672c").status, WriteResult::Status::Held);
  // Deleting a key and a section.
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"k", std::nullopt).ok());
  ASSERT_TRUE(store_.WriteSection(path_, u"\u65e5\u672c", std::nullopt).ok());
  EXPECT_EQ(Content(), Utf16File(u"[s]\r\n\u03a3=" + String(kEmoji) + u"\r\n[\u0416]\r\np=" +
                                 kGreek + u"\r\n"));
}

TEST_F(Store, AFileOfTheByteOrderMarkAloneIsAUtf16File) {
  // What an editor saves as an empty UTF-16 file, to start one.
  Given("\xFF\xFE");
  // Taken as code page 1252 text, the file would have this name refused as Unrepresentable.
  // Success shows that the two bytes of the mark are enough to settle the encoding.
  ASSERT_TRUE(store_.AddSection(path_, u"\u65e5").ok());
  ASSERT_TRUE(store_.WriteString(path_, u"\u65e5", u"k", kGreek).ok());
  EXPECT_EQ(Content(), Utf16File(u"[\u65e5]\r\nk=" + String(kGreek) + u"\r\n"));
}

TEST_F(Store, FollowsAFileThatAnotherProgramSavesInAnotherEncoding) {
  // One store meets the same path in three states: code page, UTF-16, code page again. The
  // encoding therefore has to be found anew for each call. The write of kGreek shows it best: it
  // succeeds on the second state and is refused on the third, though its arguments are the same.
  Given("[s]\r\nk=caf\xe9\r\n");
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), u"caf\u00e9");
  Given(Utf16File(u"[s]\r\nk=" + String(kCafe) + u"\r\n"));
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), kCafe);
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"g", kGreek).ok());
  Given("[s]\r\nk=v\r\n");
  EXPECT_EQ(store_.WriteString(path_, u"s", u"g", kGreek).status,
            WriteResult::Status::Unrepresentable);
  EXPECT_EQ(Content(), "[s]\r\nk=v\r\n");
}

TEST_F(Store, KeepsAUtf16FileOfTheOtherByteOrder) {
  // The edit must keep the file's byte order. Units written in the other order would leave one
  // file with two, and its new line would be unreadable.
  Given(Utf16BigEndianFile(u"[s]\r\nk=" + String(kGreek) + u"\r\n"));
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), kGreek);
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"e", kEmoji).ok());
  EXPECT_EQ(Content(),
            Utf16BigEndianFile(u"[s]\r\nk=" + String(kGreek) + u"\r\ne=" + kEmoji + u"\r\n"));
}

TEST_F(Store, ListsSectionsAndLinesOfAUtf16FileLongerThanOneBuffer) {
  constexpr int kCount = 4000;
  String content;
  String lines;
  for (int i = 0; i < kCount; ++i) {
    const String number = U(std::to_wstring(10000 + i));
    content += u"[\u03b1" + number + u"]\r\n";
    lines += u"\u03ba" + number + u"=v\r\n";
  }
  Given(Utf16File(content + u"[big]\r\n" + lines));
  const auto names = store_.SectionNames(path_);
  ASSERT_EQ(names.size(), kCount + 1u);
  EXPECT_EQ(names.front(), u"\u03b110000");
  const auto read = store_.KeyNames(path_, u"big");
  ASSERT_EQ(read.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(read.back(), u"\u03ba" + U(std::to_wstring(10000 + kCount - 1)));
}

TEST_F(Store, WritesValuesLongerThanTheAnsiLimitIntoAUtf16File) {
  Given(Utf16File(u"[s]\r\nk=old\r\n"));
  const String value(MAX_PROFILE_CHARS, u'\u03b1');
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"k", value).ok());
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), value);
}

TEST_F(Store, AddressesAUtf16FileAtAPathOutsideTheCodePage) {
  // Neither the folder's name nor the file's fits code page 1252, so the path survives only in
  // wide form.
  const std::wstring folder = dir_ / L"\u65e5\u672c";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring file = folder + L"\\\u03b1.INI";
  WriteFile(file, Utf16File(u"[s]\r\nk=v\r\n"));
  const String path = U(file);
  EXPECT_EQ(store_.ReadString(path, u"s", u"k"), u"v");
  ASSERT_TRUE(store_.WriteString(path, u"s", u"k", kGreek).ok());
  EXPECT_EQ(ReadFile(file), Utf16File(u"[s]\r\nk=" + String(kGreek) + u"\r\n"));
  // A file in the code page at such a path cannot be named to the ANSI
  // functions: the wide ones take it, and keep it in the code page.
  const std::wstring ansi = folder + L"\\ansi.INI";
  WriteFile(ansi, "[s]\r\nk=v\r\n");
  EXPECT_EQ(store_.SectionNames(U(ansi)), std::vector<String>{u"s"});
  EXPECT_EQ(store_.ReadString(U(ansi), u"s", u"k"), u"v");
  ASSERT_TRUE(store_.WriteString(U(ansi), u"s", u"k", u"w").ok());
  // The file's own encoding decides what it can take, not the path or the function used: Greek
  // went into the UTF-16 file beside this one and is refused here, leaving the "w" of the write
  // before.
  EXPECT_EQ(store_.WriteString(U(ansi), u"s", u"g", kGreek).status,
            WriteResult::Status::Unrepresentable);
  EXPECT_EQ(ReadFile(ansi), "[s]\r\nk=w\r\n");
}

// Wine's profile functions fold ASCII letters alone: the store writes
// under the file's own spelling of a name it holds in another case.
struct SpellingCase {
  // Also becomes the end of the test's name, where GoogleTest allows only letters, digits and
  // underscores.
  const char* name;
  std::function<WriteResult(ProfileStore&, const String&)> edit;
  // The whole file after the edit, as bytes of code page 1252.
  std::string after;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.name; }

class StoreSpelling : public Store, public ::testing::WithParamInterface<SpellingCase> {};

TEST_P(StoreSpelling, AnEditGoesToTheNameTheFileHolds) {
  if (GetACP() != 1252) GTEST_SKIP() << "the check is written for code page 1252";
  // The literal is split before "e" because a hexadecimal escape takes in as many hex digits as
  // follow: "\xdfe" would be read as one number too large for a char. The expected texts below are
  // split for the same reason.
  Given(
      "[Caf\xe9]\r\nGr\xf6\xdf"
      "e=gro\xdf\r\n[t]\r\n");
  ASSERT_TRUE(GetParam().edit(store_, path_).ok());
  EXPECT_EQ(Content(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, StoreSpelling,
    ::testing::Values(SpellingCase{"set",
                                   [](ProfileStore& store, const String& path) {
                                     // Both names differ from the file's in the case of an
                                     // accented letter as well as of plain ones. Folding ASCII
                                     // alone would miss them and add a second section instead of
                                     // changing the line.
                                     return store.WriteString(path, u"CAF\u00c9",
                                                              u"GR\u00d6\u00dfE", u"x");
                                   },
                                   "[Caf\xe9]\r\nGr\xf6\xdf"
                                   "e=x\r\n[t]\r\n"},
                      SpellingCase{"delete",
                                   [](ProfileStore& store, const String& path) {
                                     return store.WriteString(path, u"CAF\u00c9",
                                                              u"GR\u00d6\u00dfE", std::nullopt);
                                   },
                                   "[Caf\xe9]\r\n[t]\r\n"},
                      SpellingCase{"new_key_in_its_section",
                                   [](ProfileStore& store, const String& path) {
                                     // The section is held in another case, so its header stays as
                                     // spelled. The key is new and goes in as given, after the
                                     // last key of that section and before [t].
                                     return store.WriteString(path, u"cAF\u00c9", u"\u00e9", u"1");
                                   },
                                   "[Caf\xe9]\r\nGr\xf6\xdf"
                                   "e=gro\xdf\r\n\xe9=1\r\n[t]\r\n"},
                      SpellingCase{"delete_section",
                                   [](ProfileStore& store, const String& path) {
                                     return store.WriteSection(path, u"CAF\u00c9", std::nullopt);
                                   },
                                   "[t]\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Store, AddingASectionTheFileHoldsInAnotherCaseAnswersAlreadyHeld) {
  // The name added below swaps the case of all six letters. The accented pair, U+03AC and U+0386,
  // lies 0x26 apart where the others lie 0x20 apart, so a fold by one fixed distance would not
  // match it.
  Given(Utf16File(u"[\u0395\u03bb\u03bb\u03ac\u03b4\u03b1]\r\n"));
  EXPECT_EQ(store_.AddSection(path_, u"\u03b5\u039b\u039b\u0386\u0394\u0391").status,
            WriteResult::AlreadyHeld().status);
  EXPECT_EQ(Content(), Utf16File(u"[\u0395\u03bb\u03bb\u03ac\u03b4\u03b1]\r\n"));
}

// What Wine does with a file that begins with the UTF-8 byte-order mark
// (recorded here, not promised for Windows, which reads such a file in the
// code page): it reads and writes UTF-8. The store reads it exactly and
// writes only text the code page holds.
TEST_F(Store, UnderWineReadsAUtf8FileWithItsMarkExactly) {
  Given("\xEF\xBB\xBF[s]\r\nk=caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\r\n");
  EXPECT_EQ(store_.SectionNames(path_), std::vector<String>{u"s"});
  EXPECT_EQ(store_.ReadString(path_, u"s", u"k"), kCafe);
  // UTF-8 could hold the Greek text, yet the write is refused; the next one, within code page
  // 1252, succeeds and lands in the file as UTF-8, two bytes for each U+00E9.
  EXPECT_EQ(store_.WriteString(path_, u"s", u"g", kGreek).status,
            WriteResult::Status::Unrepresentable);
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"e", u"\u00e9t\u00e9").ok());
  EXPECT_EQ(Content(),
            "\xEF\xBB\xBF[s]\r\nk=caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\r\ne=\xC3\xA9t\xC3\xA9\r\n");
}

TEST_F(Store, KeepsEveryByteOfACodePage1252File) {
  if (GetACP() != 1252) GTEST_SKIP() << "the check is written for code page 1252";
  // Every byte from 0x80 up, the five that 1252 leaves undefined among them.
  std::string bytes;
  // The counter is an int because an unsigned char never exceeds 0xFF and the loop would not end.
  // It yields 128 bytes, and the size check below wants 128 units back, one for each.
  for (int byte = 0x80; byte <= 0xFF; ++byte) bytes += static_cast<char>(byte);
  Given("[s]\r\nk=" + bytes + "\r\n");
  const NullableString value = store_.ReadString(path_, u"s", u"k");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->size(), bytes.size());
  ASSERT_TRUE(store_.WriteString(path_, u"s", u"k", *value).ok());
  EXPECT_EQ(Content(), "[s]\r\nk=" + bytes + "\r\n");
}

TEST(AnsiText, RefusesBytesThatAreNoTextOfTheCodePage) {
  // Shift-JIS: a lead byte without its trail byte.
  EXPECT_EQ(win32::FromCodePage(932, "a\x82"), std::nullopt);
  // With its trail byte the pair makes one character. A lead byte alone is refused as a whole, so
  // the "a" before it is not returned either.
  EXPECT_EQ(win32::FromCodePage(932, "\x93\xfa"), u"\u65e5");
  EXPECT_EQ(win32::FromCodePage(CP_UTF8, "\xC3"), std::nullopt);
  EXPECT_EQ(win32::FromCodePage(1252, "caf\xe9"), u"caf\u00e9");
  // Empty input is valid text and gives an empty string; nullopt is kept for a refusal.
  EXPECT_EQ(win32::FromCodePage(1252, ""), u"");
}

TEST_F(Store, AnswersTheWindowsCodeOfAFailedWrite) {
  // The directory is absent, not just the file, so the write cannot cure the failure by creating
  // the file. The code must reach the caller as Windows set it.
  const String missing = U(dir_ / L"missing\\store.INI");
  const WriteResult result = store_.WriteString(missing, u"s", u"k", u"v");
  EXPECT_EQ(result.status, WriteResult::Status::Failed);
  EXPECT_EQ(result.failure.code, static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
}  // namespace corvane::client
