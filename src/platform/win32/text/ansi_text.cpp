/*
 * Converts text between UTF-16 and a code page in two passes: one call measures the result, a
 * second fills a string of exactly that size. FromAnsi only supplies the active code page to
 * FromCodePage. No state is kept, and GetACP is asked on each ANSI conversion.
 */
#include "platform/win32/text/ansi_text.hpp"

#include <windows.h>

#include <climits>
#include <new>

#include "platform/win32/text/wide_text.hpp"

namespace corvane::win32 {
namespace {

// The Windows calls take int lengths, where -1 means NUL-terminated, so an oversized length must
// not wrap in the cast.
int Length(std::size_t size) {
  if (size > INT_MAX) throw std::bad_alloc();
  return static_cast<int>(size);
}

}  // namespace

std::optional<std::string> ToAnsi(const String& text) {
  // The conversion call answers 0 for a zero length, which the test below would take for failure.
  if (text.empty()) return std::string();
  const UINT codePage = GetACP();
  // UTF-8 represents everything but unpaired surrogates, and takes neither
  // the best-fit flag nor the used-default answer.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultAnswer = utf8 ? nullptr : &usedDefault;
  const int wideLength = Length(text.size());
  // With an explicit length, embedded NULs are converted too and no terminator is counted, so
  // section texts pass whole.
  const int size = WideCharToMultiByte(codePage, flags, Wide(text), wideLength, nullptr, 0, nullptr,
                                       usedDefaultAnswer);
  if (size == 0 || usedDefault) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, flags, Wide(text), wideLength, ansi.data(), size, nullptr,
                      usedDefaultAnswer);
  if (usedDefault) return std::nullopt;
  return ansi;
}

std::optional<String> FromAnsi(std::string_view text) { return FromCodePage(GetACP(), text); }

std::optional<String> FromCodePage(unsigned codePage, std::string_view text) {
  if (text.empty()) return String();
  const int length = Length(text.size());
  // MB_ERR_INVALID_CHARS: an answer of 0 rather than a default character.
  const int size =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (size == 0) return std::nullopt;
  String wide(static_cast<std::size_t>(size), u'\0');
  if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length,
                          reinterpret_cast<wchar_t*>(wide.data()), size) != size) {
    return std::nullopt;
  }
  return wide;
}

}  // namespace corvane::win32
