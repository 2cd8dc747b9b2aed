#pragma once

#include <pybind11/pybind11.h>

#include "corvane/errors.hpp"

namespace corvane::python {

// An errFileExistence of creating: something is already at the path. The
// same number from opening means nothing is there; the Python classes tell
// the two apart.
class FileThereError : public Error {
 public:
  explicit FileThereError(const Error& error) : Error(error) {}
};

// Adds corvane.Error and its subclasses, each of which is also the built-in
// exception a Python program catches for that failure, the catalogue's
// numbers, and the translation of corvane::Error into them.
void AddErrors(pybind11::module_& module);

}  // namespace corvane::python
