/*
 * Converts between the core's strings and BSTRs, keeping null apart from empty only in the
 * nullable overloads.
 */
#include "automation/com/bstr.hpp"

#include <climits>
#include <new>

#include "platform/win32/text/wide_text.hpp"

namespace corvane::win32 {

Bstr MakeBstr(const String& text) {
  // Keeps the size in bytes within a UINT: with a two-byte wchar_t, at most 2147483647 characters
  // pass.
  if (text.size() > UINT_MAX / sizeof(wchar_t)) throw std::bad_alloc();
  BSTR value = SysAllocStringLen(Wide(text), static_cast<UINT>(text.size()));
  if (!value) throw std::bad_alloc();
  return Bstr(value);
}

Bstr MakeBstr(const NullableString& text) { return text ? MakeBstr(*text) : Bstr(); }

String TextOf(BSTR text) { return text ? FromWide(text, SysStringLen(text)) : String(); }

NullableString NullableTextOf(BSTR text) {
  if (!text) return std::nullopt;
  return TextOf(text);
}

}  // namespace corvane::win32
