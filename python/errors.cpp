#include "errors.hpp"

#include <string>

namespace py = pybind11;

namespace corvane::python {

namespace {

// The module's exception classes, made once when it is imported and kept
// for the life of the process.
struct Classes {
  py::handle error;
  py::handle refused;
  py::handle missingFile;
  py::handle existingFile;
  py::handle file;
};
Classes classes;

py::handle NewClass(py::module_& module, const char* name, const char* doc, py::tuple bases) {
  const std::string qualified = std::string("corvane.") + name;
  PyObject* made = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases.ptr(), nullptr);
  if (made == nullptr) throw py::error_already_set();
  module.add_object(name, py::reinterpret_borrow<py::object>(made));
  return made;
}

py::handle ClassOf(const Error& error, bool fileThere) {
  switch (error.Number()) {
    case errIllegalChars:
    case errValueTooLarge:
      return classes.refused;
    case errFileExistence:
      return fileThere ? classes.existingFile : classes.missingFile;
    case errBadPath:
    case errWriteFailed:
    case errBadFileNameOrNumber.number:
    case errFileAlreadyExists.number:
    case errDeviceIO.number:
    case errDiskFull.number:
    case errPermissionDenied.number:
    case errPathNotFound.number:
      return classes.file;
    default:
      return classes.error;
  }
}

// Sets the Python error for error: its description as the message, with
// its number and source.
void Raise(const Error& error, bool fileThere) {
  const py::handle type = ClassOf(error, fileThere);
  const py::object raised = type(py::str(error.what()));
  raised.attr("number") = error.Number();
  raised.attr("source") = py::cast(error.Source());
  PyErr_SetObject(type.ptr(), raised.ptr());
}

}  // namespace

void AddErrors(py::module_& module) {
  const py::handle exception = PyExc_Exception;
  classes.error =
      NewClass(module, "Error",
               "A failure of Corvane. str() is the description, which names the file, section and\n"
               "key concerned; number is the error's number (one of the err* constants of this\n"
               "module, or a lower layer's), source the class that raised it (Corvane.clsKey).",
               py::make_tuple(exception));
  classes.error.attr("number") = 0;
  classes.error.attr("source") = "";
  classes.refused =
      NewClass(module, "RefusedError",
               "A name or value that the file cannot hold: not valid UTF-8, a line break or other\n"
               "control character, a key name with '=' or starting with '[', a value longer\n"
               "than 32767 characters; or text in the file that UTF-8 cannot give unchanged.\n"
               "Nothing was written. Also a ValueError.",
               py::make_tuple(classes.error, py::handle(PyExc_ValueError)));
  classes.missingFile = NewClass(
      module, "MissingFileError", "open() found no file at the path. Also a FileNotFoundError.",
      py::make_tuple(classes.error, py::handle(PyExc_FileNotFoundError)));
  classes.existingFile =
      NewClass(module, "ExistingFileError",
               "create() found something at the path already. Also a FileExistsError.",
               py::make_tuple(classes.error, py::handle(PyExc_FileExistsError)));
  classes.file =
      NewClass(module, "FileError",
               "The file could not be created or written, or the path cannot name a file (its\n"
               "directory is missing, say). Also an OSError.",
               py::make_tuple(classes.error, py::handle(PyExc_OSError)));

  module.attr("errFileExistence") = errFileExistence;
  module.attr("errWriteFailed") = errWriteFailed;
  module.attr("errBadPath") = errBadPath;
  module.attr("errIllegalChars") = errIllegalChars;
  module.attr("errValueTooLarge") = errValueTooLarge;

  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      std::rethrow_exception(thrown);
    } catch (const FileThereError& e) {
      Raise(e, true);
    } catch (const Error& e) {
      Raise(e, false);
    }
  });
}

}  // namespace corvane::python
