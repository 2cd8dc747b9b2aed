#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oaidl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation/com/com_ptr.hpp"

namespace corvane::win32 {

// One interface of the module's type library: its type information and the
// descriptions of its functions, read once.
class InterfaceType {
 public:
  // Throws ComFailure when the descriptions cannot be read.
  explicit InterfaceType(ComPtr<ITypeInfo> info);
  InterfaceType(const InterfaceType&) = delete;
  InterfaceType& operator=(const InterfaceType&) = delete;
  ~InterfaceType();

  ITypeInfo& info() const { return *info_.get(); }
  // The description of the function a call of `member` with `flags`
  // (DISPATCH_*) reaches, or null.
  const FUNCDESC* Function(DISPID member, WORD flags) const;
  // The DISPID of the member `name` names, letter case aside, or nothing.
  // Only names of ASCII letters, digits and '_' are looked up here; the
  // platform answers every other lookup (GetIDsOfNames).
  std::optional<DISPID> MemberId(const wchar_t* name) const;

 private:
  ComPtr<ITypeInfo> info_;
  std::vector<FUNCDESC*> functions_;  // released with ReleaseFuncDesc
  std::vector<std::pair<std::wstring, DISPID>> members_;
};

// This module's type library (TYPELIB 1) and the types of its interfaces.
// Each is loaded on first use and kept until the module is unloaded
// (ReleaseTypeInformation), so the references stay valid while any object
// of the module lives. Throw ComFailure when the library cannot be loaded.
ITypeLib& TypeLibrary();
const InterfaceType& TypeOf(REFIID iid);

// Lets go of the library and the types; for DLL_PROCESS_DETACH on
// FreeLibrary, when no object of the module is left.
void ReleaseTypeInformation();

}  // namespace corvane::win32
