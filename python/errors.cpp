/*
 * Turns the library's errors into Python exceptions. AddErrors makes the class tree through
 * NewClass, which records each class by name in a process-wide map, and registers a translator for
 * corvane::Error. An Error thrown out of a bound call then reaches that translator, where Raise
 * finds the class for its kind and sets the Python error. RaiseMissing is a second way in, which
 * builds the exception itself to fill in configparser's fields. Both look classes up in the map,
 * so AddErrors must have run first, and both need the interpreter's lock.
 */
#include "errors.hpp"

#include <map>
#include <string>

#include "core/messages.hpp"
#include "core/utf8.hpp"
#include "error_classes.hpp"

namespace py = pybind11;

namespace corvane::python {

namespace {

// The module's exception classes by name, made once when it is imported and
// kept for the life of the process.
std::map<std::string, py::handle> classes;

// PyErr_NewExceptionWithDoc returns a reference of its own, and the module gets another through
// the borrowed object. The first is never given back, which keeps the bare handle in classes valid
// even when a program deletes the name from the module. The bases must exist already, hence base
// before subclass in AddErrors.
py::handle NewClass(py::module_& module, const char* name, const char* doc, py::tuple bases) {
  const std::string qualified = std::string("corvane.") + name;
  PyObject* made = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases.ptr(), nullptr);
  if (made == nullptr) throw py::error_already_set();
  module.add_object(name, py::reinterpret_borrow<py::object>(made));
  classes[name] = made;
  return made;
}

// Sets the Python error for error: its description as the message, with
// its number and source.
void Raise(const Error& error) {
  // at throws for an unregistered name instead of adding a null handle, so each name ClassNameOf
  // answers needs its NewClass call in AddErrors.
  const py::handle type = classes.at(ClassNameOf(error.Kind()));
  // Called with the description alone, so that str() gives it back for the OSError classes too;
  // their errno stays None.
  const py::object raised = type(py::str(error.what()));
  raised.attr("number") = error.Number();
  raised.attr("source") = py::str(error.Source());
  PyErr_SetObject(type.ptr(), raised.ptr());
}

}  // namespace

void RaiseMissing(const std::string& path, const std::string& section,
                  const std::optional<std::string>& key) {
  const Error error = MissingName(path, section, key);
  const py::handle type = classes.at(key ? "MissingKeyError" : "MissingSectionError");
  // Made without configparser's __init__, whose message would replace
  // the catalogue's description.
  const py::object raised = type.attr("__new__")(type);
  const py::str description(error.what());
  raised.attr("args") = py::make_tuple(description);
  // configparser's classes keep their text in message as well as in args, and skipping __init__
  // leaves message unset, so it is filled here.
  raised.attr("message") = description;
  raised.attr("section") = py::str(section);
  if (key) raised.attr("option") = py::str(*key);
  raised.attr("number") = error.Number();
  raised.attr("source") = py::str(error.Source());
  PyErr_SetObject(type.ptr(), raised.ptr());
  throw py::error_already_set();
}

// A bare object() is compared by identity, so no value a caller passes, None included, is mistaken
// for a missing argument. The pointer is never deleted: a static py::object would drop its
// reference at process exit, when the interpreter may be gone.
const py::object& NoFallback() {
  // Kept for the life of the process, as the module's classes are.
  static const py::object* unset = new py::object(py::module_::import("builtins").attr("object")());
  return *unset;
}

Error MissingName(const std::string& path, const std::string& section,
                  const std::optional<std::string>& key) {
  if (key) return messages::KeyNotFound(FromUtf8(*key), FromUtf8(section), FromUtf8(path));
  return messages::SectionNotFound(FromUtf8(section), FromUtf8(path));
}

void AddErrors(py::module_& module) {
  const py::handle exception = PyExc_Exception;
  const py::handle error =
      NewClass(module, "Error",
               "A failure of Corvane. str() is the description, which names the file, section and\n"
               "key concerned; number is the error's number (one of the err* constants of this\n"
               "module, or a lower layer's), source the class that raised it (Corvane.clsKey).",
               py::make_tuple(exception));
  // Defaults on the class, for an exception that Python code raises itself; Raise and RaiseMissing
  // set their own on the instance.
  error.attr("number") = 0;
  error.attr("source") = "";
  const py::handle refused =
      NewClass(module, "RefusedError",
               "A name or value that the file cannot hold: not valid UTF-8, a line break or other\n"
               "control character, a key name with '=' or starting with '[' or ';', a value\n"
               "longer than 32767 characters; or text in the file that UTF-8 cannot give\n"
               "unchanged. Nothing was written. Also a ValueError.",
               py::make_tuple(error, py::handle(PyExc_ValueError)));
  NewClass(module, "ExistingNameError",
           "The section or key to be added is in the file already. Also a RefusedError.",
           py::make_tuple(refused));
  const py::handle missing =
      NewClass(module, "MissingNameError",
               "The section or key asked for is not in the file. Also a KeyError, as a\n"
               "mapping's miss is.",
               py::make_tuple(error, py::handle(PyExc_KeyError)));
  // str() is the description, as for every Error; KeyError's own would
  // show it quoted.
  missing.attr("__str__") = py::handle(PyExc_Exception).attr("__str__");
  const py::module_ configparser = py::module_::import("configparser");
  NewClass(module, "MissingSectionError",
           "A typed read without a fallback found no such section. Also configparser's\n"
           "NoSectionError, with its section.",
           py::make_tuple(missing, configparser.attr("NoSectionError")));
  NewClass(module, "MissingKeyError",
           "A typed read without a fallback found no such key. Also configparser's\n"
           "NoOptionError, with its section and option.",
           py::make_tuple(missing, configparser.attr("NoOptionError")));
  NewClass(module, "MissingFileError",
           "open() found no file at the path. Also a FileNotFoundError.",
           py::make_tuple(error, py::handle(PyExc_FileNotFoundError)));
  NewClass(module, "ExistingFileError",
           "create() found something at the path already. Also a FileExistsError.",
           py::make_tuple(error, py::handle(PyExc_FileExistsError)));
  NewClass(module, "FileError",
           "The file could not be read, created or written, or the path names no file (a\n"
           "directory, say, or its directory is missing); str() gives the system's reason.\n"
           "Also an OSError.",
           py::make_tuple(error, py::handle(PyExc_OSError)));

  module.attr("errFileExistence") = errFileExistence;
  module.attr("errWriteFailed") = errWriteFailed;
  module.attr("errSectionNotFound") = errSectionNotFound;
  module.attr("errKeyNotFound") = errKeyNotFound;
  module.attr("errBadPath") = errBadPath;
  module.attr("errIllegalChars") = errIllegalChars;
  module.attr("errValueTooLarge") = errValueTooLarge;

  // An exception of another type leaves the lambda uncaught, which makes pybind11 try the next
  // translator.
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      std::rethrow_exception(thrown);
    } catch (const Error& e) {
      Raise(e);
    }
  });
}

}  // namespace corvane::python
