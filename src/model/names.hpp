#pragma once

#include <vector>

#include "corvane/store.hpp"
#include "corvane/text.hpp"

// The names that an Add or a Remove is about to give the store. The tree
// holds every name as a fresh open of the file would read it, so that the
// tree and the file never disagree on which names they hold.
namespace corvane::detail {

// The name as the file reads it back: without blanks at either end.
String StoredName(const String& name);

// Raises errIllegalChars when the name holds CR, LF or NUL: written, such a
// name would add lines, even sections, to the file.
void RefuseLineBreaks(const char16_t* source, const String& name, const String& path);

// Raises errIllegalChars when the section name is empty once trimmed: the
// store would take it for the nameless lines before the first header.
void RefuseBlankSectionName(const String& name, const String& path);

// Raises errIllegalChars when the key line written for that name would read
// as another key ("a=b" as the key "a"), as a section header ("[k]=v") or
// as a comment (";k=v").
void RefuseKeyNameThatReadsOtherwise(const String& name, const String& path);

// Raises what keeps a write of that name from having happened: errIllegalChars
// when the store cannot represent the name, errWriteFailed when it failed.
void RaiseUnlessNameWritten(const char16_t* source, const WriteResult& result, const String& name,
                            const String& path);

// True when the store would take one of the names for name.
bool NamesHold(const std::vector<String>& names, const String& name);

}  // namespace corvane::detail
