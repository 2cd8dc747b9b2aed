#pragma once

#include <new>
#include <utility>

#include "core/errors.hpp"

namespace corvane::detail {

// The handler of a wrapping member: runs the work and raises every error
// it lets through again with the member's own class as source.
template <class Work>
decltype(auto) Wrapped(const char16_t* source, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const AutomationError& e) {
    throw e.WithSource(source);
  } catch (const std::bad_alloc&) {
    throw AutomationError(errOutOfMemory, source);
  }
}

}  // namespace corvane::detail
