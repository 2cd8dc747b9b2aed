#pragma once

#include "core/filesystem.hpp"
#include "core/text.hpp"

namespace corvane::detail {

// The file-system steps of opening and creating the file at a path used
// exactly as given: what clsHelper does once it has composed the path, and
// what the UTF-8 interface does with the caller's path, before either
// reads the file. Errors carry the helper's source.
class Opening {
 public:
  explicit Opening(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

  // Raises errFileExistence when no file is there, errBadPath when path
  // cannot name a file.
  void Existing(const String& path) const;
  // Creates the file empty and exclusively. Raises errFileExistence when
  // anything is there, errBadPath when its directory is missing.
  void New(const String& path) const;
  // The existing file, or else a new empty one, as each of the two would
  // open it, whichever another program's creating or deleting the file
  // leaves. Raises errBadPath when what is there is not a file or its
  // directory is missing.
  void ExistingOrNew(const String& path) const;

 private:
  // CreateExclusive, its failures naming the path.
  bool Created(const String& path) const;

  FileSystem& fileSystem_;
};

}  // namespace corvane::detail
