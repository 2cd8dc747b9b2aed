#pragma once

#include <cstddef>

#include "core/text.hpp"

namespace corvane::win32 {

// The library's UTF-16 text is the platform's wide text, unit for unit.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline const wchar_t* Wide(const String& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline String FromWide(const wchar_t* text, std::size_t length) {
  return String(reinterpret_cast<const char16_t*>(text), length);
}

}  // namespace corvane::win32
