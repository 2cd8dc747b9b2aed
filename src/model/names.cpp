/*
 * Trims, checks and compares names around the store's writes. The Refuse functions throw or do
 * nothing, so they must run before a write, while RaiseUnlessNameWritten judges the result after
 * it. Trimming and comparing are left to the shared templates, used here for UTF-16.
 */
#include "names.hpp"

#include <algorithm>

#include "corvane/names.hpp"
#include "messages.hpp"

namespace corvane::detail {

String StoredName(const String& name) { return String(names::Trim<char16_t>(name)); }

void RefuseLineBreaks(const char16_t* source, const String& name, const String& path) {
  // The explicit length 3 keeps the NUL in the set; without it the view would end after CR and LF.
  if (name.find_first_of(std::u16string_view(u"\r\n\0", 3)) != String::npos) {
    throw messages::NameHasLineBreaks(source, name, path);
  }
}

void RefuseBlankSectionName(const String& name, const String& path) {
  if (names::Trim<char16_t>(name).empty()) throw messages::SectionNameBlank(name, path);
}

void RefuseKeyNameThatReadsOtherwise(const String& name, const String& path) {
  // An equals sign counts anywhere in the name, but '[' and ';' only as the first character after
  // trimming: " ;k" is refused and "k;" passes.
  if (name.find(u'=') != String::npos) {
    throw messages::KeyNameReadsOtherwise(name, path, messages::KeyNameFault::HoldsEquals);
  }
  const std::u16string_view trimmed = names::Trim<char16_t>(name);
  if (trimmed.starts_with(u'[')) {
    throw messages::KeyNameReadsOtherwise(name, path, messages::KeyNameFault::StartsHeader);
  }
  if (trimmed.starts_with(u';')) {
    throw messages::KeyNameReadsOtherwise(name, path, messages::KeyNameFault::StartsComment);
  }
}

void RaiseUnlessNameWritten(const char16_t* source, const WriteResult& result, const String& name,
                            const String& path) {
  if (result.status == WriteResult::Status::Unrepresentable) {
    throw messages::NameUnrepresentable(source, name, path);
  }
  if (!result.ok()) throw messages::WriteFailed(source, result.code);
}

bool NamesHold(const std::vector<String>& names, const String& name) {
  return std::any_of(names.begin(), names.end(), [&](const String& held) {
    return names::SameStoredName<char16_t>(held, name);
  });
}

}  // namespace corvane::detail
