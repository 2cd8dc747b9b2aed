#include "typed_reads.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "arguments.hpp"
#include "core/messages.hpp"
#include "core/utf8.hpp"
#include "errors.hpp"
#include "ini_calls.hpp"

namespace py = pybind11;

namespace corvane::python {

namespace {

// The result of a conversion that sets ValueError for text it does not
// take; null for that text, any other error raised.
py::object Converted(PyObject* result) {
  if (result == nullptr) {
    if (!PyErr_ExceptionMatches(PyExc_ValueError)) throw py::error_already_set();
    PyErr_Clear();
  }
  return py::reinterpret_steal<py::object>(result);
}

// As int(text): blanks around it, an underscore between digits.
py::object Integer(const std::string& text) {
  return Converted(PyLong_FromUnicodeObject(py::str(text).ptr(), 10));
}

// As float(text): also 'inf' and 'nan'.
py::object Real(const std::string& text) {
  return Converted(PyFloat_FromString(py::str(text).ptr()));
}

// Reads the value: as int() or float() reads its text, or (convert null)
// as IniFile::Get<bool> does, so that a file's booleans read alike from C++
// and Python.
struct Reading {
  const char* method;
  // The catalogue's refusal of text that is not such a value.
  AutomationError (*refusal)(const String& key, const String& section, const String& path,
                             const String& value);
  py::object (*convert)(const std::string& text);
  const char* file_doc;
  const char* section_doc;
};

const Reading kReadings[] = {
    {"getint", &messages::NotAnyInteger, &Integer,
     "getint($self, section, key, fallback=<raise>)\n--\n\n"
     "The value as an int, read as int() reads text (blanks around it and '_'\n"
     "between digits allowed), or fallback when the section or the key is not there;\n"
     "without one, raises MissingSectionError or MissingKeyError (configparser's\n"
     "NoSectionError, NoOptionError). Raises RefusedError (a ValueError) when the\n"
     "text is not an integer.",
     "getint($self, key, fallback=None)\n--\n\n"
     "The value as an int, as IniFile.getint reads it, or fallback when the key is\n"
     "not there."},
    {"getfloat", &messages::NotANumber, &Real,
     "getfloat($self, section, key, fallback=<raise>)\n--\n\n"
     "The value as a float, read as float() reads text ('1.5', '2e3', 'inf'), or\n"
     "fallback when the section or the key is not there; without one, raises as\n"
     "getint does. Raises RefusedError (a ValueError) when the text is not a number.",
     "getfloat($self, key, fallback=None)\n--\n\n"
     "The value as a float, as IniFile.getfloat reads it, or fallback when the key\n"
     "is not there."},
    {"getboolean", &messages::NotABoolean, nullptr,
     "getboolean($self, section, key, fallback=<raise>)\n--\n\n"
     "The value as a bool: True for 1, yes, true or on, False for 0, no, false or\n"
     "off, in any case; fallback when the section or the key is not there, without\n"
     "one raising as getint does. Raises RefusedError (a ValueError) for any other\n"
     "text.",
     "getboolean($self, key, fallback=None)\n--\n\n"
     "The value as a bool, as IniFile.getboolean reads it, or fallback when the key\n"
     "is not there."},
};

// The value converted, or fallback when the section or the key is not
// there. Text that is not such a value is refused with the catalogue's
// error, which names the file, section, key and the text.
py::object Read(const Reading& reading, Ini& ini, const py::handle& section, const py::handle& key,
                const py::object& fallback) {
  const std::string s = SectionName(section);
  const std::string k = KeyName(key);
  if (!reading.convert) {
    const std::optional<bool> value = ini.With([&](IniFile& file) { return file.Get<bool>(s, k); });
    return value ? py::bool_(*value) : Missed(ini, s, k, fallback);
  }
  const std::optional<std::string> text = ini.With([&](IniFile& file) { return file.Get(s, k); });
  if (!text) return Missed(ini, s, k, fallback);
  py::object value = reading.convert(*text);
  if (value) return value;
  throw reading.refusal(FromUtf8(k), FromUtf8(s), FromUtf8(ini.GivenPath()), FromUtf8(*text));
}

}  // namespace

void AddTypedReads(IniClass& files, SectionClass& sections) {
  for (const Reading& reading : kReadings) {
    files.def(
        reading.method,
        [&reading](Ini& ini, const py::handle& section, const py::handle& key,
                   const py::object& fallback) {
          return Read(reading, ini, section, key, fallback);
        },
        py::arg("section"), py::arg("key"), py::arg("fallback") = NoFallback(), reading.file_doc);
    sections.def(
        reading.method,
        [&reading](Section& s, const py::handle& key, const py::object& fallback) {
          return Read(reading, *s.ini, py::str(s.name), key, fallback);
        },
        py::arg("key"), py::arg("fallback") = py::none(), reading.section_doc);
  }
}

}  // namespace corvane::python
