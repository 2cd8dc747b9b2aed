/*
 * Turns a Windows error code into message text by copying the system's buffer, freeing it and
 * trimming the end.
 */
#include "platform/win32/text/system_message.hpp"

#include <windows.h>

#include "platform/win32/text/wide_text.hpp"

namespace corvane::win32 {

String SystemMessage(std::uint32_t code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the call stores a new buffer's address in text, hence the cast;
  // IGNORE_INSERTS leaves placeholders like %1 unexpanded, as no arguments are given.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (n == 0 || text == nullptr) return {};
  String message = FromWide(text, n);
  LocalFree(text);
  while (!message.empty() && (message.back() == u'\r' || message.back() == u'\n' ||
                              message.back() == u'.' || message.back() == u' ')) {
    message.pop_back();
  }
  return message;
}

}  // namespace corvane::win32
