#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <utility>

namespace corvane::win32 {

// An owned SAFEARRAY; null is the array that was never allocated.
class SafeArray {
 public:
  SafeArray() = default;
  explicit SafeArray(SAFEARRAY* owned) : value_(owned) {}
  SafeArray(const SafeArray&) = delete;
  SafeArray& operator=(const SafeArray&) = delete;
  SafeArray(SafeArray&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  ~SafeArray() {
    if (value_) SafeArrayDestroy(value_);
  }

  SAFEARRAY* get() const { return value_; }
  SAFEARRAY* release() { return std::exchange(value_, nullptr); }

 private:
  SAFEARRAY* value_ = nullptr;
};

// Access to an array's elements for the scope of the object.
class SafeArrayData {
 public:
  // Throws ComFailure when the array cannot be accessed.
  explicit SafeArrayData(SAFEARRAY* array);
  SafeArrayData(const SafeArrayData&) = delete;
  SafeArrayData& operator=(const SafeArrayData&) = delete;
  ~SafeArrayData() { SafeArrayUnaccessData(array_); }

  void* data() const { return data_; }

 private:
  SAFEARRAY* array_;
  void* data_ = nullptr;
};

}  // namespace corvane::win32
