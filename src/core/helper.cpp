/*
 * Joins the directory and name into one path and passes it to a temporary Opening, which does the
 * creating or opening with the store and file system held here.
 */
#include "core/helper.hpp"

#include "core/opening.hpp"
#include "core/paths.hpp"

namespace corvane {

clsHelper::clsHelper(std::shared_ptr<ProfileStore> store, std::shared_ptr<FileSystem> fileSystem)
    : store_(std::move(store)), fileSystem_(std::move(fileSystem)) {}

Ref<clsCorvane> clsHelper::CreateNew(String& sFile, const String& sDirectory) {
  return detail::Opening(store_, *fileSystem_).New(modMain::BuildPath(sDirectory, sFile));
}

Ref<clsCorvane> clsHelper::OpenExisting(String& sFile, const String& sDirectory) {
  return detail::Opening(store_, *fileSystem_).Existing(modMain::BuildPath(sDirectory, sFile));
}

}  // namespace corvane
