#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "corvane/error.hpp"

namespace corvane::python {

// Adds corvane.Error and its subclasses, one for each kind of error
// (error_classes.hpp), each of which is also the built-in exception a Python
// program catches for that failure, the catalogue's numbers, and the
// translation of corvane::Error into them.
void AddErrors(pybind11::module_& module);

// What raises corvane.MissingNameError, also a KeyError, for the section
// of the file at path, or for the key of that section: the catalogue's
// error, so that every miss answers alike.
Error MissingName(const std::string& path, const std::string& section,
                  const std::optional<std::string>& key = std::nullopt);

}  // namespace corvane::python
