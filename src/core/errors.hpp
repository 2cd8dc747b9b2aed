#pragma once

#include <cstdint>
#include <string>

#include "core/text.hpp"
#include "corvane/error.hpp"

namespace corvane {

// Conditions of lower layers, numbered in the automation convention
// (0x800A0000 plus the classic runtime error number) with the usual texts.
struct Condition {
  std::uint32_t number;
  const char16_t* description;
};
inline constexpr Condition errInvalidProcedureCall{0x800A0005,
                                                   u"Invalid procedure call or argument"};
inline constexpr Condition errOverflow{0x800A0006, u"Overflow"};
inline constexpr Condition errTypeMismatch{0x800A000D, u"Type mismatch"};
inline constexpr Condition errOutOfMemory{0x800A0007, u"Out of memory"};
inline constexpr Condition errBadFileNameOrNumber{0x800A0034, u"Bad file name or number"};
inline constexpr Condition errFileAlreadyExists{0x800A003A, u"File already exists"};
inline constexpr Condition errDeviceIO{0x800A0039, u"Device I/O error"};
inline constexpr Condition errDiskFull{0x800A003D, u"Disk full"};
inline constexpr Condition errPermissionDenied{0x800A0046, u"Permission denied"};
inline constexpr Condition errPathNotFound{0x800A004C, u"Path not found"};
inline constexpr Condition errDuplicateKey{
    0x800A01C9, u"This key is already associated with an element of this collection"};

// The kind of every number of the catalogue and of the lower layers'
// conditions: the one table of kinds. errFileExistence is MissingFile here;
// the one error that raises it for a file already there says so itself.
ErrorKind KindOf(std::uint32_t number);

// A description twice: exactly as the automation surface gives it, and as
// the other faces show it (one line, control characters in names escaped,
// the operating system's reason named).
struct ErrorText {
  ErrorText(const char16_t* text) : exact(text), shown(text) {}    // NOLINT: a plain text
  ErrorText(String text) : exact(text), shown(std::move(text)) {}  // NOLINT: a plain text
  ErrorText(String exactText, String shownText)
      : exact(std::move(exactText)), shown(std::move(shownText)) {}

  String exact;
  String shown;
};

// An error as the core raises it: an automation error's number, source and
// description (no help file or context is ever given), and, as every face
// sees it, a corvane::Error in UTF-8.
class AutomationError : public Error {
 public:
  AutomationError(std::uint32_t number, String source, ErrorText description);
  AutomationError(std::uint32_t number, ErrorKind kind, String source, ErrorText description);
  AutomationError(const Condition& condition, String source)
      : AutomationError(condition.number, std::move(source), ErrorText(condition.description)) {}

  const String& AutomationSource() const { return source_; }
  const String& Description() const { return description_.exact; }
  // The description as the other faces show it.
  const String& ShownDescription() const { return description_.shown; }

  // The same error raised again by another class.
  AutomationError WithSource(String source) const {
    return AutomationError(Number(), Kind(), std::move(source), description_);
  }

 private:
  String source_;
  ErrorText description_;
};

}  // namespace corvane
