#pragma once

#include <cstdint>

#include "core/errors.hpp"
#include "core/holdable.hpp"
#include "core/store.hpp"
#include "core/text.hpp"

// The library's own errors, each with its source and its description
// composed from the names concerned. The one place these texts live.
namespace corvane::messages {

inline constexpr char16_t kCorvane[] = u"Corvane.clsCorvane";
inline constexpr char16_t kSections[] = u"Corvane.clsSections";
inline constexpr char16_t kKeys[] = u"Corvane.clsKeys";
inline constexpr char16_t kKey[] = u"Corvane.clsKey";
inline constexpr char16_t kHelper[] = u"Corvane.clsHelper";
inline constexpr char16_t kIniFile[] = u"Corvane.IniFile";

AutomationError SectionNotFound(const String& section, const String& path);
AutomationError KeyNotFound(const String& key, const String& section, const String& path);

AutomationError ValueTooLarge(const String& key, const String& section, const String& path);
AutomationError ValueHasIllegalChars(const String& key, const String& section, const String& path);
AutomationError ValueUnrepresentable(const String& key, const String& section, const String& path);
// An edit the file's dialect cannot read back as asked: a flag or a repeat
// where it has none, or a line it would read otherwise.
AutomationError DialectCannotHold(const String& dialect, const String& key, const String& section,
                                  const String& path);
// A dialect other than the profile functions' own, over a store that has none.
AutomationError DialectUnavailable(const String& dialect, const String& path);
// A store write that failed: the automation surface gives the code alone.
AutomationError WriteFailed(const char16_t* source, const String& path,
                            const StoreFailure& failure);

AutomationError SectionExists(const String& section, const String& path);
AutomationError KeyExists(const String& key, const String& section, const String& path);
AutomationError NameHasLineBreaks(const String& source, const String& name, const String& path);
AutomationError SectionNameBlank(const String& name, const String& path);
// A key name's line that would read as something else, and why.
AutomationError KeyNameReadsOtherwise(const String& name, const String& path,
                                      holdable::NameFault fault);
AutomationError NameUnrepresentable(const String& source, const String& name, const String& path);

AutomationError FileExists(const String& path);
AutomationError FileMissing(const String& path);
AutomationError PathNotFound(const String& path);
AutomationError BadFileName(const String& path);
// A file that could not be created for cause, a lower layer's error: its
// number and automation text, shown naming the path and the reason.
AutomationError CreateFailed(const String& path, const AutomationError& cause);

AutomationError ByteArrayEncode();
AutomationError ByteArrayDecode(const String& key, const String& section, const String& path,
                                const String& value);

// Text of the UTF-8 interface that is not UTF-8: given by the caller, or
// held by the file in a form UTF-8 cannot give unchanged.
AutomationError NameNotUtf8(const String& name, const String& path);
AutomationError ValueNotUtf8(const String& key, const String& section, const String& path);
AutomationError StoredNameNotUtf8(const String& name, const String& path);
AutomationError StoredValueNotUtf8(const String& key, const String& section, const String& path);

// A value given for a line of its own that holds a line break or a NUL.
AutomationError ValueBreaksLine(const String& value);

// A value that a typed read of the UTF-8 interface cannot take as its
// type: an integer from least to most, an integer of any size (Python's),
// a number, or a boolean.
AutomationError NotAnInteger(const String& key, const String& section, const String& path,
                             const String& value, std::intmax_t least, std::uintmax_t most);
AutomationError NotAnyInteger(const String& key, const String& section, const String& path,
                              const String& value);
AutomationError NotANumber(const String& key, const String& section, const String& path,
                           const String& value);
AutomationError NotABoolean(const String& key, const String& section, const String& path,
                            const String& value);

// What the UTF-8 interface finds at a path: something that is not a file
// (the reason is the system's, "Is a directory"), or a file it cannot read.
AutomationError NotAFile(const String& path, const String& reason);
AutomationError FileUnreadable(const String& path, const StoreFailure& failure);

}  // namespace corvane::messages
