// The file-system steps of opening and creating files.
#include "platform/posix/file_system.hpp"

#include <gtest/gtest.h>

#include "core/errors.hpp"
#include "test_files.hpp"
#include "unprivileged.hpp"

namespace corvane::testing {
namespace {

// Checks how the POSIX file system layer classifies paths and creates files, against a real
// temporary directory. GoogleTest builds a new fixture for each test, so every case starts with
// one regular file, one hidden empty file and one directory whose name also ends in .ini. Paths go
// in as UTF-16 strings, and results are compared with what the standard library sees on disk.
// Failures are expected as AutomationError exceptions, while an existing name is only a false
// result.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir_.path() / "plain.ini", "[s]\r\n");
    WriteBytes(dir_.path() / ".hidden.ini", "");
    std::filesystem::create_directory(dir_.path() / "sub.ini");
  }

  TempDir dir_;
  posix::PosixFileSystem files_;
};

struct IsFileCase {
  const char* name;
  const char* relative;
  bool expected;
};

class IsFileTest : public FileSystemTest, public ::testing::WithParamInterface<IsFileCase> {};

TEST_P(IsFileTest, FindsExactlyRegularFiles) {
  EXPECT_EQ(files_.IsFile(dir_.Path(GetParam().relative)), GetParam().expected);
}

// Both wildcard rows would match plain.ini if the pattern were expanded, so false shows that the
// characters are taken literally.
INSTANTIATE_TEST_SUITE_P(Paths, IsFileTest,
                         ::testing::Values(IsFileCase{"regular", "plain.ini", true},
                                           IsFileCase{"hidden", ".hidden.ini", true},
                                           IsFileCase{"directory", "sub.ini", false},
                                           IsFileCase{"missing", "none.ini", false},
                                           IsFileCase{"wildcard", "*.ini", false},
                                           IsFileCase{"single_wildcard", "plain.in?", false},
                                           IsFileCase{"missing_directory", "none/f.ini", false},
                                           IsFileCase{"below_a_file", "plain.ini/f.ini", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSystemTest, BackslashSeparatesDirectories) {
  WriteBytes(dir_.path() / "sub.ini" / "in.ini", "");
  // POSIX treats a backslash as an ordinary name character, so this is found only if it is
  // translated to a slash first.
  EXPECT_TRUE(files_.IsFile(Utf16(dir_.path().string() + "\\sub.ini\\in.ini")));
}

// ADD_FAILURE records the missing error without throwing, so the handler sees only what the call
// raised; an exception of another type escapes and fails the test.
void ExpectRaises(const std::function<void()>& call, const Condition& condition) {
  try {
    call();
    ADD_FAILURE() << "no error raised";
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.Number(), condition.number);
    EXPECT_EQ(error.Description(), condition.description);
    EXPECT_TRUE(error.Source().empty());
  }
}

TEST_F(FileSystemTest, NamesThatCannotBeFilesRaiseBadFileName) {
  // 300 characters exceed the 255 bytes Linux file systems commonly allow for one name.
  const String too_long = dir_.Path(std::string(300, 'n'));
  // The explicit length 3 keeps the embedded null, which would otherwise end the string at "a";
  // \xD800 is an unpaired surrogate with no valid UTF-8 form.
  for (const String& path : {String(), String(u"a\0b", 3), String(u"bad\xD800"), too_long}) {
    ExpectRaises([&] { files_.IsFile(path); }, errBadFileNameOrNumber);
    ExpectRaises([&] { files_.CreateExclusive(path); }, errBadFileNameOrNumber);
  }
}

TEST_F(FileSystemTest, CreatesAnEmptyFileOnce) {
  const auto file = dir_.path() / "new.ini";
  EXPECT_TRUE(files_.CreateExclusive(dir_.Path("new.ini")));
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  // Content is added so that a second create that truncated the file would show.
  WriteBytes(file, "kept");
  EXPECT_FALSE(files_.CreateExclusive(dir_.Path("new.ini")));
  EXPECT_EQ(ReadBytes(file), "kept");
}

TEST_F(FileSystemTest, CreatingWhereADirectoryIsAnswersFalse) {
  EXPECT_FALSE(files_.CreateExclusive(dir_.Path("sub.ini")));
}

TEST_F(FileSystemTest, CreatingInAMissingDirectoryRaisesPathNotFound) {
  ExpectRaises([&] { files_.CreateExclusive(dir_.Path("none/f.ini")); }, errPathNotFound);
  // Here the parent exists but is a regular file, which must give the same error as a missing
  // parent.
  ExpectRaises([&] { files_.CreateExclusive(dir_.Path("plain.ini/f.ini")); }, errPathNotFound);
}

TEST_F(FileSystemTest, CreatingInAnUnwritableDirectoryRaisesPermissionDenied) {
  // The unprivileged user must be able to pass through the parent, so that the refusal comes from
  // sub.ini itself.
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
  // Mode 0505: entering and listing are allowed, writing is not.
  std::filesystem::permissions(dir_.path() / "sub.ini", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec |
                                                            std::filesystem::perms::others_read |
                                                            std::filesystem::perms::others_exec);
  // Root bypasses permission bits, hence the switch of user. 0 means the expected error, 1 another
  // error number, 2 no error at all.
  const int raised = RunUnprivileged([&] {
    try {
      files_.CreateExclusive(dir_.Path("sub.ini/f.ini"));
    } catch (const AutomationError& error) {
      return error.Number() == errPermissionDenied.number ? 0 : 1;
    }
    return 2;
  });
  EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace corvane::testing
