#include "entry/opening.hpp"

#include "../model/messages.hpp"
#include "../model/wrap.hpp"

namespace corvane::detail {

namespace {

// Runs an opening step; the one lower-layer condition the operation owns
// becomes errBadPath, every other error gets the helper as its source.
template <class Work>
Ref<clsCorvane> Translating(const Condition& condition, Error (*translated)(const String&),
                            const String& path, Work&& work) {
  return Wrapped(messages::kHelper, [&] {
    try {
      return work();
    } catch (const Error& e) {
      if (e.Number() == condition.number) throw translated(path);
      throw;
    }
  });
}

}  // namespace

Ref<clsCorvane> Opening::Existing(const String& path) const {
  return Translating(errBadFileNameOrNumber, messages::BadFileName, path, [&] {
    if (!fileSystem_.IsFile(path)) throw messages::FileMissing(path);
    return Loaded(path);
  });
}

Ref<clsCorvane> Opening::New(const String& path) const {
  return Translating(errPathNotFound, messages::PathNotFound, path, [&] {
    if (!fileSystem_.CreateExclusive(path)) throw messages::FileExists(path);
    return Loaded(path);
  });
}

Ref<clsCorvane> Opening::Loaded(const String& path) const {
  Ref<clsCorvane> file = clsCorvane::Create(store_);
  file->SetFile(path);
  return file;
}

}  // namespace corvane::detail
