#pragma once

#include <pybind11/pybind11.h>

#include "ini_object.hpp"

namespace corvane::python {

// Adds corvane.Section, the live view of one section.
SectionClass AddSectionClass(pybind11::module_& module);

}  // namespace corvane::python
