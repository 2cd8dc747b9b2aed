#pragma once

#include "corvane/error.hpp"

namespace corvane::python {

// The name of the exception class the module raises for each kind of
// error: its one mapping of kinds. Every class is a corvane.Error.
const char* ClassNameOf(ErrorKind kind);

}  // namespace corvane::python
