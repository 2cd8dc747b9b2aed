#include "core/platform.hpp"
#include "platform/posix/file_system.hpp"
#include "platform/posix/profile_store.hpp"

namespace corvane::detail {

PlatformServices MakePlatformServices() {
  // One store answers both: the dialects' calls share its cache and its writes.
  auto store = std::make_shared<posix::PosixProfileStore>();
  return {store, std::make_unique<posix::PosixFileSystem>(), store};
}

}  // namespace corvane::detail
