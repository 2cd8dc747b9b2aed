#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace corvane::python {

// A path as os.fspath() gives it, in the bytes the file system uses
// (undecodable bytes of a str kept as os.fsencode() keeps them).
// Raises TypeError for anything that is not str, bytes or os.PathLike.
std::string PathArgument(const pybind11::handle& path);

// A section or key name, or a value, as UTF-8. what says which argument it
// is, for the TypeError raised when it is not a str. A lone surrogate is
// passed on as it is encoded, for IniFile to refuse as text that is not
// UTF-8, rather than replaced.
std::string TextArgument(const pybind11::handle& text, const char* what);

// A section or key name as UTF-8, as TextArgument gives it.
std::string SectionName(const pybind11::handle& name);
std::string KeyName(const pybind11::handle& name);

// Whether text is a str: a mapping's membership test answers False for
// anything else rather than raising.
bool IsText(const pybind11::handle& text);

}  // namespace corvane::python
