/*
 * Turns a library path into a Linux one, or none.
 */
#include "platform/posix/native_path.hpp"

#include <algorithm>

#include "core/utf8.hpp"

namespace corvane::posix {

std::optional<std::string> NativePath(const String& path) {
  if (path.empty() || path.find(u'\0') != String::npos) return std::nullopt;
  std::optional<std::string> native = ToUtf8(path);
  // Replacing after conversion is sound: no multibyte UTF-8 character contains a backslash byte.
  if (native) std::replace(native->begin(), native->end(), '\\', '/');
  return native;
}

}  // namespace corvane::posix
