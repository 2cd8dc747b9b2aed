#include "configparser_lines.hpp"

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "inifile/dialect_lines.hpp"

namespace py = pybind11;

namespace corvane::python {

namespace {

using inifile::ConfigparserLine;

py::str Str(const std::string& text) {
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "strict"));
}

// Each line as a tuple that the package reads by its first item:
//   (0, line, section)                 a header
//   (1, line, end_line, name, value, name_end, value_begin, value_end)  a key
//   (2, line, text)                    a line that is neither
//   (3, line, text)                    a line before any header
py::list Lines(const std::string& text, const std::vector<std::string>& delimiters,
               const std::vector<std::string>& comment_prefixes,
               const std::vector<std::string>& inline_comment_prefixes, bool allow_no_value,
               bool empty_lines_in_values) {
  const inifile::ConfigparserOptions options{delimiters, comment_prefixes, inline_comment_prefixes,
                                             allow_no_value, empty_lines_in_values};
  const std::vector<ConfigparserLine> lines = inifile::ReadConfigparserLines(text, options);
  py::list out(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ConfigparserLine& line = lines[i];
    const py::str name = Str(line.text);
    switch (line.kind) {
      case ConfigparserLine::Kind::Option:
        out[i] = py::make_tuple(1, line.line, line.end_line, name,
                                line.value ? py::object(Str(*line.value)) : py::object(py::none()),
                                line.name_end, line.value_begin, line.value_end);
        break;
      case ConfigparserLine::Kind::Header:
        out[i] = py::make_tuple(0, line.line, name);
        break;
      case ConfigparserLine::Kind::Bad:
        out[i] = py::make_tuple(2, line.line, name);
        break;
      case ConfigparserLine::Kind::NoHeader:
        out[i] = py::make_tuple(3, line.line, name);
        break;
    }
  }
  return out;
}

}  // namespace

void AddConfigparserReading(py::module_& module) {
  module.def("_read_configparser", &Lines, py::arg("text"), py::arg("delimiters"),
             py::arg("comment_prefixes"), py::arg("inline_comment_prefixes"),
             py::arg("allow_no_value"), py::arg("empty_lines_in_values"),
             "_read_configparser(text, delimiters, comment_prefixes, inline_comment_prefixes, "
             "allow_no_value, empty_lines_in_values)\n--\n\n"
             "The lines of the text that count, as corvane.ConfigParser reads them.");
}

}  // namespace corvane::python
