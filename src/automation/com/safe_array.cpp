/*
 * Opens an array's elements; when that fails, the throw skips the destructor's matching
 * SafeArrayUnaccessData.
 */
#include "automation/com/safe_array.hpp"

#include "automation/com/com_failure.hpp"

namespace corvane::win32 {

SafeArrayData::SafeArrayData(SAFEARRAY* array) : array_(array) {
  Check(SafeArrayAccessData(array_, &data_));
}

}  // namespace corvane::win32
