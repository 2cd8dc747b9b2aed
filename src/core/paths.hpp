#pragma once

#include "core/text.hpp"

// How clsHelper composes the path of the file it opens.
namespace corvane::modMain {

// The directory (with a backslash appended unless it ends in one) followed
// by the file name. The file name gains ".INI" in place unless its last four
// characters read ".INI" in any case.
String BuildPath(const String& directory, String& file);

}  // namespace corvane::modMain
