/*
 * Converts Python arguments to the byte strings IniFile takes, paths in the file system's encoding
 * and names and values in UTF-8. When a conversion fails inside CPython, the Python error already
 * set travels on as py::error_already_set; text of a wrong type gets a TypeError naming the
 * argument.
 */
#include "arguments.hpp"

namespace py = pybind11;

namespace corvane::python {

namespace {

std::string BytesOf(const py::handle& bytes) {
  char* data = nullptr;
  Py_ssize_t size = 0;
  // Asking for the size allows NUL bytes inside, which the call would otherwise refuse with
  // ValueError.
  if (PyBytes_AsStringAndSize(bytes.ptr(), &data, &size) != 0) throw py::error_already_set();
  return std::string(data, static_cast<std::size_t>(size));
}

std::string TypeName(const py::handle& object) {
  return py::str(py::type::handle_of(object).attr("__name__")).cast<std::string>();
}

}  // namespace

std::string PathArgument(const py::handle& path) {
  // os.fspath's own TypeError says what it takes.
  const py::object given = py::reinterpret_steal<py::object>(PyOS_FSPath(path.ptr()));
  if (!given) throw py::error_already_set();
  if (PyBytes_Check(given.ptr())) return BytesOf(given);
  const py::object encoded =
      py::reinterpret_steal<py::object>(PyUnicode_EncodeFSDefault(given.ptr()));
  if (!encoded) throw py::error_already_set();
  return BytesOf(encoded);
}

std::string TextArgument(const py::handle& text, const char* what) {
  if (!IsText(text)) {
    throw py::type_error(std::string(what) + " must be str, not " + TypeName(text));
  }
  const py::object encoded = py::reinterpret_steal<py::object>(
      PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogatepass"));
  if (!encoded) throw py::error_already_set();
  return BytesOf(encoded);
}

std::string SectionName(const py::handle& name) { return TextArgument(name, "section name"); }

std::string KeyName(const py::handle& name) { return TextArgument(name, "key name"); }

bool IsText(const py::handle& text) { return PyUnicode_Check(text.ptr()) != 0; }

}  // namespace corvane::python
