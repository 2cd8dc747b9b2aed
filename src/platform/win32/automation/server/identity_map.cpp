/*
 * Keeps, for each thread apart, a map from a Node's address to its COM wrapper, so a lookup finds
 * only what its own thread added.
 */
#include "automation/server/identity_map.hpp"

#include <unordered_map>

namespace corvane::win32 {
namespace {

std::unordered_map<const Node*, IUnknown*>& Wrappers() {
  thread_local std::unordered_map<const Node*, IUnknown*> wrappers;
  return wrappers;
}

}  // namespace

IUnknown* FindWrapper(const Node& core) {
  const auto found = Wrappers().find(&core);
  return found == Wrappers().end() ? nullptr : found->second;
}

// A node already in the map keeps its first wrapper.
void AddWrapper(const Node& core, IUnknown* wrapper) { Wrappers().emplace(&core, wrapper); }

void RemoveWrapper(const Node& core) { Wrappers().erase(&core); }

}  // namespace corvane::win32
