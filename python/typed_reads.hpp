#pragma once

#include "ini_object.hpp"

namespace corvane::python {

// Adds getint, getfloat and getboolean to corvane.IniFile and
// corvane.Section: a value read as configparser reads it, or the fallback
// when the section or the key is not there.
void AddTypedReads(IniClass& files, SectionClass& sections);

}  // namespace corvane::python
