/*
 * Joins a directory and a file name into one path, changing the caller's file name on the way.
 */
#include "core/paths.hpp"

#include <algorithm>

#include "core/names.hpp"

namespace corvane::modMain {

String BuildPath(const String& directory, String& file) {
  constexpr std::u16string_view kExtension = u".INI";
  String path = directory;
  if (!path.empty() && path.back() != u'\\') path += u'\\';
  // "a" is shorter than the extension, so it is compared whole.
  const std::u16string_view tail =
      std::u16string_view(file).substr(file.size() - std::min(file.size(), kExtension.size()));
  if (!names::EqualsIgnoringCase(tail, kExtension)) file += kExtension;
  return path + file;
}

}  // namespace corvane::modMain
