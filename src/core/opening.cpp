#include "core/opening.hpp"

#include "core/messages.hpp"
#include "core/wrap.hpp"

namespace corvane::detail {

namespace {

constexpr int kLooks = 3;  // tries of ExistingOrNew before it takes what is there for no file

// Runs an opening step; the one lower-layer condition the operation owns
// becomes errBadPath, every other error gets the helper as its source.
template <class Work>
void Translating(const Condition& condition, AutomationError (*translated)(const String&),
                 const String& path, Work&& work) {
  Wrapped(messages::kHelper, [&] {
    try {
      work();
    } catch (const AutomationError& e) {
      if (e.Number() == condition.number) throw translated(path);
      throw;
    }
  });
}

}  // namespace

void Opening::Existing(const String& path) const {
  Translating(errBadFileNameOrNumber, messages::BadFileName, path, [&] {
    if (!fileSystem_.IsFile(path)) throw messages::FileMissing(path);
  });
}

void Opening::New(const String& path) const {
  Translating(errPathNotFound, messages::PathNotFound, path, [&] {
    if (!Created(path)) throw messages::FileExists(path);
  });
}

void Opening::ExistingOrNew(const String& path) const {
  Wrapped(messages::kHelper, [&] {
    try {
      // Each look may lose a race with another program creating or deleting
      // the file; the next one then finds what that program left.
      for (int look = 0; look < kLooks; ++look) {
        if (fileSystem_.IsFile(path) || Created(path)) return;
      }
    } catch (const AutomationError& e) {
      if (e.Number() == errBadFileNameOrNumber.number) throw messages::BadFileName(path);
      if (e.Number() == errPathNotFound.number) throw messages::PathNotFound(path);
      throw;
    }
    // Something that is not a file is there, a directory say.
    throw messages::BadFileName(path);
  });
}

bool Opening::Created(const String& path) const {
  try {
    return fileSystem_.CreateExclusive(path);
  } catch (const AutomationError& e) {
    // These two already name the path where the callers raise them.
    if (e.Number() == errPathNotFound.number || e.Number() == errBadFileNameOrNumber.number) throw;
    throw messages::CreateFailed(path, e);
  }
}

}  // namespace corvane::detail
