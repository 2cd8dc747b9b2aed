#pragma once

#include <pybind11/pybind11.h>

namespace corvane::python {

// _corvane._read_configparser: the python dialect's reading of a whole
// text, for corvane.ConfigParser.
void AddConfigparserReading(pybind11::module_& module);

}  // namespace corvane::python
