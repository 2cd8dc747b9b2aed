#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oaidl.h>

#include "automation/com/safe_array.hpp"
#include "core/byte_array.hpp"

namespace corvane::win32 {

// A safe array of bytes as the core takes it, in any shape: null (never
// allocated), any number of dimensions, any bounds, no elements. Throws
// ComFailure (DISP_E_TYPEMISMATCH) for elements that are not bytes.
ByteArray ByteArrayOf(SAFEARRAY* array);

// A safe array of bytes with the core's bounds; null for the array that
// was never allocated. Throws std::bad_alloc when none can be had.
SafeArray MakeSafeArray(const ByteArray& bytes);

}  // namespace corvane::win32
