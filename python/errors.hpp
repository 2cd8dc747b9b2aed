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

// Raises the miss of a typed read without a fallback, as configparser's
// reads raise: corvane.MissingSectionError or MissingKeyError, each a
// MissingNameError that is also configparser's NoSectionError or
// NoOptionError, with their section and option.
[[noreturn]] void RaiseMissing(const std::string& path, const std::string& section,
                               const std::optional<std::string>& key);

// The default of a fallback argument that makes a miss raise; None is a
// fallback like any other.
const pybind11::object& NoFallback();

}  // namespace corvane::python
