#include "automation/server/identity_map.hpp"

#include <mutex>
#include <unordered_map>

namespace corvane::win32 {
namespace {

// One map for the process, not one per thread: the runtime keeps a module
// with thread-local objects loaded until the thread ends, which would keep
// FreeLibrary from unloading it. A core object is reached only through the
// apartment that made it, so its entry is that apartment's alone.
std::mutex g_mutex;
std::unordered_map<const Node*, IUnknown*> g_wrappers;

}  // namespace

IUnknown* FindWrapper(const Node& core) {
  const std::lock_guard lock(g_mutex);
  const auto found = g_wrappers.find(&core);
  return found == g_wrappers.end() ? nullptr : found->second;
}

void AddWrapper(const Node& core, IUnknown* wrapper) {
  const std::lock_guard lock(g_mutex);
  g_wrappers.emplace(&core, wrapper);
}

void RemoveWrapper(const Node& core) {
  const std::lock_guard lock(g_mutex);
  g_wrappers.erase(&core);
}

}  // namespace corvane::win32
