/*
 * Tells whether a path is a file or why it cannot be one, and creates a file that must not exist
 * yet. The two queries read the path's attributes and take a wildcard name or a missing path as an
 * ordinary answer. Other errors are thrown by Raise, except in NotAFile, which returns the
 * system's text instead.
 */
#include "platform/win32/filesystem/win32_file_system.hpp"

#include <windows.h>

#include "core/messages.hpp"
#include "core/windows_codes.hpp"
#include "platform/win32/text/system_message.hpp"
#include "platform/win32/text/wide_text.hpp"

namespace corvane::win32 {
namespace {

// The condition's number and text, shown with the system's own words.
[[noreturn]] void Raise(DWORD windowsError) {
  const Condition& condition = windows_codes::ConditionOf(windowsError);
  const String reason = SystemMessage(windowsError);
  // Where the system has no message for the code, the condition's own description stands in as the
  // reason.
  throw AutomationError(
      condition.number, messages::kHelper,
      ErrorText(condition.description, reason.empty() ? String(condition.description) : reason));
}

// Only the part after the last separator counts: in C:\logs\*.ini that separator is at 7, so the
// search starts at 8 and finds the asterisk there.
bool HasWildcard(const String& path) {
  const auto name = path.find_last_of(u"\\/:");
  const auto last = name == String::npos ? 0 : name + 1;
  return path.find_first_of(u"*?", last) != String::npos;
}

}  // namespace

bool Win32FileSystem::IsFile(const String& path) {
  if (HasWildcard(path)) return false;
  const DWORD attributes = GetFileAttributesW(Wide(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
    Raise(error);
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<String> Win32FileSystem::NotAFile(const String& path) {
  if (HasWildcard(path)) return std::nullopt;
  const DWORD attributes = GetFileAttributesW(Wide(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    return SystemMessage(error);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return u"Is a directory";
  return std::nullopt;
}

bool Win32FileSystem::CreateExclusive(const String& path) {
  // CREATE_NEW tests and creates in one step, so of two callers racing for a name only one gets
  // true.
  HANDLE file = CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return true;
  }
  // Kept now, since the attribute query below may replace the last error, and Raise is to report
  // the one from CreateFileW.
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
  // A directory at the path is refused as access denied: it exists, so
  // nothing is created, like any other thing already there.
  if (GetFileAttributesW(Wide(path)) != INVALID_FILE_ATTRIBUTES) return false;
  Raise(error);
}

}  // namespace corvane::win32
