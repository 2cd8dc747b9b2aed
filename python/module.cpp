// The extension corvane._corvane, which the package corvane presents: one
// INI file as corvane.IniFile, over corvane::IniFile and the Linux store.
#include <pybind11/pybind11.h>

#include "configparser_lines.hpp"
#include "corvane/version.hpp"
#include "errors.hpp"
#include "ini_object.hpp"

PYBIND11_MODULE(_corvane, module) {
  module.doc() = "The extension that the package corvane presents: import corvane.";
  pybind11::options options;
  options.disable_function_signatures();
  module.attr("__version__") = CORVANE_VERSION;
  corvane::python::AddErrors(module);
  corvane::python::AddIniFile(module);
  corvane::python::AddConfigparserReading(module);
}
