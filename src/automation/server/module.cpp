#include "automation/server/module.hpp"

#include <atomic>
#include <new>

#include "platform/win32/text/wide_text.hpp"

namespace corvane::win32 {
namespace {

// Module paths longer than this are not expected from the loader.
constexpr DWORD kLongestModulePath = 32768;

HMODULE g_module = nullptr;
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

}  // namespace

void SetModuleHandle(HMODULE module) { g_module = module; }

const String& ModulePath() {
  // The module does not move while it is loaded.
  static const String path = [] {
    std::wstring buffer(kLongestModulePath, L'\0');
    const DWORD length = GetModuleFileNameW(g_module, buffer.data(), kLongestModulePath);
    if (length == 0 || length == kLongestModulePath) throw std::bad_alloc();
    return FromWide(buffer.data(), length);
  }();
  return path;
}

ModuleReference::ModuleReference() { ++g_objects; }
ModuleReference::~ModuleReference() { --g_objects; }

void LockModule(bool lock) {
  if (lock) {
    ++g_locks;
  } else {
    --g_locks;
  }
}

bool ModuleInUse() { return g_objects > 0 || g_locks > 0; }

}  // namespace corvane::win32
