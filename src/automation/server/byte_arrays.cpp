#include "automation/server/byte_arrays.hpp"

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <cstring>
#include <new>
#include <vector>

#include "automation/com/com_failure.hpp"

namespace corvane::win32 {

ByteArray ByteArrayOf(SAFEARRAY* array) {
  ByteArray bytes;
  if (!array) return bytes;
  if (SafeArrayGetElemsize(array) != 1) throw ComFailure{DISP_E_TYPEMISMATCH};
  const UINT dimensions = SafeArrayGetDim(array);
  std::size_t elements = dimensions == 0 ? 0 : 1;
  for (UINT dimension = 1; dimension <= dimensions; ++dimension) {
    LONG lower = 0;
    LONG upper = 0;
    Check(SafeArrayGetLBound(array, dimension, &lower));
    Check(SafeArrayGetUBound(array, dimension, &upper));
    const auto count = static_cast<std::uint32_t>(static_cast<std::int64_t>(upper) - lower + 1);
    bytes.dims.push_back({lower, count});
    elements *= count;
  }
  bytes.bytes.resize(elements);
  if (elements > 0) {
    const SafeArrayData data(array);
    std::memcpy(bytes.bytes.data(), data.data(), elements);
  }
  return bytes;
}

SafeArray MakeSafeArray(const ByteArray& bytes) {
  if (!bytes.allocated()) return SafeArray();
  std::vector<SAFEARRAYBOUND> bounds;
  for (const auto& dimension : bytes.dims) bounds.push_back({dimension.count, dimension.lower});
  SafeArray array(SafeArrayCreate(VT_UI1, static_cast<UINT>(bounds.size()), bounds.data()));
  if (!array.get()) throw std::bad_alloc();
  if (!bytes.bytes.empty()) {
    const SafeArrayData data(array.get());
    std::memcpy(data.data(), bytes.bytes.data(), bytes.bytes.size());
  }
  return array;
}

}  // namespace corvane::win32
