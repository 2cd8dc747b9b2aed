#pragma once

#include <optional>
#include <string>

#include "core/text.hpp"

namespace corvane::posix {

// The Linux path for a path as the library composes it. The library builds
// Windows-style paths ("dir\file.INI"), so a backslash is read as the
// directory separator. None when the path cannot name a file: empty, with
// a NUL, or with a character UTF-8 cannot hold.
std::optional<std::string> NativePath(const String& path);

}  // namespace corvane::posix
