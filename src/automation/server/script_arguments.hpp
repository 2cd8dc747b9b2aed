#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oaidl.h>

#include <list>
#include <vector>

#include "automation/com/bstr.hpp"
#include "automation/server/type_info.hpp"

namespace corvane::win32 {

// The arguments of a late-bound call in the form that type-driven dispatch
// accepts for the library's by-reference parameters. Scripts pass their
// variables as references to variants, and literals by value; dispatch
// refuses both for a BSTR* or SAFEARRAY* parameter. Here a variable that
// holds the right type is passed as a reference into the script's own
// variant (so that a member that writes the argument writes the variable),
// and anything else as a reference to a converted temporary. An optional
// parameter left out receives its default. The given arguments are only
// read: what they own stays theirs.
class ScriptArguments {
 public:
  // For a call of `function` (null: a function the type does not have);
  // `given` has passed CheckShape. Throws ComFailure when an argument cannot
  // be converted, or when a by-reference argument refers to nothing.
  ScriptArguments(const FUNCDESC* function, const DISPPARAMS& given);
  ScriptArguments(const ScriptArguments&) = delete;
  ScriptArguments& operator=(const ScriptArguments&) = delete;

  DISPPARAMS* get() { return &params_; }
  // The index of an argument in the given call for one in the adapted call.
  UINT GivenIndex(UINT adapted) const;

 private:
  void Adapt(const ELEMDESC& parameter, VARIANT& argument);
  VARIANT Default(const ELEMDESC& parameter);

  std::vector<VARIANT> arguments_;
  std::vector<DISPID> named_;
  UINT supplied_ = 0;        // defaults added behind the named arguments
  std::list<Bstr> strings_;  // stable addresses; no allocation while empty
  std::list<SAFEARRAY*> arrays_;
  DISPPARAMS params_{};
};

// S_OK when a call's argument arrays hold what its counts say; else the
// status to answer without reading them: more named arguments than
// arguments is a bad count, a missing array for a non-zero count an invalid
// argument.
HRESULT CheckShape(const DISPPARAMS& given);

// Whether a call applies a property without parameters to arguments as a
// method: scripts call `ini.Sections("a")` so when they drop its result.
// Such a call means: get the property, then call its default member with
// the arguments.
bool AppliesPropertyToArguments(const InterfaceType& type, DISPID member, WORD flags,
                                const DISPPARAMS& given);

}  // namespace corvane::win32
