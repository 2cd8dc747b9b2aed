#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "corvane/text.hpp"

namespace corvane {

// The library's own errors: errBase plus a code. Each is a failure status
// and reaches an automation client unchanged as the status of the call.
inline constexpr std::uint32_t errBase = 0x80040000;
inline constexpr std::uint32_t errFileExistence = errBase + 1002;
inline constexpr std::uint32_t errWriteFailed = errBase + 1003;
inline constexpr std::uint32_t errSectionNotFound = errBase + 1004;
inline constexpr std::uint32_t errSectionExists = errBase + 1005;
inline constexpr std::uint32_t errKeyExists = errBase + 1006;
inline constexpr std::uint32_t errKeyNotFound = errBase + 1007;
inline constexpr std::uint32_t errBadPath = errBase + 1008;
inline constexpr std::uint32_t errByteArrayEncode = errBase + 1009;
inline constexpr std::uint32_t errByteArrayDecode = errBase + 1010;
inline constexpr std::uint32_t errIllegalChars = errBase + 1011;
inline constexpr std::uint32_t errValueTooLarge = errBase + 1012;

// Conditions of lower layers, numbered in the automation convention
// (0x800A0000 plus the classic runtime error number) with the usual texts.
struct Condition {
  std::uint32_t number;
  const char16_t* description;
};
inline constexpr Condition errInvalidProcedureCall{0x800A0005,
                                                   u"Invalid procedure call or argument"};
inline constexpr Condition errOverflow{0x800A0006, u"Overflow"};
inline constexpr Condition errOutOfMemory{0x800A0007, u"Out of memory"};
inline constexpr Condition errBadFileNameOrNumber{0x800A0034, u"Bad file name or number"};
inline constexpr Condition errFileAlreadyExists{0x800A003A, u"File already exists"};
inline constexpr Condition errDeviceIO{0x800A0039, u"Device I/O error"};
inline constexpr Condition errDiskFull{0x800A003D, u"Disk full"};
inline constexpr Condition errPermissionDenied{0x800A0046, u"Permission denied"};
inline constexpr Condition errPathNotFound{0x800A004C, u"Path not found"};
inline constexpr Condition errDuplicateKey{
    0x800A01C9, u"This key is already associated with an element of this collection"};

// The one error type of the library: an automation error's number, source
// and description. No help file or context is ever given. what() is the
// description in UTF-8, so that a handler of std::exception shows it.
class Error : public std::runtime_error {
 public:
  Error(std::uint32_t number, String source, String description);
  Error(const Condition& condition, String source)
      : Error(condition.number, std::move(source), condition.description) {}

  std::uint32_t Number() const { return number_; }
  const String& Source() const { return source_; }
  const String& Description() const { return description_; }

  // The same error raised again by another class.
  Error WithSource(String source) const { return Error(number_, std::move(source), description_); }

 private:
  std::uint32_t number_;
  String source_;
  String description_;
};

}  // namespace corvane
