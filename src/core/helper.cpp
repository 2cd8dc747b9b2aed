/*
 * Builds the path, lets Opening create or check the file, and only then loads a file object from
 * it, so a call that throws on the way hands out no object.
 */
#include "core/helper.hpp"

#include "core/opening.hpp"
#include "core/paths.hpp"

namespace corvane {

clsHelper::clsHelper(std::shared_ptr<ProfileStore> store, std::shared_ptr<FileSystem> fileSystem)
    : store_(std::move(store)), fileSystem_(std::move(fileSystem)) {}

Ref<clsCorvane> clsHelper::CreateNew(String& sFile, const String& sDirectory) {
  const String path = modMain::BuildPath(sDirectory, sFile);
  detail::Opening(*fileSystem_).New(path);
  return Loaded(path);
}

Ref<clsCorvane> clsHelper::OpenExisting(String& sFile, const String& sDirectory) {
  const String path = modMain::BuildPath(sDirectory, sFile);
  detail::Opening(*fileSystem_).Existing(path);
  return Loaded(path);
}

Ref<clsCorvane> clsHelper::Loaded(const String& path) const {
  // Each call makes a new file object; all of them share this helper's store.
  Ref<clsCorvane> file = clsCorvane::Create(store_);
  file->SetFile(path);
  return file;
}

}  // namespace corvane
