/*
 * Builds the library's errors: each public function picks a number, a source and a wording, and
 * returns the error for its caller to throw. A wording is an ErrorText of two strings, exact for
 * the automation surface and shown for the other faces, and operator+ extends both side by side.
 * Quoted and kCrLf are the pieces whose two sides differ, so most messages are written once and
 * serve both. WriteFailed and CreateFailed put their two sides together by hand, because there the
 * shown one says more.
 */
#include "core/messages.hpp"

#include <string>

#include "core/windows_codes.hpp"

namespace corvane::messages {

namespace {

// A break between two sentences: the automation surface's CR LF, a space in
// the one line the other faces show.
const ErrorText kCrLf(u"\r\n", u" ");
// Closes the messages that refuse an edit, after a kCrLf. Errors about reading or finding
// something leave it out.
constexpr char16_t kNotWritten[] = u"The data has not been written.";

// Literals and plain strings convert to an ErrorText with the same text on both sides. One of the
// first two operands must already be a String or an ErrorText, since two literals cannot be added.
ErrorText operator+(ErrorText a, const ErrorText& b) {
  a.exact += b.exact;
  a.shown += b.shown;
  return a;
}

// The name with its control characters as C escapes ("\n", "\x01"), so
// that a message that quotes it stays one line.
String Escaped(const String& text) {
  constexpr char16_t kHex[] = u"0123456789abcdef";
  String out;
  out.reserve(text.size());
  for (const char16_t unit : text) {
    // DEL (0x7F) is escaped along with the units below 0x20; everything from 0x80 up passes
    // unchanged.
    if (unit >= 0x20 && unit != 0x7F) {
      out += unit;
      continue;
    }
    out += u'\\';
    switch (unit) {
      case u'\n':
        out += u'n';
        break;
      case u'\r':
        out += u'r';
        break;
      case u'\t':
        out += u't';
        break;
      case u'\0':
        out += u'0';
        break;
      default:
        // Two hex digits are enough, as only units below 0x20 and 0x7F get here: 0x1B gives "\x1b"
        // and 0x7F gives "\x7f".
        out += u'x';
        out += kHex[unit >> 4];
        out += kHex[unit & 0xF];
    }
  }
  return out;
}

// The exact side keeps the text unit for unit, control characters included; only the shown side is
// escaped. A name of a, line feed, b is quoted over two lines in the first and as 'a\nb' in the
// second.
ErrorText Quoted(const String& text) {
  return ErrorText(u"'" + text + u"'", u"'" + Escaped(text) + u"'");
}

// "Key 'k' in Section 's' of 'p'", as the value errors name a key.
ErrorText KeyInSection(const String& key, const String& section, const String& path) {
  return u"Key " + Quoted(key) + u" in Section " + Quoted(section) + u" of " + Quoted(path);
}

// Decimal digits of a plain number; callers add the sign.
String Digits(std::uint64_t n) {
  // std::to_string gives a narrow string only; its digits are ASCII, so copying them unit by unit
  // widens them correctly.
  const std::string ascii = std::to_string(n);
  return String(ascii.begin(), ascii.end());
}

// "The value 'v' of Key 'k' in Section 's' of 'p' is not <wanted>."
AutomationError NotOfType(const String& key, const String& section, const String& path,
                          const String& value, const ErrorText& wanted) {
  // Only the number of errTypeMismatch is taken, so that the text built here stands in place of a
  // general description.
  return AutomationError(errTypeMismatch.number, kIniFile,
                         u"The value " + Quoted(value) + u" of " +
                             KeyInSection(key, section, path) + u" is not " + wanted + u".");
}

}  // namespace

AutomationError SectionNotFound(const String& section, const String& path) {
  return AutomationError(
      errSectionNotFound, kSections,
      u"The Section " + Quoted(section) + u" does not exist in " + Quoted(path) + u".");
}

AutomationError KeyNotFound(const String& key, const String& section, const String& path) {
  return AutomationError(errKeyNotFound, kKeys,
                         u"The Key " + Quoted(key) + u" does not exist in Section " +
                             Quoted(section) + u" of " + Quoted(path) + u".");
}

// Errors about a value carry the key as their source, even when the keys collection did the
// writing; errors about a key's name carry the collection.
AutomationError ValueTooLarge(const String& key, const String& section, const String& path) {
  // The limit is printed from the constant that clsKeys::Write checks against, so the two cannot
  // drift apart.
  return AutomationError(errValueTooLarge, kKey,
                         u"The value specified for " + KeyInSection(key, section, path) +
                             u" was too large ( more than " + Digits(MAX_PROFILE_CHARS) +
                             u" bytes)." + kCrLf + kNotWritten);
}

AutomationError ValueHasIllegalChars(const String& key, const String& section, const String& path) {
  return AutomationError(errIllegalChars, kKey,
                         u"The value specified for " + KeyInSection(key, section, path) +
                             u" contained illegal characters (ASCII values < 32)." + kCrLf +
                             kNotWritten);
}

AutomationError ValueUnrepresentable(const String& key, const String& section, const String& path) {
  return AutomationError(
      errIllegalChars, kKey,
      u"The value specified for " + KeyInSection(key, section, path) +
          u" contained characters that cannot be stored in the file's code page." + kCrLf +
          kNotWritten);
}

// The caller passes no cause, so the parentheses list the possible ones.
AutomationError DialectCannotHold(const String& dialect, const String& key, const String& section,
                                  const String& path) {
  return AutomationError(errIllegalChars, kKey,
                         u"The " + dialect + u" dialect cannot read back that edit of " +
                             KeyInSection(key, section, path) +
                             u" (a key without a value, a repeated key, or a line it reads "
                             u"otherwise)." +
                             kCrLf + kNotWritten);
}

// Concerns a whole file rather than one edit, so it names no key and does not end in kNotWritten.
AutomationError DialectUnavailable(const String& dialect, const String& path) {
  return AutomationError(errIllegalChars, kCorvane,
                         Quoted(path) +
                             u" can be read only as the Windows profile functions "
                             u"read it here: the " +
                             dialect + u" dialect needs Corvane's own store.");
}

// The source is a parameter because the caller decides which class the failure is reported under;
// clsKeys passes messages::kKey.
AutomationError WriteFailed(const char16_t* source, const String& path,
                            const StoreFailure& failure) {
  // The code is the platform's error code read as a signed number.
  const auto signedCode = static_cast<std::int32_t>(failure.code);
  // The code is widened to 64 bits before it is negated, because the lowest 32-bit number has no
  // positive counterpart in 32 bits: -2147483648 becomes 2147483648 and gets its minus sign as
  // text.
  const String digits = signedCode < 0 ? u"-" + Digits(0 - static_cast<std::int64_t>(signedCode))
                                       : Digits(static_cast<std::uint64_t>(signedCode));
  // In the exact text the minus sign takes the place of the space: code 5 ends it with "was 5",
  // code -5 with "was-5". Clients may compare this text, so keep the spacing.
  const String exact = u"Unable to write to the INI file. Error code was" +
                       (signedCode < 0 ? digits : u" " + digits);
  // The other faces name the file and the system's reason too.
  String shown = u"Unable to write to the INI file " + Quoted(path).shown;
  // The reason is optional; without one the path is followed directly by the error code in
  // parentheses.
  if (!failure.reason.empty()) shown += u": " + failure.reason;
  shown += u" (error code " + digits + u").";
  return AutomationError(errWriteFailed, source, ErrorText(exact, std::move(shown)));
}

AutomationError SectionExists(const String& section, const String& path) {
  return AutomationError(errSectionExists, kSections,
                         u"Failed to add the Section " + Quoted(section) + u" to " + Quoted(path) +
                             u". A section with this name already exists.");
}

// The key is quoted as the caller passed it; clsKeys::Add raises this both for a key it holds and
// for one found only in the file.
AutomationError KeyExists(const String& key, const String& section, const String& path) {
  return AutomationError(errKeyExists, kKeys,
                         u"Failed to add the Key " + Quoted(key) + u" to Section " +
                             Quoted(section) + u" of " + Quoted(path) + u"." + kCrLf +
                             u"A Key with this name already exists at this location.");
}

// Serves more than one collection, so the caller names the source.
AutomationError NameHasLineBreaks(const String& source, const String& name, const String& path) {
  return AutomationError(errIllegalChars, source,
                         u"The name " + Quoted(name) +
                             u" contains line breaks or NUL characters and cannot be written to " +
                             Quoted(path) + u"." + kCrLf + kNotWritten);
}

// The quotes matter here, as they are what makes a name of blanks visible in the message.
AutomationError SectionNameBlank(const String& name, const String& path) {
  return AutomationError(errIllegalChars, kSections,
                         u"The name " + Quoted(name) + u" cannot be written as a section to " +
                             Quoted(path) + u": a section name must hold more than blanks." +
                             kCrLf + kNotWritten);
}

// The fault selects the clause after the colon, so the user learns which rule the name broke.
AutomationError KeyNameReadsOtherwise(const String& name, const String& path,
                                      holdable::NameFault fault) {
  const char16_t* rule = u"";
  switch (fault) {
    case holdable::NameFault::HoldsEquals:
      rule = u"a key name must not contain '='.";
      break;
    case holdable::NameFault::StartsHeader:
      rule = u"a key name must not begin with '['.";
      break;
    case holdable::NameFault::StartsComment:
      rule = u"a key name must not begin with ';', which starts a comment.";
      break;
    // Listed instead of covered by a default, so that a compiler that warns about unhandled
    // enumerators points here when a fault is added. Line breaks have their own wording in
    // NameHasLineBreaks.
    case holdable::NameFault::None:
    case holdable::NameFault::LineBreak:
    case holdable::NameFault::Blank:
      break;
  }
  return AutomationError(errIllegalChars, kKeys,
                         u"The name " + Quoted(name) + u" cannot be written as a key to " +
                             Quoted(path) + u": " + rule + kCrLf + kNotWritten);
}

// About the name alone; a value the code page cannot hold is ValueUnrepresentable.
// clsKeys::RaiseUnlessAdded chooses between the two.
AutomationError NameUnrepresentable(const String& source, const String& name, const String& path) {
  return AutomationError(
      errIllegalChars, source,
      u"The name " + Quoted(name) +
          u" contains characters that cannot be stored in the file's code page and "
          u"cannot be written to " +
          Quoted(path) + u"." + kCrLf + kNotWritten);
}

// Shares its number with FileMissing, so the kind ExistingFile is what lets code tell the two
// apart.
AutomationError FileExists(const String& path) {
  return AutomationError(errFileExistence, ErrorKind::ExistingFile, kHelper,
                         u"The file " + Quoted(path) + u" already exists.");
}

AutomationError FileMissing(const String& path) {
  return AutomationError(errFileExistence, kHelper,
                         u"The file " + Quoted(path) + u" does not exist.");
}

// Has the same number and source as BadFileName; only the text differs.
AutomationError PathNotFound(const String& path) {
  return AutomationError(errBadPath, kHelper, u"The path " + Quoted(path) + u" could not be found");
}

AutomationError BadFileName(const String& path) {
  return AutomationError(errBadPath, kHelper, u"Could not create the file " + Quoted(path));
}

// Number, kind, source and exact description are the cause's own, so an automation client sees the
// original error. Only the shown text gains the file that could not be created.
AutomationError CreateFailed(const String& path, const AutomationError& cause) {
  return AutomationError(
      cause.Number(), cause.Kind(), cause.AutomationSource(),
      ErrorText(cause.Description(), u"Could not create the file " + Quoted(path).shown + u": " +
                                         cause.ShownDescription() + u"."));
}

AutomationError ByteArrayEncode() {
  return AutomationError(errByteArrayEncode, kCorvane,
                         u"Unable to translate the specified byte array");
}

// Quotes the whole stored value, so the message grows with it.
AutomationError ByteArrayDecode(const String& key, const String& section, const String& path,
                                const String& value) {
  return AutomationError(errByteArrayDecode, kCorvane,
                         u"Unable to translate the contents of " +
                             KeyInSection(key, section, path) + u" to a byte array." + kCrLf +
                             u"The contents of the Key were: " + Quoted(value) + u".");
}

AutomationError NameNotUtf8(const String& name, const String& path) {
  return AutomationError(
      errIllegalChars, kIniFile,
      u"The name " + Quoted(name) + u" given for " + Quoted(path) + u" is not valid UTF-8.");
}

AutomationError ValueNotUtf8(const String& key, const String& section, const String& path) {
  return AutomationError(errIllegalChars, kIniFile,
                         u"The value specified for " + KeyInSection(key, section, path) +
                             u" is not valid UTF-8." + kCrLf + kNotWritten);
}

// For a name found in the file, where NameNotUtf8 is for one the caller gave. A lone surrogate is
// an example: UTF-16 units can hold it, but UTF-8 has no form for it.
AutomationError StoredNameNotUtf8(const String& name, const String& path) {
  return AutomationError(errIllegalChars, kIniFile,
                         u"The name " + Quoted(name) + u" in " + Quoted(path) +
                             u" is not text that UTF-8 can give unchanged.");
}

AutomationError StoredValueNotUtf8(const String& key, const String& section, const String& path) {
  return AutomationError(errIllegalChars, kIniFile,
                         u"The value of " + KeyInSection(key, section, path) +
                             u" is not text that UTF-8 can give unchanged.");
}

// Names neither key nor file, only the value. Quoted escapes the break itself, so the shown
// message still fits on one line.
AutomationError ValueBreaksLine(const String& value) {
  return AutomationError(errIllegalChars, kIniFile,
                         u"The value " + Quoted(value) +
                             u" contains line breaks or NUL characters, which no line can hold.");
}

// The upper bound is unsigned so that the largest unsigned type's range can be named too.
AutomationError NotAnInteger(const String& key, const String& section, const String& path,
                             const String& value, std::intmax_t least, std::uintmax_t most) {
  // Negating after the cast to unsigned is defined for every least, even the lowest, where signed
  // negation would overflow. For -128 the cast wraps around, 0 minus that is 128, and the sign is
  // added as text.
  const String low = least < 0 ? u"-" + Digits(0 - static_cast<std::uintmax_t>(least))
                               : Digits(static_cast<std::uintmax_t>(least));
  return NotOfType(key, section, path, value, u"an integer from " + low + u" to " + Digits(most));
}

AutomationError NotAnyInteger(const String& key, const String& section, const String& path,
                              const String& value) {
  return NotOfType(key, section, path, value, u"an integer");
}

AutomationError NotANumber(const String& key, const String& section, const String& path,
                           const String& value) {
  return NotOfType(key, section, path, value, u"a number");
}

// The accepted words are fixed text here, so a change to what is read as a boolean needs a change
// to this list.
AutomationError NotABoolean(const String& key, const String& section, const String& path,
                            const String& value) {
  return NotOfType(key, section, path, value, u"a boolean (1, yes, true, on or 0, no, false, off)");
}

// The full stop is added here, so the reason should come without one.
AutomationError NotAFile(const String& path, const String& reason) {
  return AutomationError(
      errBadPath, kIniFile,
      u"The path " + Quoted(path) + u" cannot be opened as a file: " + reason + u".");
}

// The error code decides the number through its Condition. The text prefers the system's reason
// and falls back on the condition's description when there is none, so the colon is not left
// without an explanation.
AutomationError FileUnreadable(const String& path, const StoreFailure& failure) {
  const Condition& condition = windows_codes::ConditionOf(failure.code);
  return AutomationError(
      condition.number, ErrorKind::FileFailed, kIniFile,
      u"Unable to read the INI file " + Quoted(path) + u": " +
          (failure.reason.empty() ? String(condition.description) : failure.reason) + u".");
}

}  // namespace corvane::messages
