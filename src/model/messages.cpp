/*
 * Composes the model's errors: each function joins an error number, a source class and the names
 * concerned into a description. The functions return the Error rather than throw it, so the caller
 * writes the throw. A source is fixed here unless the caller passes one. The helpers in the
 * unnamed namespace keep quoting, the naming of a key and decimal digits the same across the
 * texts.
 */
#include "messages.hpp"

#include <string>

namespace corvane::messages {

namespace {

constexpr char16_t kCrLf[] = u"\r\n";
// Ends the messages of a refused write. WriteFailed and the messages about something that already
// exists do without it.
constexpr char16_t kNotWritten[] = u"The data has not been written.";

// Quotes inside the text are not escaped: a'b becomes 'a'b'.
String Quoted(const String& text) { return u"'" + text + u"'"; }

// "Key 'k' in Section 's' of 'p'", as the value errors name a key.
String KeyInSection(const String& key, const String& section, const String& path) {
  return u"Key " + Quoted(key) + u" in Section " + Quoted(section) + u" of " + Quoted(path);
}

// Decimal digits of a plain number; callers add the sign.
String Digits(std::uint64_t n) {
  // std::to_string of an unsigned number gives ASCII digits alone, so widening each char to
  // char16_t changes nothing.
  const std::string ascii = std::to_string(n);
  return String(ascii.begin(), ascii.end());
}

}  // namespace

Error SectionNotFound(const String& section, const String& path) {
  return Error(errSectionNotFound, kSections,
               u"The Section " + Quoted(section) + u" does not exist in " + Quoted(path) + u".");
}

// Source and number differ from SectionNotFound, so a caller can tell a missing key from a missing
// section without reading the text.
Error KeyNotFound(const String& key, const String& section, const String& path) {
  return Error(errKeyNotFound, kKeys,
               u"The Key " + Quoted(key) + u" does not exist in Section " + Quoted(section) +
                   u" of " + Quoted(path) + u".");
}

// The limit in the text is built from MAX_PROFILE_CHARS and so follows that constant when it
// changes.
Error ValueTooLarge(const String& key, const String& section, const String& path) {
  return Error(errValueTooLarge, kKey,
               u"The value specified for " + KeyInSection(key, section, path) +
                   u" was too large ( more than " + Digits(MAX_PROFILE_CHARS) + u" bytes)." +
                   kCrLf + kNotWritten);
}

// Shares errIllegalChars with ValueUnrepresentable and with the refusals of names, so the number
// alone does not tell them apart; the description does.
Error ValueHasIllegalChars(const String& key, const String& section, const String& path) {
  return Error(errIllegalChars, kKey,
               u"The value specified for " + KeyInSection(key, section, path) +
                   u" contained illegal characters (ASCII values < 32)." + kCrLf + kNotWritten);
}

// For characters that the file's code page lacks, as opposed to the control characters of
// ValueHasIllegalChars.
Error ValueUnrepresentable(const String& key, const String& section, const String& path) {
  return Error(errIllegalChars, kKey,
               u"The value specified for " + KeyInSection(key, section, path) +
                   u" contained characters that cannot be stored in the file's code page." + kCrLf +
                   kNotWritten);
}

Error WriteFailed(const String& source, std::uint32_t code) {
  // The code is the platform's error code read as a signed number.
  const auto signedCode = static_cast<std::int32_t>(code);
  // A negative number brings its minus sign and any other a space, since the text before it ends
  // without one: 5 gives "was 5", and 0xFFFFFFFF, read as -1, gives "was-1". Widening to 64 bits
  // before the negation keeps the smallest value, -2147483648, from overflowing.
  const String formatted = signedCode < 0 ? u"-" + Digits(0 - static_cast<std::int64_t>(signedCode))
                                          : u" " + Digits(static_cast<std::uint64_t>(signedCode));
  return Error(errWriteFailed, source,
               u"Unable to write to the INI file. Error code was" + formatted);
}

// Quotes the name as the caller spelled it, which may differ from the spelling of the section
// already there.
Error SectionExists(const String& section, const String& path) {
  return Error(errSectionExists, kSections,
               u"Failed to add the Section " + Quoted(section) + u" to " + Quoted(path) +
                   u". A section with this name already exists.");
}

// The quoted name is the caller's, blanks included, although clsKeys::Add compares the trimmed
// form: adding " a " beside "a" reports " a ".
Error KeyExists(const String& key, const String& section, const String& path) {
  return Error(errKeyExists, kKeys,
               u"Failed to add the Key " + Quoted(key) + u" to Section " + Quoted(section) +
                   u" of " + Quoted(path) + u"." + kCrLf +
                   u"A Key with this name already exists at this location.");
}

// Both collections raise this, so the source comes from the caller. The name is quoted as it
// stands, and its line breaks therefore show up in the description too.
Error NameHasLineBreaks(const String& source, const String& name, const String& path) {
  return Error(errIllegalChars, source,
               u"The name " + Quoted(name) +
                   u" contains line breaks or NUL characters and cannot be written to " +
                   Quoted(path) + u"." + kCrLf + kNotWritten);
}

// The name is quoted untrimmed, so three spaces appear as three spaces between the quotes.
Error SectionNameBlank(const String& name, const String& path) {
  return Error(errIllegalChars, kSections,
               u"The name " + Quoted(name) + u" cannot be written as a section to " + Quoted(path) +
                   u": a section name must hold more than blanks." + kCrLf + kNotWritten);
}

Error KeyNameReadsOtherwise(const String& name, const String& path, KeyNameFault fault) {
  String rule;
  // There is no default case: a new KeyNameFault needs its own case here, or rule stays empty and
  // the message gives no reason.
  switch (fault) {
    case KeyNameFault::HoldsEquals:
      rule = u"a key name must not contain '='.";
      break;
    case KeyNameFault::StartsHeader:
      rule = u"a key name must not begin with '['.";
      break;
    case KeyNameFault::StartsComment:
      rule = u"a key name must not begin with ';', which starts a comment.";
      break;
  }
  return Error(errIllegalChars, kKeys,
               u"The name " + Quoted(name) + u" cannot be written as a key to " + Quoted(path) +
                   u": " + rule + kCrLf + kNotWritten);
}

// RaiseUnlessNameWritten chooses this for the status Unrepresentable and WriteFailed for other
// failures.
Error NameUnrepresentable(const String& source, const String& name, const String& path) {
  return Error(errIllegalChars, source,
               u"The name " + Quoted(name) +
                   u" contains characters that cannot be stored in the file's code page and "
                   u"cannot be written to " +
                   Quoted(path) + u"." + kCrLf + kNotWritten);
}

// Shares errFileExistence with FileMissing, its opposite, so only the description tells which of
// the two happened.
Error FileExists(const String& path) {
  return Error(errFileExistence, kHelper, u"The file " + Quoted(path) + u" already exists.");
}

Error FileMissing(const String& path) {
  return Error(errFileExistence, kHelper, u"The file " + Quoted(path) + u" does not exist.");
}

// Shares errBadPath with BadFileName; again the description alone separates them.
Error PathNotFound(const String& path) {
  return Error(errBadPath, kHelper, u"The path " + Quoted(path) + u" could not be found");
}

Error BadFileName(const String& path) {
  return Error(errBadPath, kHelper, u"Could not create the file " + Quoted(path));
}

Error ByteArrayEncode() {
  return Error(errByteArrayEncode, kCorvane, u"Unable to translate the specified byte array");
}

// Quotes the whole stored value, so the description grows with the length of that value.
Error ByteArrayDecode(const String& key, const String& section, const String& path,
                      const String& value) {
  return Error(errByteArrayDecode, kCorvane,
               u"Unable to translate the contents of " + KeyInSection(key, section, path) +
                   u" to a byte array." + kCrLf + u"The contents of the Key were: " +
                   Quoted(value) + u".");
}

// The name arrives as a String, so the caller must first turn the invalid bytes into some text
// that can be shown.
Error NameNotUtf8(const String& name, const String& path) {
  return Error(
      errIllegalChars, kIniFile,
      u"The name " + Quoted(name) + u" given for " + Quoted(path) + u" is not valid UTF-8.");
}

// Names the place of the value but does not quote the value itself.
Error ValueNotUtf8(const String& key, const String& section, const String& path) {
  return Error(errIllegalChars, kIniFile,
               u"The value specified for " + KeyInSection(key, section, path) +
                   u" is not valid UTF-8." + kCrLf + kNotWritten);
}

// Concerns text the file already holds, not a write, so kNotWritten is left out.
Error StoredNameNotUtf8(const String& name, const String& path) {
  return Error(errIllegalChars, kIniFile,
               u"The name " + Quoted(name) + u" in " + Quoted(path) +
                   u" is not text that UTF-8 can give unchanged.");
}

// Like StoredNameNotUtf8, reports a read and says nothing about writing.
Error StoredValueNotUtf8(const String& key, const String& section, const String& path) {
  return Error(errIllegalChars, kIniFile,
               u"The value of " + KeyInSection(key, section, path) +
                   u" is not text that UTF-8 can give unchanged.");
}

}  // namespace corvane::messages
