/*
 * Exercises IniFile against real files in a temporary directory, checking both what its calls
 * return and the exact bytes left on disk. Most tests write a known text, open it, act through the
 * object, then read the file back, because line endings, spelling and untouched lines matter as
 * much as the values. Some tests change the file behind an open object, or run rival and killed
 * writer processes, to pin down that reads follow the disk and that a write lands whole. Failures
 * are caught as a Raised record, whose number, kind and text are compared. Permission tests run
 * their calls through RunUnprivileged, since root passes over mode bits.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "corvane/ini.hpp"
#include "raised.hpp"
#include "temp_dir.hpp"
#include "unprivileged.hpp"

namespace corvane::testing {
namespace {

using Names = std::vector<std::string>;

// CRLF endings, a spaced and an unspaced key, an empty value, quotes and a blank line before [web]
// are all deliberate: many tests compare the file with this text byte for byte. [web] stands last,
// so a newly added section is expected right after its root line.
constexpr char kSample[] =
    "; settings\r\n"
    "[db]\r\n"
    "host = localhost\r\n"
    "Port=5432\r\n"
    "empty=\r\n"
    "\r\n"
    "[web]\r\n"
    "root=\"/srv\"\r\n";

// GoogleTest builds a new fixture object for each test, so each starts with its own TempDir and
// may reuse names such as app.conf.
class IniFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return (dir.path() / name).string(); }
  // Writes the sample afresh before opening, so any earlier content under that name is lost.
  IniFile OpenSample(const std::string& name = "app.conf") const {
    dir.Write(name, kSample);
    return IniFile::Open(PathOf(name));
  }

  // Puts the text in place as another program's atomic save would.
  void ReplaceFile(const std::string& name, const std::string& text) const {
    dir.Write(name + ".new", text);
    // Both names are in one directory, so the rename swaps the file in one step and the name now
    // leads to a different inode. Anything still holding the old file open would go on seeing the
    // old text.
    std::filesystem::rename(dir.path() / (name + ".new"), dir.path() / name);
  }

  TempDir dir;
};

TEST_F(IniFileTest, OpensThePathAsGivenWithoutAddingAnExtension) {
  IniFile ini = OpenSample("app.conf");
  EXPECT_EQ(ini.Path(), PathOf("app.conf"));
  EXPECT_EQ(ini.Sections(), (Names{"db", "web"}));
  EXPECT_FALSE(std::filesystem::exists(PathOf("app.conf.INI")));
}

TEST_F(IniFileTest, ARelativePathIsTakenFromTheCurrentDirectory) {
  dir.Write("rel.ini", "[s]\nk=v\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  IniFile ini = IniFile::Open("rel.ini");
  // The write is made while the temporary directory is still current, because the path was given
  // relative and Path() is expected to stay just "rel.ini".
  ini.Set("s", "k2", "w");
  std::filesystem::current_path(before);
  EXPECT_EQ(ini.Path(), "rel.ini");
  EXPECT_EQ(dir.Read("rel.ini"), "[s]\nk=v\nk2=w\n");
}

TEST_F(IniFileTest, OpeningAndCreatingAnswerWhetherTheFileIsThere) {
  EXPECT_EQ(RaisedBy([&] { IniFile::Open(PathOf("missing.ini")); }).number, errFileExistence);
  OpenSample("here.ini");
  EXPECT_EQ(RaisedBy([&] { IniFile::Create(PathOf("here.ini")); }).number, errFileExistence);
  // A refused Create must not have truncated the file it found.
  EXPECT_EQ(dir.Read("here.ini"), kSample);
  // The parent directory "no" does not exist, which is reported as a bad path and not as a
  // question of whether the file exists.
  EXPECT_EQ(RaisedBy([&] { IniFile::Create(PathOf("no/dir.ini")); }).number, errBadPath);

  IniFile created = IniFile::Create(PathOf("new.ini"));
  EXPECT_TRUE(created.Sections().empty());
  EXPECT_EQ(dir.Read("new.ini"), "");
}

TEST_F(IniFileTest, OpenOrCreateKeepsAnExistingFileAndMakesAMissingOne) {
  OpenSample("here.ini");
  EXPECT_EQ(IniFile::OpenOrCreate(PathOf("here.ini")).Sections(), (Names{"db", "web"}));
  EXPECT_EQ(dir.Read("here.ini"), kSample);
  // A new file gets the line endings of this system.
  IniFile::OpenOrCreate(PathOf("made.ini")).Set("s", "k", "v");
  EXPECT_EQ(dir.Read("made.ini"), "[s]\nk=v\n");
}

TEST_F(IniFileTest, ADirectoryIsReportedAsSuch) {
  // The braces need both entries to have one type, so Open and OpenOrCreate must keep the same
  // signature. Default arguments do not apply through a function pointer, which is why the dialect
  // is passed explicitly.
  for (const auto& open : {&IniFile::Open, &IniFile::OpenOrCreate}) {
    const Raised e = RaisedBy([&] { open(dir.path().string(), Dialect::Profile); });
    EXPECT_EQ(e.number, errBadPath);
    EXPECT_EQ(e.kind, ErrorKind::FileFailed);
    EXPECT_EQ(e.what,
              "The path '" + dir.path().string() + "' cannot be opened as a file: Is a directory.");
  }
}

TEST_F(IniFileTest, ALoopOfSymbolicLinksIsReportedAsSuch) {
  // A relative link target is resolved from the link's own directory, so loop.ini points at itself
  // and following it never reaches a file.
  std::filesystem::create_symlink("loop.ini", dir.path() / "loop.ini");
  const Raised e = RaisedBy([&] { IniFile::Open(PathOf("loop.ini")); });
  EXPECT_EQ(e.kind, ErrorKind::FileFailed);
  EXPECT_EQ(e.what, "The path '" + PathOf("loop.ini") +
                        "' cannot be opened as a file: Too many levels of symbolic links.");
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsReportedWithTheSystemsReason) {
  dir.Write("locked.ini", kSample);
  // The directory is opened to everyone so that the unprivileged user can reach locked.ini;
  // otherwise the denial could come from the directory instead of the file.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  std::filesystem::permissions(dir.path() / "locked.ini", std::filesystem::perms::none);
  // The body hands its verdict back as a number, 0 when kind and text both match and 1 otherwise,
  // and the check outside turns it into a test result.
  const int failures = RunUnprivileged([&] {
    const Raised e = RaisedBy([&] { IniFile::Open(PathOf("locked.ini")); });
    const bool said =
        e.kind == ErrorKind::FileFailed &&
        e.what == "Unable to read the INI file '" + PathOf("locked.ini") + "': Permission denied.";
    return said ? 0 : 1;
  });
  EXPECT_EQ(failures, 0);
}

TEST_F(IniFileTest, AFileThatCannotBeCreatedIsReportedWithItsPathAndTheReason) {
  std::filesystem::create_directory(dir.path() / "locked");
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  // Read and execute without write lets the other user enter and list the directory but not add an
  // entry, so only the creation itself is denied.
  std::filesystem::permissions(dir.path() / "locked", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec |
                                                          std::filesystem::perms::others_read |
                                                          std::filesystem::perms::others_exec);
  const std::string path = PathOf("locked/new.ini");
  // Two lambdas never share a type, so std::function is what lets them sit in one array.
  const std::function<void()> creations[] = {[&] { IniFile::Create(path); },
                                             [&] { IniFile::OpenOrCreate(path); }};
  const int failures = RunUnprivileged([&] {
    // Counts the calls whose error is wrong in any respect: 0 when both are right, 2 when neither
    // is.
    int wrong = 0;
    for (const std::function<void()>& create : creations) {
      const Raised e = RaisedBy(create);
      // The automation surface keeps its number and text.
      wrong += e.number != errPermissionDenied.number || e.description != u"Permission denied" ||
               e.kind != ErrorKind::FileFailed ||
               e.what != "Could not create the file '" + path + "': Permission denied.";
    }
    return wrong;
  });
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniFileTest, AReadOnlyFileIsReportedWithItsNameAndTheReason) {
  IniFile ini = OpenSample();
  // Write permission goes away only after the open, so the error comes from Set. RunUnprivileged
  // is not used here, so the refusal is expected whichever user runs the test.
  std::filesystem::permissions(dir.path() / "app.conf", std::filesystem::perms::owner_read);
  const Raised e = RaisedBy([&] { ini.Set("db", "host", "new"); });
  EXPECT_EQ(e.number, errWriteFailed);
  EXPECT_EQ(e.kind, ErrorKind::FileFailed);
  EXPECT_EQ(e.what, "Unable to write to the INI file '" + PathOf("app.conf") +
                        "': Read-only file (error code 5).");
  EXPECT_EQ(dir.Read("app.conf"), kSample);
}

TEST_F(IniFileTest, ListsAndLooksUpInFileOrderIgnoringCase) {
  const IniFile ini = OpenSample();
  // Lookup ignores case, but the listing keeps the file's own spelling, as "Port" shows.
  EXPECT_EQ(ini.Keys("DB"), (Names{"host", "Port", "empty"}));
  EXPECT_TRUE(ini.Keys("nothing").empty());
  EXPECT_TRUE(ini.Has("WEB"));
  EXPECT_FALSE(ini.Has("nothing"));
  EXPECT_TRUE(ini.Has("db", "port"));
  // The key root does exist, but under [web]; a key is looked for in the named section only.
  EXPECT_FALSE(ini.Has("db", "root"));
}

using Items = std::vector<std::pair<std::string, std::string>>;

TEST_F(IniFileTest, ItemsAreEachKeyWithItsValueInFileOrder) {
  dir.Write("items.ini",
            "[db]\r\nhost = localhost\r\nPort=5432\r\nempty=\r\nPORT=6543\r\n"
            // A bare line of a name comes first: no read takes a value from it.
            "[bare]\r\nk\r\nk=1\r\nj = \" 2 \"\r\n");
  const IniFile ini = IniFile::Open(PathOf("items.ini"));
  // Port and PORT are one name, so the first line wins: a single entry, with the first spelling
  // and 5432, and no trace of 6543.
  EXPECT_EQ(ini.Items("DB"), (Items{{"host", "localhost"}, {"Port", "5432"}, {"empty", ""}}));
  // The bare k comes first and hides the later k=1, so k is left out altogether. The quotes around
  // j's value go, while the blanks inside them stay.
  EXPECT_EQ(ini.Items("bare"), (Items{{"j", " 2 "}}));
  EXPECT_TRUE(ini.Items("nothing").empty());
  EXPECT_TRUE(ini.Items("").empty());
  std::filesystem::remove(dir.path() / "items.ini");
  // A file deleted after the open reads as having no entries and raises nothing.
  EXPECT_TRUE(ini.Items("db").empty());
}

TEST_F(IniFileTest, ItemsOfATextHeldInMemorySeeItsOwnWrites) {
  IniFile ini = IniFile::FromText("mem.ini", "[s]\na=1\n");
  const Items before = ini.Items("s");
  ini.Set("s", "a", "2");
  ini.Set("s", "b", "3");
  // Items gives a list of its own strings, so the earlier answer still holds a=1 after the writes.
  EXPECT_EQ(before, (Items{{"a", "1"}}));
  EXPECT_EQ(ini.Items("s"), (Items{{"a", "2"}, {"b", "3"}}));
}

struct GetCase {
  const char* name;
  const char* section;
  const char* key;
  // Empty means no such key, which is kept apart from a key whose value is the empty string.
  std::optional<std::string> value;
};

// Joins the fixture with the parameter, so each case gets a temporary directory of its own.
class IniFileGet : public IniFileTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(IniFileGet, AnswersTheValueOrNothing) {
  const IniFile ini = OpenSample();
  EXPECT_EQ(ini.Get(GetParam().section, GetParam().key), GetParam().value);
  // For the key "empty" the value is "", so value_or gives "" and GetOr must not fall back; only
  // the cases with nullopt expect "fallback".
  EXPECT_EQ(ini.GetOr(GetParam().section, GetParam().key, "fallback"),
            GetParam().value.value_or("fallback"));
}

INSTANTIATE_TEST_SUITE_P(Values, IniFileGet,
                         ::testing::Values(GetCase{"trimmed", "db", "host", "localhost"},
                                           GetCase{"any_case", "DB", "PORT", "5432"},
                                           GetCase{"unquoted", "web", "root", "/srv"},
                                           GetCase{"empty_value_of_a_key_there", "db", "empty", ""},
                                           GetCase{"missing_key", "db", "user", std::nullopt},
                                           GetCase{"missing_section", "cache", "host",
                                                   std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, AccentedAndGreekNamesAreOneNameInEveryCase) {
  dir.Write("names.ini",
            "[Caf\u00e9]\nGr\u00f6\u00dfe=gro\u00df\n[\u0395\u03bb\u03bb\u03ac\u03b4\u03b1]\n");
  IniFile ini = IniFile::Open(PathOf("names.ini"));
  EXPECT_TRUE(ini.Has("CAF\u00c9", "GR\u00d6\u00dfE"));
  EXPECT_EQ(ini.Get("caf\u00c9", "gr\u00d6\u00dfe"), "gro\u00df");
  EXPECT_TRUE(ini.Has("\u03b5\u039b\u039b\u0386\u0394\u0391"));
  ini.Set("CAF\u00c9", "GR\u00d6\u00dfE", "klein");
  ini.Set("\u03b5\u03bb\u03bb\u03ac\u03b4\u03b1", "\u03a9", "1");
  // A match in another case does not rename anything: section and key keep the spelling of the
  // file, and only the value changes. The new key goes in as given.
  EXPECT_EQ(
      dir.Read("names.ini"),
      "[Caf\u00e9]\nGr\u00f6\u00dfe=klein\n[\u0395\u03bb\u03bb\u03ac\u03b4\u03b1]\n\u03a9=1\n");
  EXPECT_EQ(ini.Keys("\u0395\u039b\u039b\u0386\u0394\u0391"), (Names{"\u03a9"}));
}

TEST_F(IniFileTest, SetChangesOnlyTheLineConcerned) {
  IniFile ini = OpenSample();
  ini.Set("DB", "port", "6000");
  std::string expected = kSample;
  // 9 is the length of "Port=5432". The key was set as "port", yet the line must keep its capital.
  expected.replace(expected.find("Port=5432"), 9, "Port=6000");
  EXPECT_EQ(dir.Read("app.conf"), expected);
  EXPECT_EQ(ini.Get("db", "Port"), "6000");
}

TEST_F(IniFileTest, SetAddsTheKeyAndTheSectionAsNeeded) {
  IniFile ini = OpenSample();
  ini.Set("db", "user", "admin");
  ini.Set("cache", "size", "10");
  EXPECT_EQ(ini.Keys("db"), (Names{"host", "Port", "empty", "user"}));
  EXPECT_EQ(ini.Sections(), (Names{"db", "web", "cache"}));
  // A second Open reads from disk, so this shows that the new section reached the file and not
  // just the first object.
  EXPECT_EQ(IniFile::Open(PathOf("app.conf")).Get("cache", "size"), "10");
}

TEST_F(IniFileTest, ValuesReadBackAsSetWithTheirBlanksAndQuotes) {
  IniFile ini = OpenSample();
  // Reading strips outer blanks and a pair of quotes, as with root in the sample, so a value that
  // has its own must be written in a way that survives this. The first pass adds the section and
  // key; the later ones overwrite the value.
  for (const char* value : {" both ", "\"q\"", "'s'", "", "caf\xC3\xA9 \xF0\x9F\x98\x80"}) {
    ini.Set("s", "k", value);
    EXPECT_EQ(ini.Get("s", "k"), value);
  }
}

TEST_F(IniFileTest, SetOfAKeyAnotherProgramAddedChangesItsLine) {
  IniFile ini = OpenSample();
  // The file changes after the open. A Set working from what it saw then would miss these lines
  // and add a second "new" or a second [late].
  dir.Write("app.conf", "[db]\nnew=1\n[late]\nk=1\n");
  ini.Set("db", "new", "2");
  ini.Set("late", "k", "2");
  EXPECT_EQ(dir.Read("app.conf"), "[db]\nnew=2\n[late]\nk=2\n");
}

TEST_F(IniFileTest, RemoveAnswersWhetherSomethingWasRemoved) {
  IniFile ini = OpenSample();
  EXPECT_TRUE(ini.Remove("db", "PORT"));
  EXPECT_FALSE(ini.Remove("db", "PORT"));
  // Neither a missing key nor a missing section is an error for Remove; both answer false.
  EXPECT_FALSE(ini.Remove("cache", "x"));
  EXPECT_TRUE(ini.RemoveSection("WEB"));
  EXPECT_FALSE(ini.RemoveSection("web"));
  // The blank line before [web] counts as part of [db], so it outlives the removal of [web].
  EXPECT_EQ(dir.Read("app.conf"), "; settings\r\n[db]\r\nhost = localhost\r\nempty=\r\n\r\n");
}

TEST_F(IniFileTest, ARemovalLeavesTheNextOfTheNameInSight) {
  // Two spellings of one key and two of one section, with the later ones hidden behind the first
  // until that is removed.
  dir.Write("dup.ini", "[db]\nhost=x\nHOST=y\n[web]\n[DB]\nport=1\n");
  IniFile ini = IniFile::Open(PathOf("dup.ini"));
  EXPECT_TRUE(ini.Remove("db", "host"));
  EXPECT_EQ(ini.Keys("db"), (Names{"HOST"}));
  // With host=x gone, the HOST=y line is now the first of that name and supplies the value.
  EXPECT_EQ(ini.Get("db", "host"), "y");
  EXPECT_TRUE(ini.Remove("db", "host"));
  EXPECT_FALSE(ini.Has("db", "host"));
  EXPECT_TRUE(ini.RemoveSection("db"));
  // Only the first [db] was removed, so the later [DB] comes into view with its port. Clearing the
  // name completely takes one call per section.
  EXPECT_EQ(ini.Sections(), (Names{"web", "DB"}));
  EXPECT_EQ(ini.Keys("db"), (Names{"port"}));
  EXPECT_TRUE(ini.RemoveSection("db"));
  EXPECT_FALSE(ini.Has("db"));
  EXPECT_EQ(dir.Read("dup.ini"), "[web]\n");
}

// A line without '=' is no key for a read, a listing or Has, as for the
// platform; a write of its name gives that line the value, and a delete of
// its name removes the line, on a file and on text alike.
TEST_F(IniFileTest, ALineWithoutEqualsIsNoKeyYetAnEditOfItsNameFindsIt) {
  constexpr char kFlags[] = "[mysqld]\nskip-name-resolve\nport=3306\nflag\n";
  dir.Write("my.cnf", kFlags);
  // The same steps run on a file and on text in memory, so both must behave alike.
  const std::function<IniFile()> opens[] = {[&] { return IniFile::Open(PathOf("my.cnf")); },
                                            [&] { return IniFile::FromText("my.cnf", kFlags); }};
  for (const auto& open : opens) {
    IniFile ini = open();
    EXPECT_EQ(ini.Get("mysqld", "skip-name-resolve"), std::nullopt);
    EXPECT_EQ(ini.GetOr("mysqld", "skip-name-resolve", "fallback"), "fallback");
    EXPECT_FALSE(ini.Has("mysqld", "skip-name-resolve"));
    EXPECT_EQ(ini.Keys("mysqld"), (Names{"port"}));
    ini.Set("mysqld", "flag", "1");
    EXPECT_EQ(ini.Get("mysqld", "flag"), "1");
    EXPECT_EQ(ini.Keys("mysqld"), (Names{"port", "flag"}));
    EXPECT_TRUE(ini.Remove("mysqld", "Skip-Name-Resolve"));
    EXPECT_FALSE(ini.Remove("mysqld", "skip-name-resolve"));
    // "flag" became "flag=1" on its own line, not as a second line at the end, and the bare
    // skip-name-resolve line is gone.
    EXPECT_EQ(ini.Text(), "[mysqld]\nport=3306\nflag=1\n");
  }
}

TEST_F(IniFileTest, EveryReadSeesWhatAnotherProgramChanged) {
  IniFile ini = OpenSample();
  ASSERT_TRUE(ini.Has("db", "host"));
  // Drops host and the whole of [web] and brings in [added], so each answer below differs from
  // what the open saw.
  ReplaceFile("app.conf", "; settings\r\n[db]\r\nPort=5432\r\n[added]\r\nk=v\r\n");
  EXPECT_EQ(ini.Get("db", "host"), std::nullopt);
  EXPECT_EQ(ini.GetOr("db", "host", "fallback"), "fallback");
  EXPECT_FALSE(ini.Has("db", "host"));
  EXPECT_FALSE(ini.Has("web"));
  EXPECT_EQ(ini.Sections(), (Names{"db", "added"}));
  EXPECT_EQ(ini.Keys("db"), (Names{"Port"}));
  EXPECT_EQ(ini.Items("db"), (Items{{"Port", "5432"}}));
  EXPECT_EQ(ini.Get("added", "k"), "v");
  // Removal also judges by the current file: host was there at the open but is gone now, so the
  // answer is false.
  EXPECT_FALSE(ini.Remove("db", "host"));
  EXPECT_FALSE(ini.RemoveSection("web"));
  // Refresh is kept, and changes nothing of this.
  ini.Refresh();
  EXPECT_EQ(ini.Sections(), (Names{"db", "added"}));
}

TEST_F(IniFileTest, ItsOwnWritesNeedNoReload) {
  IniFile ini = OpenSample();
  ini.Set("new", "k", "1");
  ini.Set("db", "user", "u");
  EXPECT_TRUE(ini.Remove("db", "host"));
  EXPECT_EQ(ini.Sections(), (Names{"db", "web", "new"}));
  EXPECT_EQ(ini.Keys("db"), (Names{"Port", "empty", "user"}));
  EXPECT_EQ(ini.Keys("new"), (Names{"k"}));
}

TEST_F(IniFileTest, NamesWithOuterBlanksReachWhatTheFileHolds) {
  IniFile ini = OpenSample();
  EXPECT_TRUE(ini.Has(" db\t"));
  EXPECT_TRUE(ini.Has(" db ", " host "));
  EXPECT_EQ(ini.Get(" db ", " host "), "localhost");
  EXPECT_EQ(ini.Keys(" db "), (Names{"host", "Port", "empty"}));
  // Outer blanks are trimmed from names before lookup, so this changes the existing Port line. New
  // names are stored trimmed as well, which gives [fresh] and k.
  ini.Set(" db ", " port ", "6000");
  ini.Set(" fresh ", " k ", "v");
  EXPECT_EQ(ini.Sections(), (Names{"db", "web", "fresh"}));
  EXPECT_EQ(ini.Get("fresh", "k"), "v");
  EXPECT_TRUE(ini.Remove(" db ", " host "));
  EXPECT_TRUE(ini.RemoveSection(" web "));
  EXPECT_EQ(dir.Read("app.conf"),
            "; settings\r\n[db]\r\nPort=6000\r\nempty=\r\n\r\n[fresh]\r\nk=v\r\n");
  // A blank name is no section: the lines before the first header are not one.
  EXPECT_EQ(ini.Get(" ", "k"), std::nullopt);
  EXPECT_FALSE(ini.Has(""));
}

TEST_F(IniFileTest, SetIntoANewSectionReplacesTheFileOnce) {
  IniFile ini = OpenSample();
  // Non-blocking, so that the read loop below ends with an error once the events are used up,
  // where a blocking descriptor would wait forever.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // The watch starts after the sample is in place, so the fixture's own write is not counted.
  // IN_MOVED_TO reports a file renamed into the directory, which is how a finished replacement
  // shows up.
  ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_MOVED_TO), 0);
  ini.Set("cache", "size", "10");
  int replacements = 0;
  // The buffer is read as inotify_event records, so it needs their alignment.
  alignas(inotify_event) char events[4096];
  for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
    for (char* at = events; at < events + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0 && std::string(event->name) == "app.conf") ++replacements;
      // Records vary in size: a fixed header, then len bytes of name including its padding.
      // Stepping by the header alone would land inside the name.
      at += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  // Two would mean that the section header and the key were written separately, leaving a moment
  // when the section stood empty.
  EXPECT_EQ(replacements, 1);
  EXPECT_EQ(dir.Read("app.conf"), std::string(kSample) + "[cache]\r\nsize=10\r\n");
}

// A writer killed at any instant of a set into a new section leaves the old
// file or the new one, never the section without its key.
TEST_F(IniFileTest, AKilledSetLeavesTheOldFileOrTheNewOne) {
  constexpr int kKills = 150;
  constexpr int kLongestWaitUs = 3000;  // beyond what one set takes here
  const std::string before = "[keep]\nk=v\n";
  const std::string after = before + "[new]\nk=v\n";
  // A fixed seed repeats the same series of waits on each run with the same library. They spread
  // from 0 to 3000 microseconds, so kills fall before, during and after the write.
  std::mt19937 random(20261226);
  std::uniform_int_distribution<int> wait(0, kLongestWaitUs);
  for (int kill = 0; kill < kKills; ++kill) {
    dir.Write("killed.ini", before);
    const pid_t pid = ::fork();
    // The child leaves through _exit, which skips the destructors and exit handlers it inherited,
    // so the cleanup of the test remains with the parent.
    if (pid == 0) {
      IniFile::Open(PathOf("killed.ini")).Set("new", "k", "v");
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(wait(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Once the child has been reaped nothing can still be writing, so the read that follows sees
    // the final state.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string left = dir.Read("killed.ini");
    ASSERT_TRUE(left == before || left == after) << "kill " << kill << " left:\n" << left;
  }
}

struct RefusalCase {
  const char* name;
  std::string section;
  std::string key;
  std::string value;
  std::uint32_t number;
  // Holds a '*' where the path belongs, since the temporary directory is not known until the test
  // runs.
  const char* description;
};

class IniFileRefusal : public IniFileTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(IniFileRefusal, RaisesAndChangesNothing) {
  IniFile ini = OpenSample();
  const RefusalCase& c = GetParam();
  const Raised e = RaisedBy([&] { ini.Set(c.section, c.key, c.value); });
  EXPECT_EQ(e.number, c.number);
  EXPECT_EQ(e.kind, ErrorKind::Refused);
  std::string expected = c.description;
  // Replaces the first '*' only. A description without one would make replace throw out_of_range,
  // so new cases must include it.
  expected.replace(expected.find('*'), 1, PathOf("app.conf"));
  EXPECT_EQ(e.what, expected + " The data has not been written.");
  EXPECT_EQ(dir.Read("app.conf"), kSample);
  // The refused names must not show up in the object's listing either.
  EXPECT_EQ(ini.Sections(), (Names{"db", "web"}));
}

// A refused value into a new section leaves every byte, also a file's
// missing last line ending.
TEST_F(IniFileTest, ARefusedSetIntoANewSectionLeavesTheBytesAsTheyWere) {
  // The last line has no ending. Adding the section header before checking the value would first
  // have to close that line, and the bytes would differ even if the key were then refused.
  dir.Write("open.ini", "[s]\nk=v");
  IniFile ini = IniFile::Open(PathOf("open.ini"));
  for (const char* value : {"a\x01b", "a\nb"}) {
    EXPECT_EQ(RaisedBy([&] { ini.Set("new", "k", value); }).number, errIllegalChars);
    EXPECT_EQ(dir.Read("open.ini"), "[s]\nk=v");
  }
  EXPECT_EQ(ini.Sections(), (Names{"s"}));
}

// One byte over the limit of 32767.
const std::string kTooLarge(32768, 'x');

// Bad names and bad values are tried in both existing and new sections. Messages show the name as
// given, " ;k" with its blank although the ';' counts as its first character, while a line break
// is shown as a visible \n.
INSTANTIATE_TEST_SUITE_P(
    Values, IniFileRefusal,
    ::testing::Values(
        RefusalCase{"line_break_in_value", "db", "host", "a\nb", errIllegalChars,
                    "The value specified for Key 'host' in Section 'db' of '*' contained illegal "
                    "characters (ASCII values < 32)."},
        RefusalCase{"value_not_utf8", "db", "host", "caf\xE9", errIllegalChars,
                    "The value specified for Key 'host' in Section 'db' of '*' is not valid "
                    "UTF-8."},
        RefusalCase{"value_too_large", "db", "host", kTooLarge, errValueTooLarge,
                    "The value specified for Key 'host' in Section 'db' of '*' was too large ( "
                    "more than 32767 bytes)."},
        RefusalCase{"key_with_equals_in_new_section", "new", "a=b", "v", errIllegalChars,
                    "The name 'a=b' cannot be written as a key to '*': a key name must not "
                    "contain '='."},
        RefusalCase{"line_break_in_new_section", "a\nb", "k", "v", errIllegalChars,
                    "The name 'a\\nb' contains line breaks or NUL characters and cannot be written "
                    "to '*'."},
        RefusalCase{"comment_as_key", "db", " ;k", "v", errIllegalChars,
                    "The name ' ;k' cannot be written as a key to '*': a key name must not begin "
                    "with ';', which starts a comment."},
        RefusalCase{"line_break_in_value_of_new_section", "new", "k", "a\rb", errIllegalChars,
                    "The value specified for Key 'k' in Section 'new' of '*' contained illegal "
                    "characters (ASCII values < 32)."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, NamesThatAreNotUtf8AreRefusedEverywhere) {
  IniFile ini = OpenSample();
  // The byte 0xFF cannot occur in UTF-8. The message shows it as U+FFFD, the bytes EF BF BD, so
  // the error text itself stays valid.
  const std::string bad = "d\xFF";
  const std::vector<std::function<void()>> calls = {
      [&] { ini.Has(bad); },           [&] { ini.Has("db", bad); },
      [&] { ini.Get(bad, "k"); },      [&] { ini.Keys(bad); },
      [&] { ini.Set(bad, "k", "v"); }, [&] { ini.Remove("db", bad); },
      [&] { ini.RemoveSection(bad); }};
  for (const auto& call : calls) {
    const Raised e = RaisedBy(call);
    EXPECT_EQ(e.number, errIllegalChars);
    EXPECT_EQ(e.what, "The name 'd\xEF\xBF\xBD' given for '" + PathOf("app.conf") +
                          "' is not valid UTF-8.");
  }
  EXPECT_EQ(dir.Read("app.conf"), kSample);
}

TEST_F(IniFileTest, TextOfTheFileThatIsNotUtf8IsReportedNotAltered) {
  dir.Write("latin1.ini", "[caf\xE9]\nk=\xE9t\xE9\n[ok]\nk=v\nlatin=\xE9t\xE9\n");
  IniFile ini = IniFile::Open(PathOf("latin1.ini"));
  // Listing must return every section name, so a single unreadable one fails the whole call.
  const Raised listed = RaisedBy([&] { ini.Sections(); });
  EXPECT_EQ(listed.number, errIllegalChars);
  EXPECT_EQ(listed.what, "The name 'caf\xEF\xBF\xBD' in '" + PathOf("latin1.ini") +
                             "' is not text that UTF-8 can give unchanged.");
  const Raised read = RaisedBy([&] { ini.Get("ok", "latin"); });
  EXPECT_EQ(read.number, errIllegalChars);
  EXPECT_EQ(read.what, "The value of Key 'latin' in Section 'ok' of '" + PathOf("latin1.ini") +
                           "' is not text that UTF-8 can give unchanged.");
  // Only the text asked for is converted, so bad bytes in other lines do not get in the way of
  // this key.
  EXPECT_EQ(ini.Get("ok", "k"), "v");
  ini.Set("ok", "k", "w");
  // Only k changes; the bytes that are not UTF-8 are carried over untouched.
  EXPECT_EQ(dir.Read("latin1.ini"), "[caf\xE9]\nk=\xE9t\xE9\n[ok]\nk=w\nlatin=\xE9t\xE9\n");
}

// A UTF-16 file's values come out as UTF-8, names go in as UTF-8; a value
// with a surrogate that has no pair is refused, as a UTF-8 file's bytes
// that are not UTF-8 are.
TEST_F(IniFileTest, AUtf16FilesValuesReadAsUtf8) {
  const std::u16string text = u"[caf\u00e9]\r\nk=\u4e2d\u6587 \U0001F600\r\nlone=a\xD800z\r\n";
  // FF FE is the byte order mark of little-endian UTF-16.
  std::string bytes = "\xFF\xFE";
  // Low byte first: the unit 0x4E2D becomes 2D 4E. The character U+1F600 takes two units, a
  // surrogate pair, and must come back as one four-byte UTF-8 sequence.
  for (const char16_t unit : text) bytes += {char(unit & 0xFF), char(unit >> 8)};
  dir.Write("wide.ini", bytes);
  const IniFile ini = IniFile::Open(PathOf("wide.ini"));
  EXPECT_EQ(ini.Get(" caf\xC3\xA9 ", "K"), "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80");
  EXPECT_EQ(ini.Get("caf\xC3\xA9", "missing"), std::nullopt);
  // Case is ignored but accents are not: "cafe" is a different name.
  EXPECT_EQ(ini.Get("cafe", "k"), std::nullopt);
  const Raised lone = RaisedBy([&] { ini.Get("caf\xC3\xA9", "lone"); });
  EXPECT_EQ(lone.number, errIllegalChars);
  EXPECT_EQ(lone.what, "The value of Key 'lone' in Section 'caf\xC3\xA9' of '" +
                           PathOf("wide.ini") + "' is not text that UTF-8 can give unchanged.");
}

// A set into a UTF-16 file writes the file's own code units, whether the key is there or new.
TEST_F(IniFileTest, ASetIntoAUtf16FileWritesItsCodeUnits) {
  // Builds the input and the expected result the same way, so the comparison also catches a lost
  // or doubled byte order mark.
  const auto utf16le = [](std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) bytes += {char(unit & 0xFF), char(unit >> 8)};
    return bytes;
  };
  dir.Write("wide.ini", utf16le(u"[caf\u00e9]\r\nk=old\r\n"));
  IniFile ini = IniFile::Open(PathOf("wide.ini"));
  // The name matches in another case and with outer blanks, and the value must be written as
  // UTF-16 units, the last character as a pair.
  ini.Set(" CAF\xC3\x89 ", "K", "\xE4\xB8\xAD \xF0\x9F\x98\x80");
  ini.Set("caf\xC3\xA9", "new", "\xC3\xA9");
  EXPECT_EQ(dir.Read("wide.ini"), utf16le(u"[caf\u00e9]\r\nk=\u4e2d \U0001F600\r\nnew=\u00e9\r\n"));
  EXPECT_EQ(ini.Keys("caf\xC3\xA9"), (Names{"k", "new"}));
}

TEST_F(IniFileTest, ErrorsAreRuntimeErrorsThatSayWhatHappened) {
  try {
    IniFile::Open(PathOf("missing.ini"));
    FAIL() << "no error raised";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "The file '" + PathOf("missing.ini") + "' does not exist.");
    // The cast to a reference throws std::bad_cast if the exception is some other runtime_error,
    // so the type is checked along with the fields.
    const auto& error = dynamic_cast<const Error&>(e);
    EXPECT_EQ(error.Number(), errFileExistence);
    EXPECT_EQ(error.Kind(), ErrorKind::MissingFile);
    EXPECT_EQ(error.Source(), "Corvane.clsHelper");
  }
}

// Writers that all create the same new section at once: the section is added
// under the file's lock only where it is missing, so none empties the keys
// another gave it.
TEST_F(IniFileTest, WritersAddingOneNewSectionAtOnceLoseNoKey) {
  constexpr int kWriters = 6;  // processes at once
  constexpr int kRounds = 10;  // fresh sections each writer adds a key to
  const std::string path = PathOf("shared.ini");
  dir.Write("shared.ini", "[keep]\r\nk=v\r\n");
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      bool ok = true;
      for (int round = 0; round < kRounds; ++round) {
        // Opens the file anew in each round, while the other writers may be adding the same
        // section.
        IniFile ini = IniFile::Open(path);
        ini.Set("s" + std::to_string(round), "w" + std::to_string(w), "1");
      }
      ::_exit(ok ? 0 : 1);
    }
    writers.push_back(pid);
  }
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A writer ended by a signal has no exit status, so WIFEXITED is tested first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  IniFile ini = IniFile::Open(path);
  for (int round = 0; round < kRounds; ++round) {
    // Six writers give w0 to w5 in each section. Keys reads the first section of a name, so a
    // second [s0] header added in a race would also show as a count below 6.
    EXPECT_EQ(ini.Keys("s" + std::to_string(round)).size(), static_cast<std::size_t>(kWriters))
        << "round " << round;
  }
}

}  // namespace
}  // namespace corvane::testing
