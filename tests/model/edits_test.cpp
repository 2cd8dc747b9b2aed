/*
 * Checks what edits made through the tree of sections and keys do to the text in an in-memory
 * store. The fixture opens a small file; a test then adds, removes or assigns, and compares the
 * store's text, the names in the tree and the raised error. An accepted edit reaches both sides,
 * but a Put behind the tree's back changes the file alone, and several tests depend on that gap.
 * Refusals run through Refused, which demands that neither side moved. Later tests cover UTF-8
 * assignments that bypass the tree, and objects still held after their section was deleted or the
 * file released.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/utf8_edits.hpp"
#include "support.hpp"

namespace corvane::testing {
namespace {

using Names = std::vector<String>;

class Edits : public ModelTest {
 protected:
  // Two sections are needed: a key added to Sec must land in the middle of the text, while a new
  // section must land at its end.
  void SetUp() override { file = Open(u"[Sec]\nKey=1\n[Other]\nx=2\n"); }

  // The error of an edit that must leave file and tree as they were.
  template <class Work>
  Raised Refused(Work&& work) {
    // The snapshots must be taken before the work runs. Only the keys of Sec are compared, so that
    // section has to be in the tree before and after the work. RaisedBy answers number 0 when
    // nothing was raised, so callers must still compare the returned error.
    const String before = store->Text(kPath);
    const Names sections = NamesOf(file->Sections());
    const Names keys = NamesOf(file->GetSection(u"Sec")->Keys());
    const Raised raised = RaisedBy(work);
    EXPECT_EQ(store->Text(kPath), before);
    EXPECT_EQ(NamesOf(file->Sections()), sections);
    EXPECT_EQ(NamesOf(file->GetSection(u"Sec")->Keys()), keys);
    return raised;
  }

  // Some tests replace this with another Open, or assign an empty Ref to let go of the tree.
  Ref<clsCorvane> file;
};

TEST_F(Edits, AddedSectionIsWrittenEmptyAndAppended) {
  Ref<clsSection> added = file->AddNewSection(u"New");
  EXPECT_EQ(store->Text(kPath), u"[Sec]\nKey=1\n[Other]\nx=2\n[New]\n");
  EXPECT_EQ(NamesOf(file->Sections()), (Names{u"Sec", u"Other", u"New"}));
  EXPECT_TRUE(file->SectionExists(u"NEW"));
  EXPECT_EQ(added->Keys()->Count(), 0);
  // The lookup must give the very object that the add returned, not a second one of the same name.
  EXPECT_EQ(file->GetSection(u"new"), added);
}

// A new key goes after the last line of its own section, so New=v stands before [Other] and not at
// the end of the file.
TEST_F(Edits, AddedKeyIsWrittenWithItsValueAndAppended) {
  Ref<clsKeys> keys = file->GetSection(u"Sec")->Keys();
  Ref<clsKey> added = keys->Add(u"New", u"v");
  EXPECT_EQ(store->Text(kPath), u"[Sec]\nKey=1\nNew=v\n[Other]\nx=2\n");
  EXPECT_EQ(NamesOf(keys), (Names{u"Key", u"New"}));
  EXPECT_EQ(keys->Item(u"new"), added);
  EXPECT_EQ(added->Value(), u"v");
}

TEST_F(Edits, KeyAddedWithAnEmptyOrNullValue) {
  Ref<clsKeys> keys = file->GetSection(u"Other")->Keys();
  keys->Add(u"Empty", u"");
  EXPECT_EQ(store->Text(kPath), u"[Sec]\nKey=1\n[Other]\nx=2\nEmpty=\n");
  const int writes = store->writeCalls;
  // A null value is a request to delete the line. The store gets the call and its text stays the
  // same, yet the tree gains the key, so afterwards the tree lists a key that the file has no line
  // for.
  keys->Add(u"Null", std::nullopt);
  EXPECT_EQ(store->writeCalls, writes + 1) << "the store is asked to delete the line";
  EXPECT_EQ(store->Text(kPath), u"[Sec]\nKey=1\n[Other]\nx=2\nEmpty=\n");
  EXPECT_TRUE(file->KeyExists(u"Other", u"Null"));
}

// Lookups ignore case, so SEC collides with Sec and kEY with Key. The message quotes the refused
// name as the caller passed it, but the section as the tree spells it.
TEST_F(Edits, NamesInTheTreeAreRefusedInAnyCase) {
  EXPECT_EQ(Refused([&] { file->AddNewSection(u"SEC"); }),
            (Raised{0x800403ED, u"Corvane.clsSections",
                    u"Failed to add the Section 'SEC' to '/ini/test.INI'. A section with this "
                    u"name already exists."}));
  EXPECT_EQ(Refused([&] { file->GetSection(u"Sec")->Keys()->Add(u"kEY", u"v"); }),
            (Raised{0x800403EE, u"Corvane.clsKeys",
                    u"Failed to add the Key 'kEY' to Section 'Sec' of '/ini/test.INI'.\r\nA Key "
                    u"with this name already exists at this location."}));
}

// Another program added them after loading: writing would wipe the
// section's keys or the key's value.
TEST_F(Edits, NamesOnlyTheFileHoldsAreRefusedToo) {
  // Put replaces the text without telling the tree, which still knows just Sec with Key, and
  // Other. The refusals below can therefore come only from looking at the file.
  store->Put(kPath, u"[Sec]\nKey=1\nlate =keep\n[Other]\nx=2\n[Late]\nkeep=me\n");
  EXPECT_EQ(Refused([&] { file->AddNewSection(u"late"); }).number, errSectionExists);
  // The blank and the tab around the name are trimmed before the comparison, as they would be when
  // the header is read back.
  EXPECT_EQ(Refused([&] { file->AddNewSection(u" Late\t"); }).number, errSectionExists);
  EXPECT_EQ(Refused([&] { file->GetSection(u"Sec")->Keys()->Add(u"LATE", u"v"); }).number,
            errKeyExists);
  // A name that neither side holds still goes through, so the refusals above are due to the names
  // and not to the file having changed.
  EXPECT_EQ(file->GetSection(u"Sec")->Keys()->Add(u"fresh", u"v")->Value(), u"v");
}

TEST_F(Edits, NamesWithLineBreaksOrNulAreRefused) {
  // The length 4 is passed because a plain literal would end at its NUL, leaving the harmless name
  // "nul".
  for (const String& name : {String(u"a\r[x]"), String(u"a\nb"), String(u"nul\0", 4)}) {
    const String description = u"The name '" + name +
                               u"' contains line breaks or NUL characters and cannot be written "
                               u"to '/ini/test.INI'.\r\nThe data has not been written.";
    // Refused would miss a write that leaves the text as it was, so the calls are counted too.
    const int writes = store->writeCalls;
    EXPECT_EQ(Refused([&] { file->AddNewSection(name); }),
              (Raised{0x800403F3, u"Corvane.clsSections", description}));
    EXPECT_EQ(Refused([&] { file->Sections()->Add(name); }),
              (Raised{0x800403F3, u"Corvane.clsSections", description}));
    EXPECT_EQ(Refused([&] { file->GetSection(u"Sec")->Keys()->Add(name, u"v"); }),
              (Raised{0x800403F3, u"Corvane.clsKeys", description}));
    EXPECT_EQ(store->writeCalls, writes);
  }
}

TEST_F(Edits, NamesTheFileCannotHoldAreRefused) {
  // An unpaired low surrogate is not a character, so no encoding of the name could read back as
  // the same name.
  const String name = u"bad \xDC00 name";
  const String description = u"The name '" + name +
                             u"' contains characters that cannot be stored in the file's code "
                             u"page and cannot be written to '/ini/test.INI'.\r\nThe data has "
                             u"not been written.";
  EXPECT_EQ(Refused([&] { file->AddNewSection(name); }),
            (Raised{0x800403F3, u"Corvane.clsSections", description}));
  EXPECT_EQ(Refused([&] { file->GetSection(u"Sec")->Keys()->Add(name, u"v"); }),
            (Raised{0x800403F3, u"Corvane.clsKeys", description}));
  // A null value would write no line at all, yet the name is still refused: the check of the name
  // does not depend on the value.
  EXPECT_EQ(Refused([&] { file->GetSection(u"Sec")->Keys()->Add(name, std::nullopt); }),
            (Raised{0x800403F3, u"Corvane.clsKeys", description}));
}

// The error names the key being added although the tree does not hold it yet, and its source is
// the collection, since there is no key object to report it.
TEST_F(Edits, ValueErrorsOfAKeysAddComeFromTheKeys) {
  Ref<clsKeys> keys = file->GetSection(u"Sec")->Keys();
  const String prefix = u"The value specified for Key 'New' in Section 'Sec' of '/ini/test.INI' ";
  // 32768 characters are one more than the 32767 that the message allows.
  EXPECT_EQ(Refused([&] { keys->Add(u"New", String(32768, u'x')); }),
            (Raised{0x800403F4, u"Corvane.clsKeys",
                    prefix + u"was too large ( more than 32767 bytes).\r\nThe data has not been "
                             u"written."}));
  // A tab has the code 9, which is below the limit of 32.
  EXPECT_EQ(Refused([&] { keys->Add(u"New", u"tab\t"); }),
            (Raised{0x800403F3, u"Corvane.clsKeys",
                    prefix + u"contained illegal characters (ASCII values < 32).\r\nThe data has "
                             u"not been written."}));
  EXPECT_EQ(Refused([&] { keys->Add(u"New", u"\xD800"); }),
            (Raised{0x800403F3, u"Corvane.clsKeys",
                    prefix + u"contained characters that cannot be stored in the file's code "
                             u"page.\r\nThe data has not been written."}));
}

TEST_F(Edits, FailedWritesChangeNothingInTheTree) {
  struct Case {
    const char* name;
    std::function<void()> edit;
    // DeleteSection and DeleteKey are called on the file, yet the expected source is the
    // collection concerned.
    const char16_t* source;
  };
  const Case cases[] = {
      {"sections Add", [&] { file->Sections()->Add(u"New"); }, u"Corvane.clsSections"},
      {"sections Remove", [&] { file->Sections()->Remove(u"Sec"); }, u"Corvane.clsSections"},
      {"DeleteSection", [&] { file->DeleteSection(u"Sec"); }, u"Corvane.clsSections"},
      {"keys Add", [&] { file->GetSection(u"Sec")->Keys()->Add(u"New", u"v"); },
       u"Corvane.clsKeys"},
      {"keys Remove", [&] { file->GetSection(u"Sec")->Keys()->Remove(u"Key"); },
       u"Corvane.clsKeys"},
      {"DeleteKey", [&] { file->DeleteKey(u"Sec", u"Key"); }, u"Corvane.clsKeys"},
  };
  for (const Case& c : cases) {
    // The code is unsigned here but printed as a signed 32-bit number: 0xFFFFFFFB is 2^32 - 5 and
    // appears as -5. The message has no blank before it, and the test holds it to exactly that
    // text. Removals fail as well, because deleting is also a write to the store.
    store->failWrites = WriteResult::Error(0xFFFFFFFB);
    EXPECT_EQ(Refused(c.edit),
              (Raised{0x800403EB, c.source, u"Unable to write to the INI file. Error code was-5"}))
        << c.name;
  }
}

// A UTF-8 assignment through a store that converts once: names trimmed,
// the value in the form that reads back as itself, and the listings in
// UTF-8 hold what the tree of the file holds.
TEST_F(Edits, AUtf8AssignmentWritesWhatTheTreeReadsBack) {
  // The line "bare" has no equals sign and so is not a key when loaded. Assigning to that name
  // must turn this line into bare=3 instead of adding another.
  file = Open(u"[Sec]\nKey=1\nbare\n[Other]\nx=2\n");
  // The name is trimmed and matched in any case, and the file's own spelling stays: the result is
  // Key=2 under [Sec].
  detail::AssignUtf8(*store, kPath, " sec ", "KEY", "2");
  detail::AssignUtf8(*store, kPath, "Sec", "bare", "3");
  // The section does not exist and is created at the end. The value ends in a blank that would be
  // lost on reading, so it is written in quotes.
  detail::AssignUtf8(*store, kPath, "caf\xC3\xA9", " k ", "\xC3\xA9 ");
  EXPECT_EQ(store->Text(kPath),
            u"[Sec]\nKey=2\nbare=3\n[Other]\nx=2\n[caf\u00e9]\nk=\"\u00e9 \"\n");
  // The assignments went to the store directly, so the tree opened earlier knows nothing of them
  // and has to be loaded again.
  file = Open(store->Text(kPath));
  using Utf8Names = std::vector<std::string>;
  EXPECT_EQ(store->SectionNamesUtf8(kPath).names, (Utf8Names{"Sec", "Other", "caf\xC3\xA9"}));
  EXPECT_EQ(NamesOf(file->Sections()), (Names{u"Sec", u"Other", u"caf\u00e9"}));
  EXPECT_EQ(store->KeyNamesUtf8(kPath, "Sec").names, (Utf8Names{"Key", "bare"}));
  // C3 89 is the capital of C3 A9 in UTF-8, so matching has to fold case beyond ASCII.
  EXPECT_EQ(store->KeyNamesUtf8(kPath, "CAF\xC3\x89").names, (Utf8Names{"k"}));
  EXPECT_FALSE(store->KeyNamesUtf8(kPath, "none").section_held);
}

// A refused UTF-8 assignment raises what the tree's own edit of the same key raises.
TEST_F(Edits, AUtf8AssignmentIsRefusedAsTheTreesEditIs) {
  // One more character than a value may hold, each of two bytes in UTF-8.
  std::string tooLarge;
  // The loop runs up to and including the limit, which gives one character too many and twice as
  // many bytes.
  for (std::size_t i = 0; i <= MAX_PROFILE_CHARS; ++i) tooLarge += "\xC3\xA9";
  struct Case {
    const char* name;
    // What the store answers to each write. Where it is empty the store would accept the write, so
    // the refusal must come from a check of the value made beforehand.
    std::optional<WriteResult> answer;
    std::string key;
    std::string value;
    std::function<void()> edit;
  };
  // "held key" and "new key" get the same answer from the store but are compared with different
  // edits, SetValue and Add, because the error depends on whether the key exists. The UTF-8 side
  // passes "sec", "key" or " KEY" where the tree's side passes "Sec" and "Key", so an error that
  // quotes a name must quote the file's spelling.
  const Case cases[] = {
      {"failed", WriteResult::Error(5), "Key", "v", [&] { file->SetValue(u"Sec", u"Key", u"v"); }},
      {"value", WriteResult::CannotRepresentValue(), "key", "v",
       [&] { file->SetValue(u"Sec", u"Key", u"v"); }},
      {"held key", WriteResult::CannotRepresent(), " KEY", "v",
       [&] { file->SetValue(u"Sec", u"Key", u"v"); }},
      {"new key", WriteResult::CannotRepresent(), "New", "v",
       [&] { file->GetSection(u"Sec")->Keys()->Add(u"New", u"v"); }},
      {"control", std::nullopt, "Key", "a\tb", [&] { file->SetValue(u"Sec", u"Key", u"a\tb"); }},
      {"too large", std::nullopt, "Key", tooLarge,
       [&] { file->SetValue(u"Sec", u"Key", String(MAX_PROFILE_CHARS + 1, u'\u00e9')); }},
  };
  for (const Case& c : cases) {
    store->failWrites = c.answer;
    // Both edits run under the same store answer, and each must leave file and tree alone, so
    // neither can influence the other.
    EXPECT_EQ(Refused([&] { detail::AssignUtf8(*store, kPath, "sec", c.key, c.value); }),
              Refused(c.edit))
        << c.name;
  }
  store->failWrites.reset();
  // Dropping two bytes removes one character and leaves exactly the limit. That this is accepted
  // shows that characters are counted, not UTF-8 bytes.
  EXPECT_NO_THROW(detail::AssignUtf8(*store, kPath, "Sec", "Key", tooLarge.substr(2)))
      << "the longest value";
}

TEST_F(Edits, RemovingASectionDeletesItWithItsKeys) {
  file->DeleteSection(u"SEC");
  EXPECT_EQ(store->Text(kPath), u"[Other]\nx=2\n");
  EXPECT_EQ(NamesOf(file->Sections()), (Names{u"Other"}));
  EXPECT_FALSE(file->SectionExists(u"Sec"));
}

TEST_F(Edits, RemovingAnAbsentSectionStillAsksTheStore) {
  store->Put(kPath, u"[Sec]\nKey=1\n[Other]\nx=2\n[Unknown]\n");
  const int writes = store->writeCalls;
  // The tree does not know this section, but the file has held it since the Put. Asking the store
  // regardless is what gets it deleted.
  file->Sections()->Remove(u"unknown");
  EXPECT_EQ(store->writeCalls, writes + 1);
  EXPECT_EQ(store->Text(kPath), u"[Sec]\nKey=1\n[Other]\nx=2\n");
}

TEST_F(Edits, RemovingKeys) {
  file->DeleteKey(u"sec", u"KEY");
  EXPECT_EQ(store->Text(kPath), u"[Sec]\n[Other]\nx=2\n");
  EXPECT_FALSE(file->KeyExists(u"Sec", u"Key"));
  const int writes = store->writeCalls;
  // Unlike an unknown section, an unknown key is dropped silently, without an error or a store
  // call.
  file->DeleteKey(u"Sec", u"NotThere");
  file->GetSection(u"Other")->Keys()->Remove(u"NotThere");
  EXPECT_EQ(store->writeCalls, writes) << "an unknown key makes no store call";
  // DeleteKey has to find the section first, so an unknown one raises the error of the sections
  // collection.
  EXPECT_EQ(Refused([&] { file->DeleteKey(u"Nowhere", u"x"); }),
            (Raised{0x800403EC, u"Corvane.clsSections",
                    u"The Section 'Nowhere' does not exist in '/ini/test.INI'."}));
}

TEST_F(Edits, ExistenceTestsAnswerFromTheTree) {
  // The file loses Sec and gains Late, while the tree keeps the state it was loaded with. The
  // answers below follow the tree.
  store->Put(kPath, u"[Other]\nx=2\n[Late]\nlate=1\n");
  EXPECT_TRUE(file->SectionExists(u"sec"));
  EXPECT_TRUE(file->KeyExists(u"SEC", u"key"));
  EXPECT_FALSE(file->SectionExists(u"Late"));
  EXPECT_FALSE(file->KeyExists(u"Late", u"late"));
  EXPECT_FALSE(file->KeyExists(u"Other", u"late"));
  EXPECT_EQ(store->readCalls, 0);
}

TEST_F(Edits, AnEmptyKeyNameGoesToTheStoreAsEmpty) {
  file->GetSection(u"Other")->Keys()->Add(u"", u"v");
  EXPECT_EQ(store->Text(kPath), u"[Sec]\nKey=1\n[Other]\nx=2\n=v\n");
  EXPECT_EQ(file->GetValue(u"Other", u""), u"v");
  EXPECT_TRUE(file->KeyExists(u"Other", u""));
}

// An equals sign matters only in a key's line, and a bracket only at the start of one, so "a=b
// [c]" passes as a section name and "k[x]" as a key name.
TEST_F(Edits, SectionNamesAreOtherwiseNotTested) {
  file->AddNewSection(u"a=b [c]");
  file->GetSection(u"a=b [c]")->Keys()->Add(u"k[x]", u"v");
  EXPECT_EQ(file->GetValue(u"A=B [C]", u"K[X]"), u"v");
}

TEST_F(Edits, KeyNamesWhoseLineReadsOtherwiseAreRefused) {
  // "a=b=v" would read as the key "a", "[k]=v" as a section header, ";k=v"
  // as a comment.
  const struct {
    // Leading blanks do not hide a bad first character: they are skipped on reading, so " \t[k" is
    // refused like "[k]" and "\v;" like ";k".
    String name;
    // The end of the sentence in the message; it differs with the character that makes the name
    // unusable.
    const char16_t* rule;
  } cases[] = {
      {u"a=b", u"must not contain '='."},
      {u"=", u"must not contain '='."},
      {u"[k]", u"must not begin with '['."},
      {u" \t[k", u"must not begin with '['."},
      {u";k", u"must not begin with ';', which starts a comment."},
      {u"\v;", u"must not begin with ';', which starts a comment."},
  };
  for (const auto& c : cases) {
    const String& name = c.name;
    const String description = u"The name '" + name +
                               u"' cannot be written as a key to '/ini/test.INI': a key name " +
                               c.rule + u"\r\nThe data has not been written.";
    const int writes = store->writeCalls;
    EXPECT_EQ(Refused([&] { file->GetSection(u"Sec")->Keys()->Add(name, u"v"); }),
              (Raised{0x800403F3, u"Corvane.clsKeys", description}));
    EXPECT_EQ(store->writeCalls, writes);
    EXPECT_FALSE(file->KeyExists(u"Sec", name));
  }
}

TEST_F(Edits, HeldObjectsKeepWorkingAfterDeleteSection) {
  Ref<clsSection> section = file->GetSection(u"Sec");
  Ref<clsKey> key = section->Keys()->Item(u"Key");
  file->DeleteSection(u"Sec");
  EXPECT_EQ(key->Value(), std::nullopt);
  // Writing through the held key brings the section back in the file, at its end, since the old
  // place is gone.
  key->Value(u"again");
  EXPECT_EQ(store->Text(kPath), u"[Other]\nx=2\n[Sec]\nKey=again\n");
  EXPECT_FALSE(file->SectionExists(u"Sec")) << "the tree does not get it back";
  // The detached section keeps its own collection, which still gives the same key object.
  EXPECT_EQ(section->Keys()->Item(u"key"), key);
  section->Keys()->Add(u"More", u"m");
  EXPECT_EQ(store->Text(kPath), u"[Other]\nx=2\n[Sec]\nKey=again\nMore=m\n");
}

TEST_F(Edits, AKeyOrSectionOutlivesEverythingElseItsClientReleased) {
  Ref<clsKey> key = file->GetSection(u"Sec")->Keys()->Item(u"Key");
  Ref<clsSection> other = file->GetSection(u"Other");
  // From here on the key and the section alone must keep alive what they need to read and write
  // the file.
  file = {};
  EXPECT_EQ(key->Value(), u"1");
  key->Value(u"still");
  other->Keys()->Add(u"y", u"3");
  EXPECT_EQ(store->Text(kPath), u"[Sec]\nKey=still\n[Other]\nx=2\ny=3\n");
}

// A listing makes a collection's key objects together; each still lives on
// by itself, in any order of release, after its collection let go of it.
TEST_F(Edits, KeysMadeTogetherByAListingLiveOnOneByOne) {
  file = Open(u"[Sec]\na=1\nb=2\nc=3\n");
  std::vector<Ref<clsKey>> keys = file->GetSection(u"Sec")->Keys()->NewEnum();
  ASSERT_EQ(keys.size(), 3u);
  Ref<clsKey> middle = keys[1];
  // Releases the neighbours made in the same listing; middle must not depend on them.
  keys.clear();
  file->GetSection(u"Sec")->Keys()->Refresh();
  file->Sections()->Refresh();
  EXPECT_EQ(middle->Value(), u"2");
  Ref<clsKey> again = file->GetSection(u"Sec")->Keys()->Item(u"b");
  EXPECT_NE(again, middle) << "a refresh makes new objects";
  // With the file and the newer key object gone too, middle is the last object the test holds.
  file = {};
  again = {};
  middle->Value(u"still");
  EXPECT_EQ(middle->Value(), u"still");
}

}  // namespace
}  // namespace corvane::testing
