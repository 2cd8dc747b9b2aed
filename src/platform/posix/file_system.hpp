#pragma once

#include "core/filesystem.hpp"

namespace corvane::posix {

// The file system steps of opening and creating files, on Linux. Paths are
// read as NativePath reads them (a backslash separates directories).
// Errors are raised as corvane::AutomationError with an empty source (the caller
// raises them again as its own):
// - a path that cannot name a file (empty, with a NUL, too long):
//   errBadFileNameOrNumber;
// - a missing directory: errPathNotFound;
// - access denied: errPermissionDenied; no space left: errDiskFull;
// - anything else: errDeviceIO.
class PosixFileSystem : public FileSystem {
 public:
  // Reads the file's status (stat): true for a regular file, hidden or not;
  // false when nothing is there or it is not a regular file (a directory).
  // A missing directory on the way is nothing there, not an error.
  bool IsFile(const String& path) override;

  // Creates the empty file (O_CREAT | O_EXCL) and closes it at once; false,
  // touching nothing, when anything exists at path.
  bool CreateExclusive(const String& path) override;

  // "Is a directory", "Not a regular file", or the reason stat gives (a
  // loop of symbolic links, a denied search); none for a file or nothing.
  std::optional<String> NotAFile(const String& path) override;
};

}  // namespace corvane::posix
