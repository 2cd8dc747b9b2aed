/*
 * Creates or opens an INI file and hands back the loaded object tree for it. Both operations build
 * the full path, ask the file system about it, then make a root over the shared store and load it
 * with SetFile. The question and the load run inside one wrapper, so errors from either are
 * translated alike.
 */
#include "corvane/helper.hpp"

#include "../model/messages.hpp"
#include "../model/wrap.hpp"
#include "mod_main.hpp"

namespace corvane {

namespace {

// Runs an opening step; the one lower-layer condition the operation owns
// becomes errBadPath, every other error gets the helper as its source.
template <class Work>
Ref<clsCorvane> Translating(const Condition& condition, Error (*translated)(const String&),
                            const String& path, Work&& work) {
  return detail::Wrapped(messages::kHelper, [&] {
    try {
      return work();
    } catch (const Error& e) {
      if (e.number() == condition.number) throw translated(path);
      throw;
    }
  });
}

}  // namespace

clsHelper::clsHelper(std::shared_ptr<ProfileStore> store, std::shared_ptr<FileSystem> fileSystem)
    : store_(std::move(store)), fileSystem_(std::move(fileSystem)) {}

Ref<clsCorvane> clsHelper::CreateNew(String& sFile, const String& sDirectory) {
  // This also changes the caller's sFile: "app" in "C:\cfg" gives the path "C:\cfg\app.INI" and
  // leaves "app.INI" in sFile.
  const String path = modMain::BuildPath(sDirectory, sFile);
  return Translating(errPathNotFound, messages::PathNotFound, path, [&] {
    // The creation itself tells whether the file was there, so no earlier check can go stale.
    if (!fileSystem_->CreateExclusive(path)) throw messages::FileExists(path);
    Ref<clsCorvane> file = clsCorvane::Create(store_);
    file->SetFile(path);
    return file;
  });
}

Ref<clsCorvane> clsHelper::OpenExisting(String& sFile, const String& sDirectory) {
  const String path = modMain::BuildPath(sDirectory, sFile);
  return Translating(errBadFileNameOrNumber, messages::BadFileName, path, [&] {
    if (!fileSystem_->IsFile(path)) throw messages::FileMissing(path);
    Ref<clsCorvane> file = clsCorvane::Create(store_);
    file->SetFile(path);
    return file;
  });
}

}  // namespace corvane
