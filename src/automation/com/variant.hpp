#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

namespace corvane::win32 {

// An owned VARIANT, cleared on destruction.
class Variant {
 public:
  Variant() { VariantInit(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&value_); }

  VARIANT* get() { return &value_; }
  const VARIANT* get() const { return &value_; }

 private:
  VARIANT value_;
};

}  // namespace corvane::win32
