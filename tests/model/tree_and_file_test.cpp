// The rule every edit keeps: the tree holds what a fresh open of the file
// gives (names, order, first occurrence), over the Linux store and real files.
#include <gtest/gtest.h>

#include <random>

#include "platform/posix/file_system.hpp"
#include "platform/posix/profile_store.hpp"
#include "support.hpp"
#include "temp_dir.hpp"

namespace corvane::testing {
namespace {

// Section names, each with its key names, in enumeration order.
using Tree = std::vector<std::pair<String, std::vector<String>>>;

Tree TreeOf(const Ref<clsCorvane>& file) {
  Tree tree;
  for (const Ref<clsSection>& section : file->Sections()->NewEnum()) {
    tree.emplace_back(section->Name(), NamesOf(section->Keys()));
  }
  return tree;
}

// Trees are compared as text, so a failure shows both in full. Each section takes one line, and
// the brackets around section and key names make a stray outer blank visible.
std::string Print(const Tree& tree) {
  std::string text;
  for (const auto& [section, keys] : tree) {
    text += "[" + Narrow(section) + "]";
    for (const String& key : keys) text += " <" + Narrow(key) + ">";
    text += "\n";
  }
  return text;
}

// Nameless lines before the first header, which a section write must never reach.
constexpr char kFixture[] = "; top comment\r\nnameless=1\r\n\r\n[s]\r\nk=old\r\n";

class TreeAndFile : public ::testing::Test {
 protected:
  // Replaces the file's bytes before opening, whereas Reopen takes the file as the last edit left
  // it.
  Ref<clsCorvane> Open(const std::string& bytes) {
    dir.Write("test.INI", bytes);
    return Reopen();
  }
  Ref<clsCorvane> Reopen() {
    String name = u"test.INI";
    return helper.OpenExisting(name, dir.Text());
  }
  // Messages join directory and name with a backslash, over the Linux store too, so the expected
  // text must do the same.
  String Path() const { return dir.Text() + u"\\test.INI"; }
  // Loads a second tree from the file on disk and compares it with the one that lived through the
  // edits. Values are not compared, only names and their order.
  void ExpectTreeAsFreshOpen(const Ref<clsCorvane>& file, const std::string& after) {
    EXPECT_EQ(Print(TreeOf(file)), Print(TreeOf(Reopen()))) << "after " << after;
  }

  TempDir dir;
  clsHelper helper{std::make_shared<posix::PosixProfileStore>(),
                   std::make_shared<posix::PosixFileSystem>()};
};

TEST_F(TreeAndFile, ABlankSectionNameIsRefusedAndTheNamelessLinesStay) {
  Ref<clsCorvane> file = Open(kFixture);
  // Tab, vertical tab, form feed and the character 1A count as blanks too, so all three names are
  // empty once trimmed.
  for (const String& name : {String(), String(u"   "), String(u"\t\v\f\x1A")}) {
    const String description = u"The name '" + name + u"' cannot be written as a section to '" +
                               Path() +
                               u"': a section name must hold more than blanks.\r\nThe data has "
                               u"not been written.";
    EXPECT_EQ(RaisedBy([&] { file->AddNewSection(name); }),
              (Raised{0x800403F3, u"Corvane.clsSections", description}));
    // A delete reports a blank name as not found rather than as unwritable, and must not take the
    // lines before the first header for a section with an empty name.
    EXPECT_EQ(RaisedBy([&] { file->DeleteSection(name); }),
              (Raised{0x800403EC, u"Corvane.clsSections",
                      u"The Section '" + name + u"' does not exist in '" + Path() + u"'."}));
    EXPECT_EQ(RaisedBy([&] { file->Sections()->Remove(name); }).number, errSectionNotFound);
  }
  EXPECT_EQ(dir.Read("test.INI"), kFixture);
  EXPECT_EQ(NamesOf(file->Sections()), std::vector<String>{u"s"});
}

// One edit on a file that starts as section s with k=1, and the bytes and tree it must leave.
struct NameCase {
  const char* name;
  std::function<void(clsCorvane&)> edit;
  std::string after;  // the file's bytes
  Tree tree;
};

class TreeAndFileNames : public TreeAndFile, public ::testing::WithParamInterface<NameCase> {};

TEST_P(TreeAndFileNames, TheTreeHoldsNamesAsTheFileReadsThem) {
  Ref<clsCorvane> file = Open("[s]\r\nk=1\r\n");
  GetParam().edit(*file);
  EXPECT_EQ(dir.Read("test.INI"), GetParam().after);
  EXPECT_EQ(Print(TreeOf(file)), Print(GetParam().tree));
  // The table's tree is written by hand, while this check loads the edited file again, so a
  // mistake shared by the table and the edit still shows.
  ExpectTreeAsFreshOpen(file, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TreeAndFileNames,
    ::testing::Values(
        NameCase{"added_section_loses_outer_blanks",
                 [](clsCorvane& f) { EXPECT_EQ(f.AddNewSection(u" a\t")->Name(), u"a"); },
                 "[s]\r\nk=1\r\n[a]\r\n",
                 {{u"s", {u"k"}}, {u"a", {}}}},
        NameCase{"section_with_outer_blanks_is_the_one_in_the_tree",
                 [](clsCorvane& f) {
                   // Trimmed and folded, the name is s, which the file already has.
                   EXPECT_EQ(RaisedBy([&] { f.AddNewSection(u" S "); }).number, errSectionExists);
                 },
                 "[s]\r\nk=1\r\n",
                 {{u"s", {u"k"}}}},
        NameCase{"deleted_section_with_outer_blanks_leaves_the_tree",
                 [](clsCorvane& f) { f.DeleteSection(u" s "); },
                 "",
                 {}},
        NameCase{"added_key_loses_outer_blanks",
                 [](clsCorvane& f) {
                   f.GetSection(u"s")->Keys()->Add(u" k2 ", u"v");
                   EXPECT_EQ(f.GetSection(u"s")->Keys()->Item(u"k2")->Value(), u"v");
                 },
                 "[s]\r\nk=1\r\nk2=v\r\n",
                 {{u"s", {u"k", u"k2"}}}},
        NameCase{"key_with_outer_blanks_is_the_one_in_the_tree",
                 [](clsCorvane& f) {
                   EXPECT_EQ(
                       RaisedBy([&] { f.GetSection(u"s")->Keys()->Add(u"\tK ", u"v"); }).number,
                       errKeyExists);
                 },
                 "[s]\r\nk=1\r\n",
                 {{u"s", {u"k"}}}},
        NameCase{"removed_key_with_outer_blanks",
                 [](clsCorvane& f) { f.DeleteKey(u"s", u" k "); },
                 "[s]\r\n",
                 {{u"s", {}}}},
        NameCase{"removing_a_tab_only_key_name_touches_nothing",
                 [](clsCorvane& f) { f.GetSection(u"s")->Keys()->Remove(u"\t"); },
                 "[s]\r\nk=1\r\n",
                 {{u"s", {u"k"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeAndFile, AKeyNameThatWouldReadAsACommentIsRefused) {
  const std::string before = "[s]\r\n;k=keep this comment\r\n";
  Ref<clsCorvane> file = Open(before);
  // The second name hides the semicolon behind blanks, so a test of the first character alone
  // would let it pass; once trimmed it begins with the semicolon.
  for (const String& name : {String(u";k"), String(u" \t;k"), String(u";")}) {
    const String description = u"The name '" + name + u"' cannot be written as a key to '" +
                               Path() +
                               u"': a key name must not begin with ';', which starts a "
                               u"comment.\r\nThe data has not been written.";
    EXPECT_EQ(RaisedBy([&] { file->GetSection(u"s")->Keys()->Add(name, u"v"); }),
              (Raised{0x800403F3, u"Corvane.clsKeys", description}));
  }
  EXPECT_EQ(dir.Read("test.INI"), before);
  EXPECT_EQ(file->GetSection(u"s")->Keys()->Count(), 0);
}

// Random edits with names that differ in outer blanks, tabs and case, and
// repeat; after each one the tree must be what a fresh open gives.
TEST_F(TreeAndFile, EveryEditKeepsTheTreeAsAFreshOpenGives) {
  constexpr int kSequences = 20;  // independent random runs
  constexpr int kEdits = 40;      // edits in each
  // Fifteen spellings of a few names: the first five are all a once trimmed and folded, the next
  // three are b, and three more are blank. Sections and keys draw from the same list, so repeats
  // come often.
  const std::vector<String> names = {u"a", u"A",  u" a",  u"a\t",   u"\ta ",
                                     u"b", u"B ", u"\vb", u"c d",   u"C D",
                                     u"",  u"  ", u"\t",  u"e\x1A", u"x"};
  // The fixed seed repeats the same edits on each run with one standard library; another may map
  // the generator's numbers to different picks.
  std::mt19937 random(20261224);
  const auto pick = [&] {
    return names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random)];
  };
  for (int sequence = 0; sequence < kSequences; ++sequence) {
    // One tree lives through the whole sequence, so damage left by one edit would carry into the
    // next.
    Ref<clsCorvane> file = Open("; top\r\nnameless=1\r\n[a]\r\nk=1\r\n[B]\r\nA=2\r\n");
    for (int edit = 0; edit < kEdits; ++edit) {
      const String section = pick();
      const String key = pick();
      std::string done;
      // Only AutomationError counts as a refusal; another exception leaves the test and fails it.
      // GetSection runs inside the work, so a refusal there is caught too.
      const auto attempt = [&](auto&& work) {
        try {
          work();
        } catch (const AutomationError&) {
          // Refusals are part of the run; what matters is what they leave.
        }
      };
      switch (std::uniform_int_distribution<int>(0, 4)(random)) {
        case 0:
          done = "AddNewSection";
          attempt([&] { file->AddNewSection(section); });
          break;
        case 1:
          done = "DeleteSection";
          attempt([&] { file->DeleteSection(section); });
          break;
        case 2:
          done = "Keys.Add";
          attempt([&] { file->GetSection(section)->Keys()->Add(key, u"v"); });
          break;
        case 3:
          done = "DeleteKey";
          attempt([&] { file->DeleteKey(section, key); });
          break;
        case 4:
          done = "SetValue";
          attempt([&] { file->SetValue(section, key, u"w"); });
          break;
      }
      done += " '" + Narrow(section) + "' '" + Narrow(key) + "'";
      ExpectTreeAsFreshOpen(file, done);
      // The nameless lines must stay together and unchanged, even when the drawn name is blank.
      ASSERT_NE(dir.Read("test.INI").find("; top\r\nnameless=1\r\n"), std::string::npos) << done;
      // The tree check does not stop the test by itself. After a first mismatch later edits could
      // report the same damage again, so the run ends at the edit that first showed it.
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace corvane::testing
