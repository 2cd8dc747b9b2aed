#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <utility>

#include "core/text.hpp"

namespace corvane::win32 {

// An owned automation string. A null BSTR is a valid value: the null string.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(BSTR owned) : value_(owned) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  Bstr(Bstr&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  Bstr& operator=(Bstr&& other) noexcept {
    std::swap(value_, other.value_);
    return *this;
  }
  ~Bstr() { SysFreeString(value_); }

  BSTR get() const { return value_; }
  BSTR* out() { return &value_; }
  BSTR release() { return std::exchange(value_, nullptr); }

 private:
  BSTR value_ = nullptr;
};

// A new BSTR with the text; throws std::bad_alloc when none can be had.
Bstr MakeBstr(const String& text);
// The null BSTR for the null string.
Bstr MakeBstr(const NullableString& text);

// Text of a BSTR; the null BSTR reads as the empty text.
String TextOf(BSTR text);
// Text of a BSTR that may be null: the null BSTR is the null string.
NullableString NullableTextOf(BSTR text);

}  // namespace corvane::win32
