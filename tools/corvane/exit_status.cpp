#include "exit_status.hpp"

#include <iostream>
#include <string>

#include "corvane/errors.hpp"

namespace corvane::tool {

namespace {

ExitStatus StatusOf(const Error& error) {
  switch (error.Number()) {
    case errFileExistence:
      // Only opening for a read raises it: the file is not there.
      return kNotThere;
    case errSectionNotFound:
    case errKeyNotFound:
      return kNotThere;
    case errIllegalChars:
    case errValueTooLarge:
    case errSectionExists:
    case errKeyExists:
      return kRefused;
    default:
      // errBadPath, errWriteFailed and the file system's own conditions.
      return kFileFailed;
  }
}

}  // namespace

ExitStatus Report(const std::exception& error) {
  // Descriptions break their lines as CR LF; a terminal wants its own.
  std::string description = error.what();
  for (std::size_t at = description.find("\r\n"); at != std::string::npos;
       at = description.find("\r\n", at)) {
    description.erase(at, 1);
  }
  std::cerr << "corvane: " << description << '\n';
  const auto* corvaneError = dynamic_cast<const Error*>(&error);
  return corvaneError ? StatusOf(*corvaneError) : kFileFailed;
}

}  // namespace corvane::tool
