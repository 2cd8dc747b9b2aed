#pragma once

#include <windows.h>

namespace corvane::win32 {

// Whose registration: every user's (HKEY_LOCAL_MACHINE, which needs
// elevation) or the calling user's alone (HKEY_CURRENT_USER).
enum class Scope { Machine, User };

// Registers, under the scope's Software\Classes, the type library and its
// interfaces and clsHelper as an in-process server of this module
// (apartment model, ProgID Corvane.clsHelper).
HRESULT RegisterServer(Scope scope) noexcept;
// Removes what RegisterServer wrote for this module's bitness, keeping what
// a registration of the other bitness in the same scope still needs, and
// the entries that name another copy of the module; what is already gone is
// no failure.
HRESULT UnregisterServer(Scope scope) noexcept;

}  // namespace corvane::win32
