#include "automation/server/type_info.hpp"

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include "automation/com/com_failure.hpp"
#include "automation/server/module.hpp"
#include "text/wide_text.hpp"

namespace corvane::win32 {

ComPtr<ITypeInfo> TypeInfoOf(REFGUID type) {
  // The platform keeps a loaded library cached by path, so asking again is cheap.
  ComPtr<ITypeLib> library;
  Check(LoadTypeLibEx(Wide(ModulePath()), REGKIND_NONE, library.out()));
  ComPtr<ITypeInfo> info;
  Check(library->GetTypeInfoOfGuid(type, info.out()));
  return info;
}

}  // namespace corvane::win32
