#pragma once

#include <exception>

#include "corvane/error.hpp"

// The command's exit statuses, and the one place errors become them.
namespace corvane::tool {

enum ExitStatus : int {
  kDone = 0,
  kNotThere = 1,    // the file, section or key asked for is not there
  kUsage = 2,       // the command line is wrong
  kFileFailed = 3,  // the file cannot be read or written
  kRefused = 4,     // a name or value the file cannot take
};

// The status for each kind of error: the command's one mapping of kinds.
ExitStatus StatusOf(ErrorKind kind);

// The status for an error the command could not complete through, after
// writing "corvane: <description>" to stderr.
ExitStatus Report(const std::exception& error);

}  // namespace corvane::tool
