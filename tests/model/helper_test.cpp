/*
 * Checks how the helper creates and opens files: how it composes the path, when it refuses, and
 * which errors it raises. The first tests run over a fake file system and an in-memory store,
 * where any condition can be provoked. The HelperOnDisk tests repeat the main paths over the POSIX
 * classes in a temporary directory. The name argument is both input and output: the helper may
 * append the extension to it, so each call needs a String variable of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix/file_system.hpp"
#include "platform/posix/profile_store.hpp"
#include "support.hpp"
#include "temp_dir.hpp"

namespace corvane::testing {
namespace {

class Helper : public ModelTest {};

TEST_F(Helper, CreateNewMakesAnEmptyFileAndAnEmptyTree) {
  String name = u"settings";
  Ref<clsCorvane> file = helper.CreateNew(name, u"/ini");
  EXPECT_EQ(name, u"settings.INI");
  // The directory and the name are joined with a backslash even when the directory uses slashes.
  EXPECT_EQ(file->File(), u"/ini\\settings.INI");
  EXPECT_TRUE(fileSystem->files.contains(u"/ini\\settings.INI"));
  EXPECT_EQ(file->Sections()->Count(), 0);
}

TEST_F(Helper, OpenExistingLoadsTheTree) {
  store->Put(u"dir\\a.ini", u"[s]\nk=v");
  fileSystem->files.insert(u"dir\\a.ini");
  String name = u"a.ini";
  // The directory already ends in a backslash and must not get a second one. The name has its
  // extension and comes back unchanged.
  Ref<clsCorvane> file = helper.OpenExisting(name, u"dir\\");
  EXPECT_EQ(name, u"a.ini");
  EXPECT_EQ(file->File(), u"dir\\a.ini");
  EXPECT_EQ(file->GetValue(u"s", u"k"), u"v");
}

TEST_F(Helper, TwoOpeningsGiveTwoTrees) {
  Ref<clsCorvane> first = Open(u"[s]");
  String name = kPath;
  Ref<clsCorvane> second = helper.OpenExisting(name);
  // Both trees are held at this point, so different objects cannot share an address by reuse.
  EXPECT_NE(first, second);
  EXPECT_NE(first->GetSection(u"s"), second->GetSection(u"s"));
}

TEST_F(Helper, ExistenceErrorsNameTheComposedPath) {
  fileSystem->files.insert(u"d\\there.INI");
  String there = u"there";
  EXPECT_EQ(RaisedBy([&] { helper.CreateNew(there, u"d"); }),
            (Raised{0x800403EA, u"Corvane.clsHelper", u"The file 'd\\there.INI' already exists."}));
  String missing = u"missing";
  EXPECT_EQ(
      RaisedBy([&] { helper.OpenExisting(missing, u"d"); }),
      (Raised{0x800403EA, u"Corvane.clsHelper", u"The file 'd\\missing.INI' does not exist."}));
  // The name was completed before the test for existence, and the failure does not undo it.
  EXPECT_EQ(missing, u"missing.INI") << "the extension stays even when the call fails";
}

// Each operation translates its own condition only; everything else gets
// the helper as its source.
TEST_F(Helper, FileSystemConditions) {
  struct Case {
    // Chooses the operation: CreateNew when true, OpenExisting when false.
    bool create;
    Condition condition;
    Raised raised;
  };
  // The first two rows are the translated conditions, one for each operation. The next two swap
  // them, and each then keeps its own number and text, as do the last two, which neither operation
  // translates.
  const Case cases[] = {
      {true,
       errPathNotFound,
       {0x800403F0, u"Corvane.clsHelper", u"The path 'd\\f.INI' could not be found"}},
      {false,
       errBadFileNameOrNumber,
       {0x800403F0, u"Corvane.clsHelper", u"Could not create the file 'd\\f.INI'"}},
      {true,
       errBadFileNameOrNumber,
       {0x800A0034, u"Corvane.clsHelper", u"Bad file name or number"}},
      {false, errPathNotFound, {0x800A004C, u"Corvane.clsHelper", u"Path not found"}},
      {true, errPermissionDenied, {0x800A0046, u"Corvane.clsHelper", u"Permission denied"}},
      {false, errDeviceIO, {0x800A0039, u"Corvane.clsHelper", u"Device I/O error"}},
  };
  for (const Case& c : cases) {
    fileSystem->failure = AutomationError(c.condition, u"");
    // The name is set up again in each pass, because the call may change it.
    String name = u"f";
    EXPECT_EQ(RaisedBy([&] {
                c.create ? helper.CreateNew(name, u"d") : helper.OpenExisting(name, u"d");
              }),
              c.raised)
        << (c.create ? "CreateNew " : "OpenExisting ") << Narrow(c.condition.description);
  }
}

// Over the real file system and store, in a directory of the test's own.
class HelperOnDisk : public ::testing::Test {
 protected:
  // Declared before the helper, so it is constructed first and destroyed last.
  TempDir dir;
  clsHelper helper{std::make_shared<posix::PosixProfileStore>(),
                   std::make_shared<posix::PosixFileSystem>()};
};

TEST_F(HelperOnDisk, CreateNewLeavesAZeroByteFile) {
  String name = u"new";
  Ref<clsCorvane> file = helper.CreateNew(name, dir.Text());
  // The composed path has a backslash before the name, yet the file must appear as new.INI inside
  // the directory, so the separator has to be understood on POSIX as well.
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "new.INI"), 0u);
  EXPECT_EQ(file->Sections()->Count(), 0);
}

TEST_F(HelperOnDisk, CreateNewRefusesAnythingThatExistsAndKeepsItsBytes) {
  // The hidden file is included because a listing could easily pass over it.
  for (const char* existing : {"plain.INI", ".hidden.INI"}) {
    dir.Write(existing, "[keep]\nk=v\n");
    String name = Utf16(existing);
    EXPECT_EQ(RaisedBy([&] { helper.CreateNew(name, dir.Text()); }).number, errFileExistence);
    EXPECT_EQ(dir.Read(existing), "[keep]\nk=v\n");
  }
  // A directory of that name also counts as existing, although it is not a file.
  std::filesystem::create_directory(dir.path() / "sub.INI");
  String name = u"sub.INI";
  EXPECT_EQ(RaisedBy([&] { helper.CreateNew(name, dir.Text()); }).number, errFileExistence);
}

TEST_F(HelperOnDisk, CreateNewInAMissingDirectoryIsABadPath) {
  String name = u"f";
  // The directory is never created, so the failure concerns the path and not the file.
  const String directory = dir.Path("missing");
  EXPECT_EQ(RaisedBy([&] { helper.CreateNew(name, directory); }),
            (Raised{0x800403F0, u"Corvane.clsHelper",
                    u"The path '" + directory + u"\\f.INI' could not be found"}));
}

TEST_F(HelperOnDisk, OpenExistingWantsExactlyThatFile) {
  dir.Write("real.INI", "[s]\n");
  std::filesystem::create_directory(dir.path() / "folder.INI");
  // The first two would match real.INI as patterns but must be taken literally; the third is a
  // directory.
  for (const String& name : {String(u"*"), String(u"re?l.INI"), String(u"folder.INI")}) {
    String file = name;
    const Raised raised = RaisedBy([&] { helper.OpenExisting(file, dir.Text()); });
    // The expected text uses the variable after the call, so "*" appears in it as the helper
    // completed it.
    EXPECT_EQ(raised, (Raised{0x800403EA, u"Corvane.clsHelper",
                              u"The file '" + dir.Text() + u"\\" + file + u"' does not exist."}))
        << Narrow(name);
  }
  String real = u"REAL.INI";
  EXPECT_EQ(RaisedBy([&] { helper.OpenExisting(real, dir.Text()); }).number, errFileExistence)
      << "names are case-sensitive on Linux";
  // The exact name opens, so the refusals above are not caused by the directory or the path.
  real = u"real.INI";
  EXPECT_EQ(helper.OpenExisting(real, dir.Text())->Sections()->Count(), 1);
}

TEST_F(HelperOnDisk, OpenExistingOfANameThatCannotBeAFileIsABadPath) {
  // The length 8 keeps the NUL and what follows it; without it the name would end at "bad".
  String name = String(u"bad\0name", 8);
  const Raised raised = RaisedBy([&] { helper.OpenExisting(name, dir.Text()); });
  EXPECT_EQ(raised, (Raised{0x800403F0, u"Corvane.clsHelper",
                            u"Could not create the file '" + dir.Text() + u"\\" + name + u"'"}));
}

}  // namespace
}  // namespace corvane::testing
