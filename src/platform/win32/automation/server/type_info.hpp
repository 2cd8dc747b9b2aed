#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oaidl.h>

#include "automation/com/com_ptr.hpp"

namespace corvane::win32 {

// The description of one type in this module's type library (TYPELIB 1).
// Throws ComFailure when the library cannot be loaded.
ComPtr<ITypeInfo> TypeInfoOf(REFGUID type);

}  // namespace corvane::win32
