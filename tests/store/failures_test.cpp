// Writes that cannot happen: Windows error codes, or nothing written at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/posix/profile_store.hpp"
#include "test_files.hpp"
#include "unprivileged.hpp"

namespace corvane::testing {
namespace {

// prepare builds the obstacle inside the test's own directory and hands back the path that the
// store is then asked to write.
struct FailureCase {
  const char* name;
  std::function<std::string(const TempDir&)> prepare;  // answers the path to write
  std::uint32_t code;
  const char16_t* reason;  // as the faces name it
};

class WriteFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The same path is tried with a key write and with a section write, since both must report a
// failure alike. Both calls are complete before the first check runs.
TEST_P(WriteFailureTest, AnswersTheWindowsCode) {
  TempDir dir;
  const std::string path = GetParam().prepare(dir);
  posix::PosixProfileStore store;
  for (const WriteResult& result : {store.WriteString(Utf16(path), u"s", u"k", String(u"v")),
                                    store.WriteSection(Utf16(path), u"s", std::vector<String>{})}) {
    // Failed means that the system or the file's state prevented the write. Text that the file
    // cannot hold has its own status, Unrepresentable, tested further down.
    EXPECT_EQ(result.status, WriteResult::Status::Failed);
    EXPECT_EQ(result.failure.code, GetParam().code);
    EXPECT_EQ(result.failure.reason, GetParam().reason);
  }
}

// Different causes share a code: a missing directory, a file used as a directory and a dangling
// link all answer 3, while a directory as path and a read-only file answer 5. The reason text is
// what tells them apart, so both are compared.
INSTANTIATE_TEST_SUITE_P(
    Codes, WriteFailureTest,
    ::testing::Values(
        FailureCase{"missing_directory",
                    [](const TempDir& dir) { return (dir.path() / "no" / "f.ini").string(); }, 3,
                    u"No such file or directory"},
        FailureCase{"file_as_directory",
                    [](const TempDir& dir) {
                      // An ordinary empty file takes the place where the path needs a directory.
                      WriteBytes(dir.path() / "plain", "");
                      return (dir.path() / "plain" / "f.ini").string();
                    },
                    3, u"Not a directory"},
        FailureCase{"dangling_symbolic_link",
                    [](const TempDir& dir) {
                      // The target is relative to the link's own directory, where no does not
                      // exist. The answer is that of the missing target, so the link has to be
                      // followed and not replaced by a new file.
                      std::filesystem::create_symlink("no/f.ini", dir.path() / "link.ini");
                      return (dir.path() / "link.ini").string();
                    },
                    3, u"No such file or directory"},
        FailureCase{"directory_as_path", [](const TempDir& dir) { return dir.path().string(); }, 5,
                    u"Is a directory"},
        FailureCase{"read_only_file",
                    [](const TempDir& dir) {
                      // Nobody may write this file, but its directory is writable. Replacing the
                      // file by a rename would therefore succeed on POSIX, so the refusal has to
                      // come from looking at the file's own mode.
                      WriteBytes(dir.path() / "f.ini", "[s]\r\nold=1\r\n");
                      std::filesystem::permissions(
                          dir.path() / "f.ini",
                          std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
                      return (dir.path() / "f.ini").string();
                    },
                    5, u"Read-only file"},
        FailureCase{
            "name_too_long",
            [](const TempDir& dir) { return (dir.path() / std::string(300, 'n')).string(); }, 206,
            u"File name too long"},
        FailureCase{"symbolic_link_loop",
                    [](const TempDir& dir) {
                      // The link names itself, so resolving it never reaches a file.
                      std::filesystem::create_symlink("loop.ini", dir.path() / "loop.ini");
                      return (dir.path() / "loop.ini").string();
                    },
                    1921, u"Too many levels of symbolic links"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteFailure, UnwritableDirectoryAnswersAccessDenied) {
  TempDir dir;
  const auto locked = dir.path() / "locked";
  std::filesystem::create_directory(locked);
  // The unprivileged user must be able to get through the outer directory. Otherwise the write
  // could fail there and the test would say nothing about locked.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  // Others may list and enter the directory but not create anything in it, and neither may its
  // owner. The file does not exist yet, so the write would have to create it.
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  // Root is not held back by permission bits, so the write has to run without privileges to be
  // refused. The failure code comes back as the int that the callback returns.
  const int code = RunUnprivileged([&] {
    posix::PosixProfileStore store;
    return static_cast<int>(
        store.WriteString(dir.Path("locked/f.ini"), u"s", u"k", String(u"v")).failure.code);
  });
  EXPECT_EQ(code, 5);
  // The refused write must not leave an empty file behind either.
  EXPECT_FALSE(std::filesystem::exists(locked / "f.ini"));
}

TEST(WriteFailure, FileTheUserMayNotWriteAnswersAccessDenied) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  WriteBytes(file, "[s]\r\n");
  // With the directory open to everybody, only the file's own permissions can be the cause of the
  // refusal.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  // Writable by its group only: neither its owner nor anybody else may write it.
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                std::filesystem::perms::group_write | std::filesystem::perms::others_read);
  // Unlike the read-only case, a write bit is set here, the group's. Looking for any write bit
  // would let this write through; the question is whether this particular user may write.
  const int code = RunUnprivileged([&] {
    posix::PosixProfileStore store;
    return static_cast<int>(
        store.WriteString(dir.Path("f.ini"), u"s", u"k", String(u"v")).failure.code);
  });
  EXPECT_EQ(code, 5);
  // A refusal by code alone would not show that the old content survived, so the bytes are
  // compared as well.
  EXPECT_EQ(ReadBytes(file), "[s]\r\n");
}

// The table above checks only what the store answers; this checks the file. It runs with whatever
// rights the test has, so the mode has to be respected even for root, whom the system itself would
// not stop.
TEST(WriteFailure, ReadOnlyFileIsLeftAsItWas) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  WriteBytes(file, "[s]\r\n");
  ::chmod(file.c_str(), 0444);
  posix::PosixProfileStore store;
  ASSERT_FALSE(store.WriteString(dir.Path("f.ini"), u"s", u"k", String(u"v")).ok());
  EXPECT_EQ(ReadBytes(file), "[s]\r\n");
}

// The write is a function of store and path, because the test runs it twice: on an existing file
// and on one that does not exist.
struct UnrepresentableCase {
  const char* name;
  std::function<WriteResult(ProfileStore&, const String&)> write;
  bool value = false;  // the value is what the file cannot hold, not a name
};

class UnrepresentableTest : public ::testing::TestWithParam<UnrepresentableCase> {};

// Each write must be refused before anything is touched. The flag is compared too, since it tells
// a caller whether to blame the value or something else, such as a name.
TEST_P(UnrepresentableTest, ChangesNothing) {
  TempDir dir;
  const auto file = dir.path() / "f.ini";
  // The lines before the first header belong to no section a write can name,
  // and a comment is no key.
  const std::string before = "; top comment\r\nnameless=1\r\n\r\n[s]\r\n;k=1\r\nk=1\r\n";
  WriteBytes(file, before);
  posix::PosixProfileStore store;
  const WriteResult refused = GetParam().write(store, dir.Path("f.ini"));
  EXPECT_EQ(refused.status, WriteResult::Status::Unrepresentable);
  EXPECT_EQ(refused.value_unrepresentable, GetParam().value);
  EXPECT_EQ(ReadBytes(file), before);
  // Nor is a missing file created for it.
  EXPECT_EQ(GetParam().write(store, dir.Path("new.ini")).status,
            WriteResult::Status::Unrepresentable);
  // Checking the text only after opening or creating the file would leave an empty new.ini here.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.ini"));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, UnrepresentableTest,
    ::testing::Values(UnrepresentableCase{"lone_surrogate_in_value",
                                          [](ProfileStore& s, const String& p) {
                                            // The file has no byte order mark and is treated as
                                            // UTF-8, in which a high surrogate without its partner
                                            // has no form. The UTF-16 files of the encoding tests
                                            // do accept one.
                                            return s.WriteString(p, u"s", u"k", String(u"a\xD800"));
                                          },
                                          true},
                      UnrepresentableCase{"lone_surrogate_in_key",
                                          [](ProfileStore& s, const String& p) {
                                            // DC00 lies below the range DC80 to DCFF that stands
                                            // for escaped bytes, so there is no byte to write for
                                            // it.
                                            return s.WriteString(p, u"s", u"\xDC00", String(u"v"));
                                          }},
                      UnrepresentableCase{"lone_surrogate_in_section",
                                          [](ProfileStore& s, const String& p) {
                                            // Emptying a section carries no value, so the name
                                            // alone is at fault and the flag stays false.
                                            return s.WriteSection(p, u"\xDBFF",
                                                                  std::vector<String>{});
                                          }},
                      UnrepresentableCase{"line_break_in_value",
                                          [](ProfileStore& s, const String& p) {
                                            // Written as it is, this would give the line k=a
                                            // followed by a header [t], and the keys after it
                                            // would move to another section.
                                            return s.WriteString(p, u"s", u"k", String(u"a\n[t]"));
                                          },
                                          true},
                      UnrepresentableCase{"line_break_in_section",
                                          [](ProfileStore& s, const String& p) {
                                            // A bare carriage return also ends a line, so the
                                            // header would be broken in two.
                                            return s.WriteString(p, u"s\rt", u"k", String(u"v"));
                                          }},
                      UnrepresentableCase{"equals_in_key",
                                          [](ProfileStore& s, const String& p) {
                                            // The line would be a=b=v, which reads back as key a
                                            // with the value b=v.
                                            return s.WriteString(p, u"s", u"a=b", String(u"v"));
                                          }},
                      UnrepresentableCase{"key_beginning_a_comment",
                                          [](ProfileStore& s, const String& p) {
                                            // Blanks before a semicolon do not stop the line from
                                            // being a comment, so the key would be written and
                                            // then not found.
                                            return s.WriteString(p, u"s", u" ;k", String(u"v"));
                                          }},
                      UnrepresentableCase{"key_line_reading_as_header",
                                          [](ProfileStore& s, const String& p) {
                                            // Neither part is wrong alone, but joined they make
                                            // the line [t=], which reads as a header. The flag
                                            // stays false although the value takes part.
                                            return s.WriteString(p, u"s", u"[t", String(u"]"));
                                          }},
                      UnrepresentableCase{"nul_in_value",
                                          [](ProfileStore& s, const String& p) {
                                            // A NUL ends its line for the reader, so only a would
                                            // come back.
                                            return s.WriteString(p, u"s", u"k", String(u"a\0b", 3));
                                          },
                                          true},
                      UnrepresentableCase{"empty_section_emptied",
                                          [](ProfileStore& s, const String& p) {
                                            // An empty list empties a section, while std::nullopt
                                            // deletes it. Both are refused for a name that no
                                            // header can carry.
                                            return s.WriteSection(p, u"", std::vector<String>{});
                                          }},
                      UnrepresentableCase{"blank_section_deleted",
                                          [](ProfileStore& s, const String& p) {
                                            // Space, tab and vertical tab all count as blank.
                                            // Deleting would write no text at all, but the request
                                            // is still refused and not taken as done.
                                            return s.WriteSection(p, u" \t\v", std::nullopt);
                                          }},
                      UnrepresentableCase{"key_set_in_empty_section",
                                          [](ProfileStore& s, const String& p) {
                                            // The file has nameless=1 above its first header. If
                                            // an empty name meant those lines, this write would
                                            // turn the 1 into a 2.
                                            return s.WriteString(p, u"", u"nameless", String(u"2"));
                                          }},
                      UnrepresentableCase{"key_deleted_from_blank_section",
                                          [](ProfileStore& s, const String& p) {
                                            // The same line again, this time with std::nullopt,
                                            // which deletes a key; the blank name must not reach
                                            // it.
                                            return s.WriteString(p, u"  ", u"nameless",
                                                                 std::nullopt);
                                          }},
                      UnrepresentableCase{"section_line_reading_as_header",
                                          [](ProfileStore& s, const String& p) {
                                            // WriteSection takes whole lines, so each has to be
                                            // judged as it will be read. The leading blank does
                                            // not keep [t] from being a header, and the lines
                                            // after it would fall into a section t.
                                            return s.WriteSection(p, u"s",
                                                                  std::vector<String>{u" [t]"});
                                          }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::testing
