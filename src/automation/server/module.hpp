#pragma once

#include <windows.h>

#include "core/text.hpp"

namespace corvane::win32 {

// The module's own state: its handle, and what keeps it loaded.

void SetModuleHandle(HMODULE module);
// The path of this module, as the loader gave it; read once.
const String& ModulePath();

// Held by every object of the library for its lifetime.
class ModuleReference {
 public:
  ModuleReference();
  ModuleReference(const ModuleReference&) = delete;
  ModuleReference& operator=(const ModuleReference&) = delete;
  ~ModuleReference();
};

// IClassFactory::LockServer.
void LockModule(bool lock);
// True while an object lives or a class object is locked.
bool ModuleInUse();

}  // namespace corvane::win32
