#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <winerror.h>

namespace corvane::win32 {

// A failure of the automation layer itself, thrown inside a member and
// returned as the call's status.
struct ComFailure {
  HRESULT status;
};

inline void Check(HRESULT status) {
  if (FAILED(status)) throw ComFailure{status};
}

// A result parameter: refused when the caller gave none, else emptied
// until the member has its result.
template <class T>
T& Out(T* pointer) {
  if (!pointer) throw ComFailure{E_POINTER};
  *pointer = T{};
  return *pointer;
}

// A by-reference argument: refused when the caller gave no reference.
template <class T>
T& InOut(T* pointer) {
  if (!pointer) throw ComFailure{E_POINTER};
  return *pointer;
}

}  // namespace corvane::win32
