#pragma once

#include <optional>

#include "core/text.hpp"

namespace corvane {

// The two file-system steps of opening and creating files. Failures other
// than those stated are raised as corvane::Error with the automation
// numbers of the catalogue's lower-layer conditions (errors.hpp).
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True when path names an existing regular file, hidden or not. Exact: a
  // wildcard matches nothing else, and a directory is not a file.
  // Raises errBadFileNameOrNumber when path cannot name a file.
  virtual bool IsFile(const String& path) = 0;

  // Creates an empty file at path exclusively and closes it again. Returns
  // false, touching nothing, when anything exists at path at that moment.
  // Raises errPathNotFound when the directory is missing; every failure
  // shows the operating system's reason ("Permission denied").
  virtual bool CreateExclusive(const String& path) = 0;

  // Why what is at path cannot be opened as a file, in the operating
  // system's words ("Is a directory"); none when nothing is there or a
  // regular file is.
  virtual std::optional<String> NotAFile(const String& path) = 0;
};

}  // namespace corvane
