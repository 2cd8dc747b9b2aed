/*
 * Guards the names an edit hands to the store, before and after the write. Beforehand, the UTF-16
 * and UTF-8 entry points share one template per kind of name, which turns the fault found by
 * holdable into an error. Afterwards, the store's result is turned into an error in the same way.
 */
#include "core/name_checks.hpp"

#include <algorithm>

#include "core/holdable.hpp"
#include "core/messages.hpp"
#include "core/names.hpp"
#include "core/utf8.hpp"

namespace corvane::detail {

// Blanks inside the name stay: " a b\t" becomes "a b", and a name of blanks alone becomes empty.
String StoredName(const String& name) { return String(names::Trim<char16_t>(name)); }

namespace {

// The name as a message gives it; converted only when one is raised.
String Named(std::u16string_view name) { return String(name); }
String Named(std::string_view name) { return FromUtf8(name); }

template <class Unit>
void RefuseSection(names::View<Unit> name, const String& path) {
  switch (holdable::SectionNameFault<Unit>(name)) {
    case holdable::NameFault::None:
      return;
    case holdable::NameFault::Blank:
      throw messages::SectionNameBlank(Named(name), path);
    // Every fault other than None and Blank is reported as a line break, so a new kind of section
    // fault needs its own case.
    default:
      throw messages::NameHasLineBreaks(messages::kSections, Named(name), path);
  }
}

template <class Unit>
void RefuseKey(names::View<Unit> name, const String& path) {
  const holdable::NameFault fault = holdable::KeyNameFault<Unit>(name);
  if (fault == holdable::NameFault::None) return;
  if (fault == holdable::NameFault::LineBreak) {
    throw messages::NameHasLineBreaks(messages::kKeys, Named(name), path);
  }
  // The fault goes along, since the message's reason depends on it.
  throw messages::KeyNameReadsOtherwise(Named(name), path, fault);
}

}  // namespace

void RefuseUnholdableSectionName(std::u16string_view name, const String& path) {
  RefuseSection(name, path);
}

void RefuseUnholdableSectionName(std::string_view name, const String& path) {
  RefuseSection(name, path);
}

void RefuseUnholdableKeyName(std::u16string_view name, const String& path) {
  RefuseKey(name, path);
}

void RefuseUnholdableKeyName(std::string_view name, const String& path) { RefuseKey(name, path); }

void RaiseUnlessNameWritten(const char16_t* source, const WriteResult& result, const String& name,
                            const String& path) {
  // Tested before ok(), so that an unrepresentable name gets its own error, not the general write
  // failure.
  if (result.status == WriteResult::Status::Unrepresentable) {
    throw messages::NameUnrepresentable(source, name, path);
  }
  if (!result.ok()) throw messages::WriteFailed(source, path, result.failure);
}

// Compares one by one, trimming and folding both sides: a held "Key" matches " KEY ". An empty
// list gives false.
bool NamesHold(const std::vector<String>& names, const String& name) {
  return std::any_of(names.begin(), names.end(), [&](const String& held) {
    return names::SameStoredName<char16_t>(held, name);
  });
}

}  // namespace corvane::detail
