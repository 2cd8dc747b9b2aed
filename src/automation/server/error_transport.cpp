#include "automation/server/error_transport.hpp"

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include "automation/com/com_ptr.hpp"
#include "platform/win32/text/wide_text.hpp"

namespace corvane::win32 {

HRESULT ReportError(REFIID raisingInterface, const AutomationError& error) noexcept {
  const auto status = static_cast<HRESULT>(error.Number());
  ComPtr<ICreateErrorInfo> created;
  if (SUCCEEDED(CreateErrorInfo(created.out()))) {
    created->SetGUID(raisingInterface);
    created->SetSource(const_cast<wchar_t*>(Wide(error.AutomationSource())));
    created->SetDescription(const_cast<wchar_t*>(Wide(error.Description())));
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(info.out())))) {
      SetErrorInfo(0, info.get());
    }
  }
  return status;
}

}  // namespace corvane::win32
