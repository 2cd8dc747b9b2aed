#pragma once

#include <string_view>
#include <vector>

#include "core/store.hpp"
#include "core/text.hpp"

// The names that an edit is about to give the store. The tree holds every
// name as a fresh open of the file would read it, so that the tree and the
// file never disagree on which names they hold.
namespace corvane::detail {

// The name as the file reads it back: without blanks at either end.
String StoredName(const String& name);

// Raise errIllegalChars, with the message for what is wrong, unless the
// file can hold the name as written (core/holdable.hpp): as a section's, or
// as a key's. The name in the tree's text, or in UTF-8 (valid).
void RefuseUnholdableSectionName(std::u16string_view name, const String& path);
void RefuseUnholdableSectionName(std::string_view name, const String& path);
void RefuseUnholdableKeyName(std::u16string_view name, const String& path);
void RefuseUnholdableKeyName(std::string_view name, const String& path);

// Raises what keeps a write of that name from having happened: errIllegalChars
// when the store cannot represent the name, errWriteFailed when it failed.
void RaiseUnlessNameWritten(const char16_t* source, const WriteResult& result, const String& name,
                            const String& path);

// True when the store would take one of the names for name.
bool NamesHold(const std::vector<String>& names, const String& name);

}  // namespace corvane::detail
