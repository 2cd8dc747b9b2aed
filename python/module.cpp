// The Python module `corvane`: one INI file as corvane.IniFile, over
// corvane::IniFile and the Linux store.
#include <pybind11/pybind11.h>

#include "corvane/version.hpp"
#include "errors.hpp"
#include "ini_object.hpp"

PYBIND11_MODULE(corvane, module) {
  module.doc() =
      "Edit INI files without losing a comment.\n\n"
      "    ini = corvane.open_or_create('app.ini')\n"
      "    ini['db']['port'] = '5433'   # or ini.set('db', 'port', '5433')\n\n"
      "A write changes only the lines it concerns (comments, blank lines, spacing and\n"
      "line endings stay), under a lock, and replaces the file atomically, so that no\n"
      "update is lost between processes. Failures raise corvane.Error.";
  pybind11::options options;
  options.disable_function_signatures();
  module.attr("__version__") = CORVANE_VERSION;
  corvane::python::AddErrors(module);
  corvane::python::AddIniFile(module);
}
