#pragma once

#include <windows.h>

namespace corvane::win32 {

// Registers the type library and clsHelper as an in-process server of this
// module (apartment model, ProgID Corvane.clsHelper).
HRESULT RegisterServer() noexcept;
// Removes everything RegisterServer wrote; what is already gone is no failure.
HRESULT UnregisterServer() noexcept;

}  // namespace corvane::win32
