/*
 * Checks how a file's text becomes a tree of sections and keys, and how that tree behaves
 * afterwards. The parameterized cases compare the names loaded from small texts. The Tree tests
 * then cover lookups, object identity, refreshes and objects that outlive the tree they came from.
 * Names are fixed at loading and change only through edits or Refresh, while values are read from
 * the store on request; many tests call Put after Open to tell the two apart.
 */
#include <gtest/gtest.h>

#include "support.hpp"

namespace corvane::testing {
namespace {

using Names = std::vector<String>;

// One text with the names its tree must hold. keysOfFirst is ignored when no section is expected.
struct LoadCase {
  const char* name;
  String text;
  Names sections;
  Names keysOfFirst;  // key names of the first section
};

// GoogleTest finds this by its argument's namespace and prints the case's name in failures instead
// of the bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// ModelTest is already a test fixture, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Loading : public ModelTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(Loading, BuildsTheTreeOfNames) {
  const LoadCase& c = GetParam();
  Ref<clsCorvane> file = Open(c.text);
  EXPECT_EQ(NamesOf(file->Sections()), c.sections);
  // Count returns a 16-bit number, so the size is cast to match.
  EXPECT_EQ(file->Sections()->Count(), static_cast<std::int16_t>(c.sections.size()));
  // An empty tree has no first section, and calling front on the empty list would be undefined.
  if (!c.sections.empty()) {
    Ref<clsKeys> keys = file->GetSection(c.sections.front())->Keys();
    EXPECT_EQ(NamesOf(keys), c.keysOfFirst);
    EXPECT_EQ(keys->Count(), static_cast<std::int16_t>(c.keysOfFirst.size()));
  }
  EXPECT_EQ(store->readCalls, 0) << "loading reads no value";
}

// Where headers repeat, the first one counts, and so do its keys alone: [Dup] lists a, and the b
// under [DUP] does not join it. The same holds for repeated keys, where Key stays and key and KEY
// are dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, Loading,
    ::testing::Values(
        LoadCase{"empty file", u"", {}, {}},
        LoadCase{"one section", u"[only]\nk=v", {u"only"}, {u"k"}},
        LoadCase{"section without lines", u"[a]\n[b]\nk=v", {u"a", u"b"}, {}},
        LoadCase{"repeated headers keep the first",
                 u"[Dup]\na=1\n[x]\n[DUP]\nb=2\n[dup]",
                 {u"Dup", u"x"},
                 {u"a"}},
        LoadCase{"repeated keys keep the first",
                 u"[s]\nKey=1\nkey=2\nKEY=3\nother=4",
                 {u"s"},
                 {u"Key", u"other"}},
        LoadCase{"line without equals is no key", u"[s]\njust text\nk=v", {u"s"}, {u"k"}},
        LoadCase{"line starting with equals is the empty key", u"[s]\n=v\n=w", {u"s"}, {u""}},
        LoadCase{"two equals signs", u"[s]\na=b=c", {u"s"}, {u"a"}},
        LoadCase{"names are trimmed as the file reads them", u"[ s ]\n k \t=v", {u"s"}, {u"k"}},
        LoadCase{"no special first characters",
                 u"[s]\n#a=1\n@b=2\n!c=3",
                 {u"s"},
                 {u"#a", u"@b", u"!c"}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "empty file" becomes
      // empty_file. Two cases whose names differ only in other characters would clash.
      std::string name = info.param.name;
      for (char& ch : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can have.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

class Tree : public ModelTest {};

TEST_F(Tree, LoadingMakesOneStoreCallForTheListAndOneForEachFirstOfAName) {
  // [A] repeats [a], so two of the three headers lead to a request for keys.
  Open(u"[a]\nk=1\n[b]\n[A]\nx=2");
  EXPECT_EQ(store->sectionNameCalls, 1);
  EXPECT_EQ(store->keyNameCalls, 2) << "the repeated [A] is not asked for";
  EXPECT_EQ(store->readCalls, 0);
  EXPECT_EQ(store->writeCalls, 0);
}

TEST_F(Tree, LookupsIgnoreCaseAndKeepTheFilesSpelling) {
  Ref<clsCorvane> file = Open(u"[MixedCase]\nSomeKey=1");
  Ref<clsSection> section = file->Sections()->Item(u"mixedcase");
  EXPECT_EQ(section->Name(), u"MixedCase");
  EXPECT_EQ(section->Keys()->Item(u"SOMEKEY")->Name(), u"SomeKey");
}

TEST_F(Tree, MissingSectionOrKeyNamesItAsTheCallerPassedIt) {
  Ref<clsCorvane> file = Open(u"[Sec]\nk=1");
  EXPECT_EQ(RaisedBy([&] { file->Sections()->Item(u"Nope"); }),
            (Raised{0x800403EC, u"Corvane.clsSections",
                    u"The Section 'Nope' does not exist in '/ini/test.INI'."}));
  // The message quotes the missing key as it was passed, but the section as the file spells it:
  // Sec, although it was asked for as sec.
  EXPECT_EQ(RaisedBy([&] { file->GetSection(u"sec")->Keys()->Item(u"MiSsing"); }),
            (Raised{0x800403EF, u"Corvane.clsKeys",
                    u"The Key 'MiSsing' does not exist in Section 'Sec' of '/ini/test.INI'."}));
}

TEST_F(Tree, EmptyFileHasNothingToFind) {
  Ref<clsCorvane> file = Open(u"");
  EXPECT_EQ(file->Sections()->Count(), 0);
  EXPECT_TRUE(file->Sections()->NewEnum().empty());
  EXPECT_EQ(RaisedBy([&] { file->GetSection(u""); }).number, errSectionNotFound);
}

TEST_F(Tree, LookupsReturnTheSameObjectUntilARefresh) {
  Ref<clsCorvane> file = Open(u"[s]\nk=1");
  Ref<clsSections> sections = file->Sections();
  Ref<clsSection> section = sections->Item(u"s");
  Ref<clsKey> key = section->Keys()->Item(u"k");
  Ref<clsKeys> keys = section->Keys();
  EXPECT_EQ(sections->Item(u"S"), section);
  EXPECT_EQ(keys->Item(u"K"), key);
  EXPECT_EQ(keys->NewEnum().front(), key) << "an enumeration gives the same objects";
  // An added object is the one later lookups give, just like a loaded one.
  Ref<clsKey> added = keys->Add(u"new", u"2");
  EXPECT_EQ(keys->Item(u"NEW"), added);

  keys->Refresh();
  EXPECT_EQ(section->Keys(), keys) << "the collection object stays";
  // The old key is still held here, so its address cannot be reused and a difference really means
  // a new object.
  EXPECT_NE(keys->Item(u"k"), key) << "its elements are new";
  sections->Refresh();
  EXPECT_EQ(file->Sections(), sections);
  Ref<clsSection> fresh = sections->Item(u"s");
  EXPECT_NE(fresh, section);
  // The refresh of the sections replaces the whole level below them too: the old collection stays
  // with the old section.
  EXPECT_NE(fresh->Keys(), keys) << "a new section has its own keys";
}

// A key object lives while held and is made again, alike, once it was let
// go: the collection keeps only names.
TEST_F(Tree, KeysLetGoAreMadeAgainAndKeysStillHeldKeepWorking) {
  Ref<clsCorvane> file = Open(u"[s]\nk=1\nj=2\ni=3");
  Ref<clsKeys> keys = file->GetSection(u"s")->Keys();
  std::vector<Ref<clsKey>> listed = keys->NewEnum();
  // This copy keeps the second key alive when the listing is cleared on the next line.
  Ref<clsKey> held = listed[1];
  listed.clear();  // every other key of the listing goes
  EXPECT_EQ(keys->Item(u"J"), held) << "a held key is the one every lookup gives";
  EXPECT_EQ(NamesOf(keys), (Names{u"k", u"j", u"i"}));
  EXPECT_EQ(keys->Item(u"k")->Value(), u"1");
  // The key object made here goes at the end of the statement. The change still lasts, because it
  // was written to the store.
  keys->Item(u"i")->Value(u"changed");
  EXPECT_EQ(file->GetValue(u"s", u"I"), u"changed");

  keys->Remove(u"j");
  EXPECT_EQ(held->Name(), u"j") << "a removed key held by a client keeps its name";
  // The value is read from the file, where the line is gone, so the answer is null and not the
  // last known value.
  EXPECT_EQ(held->Value(), std::nullopt);
  EXPECT_EQ(NamesOf(keys), (Names{u"k", u"i"}));
  // The key is no longer in the collection but can still write, which puts its line back into the
  // file.
  held->Value(u"back");
  EXPECT_EQ(file->GetValue(u"s", u"k"), u"1");
  keys = {};
  file = {};
  EXPECT_EQ(held->Value(), u"back") << "the held key keeps its file open";
}

TEST_F(Tree, ElementsHeldAcrossARefreshKeepWorkingAndKeepTheirKeys) {
  Ref<clsCorvane> file = Open(u"[s]\nk=1\nj=2");
  Ref<clsSection> section = file->GetSection(u"s");
  Ref<clsKey> key = section->Keys()->Item(u"k");
  file->Sections()->Refresh();
  // The key belongs to the tree from before the refresh, yet it writes to the same file, so the
  // new tree reads the changed value.
  key->Value(u"changed");
  EXPECT_EQ(file->GetValue(u"s", u"k"), u"changed");
  // The old section answers from its own names, which the refresh did not take away.
  EXPECT_EQ(NamesOf(section->Keys()), (Names{u"k", u"j"}));
  EXPECT_EQ(section->Keys()->Item(u"j")->Value(), u"2");
}

TEST_F(Tree, RefreshSeesWhatOthersChanged) {
  Ref<clsCorvane> file = Open(u"[a]\nk=1\n[gone]");
  // Changes one section, drops one and adds one. The tree must go on answering from what it loaded
  // until it is told to refresh.
  store->Put(kPath, u"[a]\nk=1\nnew=2\n[added]\nx=3");
  EXPECT_TRUE(file->SectionExists(u"gone"));
  EXPECT_FALSE(file->SectionExists(u"added"));
  Ref<clsKeys> keys = file->GetSection(u"a")->Keys();
  // Rereads the keys of this section alone; the list of sections stays old until its own refresh
  // below.
  keys->Refresh();
  EXPECT_EQ(NamesOf(keys), (Names{u"k", u"new"}));
  file->Sections()->Refresh();
  EXPECT_EQ(NamesOf(file->Sections()), (Names{u"a", u"added"}));
  EXPECT_EQ(file->GetValue(u"added", u"x"), u"3");
}

TEST_F(Tree, RefreshingKeysOfASectionTheFileLostEmptiesThem) {
  Ref<clsCorvane> file = Open(u"[a]\nk=1");
  store->Put(kPath, u"");
  Ref<clsKeys> keys = file->GetSection(u"a")->Keys();
  // A section missing from the file counts as one without keys and raises no error.
  keys->Refresh();
  EXPECT_EQ(keys->Count(), 0);
}

// The names of every section's keys, in file order.
std::vector<Names> KeysOfEach(const Ref<clsCorvane>& file) {
  std::vector<Names> keys;
  for (const auto& section : file->Sections()->NewEnum()) keys.push_back(NamesOf(section->Keys()));
  return keys;
}

// Sections that hold the same keys share one copy of their names; each
// still changes alone, and a section with other names, or the same in
// another spelling or order, keeps its own.
TEST_F(Tree, SectionsWithTheSameKeysChangeAlone) {
  // Sections a, b, c, g and h come out with the same names in the same order; g repeats k, which
  // is dropped. Section d differs in spelling, e in order and f in length, so these three must not
  // be given the names of the others.
  Ref<clsCorvane> file = Open(
      u"[a]\nk=1\nj=2\n[b]\nk=3\nj=4\n[c]\nk=5\nj=6\n[d]\nK=7\nj=8\n[e]\nj=9\nk=0\n"
      u"[f]\nk=1\n[g]\nk=2\nj=3\nk=4\n[h]\nk=5\nj=6");
  ASSERT_EQ(KeysOfEach(file), (std::vector<Names>{{u"k", u"j"},
                                                  {u"k", u"j"},
                                                  {u"k", u"j"},
                                                  {u"K", u"j"},
                                                  {u"j", u"k"},
                                                  {u"k"},
                                                  {u"k", u"j"},
                                                  {u"k", u"j"}}));
  // One sharer gains a key, one loses one and one is read again. The second listing must differ
  // from the first in b and c alone.
  file->GetSection(u"b")->Keys()->Add(u"new", u"v");
  file->GetSection(u"c")->Keys()->Remove(u"K");
  file->GetSection(u"h")->Keys()->Refresh();
  EXPECT_EQ(KeysOfEach(file), (std::vector<Names>{{u"k", u"j"},
                                                  {u"k", u"j", u"new"},
                                                  {u"j"},
                                                  {u"K", u"j"},
                                                  {u"j", u"k"},
                                                  {u"k"},
                                                  {u"k", u"j"},
                                                  {u"k", u"j"}}));
  // A lookup in a section that was never touched must still lead to its own value, not to that of
  // another section with the same key names.
  EXPECT_EQ(file->GetSection(u"g")->Keys()->Item(u"J")->Value(), u"3");
}

// A load's sections live in blocks that share the load's key names: a
// section held across a refresh and a release of everything else keeps its
// names, however the file changed since.
TEST_F(Tree, ASectionHeldAloneKeepsTheNamesItWasLoadedWith) {
  Ref<clsCorvane> file = Open(u"[a]\nk=1\nj=2\n[b]\nk=3\nj=4");
  // The test holds only this collection; the section it belongs to is kept by nothing else once
  // the tree has been refreshed and released.
  Ref<clsKeys> keys = file->GetSection(u"b")->Keys();
  store->Put(kPath, u"[other]\nx=1");
  file->Sections()->Refresh();
  EXPECT_EQ(NamesOf(file->Sections()), (Names{u"other"}));
  file = {};
  EXPECT_EQ(NamesOf(keys), (Names{u"k", u"j"}));
  // Adding must extend a copy of the names that this collection keeps for itself, even though its
  // load is otherwise gone.
  keys->Add(u"added", u"2");
  EXPECT_EQ(NamesOf(keys), (Names{u"k", u"j", u"added"}));
}

// A store whose load tells more sections than it said it would.
class UnderCountingStore final : public MemoryStore {
 public:
  FileState LoadTree(const String& path, TreeBuilder& builder) override {
    // Announces one section whatever the file holds, so with three of them the builder has to make
    // room beyond what was announced.
    builder.Expect(1);
    for (const String& section : SectionNames(path)) {
      const std::vector<String> keys = KeyNames(path, section);
      // The views point into keys, which ends with this pass of the loop, so the builder must have
      // taken the names by the time the call returns.
      builder.Section(section, std::vector<std::u16string_view>(keys.begin(), keys.end()));
    }
    return {};
  }
};

TEST(TreeOfAStore, TakesEverySectionTheStoreTells) {
  // Everything is put together by hand here, because this test needs a store of its own kind in
  // place of the fixture's.
  auto store = std::make_shared<UnderCountingStore>();
  auto fileSystem = std::make_shared<FakeFileSystem>();
  clsHelper helper(store, fileSystem);
  store->Put(kPath, u"[a]\nk=1\n[b]\nk=2\nj=3\n[c]\nk=4");
  // The store holds the text, but OpenExisting asks the file system whether the file is there, so
  // both need the path.
  fileSystem->files.insert(kPath);
  String path = kPath;
  Ref<clsCorvane> file = helper.OpenExisting(path);
  EXPECT_EQ(NamesOf(file->Sections()), (Names{u"a", u"b", u"c"}));
  EXPECT_EQ(KeysOfEach(file), (std::vector<Names>{{u"k"}, {u"k", u"j"}, {u"k"}}));
}

TEST_F(Tree, KeysCountOverflowsBeyond32767WhileLookupAndEnumerationWork) {
  String text = u"[s]\n";
  // The loop includes 32767, which gives 32768 keys from k0 to k32767, one more than a signed
  // 16-bit count can report.
  for (int i = 0; i <= 32767; ++i) {
    const std::string n = std::to_string(i);
    text += u"k" + String(n.begin(), n.end()) + u"=v\n";
  }
  // The file and the section are temporaries that go at the end of this line, so the collection
  // must keep what it needs by itself.
  Ref<clsKeys> keys = Open(text)->GetSection(u"s")->Keys();
  EXPECT_EQ(RaisedBy([&] { keys->Count(); }),
            (Raised{0x800A0006, u"Corvane.clsKeys", u"Overflow"}));
  EXPECT_EQ(keys->NewEnum().size(), 32768u);
  EXPECT_EQ(keys->Item(u"K32767")->Value(), u"v");
}

}  // namespace
}  // namespace corvane::testing
