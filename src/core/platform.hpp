#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/dialect_store.hpp"
#include "core/filesystem.hpp"
#include "core/store.hpp"

namespace corvane::detail {

// The platform's profile store and file system, for the UTF-8 interface,
// and the store of the named dialects where the platform has one (none over
// the Windows profile functions). Each platform's code defines
// MakePlatformServices (src/platform/posix, src/platform/win32); the core
// only declares it.
struct PlatformServices {
  std::shared_ptr<ProfileStore> store;
  std::unique_ptr<FileSystem> fileSystem;
  std::shared_ptr<DialectStore> dialects;
};

PlatformServices MakePlatformServices();

// The services of one INI text held in memory, standing for the one file
// every path names; none where the text is larger than any file a store
// reads. Defined once, by the portable store (src/inifile/text_store.cpp),
// so that a face reaches it through the store's interface alone.
std::optional<PlatformServices> MakeTextServices(std::string text);

}  // namespace corvane::detail
