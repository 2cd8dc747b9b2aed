#pragma once

#include <vector>

#include "corvane/store.hpp"
#include "corvane/text.hpp"

// Tests on the names of sections and keys that an Add is about to write.
namespace corvane::detail {

// Raises errIllegalChars when the name holds CR, LF or NUL: written, such a
// name would add lines, even sections, to the file.
void RefuseLineBreaks(const char16_t* source, const String& name, const String& path);

// Raises errIllegalChars when the key line written for that name would read
// as another key ("a=b" as the key "a") or as a section header ("[k]=v").
void RefuseKeyNameThatReadsOtherwise(const String& name, const String& path);

// Raises what keeps a write of that name from having happened: errIllegalChars
// when the store cannot represent the name, errWriteFailed when it failed.
void RaiseUnlessNameWritten(const char16_t* source, const WriteResult& result, const String& name,
                            const String& path);

// True when the store would take the two names for one: equal once trimmed
// of blanks and tabs, ignoring ASCII case.
bool SameStoredName(const String& a, const String& b);

// True when one of the section's lines is a key line for that key name.
bool LinesHoldKey(const std::vector<String>& lines, const String& key);

}  // namespace corvane::detail
