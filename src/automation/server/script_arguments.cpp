/*
 * Rewrites the argument array of a late-bound call so that BSTR* and SAFEARRAY* parameters receive
 * references of exactly that type. CheckShape must accept the call first, because the constructor
 * reads the arrays by their counts. The constructor copies the array, adapts each argument against
 * its parameter description and inserts defaults for omitted trailing ones; get() then hands out
 * the result. The adapted variants point into strings_, arrays_ or the caller's variants, so this
 * object and the given arguments must both outlive the call.
 */
#include "automation/server/script_arguments.hpp"

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <algorithm>
#include <utility>

#include "automation/com/com_failure.hpp"
#include "automation/com/variant.hpp"

namespace corvane::win32 {
namespace {

// A by-reference parameter is described as a pointer, and this is the type behind it. VT_EMPTY for
// everything else makes Adapt leave the argument alone.
VARTYPE ReferredType(const ELEMDESC& parameter) {
  const TYPEDESC& type = parameter.tdesc;
  return type.vt == VT_PTR ? type.lptdesc->vt : static_cast<VARTYPE>(VT_EMPTY);
}

// Automation callers mark a skipped optional argument with this error value rather than leaving a
// gap in the array.
bool IsMissing(const VARIANT& argument) {
  return V_VT(&argument) == VT_ERROR && V_ERROR(&argument) == DISP_E_PARAMNOTFOUND;
}

// The variant a by-reference variant argument refers to, else the argument.
const VARIANT& Referred(const VARIANT& argument) {
  if (V_VT(&argument) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&argument)) {
    return *V_VARIANTREF(&argument);
  }
  return argument;
}

}  // namespace

HRESULT CheckShape(const DISPPARAMS& given) {
  if (given.cNamedArgs > given.cArgs) return DISP_E_BADPARAMCOUNT;
  if (given.cArgs > 0 && !given.rgvarg) return E_INVALIDARG;
  if (given.cNamedArgs > 0 && !given.rgdispidNamedArgs) return E_INVALIDARG;
  return S_OK;
}

bool AppliesPropertyToArguments(const InterfaceType& type, DISPID member, WORD flags,
                                const DISPPARAMS& given) {
  // The flags must be exactly DISPATCH_METHOD: a call that also carries DISPATCH_PROPERTYGET is
  // not one of these.
  if (flags != DISPATCH_METHOD || given.cArgs == 0) return false;
  if (type.Function(member, DISPATCH_METHOD)) return false;
  const FUNCDESC* property = type.Function(member, DISPATCH_PROPERTYGET);
  return property && property->cParams == 0;
}

ScriptArguments::ScriptArguments(const FUNCDESC* function, const DISPPARAMS& given) {
  // The variants are copied bit by bit, without VariantCopy, so their strings and arrays still
  // belong to the caller and must not be cleared here.
  arguments_.assign(given.rgvarg, given.rgvarg + given.cArgs);
  named_.assign(given.rgdispidNamedArgs, given.rgdispidNamedArgs + given.cNamedArgs);
  if (const FUNCDESC* desc = function) {
    const UINT named = given.cNamedArgs;
    const UINT positional = given.cArgs - named;
    const UINT parameters = static_cast<UINT>(desc->cParams);
    // Positional argument i stands at cArgs - 1 - i; named ones come first.
    for (UINT i = 0; i < positional && i < parameters; ++i) {
      Adapt(desc->lprgelemdescParam[i], arguments_[given.cArgs - 1 - i]);
    }
    for (UINT j = 0; j < named; ++j) {
      const DISPID target = named_[j];
      // DISPID_PROPERTYPUT names the assigned value, which is the last parameter. Any other
      // negative id becomes a huge unsigned index and fails the range check below.
      const UINT index = target == DISPID_PROPERTYPUT ? parameters - 1 : static_cast<UINT>(target);
      if (index < parameters) Adapt(desc->lprgelemdescParam[index], arguments_[j]);
    }
    // Optional parameters left out at the end, before the result.
    std::vector<VARIANT> defaults;
    // Stops at the first parameter that is required, is the result or was passed by name. With
    // parameters a, b, c, the last two optional, and only a given, this collects b, c; reversed
    // and inserted, the array reads c, b, a.
    for (UINT i = positional; i < parameters; ++i) {
      const ELEMDESC& parameter = desc->lprgelemdescParam[i];
      const USHORT paramFlags = parameter.paramdesc.wParamFlags;
      if (!(paramFlags & PARAMFLAG_FOPT) || (paramFlags & PARAMFLAG_FRETVAL)) break;
      const bool namedHere = std::any_of(named_.begin(), named_.end(),
                                         [&](DISPID target) { return target == DISPID(i); });
      if (namedHere) break;
      defaults.push_back(Default(parameter));
    }
    // Later parameters stand nearer the front of the reversed array.
    std::reverse(defaults.begin(), defaults.end());
    // Named arguments have to stay at the front, so the defaults go in right behind them.
    arguments_.insert(arguments_.begin() + named, defaults.begin(), defaults.end());
    supplied_ = static_cast<UINT>(defaults.size());
  }
  params_.rgvarg = arguments_.data();
  params_.cArgs = static_cast<UINT>(arguments_.size());
  params_.rgdispidNamedArgs = named_.data();
  params_.cNamedArgs = static_cast<UINT>(named_.size());
}

UINT ScriptArguments::GivenIndex(UINT adapted) const {
  // With one named argument and two defaults, a given array of two becomes one of four, and
  // adapted index 3 maps back to 3 - 2 = 1.
  const UINT named = params_.cNamedArgs;
  return adapted < named + supplied_ ? adapted : adapted - supplied_;
}

void ScriptArguments::Adapt(const ELEMDESC& parameter, VARIANT& argument) {
  const VARTYPE referred = ReferredType(parameter);
  if (referred != VT_BSTR && referred != VT_SAFEARRAY) return;
  if (referred == VT_BSTR && IsMissing(argument) &&
      (parameter.paramdesc.wParamFlags & PARAMFLAG_FOPT)) {
    argument = Default(parameter);
    return;
  }
  // A reference to nothing is what the vtable answers E_POINTER for.
  if ((V_VT(&argument) & VT_BYREF) && !V_BYREF(&argument)) throw ComFailure{E_POINTER};
  const VARIANT& value = Referred(argument);
  VARIANT adapted;
  VariantInit(&adapted);
  if (referred == VT_BSTR) {
    // Already the exact type that dispatch accepts, so the caller's own string is written
    // directly.
    if (V_VT(&argument) == (VT_BYREF | VT_BSTR)) return;
    V_VT(&adapted) = VT_BYREF | VT_BSTR;
    // The script's variable holds a string: refer to the string inside it, so that a write by the
    // member reaches the variable.
    if (&value != &argument && V_VT(&value) == VT_BSTR) {
      V_BSTRREF(&adapted) = &V_BSTR(const_cast<VARIANT*>(&value));
    } else if (V_VT(&value) == VT_BSTR) {
      // A copy that keeps the null string null: the platform's conversion
      // would make it empty, and a null value deletes where "" does not.
      strings_.push_back(MakeBstr(NullableTextOf(V_BSTR(&value))));
      V_BSTRREF(&adapted) = strings_.back().out();
    } else {
      Variant converted;
      Check(VariantChangeType(converted.get(), const_cast<VARIANT*>(&value), 0, VT_BSTR));
      // Moves the converted string into strings_ and leaves the variant empty, so that the string
      // has one owner.
      strings_.emplace_back(std::exchange(V_BSTR(converted.get()), nullptr));
      V_VT(converted.get()) = VT_EMPTY;
      V_BSTRREF(&adapted) = strings_.back().out();
    }
  } else {
    const VARTYPE bytes = VT_ARRAY | VT_UI1;
    if (V_VT(&argument) == (VT_BYREF | bytes)) return;
    // Arrays are not converted: anything but a one-byte unsigned element array is a type mismatch.
    if (V_VT(&value) != bytes) throw ComFailure{DISP_E_TYPEMISMATCH};
    V_VT(&adapted) = VT_BYREF | bytes;
    if (&value != &argument) {
      V_ARRAYREF(&adapted) = &V_ARRAY(const_cast<VARIANT*>(&value));
    } else {
      // Members never write an array argument, so the caller's array is lent.
      arrays_.push_back(V_ARRAY(&value));
      V_ARRAYREF(&adapted) = &arrays_.back();
    }
  }
  // Overwritten without VariantClear, because this slot is a bitwise copy that owns nothing.
  argument = adapted;
}

// Yields a reference to a string kept in strings_: the declared default converted to text, or a
// null string when the type library declares none.
VARIANT ScriptArguments::Default(const ELEMDESC& parameter) {
  Variant converted;
  const PARAMDESC& desc = parameter.paramdesc;
  if ((desc.wParamFlags & PARAMFLAG_FHASDEFAULT) && desc.pparamdescex) {
    Check(VariantChangeType(converted.get(), &desc.pparamdescex->varDefaultValue, 0, VT_BSTR));
  } else {
    V_VT(converted.get()) = VT_BSTR;
    V_BSTR(converted.get()) = nullptr;
  }
  strings_.emplace_back(std::exchange(V_BSTR(converted.get()), nullptr));
  V_VT(converted.get()) = VT_EMPTY;
  VARIANT argument;
  VariantInit(&argument);
  V_VT(&argument) = VT_BYREF | VT_BSTR;
  V_BSTRREF(&argument) = strings_.back().out();
  return argument;
}

}  // namespace corvane::win32
