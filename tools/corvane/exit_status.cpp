/*
 * Turns a caught exception into one stderr line and an exit status, with StatusOf choosing the
 * status for corvane's own errors.
 */
#include "exit_status.hpp"

#include <iostream>

#include "corvane/error.hpp"

namespace corvane::tool {

ExitStatus StatusOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::MissingFile:
    case ErrorKind::MissingName:
      return kNotThere;
    case ErrorKind::ExistingName:
    case ErrorKind::Refused:
      return kRefused;
    case ErrorKind::ExistingFile:
    case ErrorKind::FileFailed:
    case ErrorKind::Other:
      break;
  }
  return kFileFailed;
}

ExitStatus Report(const std::exception& error) {
  std::cerr << "corvane: " << error.what() << '\n';
  // Other exceptions, such as the std::system_error of a failed stream, give a null pointer here
  // and so kFileFailed.
  const auto* corvaneError = dynamic_cast<const Error*>(&error);
  return corvaneError ? StatusOf(corvaneError->Kind()) : kFileFailed;
}

}  // namespace corvane::tool
