#pragma once

#include <new>
#include <utility>

#include "corvane/errors.hpp"

namespace corvane::detail {

// The handler of a wrapping member: runs the work and raises every error
// it lets through again with the member's own class as source.
template <class Work>
decltype(auto) Wrapped(const char16_t* source, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const Error& e) {
    throw e.WithSource(source);
  } catch (const std::bad_alloc&) {
    throw Error(errOutOfMemory, source);
  }
}

}  // namespace corvane::detail
