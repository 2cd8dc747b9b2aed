#include "core/errors.hpp"

#include "core/utf8.hpp"

namespace corvane {

namespace {

// The shown description as valid UTF-8 for what(). A name may hold what
// UTF-8 cannot (an unpaired surrogate of a UTF-16 file); only here, for
// showing, such a unit becomes U+FFFD.
std::string Shown(String description) {
  for (std::size_t i = 0; i < description.size(); ++i) {
    const char16_t unit = description[i];
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < description.size() &&
                      description[i + 1] >= 0xDC00 && description[i + 1] <= 0xDFFF;
    if (pair) {
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      description[i] = u'\uFFFD';
    }
  }
  return ToUtf8(description).value_or(std::string());
}

}  // namespace

ErrorKind KindOf(std::uint32_t number) {
  switch (number) {
    case errFileExistence:
      return ErrorKind::MissingFile;
    case errSectionNotFound:
    case errKeyNotFound:
      return ErrorKind::MissingName;
    case errSectionExists:
    case errKeyExists:
    case errDuplicateKey.number:
      return ErrorKind::ExistingName;
    case errFileAlreadyExists.number:
      return ErrorKind::ExistingFile;
    case errIllegalChars:
    case errValueTooLarge:
    case errByteArrayEncode:
    case errByteArrayDecode:
    case errTypeMismatch.number:
      return ErrorKind::Refused;
    case errWriteFailed:
    case errBadPath:
    case errBadFileNameOrNumber.number:
    case errDeviceIO.number:
    case errDiskFull.number:
    case errPermissionDenied.number:
    case errPathNotFound.number:
      return ErrorKind::FileFailed;
    default:
      // errInvalidProcedureCall, errOverflow, errOutOfMemory, and numbers
      // of lower layers the library does not know.
      return ErrorKind::Other;
  }
}

AutomationError::AutomationError(std::uint32_t number, String source, ErrorText description)
    : AutomationError(number, KindOf(number), std::move(source), std::move(description)) {}

AutomationError::AutomationError(std::uint32_t number, ErrorKind kind, String source,
                                 ErrorText description)
    : Error(number, kind, Shown(source), Shown(description.shown)),
      source_(std::move(source)),
      description_(std::move(description)) {}

}  // namespace corvane
