/*
 * Turns the verdicts of the name rules and of the store into the errors that messages composes.
 * The functions keep no state: two refuse a name by its form alone, one judges the result of a
 * finished write.
 */
#include "core/name_checks.hpp"

#include <algorithm>

#include "core/holdable.hpp"
#include "core/messages.hpp"
#include "core/names.hpp"

namespace corvane::detail {

// Blanks inside the name stay: "\tMy Key " becomes "My Key", and a name of blanks alone becomes
// empty.
String StoredName(const String& name) { return String(names::Trim<char16_t>(name)); }

void RefuseUnholdableSectionName(const String& name, const String& path) {
  switch (holdable::SectionNameFault<char16_t>(name)) {
    case holdable::NameFault::None:
      return;
    case holdable::NameFault::Blank:
      throw messages::SectionNameBlank(name, path);
    // Every fault other than Blank is reported as a line break, so a new NameFault for sections
    // needs its own case here.
    default:
      throw messages::NameHasLineBreaks(messages::kSections, name, path);
  }
}

void RefuseUnholdableKeyName(const String& name, const String& path) {
  const holdable::NameFault fault = holdable::KeyNameFault<char16_t>(name);
  if (fault == holdable::NameFault::None) return;
  if (fault == holdable::NameFault::LineBreak) {
    throw messages::NameHasLineBreaks(messages::kKeys, name, path);
  }
  throw messages::KeyNameReadsOtherwise(name, path, fault);
}

void RaiseUnlessNameWritten(const char16_t* source, const WriteResult& result, const String& name,
                            const String& path) {
  // Tested ahead of ok(), so that the error blames the name and not the store.
  if (result.status == WriteResult::Status::Unrepresentable) {
    throw messages::NameUnrepresentable(source, name, path);
  }
  if (!result.ok()) throw messages::WriteFailed(source, path, result.failure);
}

// Compares one by one, trimming both sides: " Key1" matches "KEY1 ". An empty list gives false.
bool NamesHold(const std::vector<String>& names, const String& name) {
  return std::any_of(names.begin(), names.end(), [&](const String& held) {
    return names::SameStoredName<char16_t>(held, name);
  });
}

}  // namespace corvane::detail
