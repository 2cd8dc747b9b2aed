#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The one error type Corvane raises, and its catalogue of numbers.

// What the shared library exports: the classes of these headers, and
// nothing of its insides, which it builds with hidden visibility. A
// corvane::Error thrown inside it is then caught as one by its users.
#if defined(__GNUC__) && !defined(_WIN32)
#define CORVANE_API __attribute__((visibility("default")))
#else
#define CORVANE_API
#endif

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

// What a failure means to a program that reacts to it, whatever its number.
// The command's exit statuses and the Python module's exception classes are
// each a mapping of it.
enum class ErrorKind {
  MissingFile,   // no file is at the path
  MissingName,   // the section or key is not in the file
  ExistingFile,  // something is at the path already
  ExistingName,  // the section or key is in the file already
  Refused,       // a name or value the file cannot hold as given; nothing was written
  FileFailed,    // the file cannot be read or written (permissions, a directory, a full disk)
  Other,         // anything else (memory ran out, a count beyond its range)
};

// A std::runtime_error, so that catch (const std::exception& e) shows it:
// what() is the description in UTF-8, on one line, naming the file, section
// and key concerned (a control character in a quoted name shows escaped, as
// "\n" or "\x01") and, for a file that cannot be read or written, the
// operating system's reason.
//   try { corvane::IniFile::Open("none.ini"); }
//   catch (const corvane::Error& e) { std::cout << e.what(); }
//   // The file 'none.ini' does not exist.
class CORVANE_API Error : public std::runtime_error {
 public:
  Error(std::uint32_t number, ErrorKind kind, std::string source, const std::string& description)
      : std::runtime_error(description), number_(number), kind_(kind), source_(std::move(source)) {}

  // One of the err* numbers above, or a lower layer's (0x800A0046 for
  // "Permission denied", 0x800A000D "Type mismatch" for a typed read of a
  // value that is not of its type).
  std::uint32_t Number() const noexcept { return number_; }
  ErrorKind Kind() const noexcept { return kind_; }
  // The class that raised it, in UTF-8: "Corvane.IniFile", "Corvane.clsKeys".
  const std::string& Source() const noexcept { return source_; }

 private:
  std::uint32_t number_;
  ErrorKind kind_;
  std::string source_;
};

}  // namespace corvane
