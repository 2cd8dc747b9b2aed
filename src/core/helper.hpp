#pragma once

#include <memory>

#include "core/filesystem.hpp"
#include "core/model.hpp"

namespace corvane {

// The entry point: hands out file objects. Holds no state of its own beyond
// the platform services it works through.
class clsHelper {
 public:
  clsHelper(std::shared_ptr<ProfileStore> store, std::shared_ptr<FileSystem> fileSystem);

  // Creates the file empty (exclusively) and opens it. sFile gains ".INI"
  // when it lacks it, also when the call then fails. Wraps.
  Ref<clsCorvane> CreateNew(String& sFile, const String& sDirectory = {});
  // Opens an existing file and loads its tree. sFile as above. Wraps.
  Ref<clsCorvane> OpenExisting(String& sFile, const String& sDirectory = {});

 private:
  // The file object of the file at path, its tree loaded.
  Ref<clsCorvane> Loaded(const String& path) const;

  std::shared_ptr<ProfileStore> store_;
  std::shared_ptr<FileSystem> fileSystem_;
};

}  // namespace corvane
