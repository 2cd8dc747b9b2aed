#pragma once

#include <windows.h>

#include <new>

#include "automation/com/com_failure.hpp"
#include "core/errors.hpp"

namespace corvane::win32 {

// Leaves the error as the thread's error information (source and
// description, no help file) and answers its number as the call's status.
HRESULT ReportError(REFIID raisingInterface, const AutomationError& error) noexcept;

// Runs a member's body: what it throws becomes the call's status, so that
// no C++ exception crosses the automation boundary.
template <class Body>
HRESULT Guarded(REFIID raisingInterface, Body&& body) noexcept {
  try {
    SetErrorInfo(0, nullptr);
    body();
    return S_OK;
  } catch (const AutomationError& error) {
    return ReportError(raisingInterface, error);
  } catch (const ComFailure& failure) {
    return failure.status;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace corvane::win32
