#pragma once

#include <memory>

#include "core/filesystem.hpp"
#include "core/model.hpp"

namespace corvane::detail {

// Opening and creating the file at a path used exactly as given: what
// clsHelper does once it has composed the path, and what the UTF-8
// interface does with the caller's path. Errors carry the helper's source.
class Opening {
 public:
  Opening(std::shared_ptr<ProfileStore> store, FileSystem& fileSystem)
      : store_(std::move(store)), fileSystem_(fileSystem) {}

  // The existing file, its tree loaded. Raises errFileExistence when no
  // file is there, errBadPath when path cannot name a file.
  Ref<clsCorvane> Existing(const String& path) const;
  // Creates the file empty and exclusively, then opens it. Raises
  // errFileExistence when anything is there, errBadPath when its directory
  // is missing.
  Ref<clsCorvane> New(const String& path) const;
  // The existing file, or else a new empty one, as each of the two would
  // open it, whichever another program's creating or deleting the file
  // leaves. Raises errBadPath when what is there is not a file or its
  // directory is missing.
  Ref<clsCorvane> ExistingOrNew(const String& path) const;

 private:
  // CreateExclusive, its failures naming the path.
  bool Created(const String& path) const;
  Ref<clsCorvane> Loaded(const String& path) const;

  std::shared_ptr<ProfileStore> store_;
  FileSystem& fileSystem_;
};

}  // namespace corvane::detail
