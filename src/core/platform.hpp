#pragma once

#include <memory>

#include "core/filesystem.hpp"
#include "core/store.hpp"

namespace corvane::detail {

// The platform's profile store and file system, for the UTF-8 interface.
// Each platform's code defines MakePlatformServices (src/platform/posix,
// src/platform/win32); the core only declares it.
struct PlatformServices {
  std::shared_ptr<ProfileStore> store;
  std::unique_ptr<FileSystem> fileSystem;
};

PlatformServices MakePlatformServices();

}  // namespace corvane::detail
