#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oaidl.h>

#include <functional>

#include "automation/com/variant.hpp"
#include "automation/server/error_transport.hpp"
#include "automation/server/script_arguments.hpp"
#include "automation/server/type_info.hpp"
#include "automation/server/unknown_object.hpp"

namespace corvane::win32 {

// An automation object with one dual interface: ISupportErrorInfo of its
// own, IDispatch answered from the type library.
template <class Interface>
class DispatchObject : public UnknownObject<Interface, ISupportErrorInfo> {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    type_.info().AddRef();
    *info = &type_.info();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    // A script asks before every call, mostly for one member's name: that
    // is answered from the names read once, the rest by the platform.
    if (count == 1 && names && names[0] && ids) {
      if (const auto id = type_.MemberId(names[0])) {
        ids[0] = *id;
        return S_OK;
      }
    }
    return DispGetIDsOfNames(&type_.info(), names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) override {
    // The result is an out-parameter: empty from the start (unless the
    // caller made it one of the arguments), and emptied again when the call
    // fails, so that no failed call leaves the caller a null object to use.
    const bool owned = result && !IsArgument(result, params);
    if (owned) VariantInit(result);
    const HRESULT status =
        Dispatch(member, iid, locale, flags, params, result, exception, argumentError);
    if (FAILED(status) && owned) EmptyAfterFailure(*result);
    return status;
  }

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return iid == __uuidof(Interface) ? S_OK : S_FALSE;
  }

 protected:
  DispatchObject() : type_(TypeOf(__uuidof(Interface))) {}
  virtual ~DispatchObject() = default;

  // A member's body, with the failures it raises reported as this interface's.
  template <class Body>
  HRESULT Call(Body&& body) noexcept {
    return Guarded(__uuidof(Interface), body);
  }

 private:
  static bool IsArgument(const VARIANT* result, const DISPPARAMS* params) {
    if (!params || !params->rgvarg) return false;
    const std::less<const VARIANT*> before;
    return !before(result, params->rgvarg) && before(result, params->rgvarg + params->cArgs);
  }

  // What a failed call left in the result: the platform's ITypeInfo::Invoke
  // copies the member's result out even when the member failed (a null
  // VT_DISPATCH for a member returning an object), which a script host then
  // uses as an object.
  static void EmptyAfterFailure(VARIANT& result) {
    const VARTYPE type = V_VT(&result);
    const bool nullInterface = (type == VT_DISPATCH && !V_DISPATCH(&result)) ||
                               (type == VT_UNKNOWN && !V_UNKNOWN(&result));
    if (!nullInterface) VariantClear(&result);
    V_VT(&result) = VT_EMPTY;
  }

  HRESULT Dispatch(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!params) return E_POINTER;
    if (const HRESULT shape = CheckShape(*params); FAILED(shape)) return shape;
    HRESULT status = S_OK;
    const HRESULT adapted = Guarded(IID_IDispatch, [&] {
      if (AppliesPropertyToArguments(type_, member, flags, *params)) {
        status =
            InvokeDefaultMemberOf(member, locale, flags, params, result, exception, argumentError);
        return;
      }
      ScriptArguments arguments(type_.Function(member, flags), *params);
      status = type_.info().Invoke(static_cast<Interface*>(this), member, flags, arguments.get(),
                                   result, exception, argumentError);
      if (argumentError && (status == DISP_E_TYPEMISMATCH || status == DISP_E_PARAMNOTFOUND)) {
        *argumentError = arguments.GivenIndex(*argumentError);
      }
    });
    return FAILED(adapted) ? adapted : status;
  }

  // Gets the property `member` and calls its value's default member with
  // the call's arguments, flags and result.
  HRESULT InvokeDefaultMemberOf(DISPID member, LCID locale, WORD flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    Variant property;
    DISPPARAMS none{};
    const HRESULT got =
        type_.info().Invoke(static_cast<Interface*>(this), member, DISPATCH_PROPERTYGET, &none,
                            property.get(), exception, nullptr);
    if (FAILED(got)) return got;
    IDispatch* value = V_VT(property.get()) == VT_DISPATCH ? V_DISPATCH(property.get()) : nullptr;
    // A value that is no object has no default member; the platform answers
    // the same when the call asks for the result.
    if (!value) return DISP_E_NOTACOLLECTION;
    return value->Invoke(DISPID_VALUE, IID_NULL, locale, flags, params, result, exception,
                         argumentError);
  }

  // The module's, kept while any object lives (type_info.hpp).
  const InterfaceType& type_;
};

}  // namespace corvane::win32
