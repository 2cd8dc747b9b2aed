/*
 * Checks how values pass between a key and the store: what is written, what reads back, and what
 * is refused with which error. The fixture opens a file with one section and one key over an
 * in-memory store. A test can then inspect the text after an assignment, change it behind the open
 * object, or make writes fail. RaisedBy turns a refusal into a number, source and description to
 * compare, and RefusedAssignment also checks that the store was left alone.
 */
#include <gtest/gtest.h>

#include "support.hpp"

namespace corvane::testing {
namespace {

class Values : public ModelTest {
 protected:
  void SetUp() override { file = Open(u"[Sec]\nKey=old\n"); }

  // The key's error for an assignment, with the file left as it was.
  Raised RefusedAssignment(const NullableString& value) {
    const String before = store->Text(kPath);
    const int writes = store->writeCalls;
    // The names go in as lower case, while the expected messages quote 'Key' and 'Sec' as the file
    // spells them.
    const Raised raised = RaisedBy([&] { file->SetValue(u"sec", u"key", value); });
    EXPECT_EQ(store->Text(kPath), before);
    EXPECT_EQ(store->writeCalls, writes) << "both tests come before the store";
    return raised;
  }

  Ref<clsCorvane> file;
};

TEST_F(Values, ReadsAndWritesGoToTheStoreEachTime) {
  EXPECT_EQ(file->GetValue(u"SEC", u"KEY"), u"old");
  // Changes the text behind the open object. The next read gives the new value, so values are not
  // kept from the time of opening.
  store->Put(kPath, u"[Sec]\nKey=from elsewhere\n");
  EXPECT_EQ(file->GetValue(u"sec", u"key"), u"from elsewhere");
  // The first '=' ends the key name; later ones, and ';' or '#', belong to the value and need no
  // quotes.
  file->SetValue(u"sec", u"key", u"new = value; with # signs");
  EXPECT_EQ(store->Text(kPath), u"[Sec]\nKey=new = value; with # signs\n");
  EXPECT_EQ(file->GetSection(u"Sec")->Keys()->Item(u"Key")->Value(), u"new = value; with # signs");
}

// A read cannot tell an empty value from a deleted line, since both give null; the stored text
// shows the difference.
TEST_F(Values, EmptyWritesTheLineAndReadsAsNull) {
  file->SetValue(u"Sec", u"Key", u"");
  EXPECT_EQ(store->Text(kPath), u"[Sec]\nKey=\n");
  EXPECT_EQ(file->GetValue(u"Sec", u"Key"), std::nullopt);
}

TEST_F(Values, NullDeletesTheLineAndTheKeyStaysInTheTree) {
  Ref<clsKey> key = file->GetSection(u"Sec")->Keys()->Item(u"Key");
  // Assigning null removes the line, but the key object stays usable and a later assignment writes
  // the line again.
  key->Value(std::nullopt);
  EXPECT_EQ(store->Text(kPath), u"[Sec]\n");
  EXPECT_TRUE(file->KeyExists(u"Sec", u"Key"));
  EXPECT_EQ(key->Value(), std::nullopt);
  key->Value(u"again");
  EXPECT_EQ(store->Text(kPath), u"[Sec]\nKey=again\n");
}

TEST_F(Values, KeyRemovedByAnotherProgramReadsNullAndIsWrittenAgain) {
  // Section and key are still in the loaded tree, so the assignment is accepted and writes the
  // header back too.
  store->Put(kPath, u"");
  EXPECT_EQ(file->GetValue(u"Sec", u"Key"), std::nullopt);
  file->SetValue(u"Sec", u"Key", u"back");
  // A file without a line ending gets the system's own.
  EXPECT_EQ(store->Text(kPath), u"[Sec]\nKey=back\n");
}

TEST_F(Values, LongestValueIsWrittenAndOneMoreIsRefused) {
  const String longest(32767, u'x');
  file->SetValue(u"Sec", u"Key", longest);
  EXPECT_EQ(file->GetValue(u"Sec", u"Key"), longest);
  const Raised tooLarge{
      0x800403F4, u"Corvane.clsKey",
      u"The value specified for Key 'Key' in Section 'Sec' of '/ini/test.INI' was "
      u"too large ( more than 32767 bytes).\r\nThe data has not been written."};
  EXPECT_EQ(RefusedAssignment(String(32768, u'x')), tooLarge);
  // 32767 x's and a tab make 32768 characters, one of them a control character. Both tests would
  // refuse this value, so the error raised shows which comes first.
  EXPECT_EQ(RefusedAssignment(String(32767, u'x') + u"\t"), tooLarge) << "length test first";
}

TEST_F(Values, ControlCharactersAreRefused) {
  // The NUL is built by count, because a literal u"\0" would convert to an empty string.
  for (const String& value :
       {String(u"a\tb"), String(u"line\nbreak"), String(u"cr\r"), String(1, u'\0')}) {
    EXPECT_EQ(RefusedAssignment(value),
              (Raised{0x800403F3, u"Corvane.clsKey",
                      u"The value specified for Key 'Key' in Section 'Sec' of '/ini/test.INI' "
                      u"contained illegal characters (ASCII values < 32).\r\nThe data has not "
                      u"been written."}))
        << Narrow(value);
  }
}

TEST_F(Values, CharactersTheFileCannotHoldAreRefusedNotReplaced) {
  // The number is the same as for control characters; the description alone tells the two refusals
  // apart.
  const Raised unrepresentable{
      0x800403F3, u"Corvane.clsKey",
      u"The value specified for Key 'Key' in Section 'Sec' of '/ini/test.INI' contained "
      u"characters that cannot be stored in the file's code page.\r\nThe data has not been "
      u"written."};
  EXPECT_EQ(RaisedBy([&] { file->SetValue(u"Sec", u"Key", u"lone \xD800 surrogate"); }),
            unrepresentable);
  EXPECT_EQ(file->GetValue(u"Sec", u"Key"), u"old");
}

TEST_F(Values, FailedWriteQuotesTheCodeAsASignedNumber) {
  struct Case {
    std::uint32_t code;
    const char16_t* formatted;
  };
  // The 32 bits are read as signed, and a number that is not negative gets a space where the sign
  // would stand. 0xFFFFFFFB is 2^32 - 5 and so prints as -5. A failure with code 0 is still
  // reported as a failure.
  const Case cases[] = {{5, u" 5"},
                        {0, u" 0"},
                        {0xFFFFFFFB, u"-5"},
                        {0x80000000, u"-2147483648"},
                        {0x7FFFFFFF, u" 2147483647"}};
  for (const Case& c : cases) {
    store->failWrites = WriteResult::Error(c.code);
    EXPECT_EQ(RaisedBy([&] { file->SetValue(u"Sec", u"Key", u"v"); }),
              (Raised{0x800403EB, u"Corvane.clsKey",
                      String(u"Unable to write to the INI file. Error code was") + c.formatted}));
  }
}

TEST_F(Values, SetValueNeverCreatesAKey) {
  // Later is in the store but was not there at opening. The tree decides what exists, so the
  // assignment is refused before any write.
  store->Put(kPath, u"[Sec]\nKey=old\nLater=added by another program");
  EXPECT_EQ(RaisedBy([&] { file->SetValue(u"Sec", u"Later", u"v"); }),
            (Raised{0x800403EF, u"Corvane.clsKeys",
                    u"The Key 'Later' does not exist in Section 'Sec' of '/ini/test.INI'."}));
  EXPECT_EQ(RaisedBy([&] { file->SetValue(u"Other", u"Key", u"v"); }).number, errSectionNotFound);
  EXPECT_EQ(store->writeCalls, 0);
}

// Values the store would trim or unquote go enclosed in quotes, so that
// each reads back exactly as assigned.
TEST_F(Values, ValuesTheStoreWouldChangeReadBackUnchanged) {
  struct Case {
    String value;
    String line;
  };
  // Quotes are added when the value begins or ends with a blank, or when its first and last
  // characters are the same quote. A lone quote is both first and last, so it is stored as three;
  // "mixed' begins and ends differently and stays bare.
  const Case cases[] = {
      {u"plain", u"Key=plain"},
      {u"in \"the\" middle", u"Key=in \"the\" middle"},
      {u" leading", u"Key=\" leading\""},
      {u"trailing ", u"Key=\"trailing \""},
      {u" ", u"Key=\" \""},
      {u"\"quoted\"", u"Key=\"\"quoted\"\""},
      {u"'single'", u"Key=\"'single'\""},
      {u"\"", u"Key=\"\"\""},
      {u"\"mixed'", u"Key=\"mixed'"},
      {u"\"\"", u"Key=\"\"\"\""},
  };
  for (const Case& c : cases) {
    file->SetValue(u"Sec", u"Key", c.value);
    EXPECT_EQ(store->Text(kPath), u"[Sec]\n" + c.line + u"\n");
    EXPECT_EQ(file->GetValue(u"Sec", u"Key"), c.value) << Narrow(c.value);
  }
}

TEST_F(Values, LengthTestTakesTheValueAsAssigned) {
  // One space and 32766 x's make exactly 32767. The enclosing quotes bring the stored text to
  // 32769, which must not count against the limit.
  const String value = u" " + String(32766, u'x');
  file->SetValue(u"Sec", u"Key", value);
  EXPECT_EQ(file->GetValue(u"Sec", u"Key"), value);
}

}  // namespace
}  // namespace corvane::testing
