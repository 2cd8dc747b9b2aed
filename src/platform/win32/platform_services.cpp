#include "core/platform.hpp"
#include "platform/win32/filesystem/win32_file_system.hpp"
#include "platform/win32/store/win32_profile_store.hpp"

namespace corvane::detail {

PlatformServices MakePlatformServices() {
  // The profile functions read by their own rules alone: no other dialect.
  return {std::make_shared<win32::Win32ProfileStore>(), std::make_unique<win32::Win32FileSystem>(),
          nullptr};
}

}  // namespace corvane::detail
