#pragma once

#include <pybind11/pybind11.h>

#include "corvane/error.hpp"

namespace corvane::python {

// Adds corvane.Error and its subclasses, one for each kind of error
// (error_classes.hpp), each of which is also the built-in exception a Python
// program catches for that failure, the catalogue's numbers, and the
// translation of corvane::Error into them.
void AddErrors(pybind11::module_& module);

}  // namespace corvane::python
