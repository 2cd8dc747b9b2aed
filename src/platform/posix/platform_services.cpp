#include "core/platform.hpp"
#include "platform/posix/file_system.hpp"
#include "platform/posix/profile_store.hpp"

namespace corvane::detail {

PlatformServices MakePlatformServices() {
  return {std::make_shared<posix::PosixProfileStore>(), std::make_unique<posix::PosixFileSystem>()};
}

}  // namespace corvane::detail
