/*
 * Binds the Section view to Python as a mapping whose key operations all reach the file through
 * the shared Ini, naming the section anew on each call. Some go through helpers that take the
 * Python key as it came; others run a callable of their own in Ini::With. That callable runs
 * without the interpreter's lock, so it handles C++ strings only, and keys and results are
 * converted before and after it. Iteration walks a list of names built when it starts, so later
 * changes to the file do not disturb it.
 */
#include "section_view.hpp"

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "arguments.hpp"
#include "errors.hpp"
#include "ini_calls.hpp"

namespace py = pybind11;

namespace corvane::python {

SectionClass AddSectionClass(py::module_& module) {
  // No constructor is bound, so Python code cannot make a Section itself. The shared_ptr in each
  // one keeps the Ini alive but not open: once it is closed, calls through With raise ValueError.
  SectionClass sections(module, "Section",
                        "A live view of one section of an IniFile, got by ini[name], and a\n"
                        "collections.abc.MutableMapping of key names to values. It copies\n"
                        "nothing: every use reads the file object, and writes go to the file at\n"
                        "once. Key names compare ignoring case, as in the file.");
  sections
      .def_property_readonly(
          "name", [](const Section& s) { return s.name; }, "The section's name as it was given.")
      .def(
          "__getitem__",
          [](Section& s, const py::handle& key) {
            // An empty optional means the key is missing and becomes the KeyError; a flag is an
            // optional that holds None, which is returned as a value.
            std::optional<py::object> value = Value(*s.ini, s.name, key);
            if (!value) throw MissingName(s.ini->GivenPath(), s.name, KeyName(key));
            return *value;
          },
          py::arg("key"),
          "__getitem__($self, key)\n--\n\n"
          "section[key]: the value, None for a flag; KeyError when the key is not there.")
      .def(
          "__setitem__",
          [](Section& s, const py::handle& key, const py::handle& value) {
            Assign(*s.ini, s.name, key, value);
          },
          py::arg("key"), py::arg("value"),
          "__setitem__($self, key, value)\n--\n\n"
          "section[key] = value: writes the value (a str; None makes a flag, a list the\n"
          "key's values), adding the key when needed.")
      .def(
          "__delitem__",
          [](Section& s, const py::handle& key) {
            if (!Removed(*s.ini, s.name, key)) {
              throw MissingName(s.ini->GivenPath(), s.name, KeyName(key));
            }
          },
          py::arg("key"),
          "__delitem__($self, key)\n--\n\n"
          "del section[key]: deletes the key's line; KeyError when it is not there.")
      .def(
          "__contains__",
          [](Section& s, const py::handle& key) {
            // A key that IsText turns down is answered False before KeyName sees it, so the test
            // does not depend on KeyName accepting it.
            if (!IsText(key)) return false;
            const std::string k = KeyName(key);
            return s.ini->With([&](IniFile& file) { return file.Has(s.name, k); });
          },
          py::arg("key"),
          "__contains__($self, key)\n--\n\n"
          "key in section: whether the key is there (any case).")
      .def(
          "__iter__", [](Section& s) { return py::iter(py::cast(KeysOf(*s.ini, s.name))); },
          "__iter__($self)\n--\n\n"
          "The key names in file order.")
      .def(
          "__len__", [](Section& s) { return KeysOf(*s.ini, s.name).size(); },
          "__len__($self)\n--\n\n"
          "The number of keys.")
      .def(
          "keys", [](Section& s) { return KeysOf(*s.ini, s.name); },
          "keys($self)\n--\n\n"
          "The key names in file order, as a list.")
      .def(
          "values",
          [](Section& s) {
            return s.ini->With([&](IniFile& file) {
              // Plain strings, because no Python object may be touched in here; the vector becomes
              // a list once With has returned and the interpreter's lock is held again.
              std::vector<std::string> values;
              for (auto& [key, value] : file.Items(s.name)) values.push_back(std::move(value));
              return values;
            });
          },
          "values($self)\n--\n\n"
          "The values in file order, as a list.")
      .def(
          "items",
          [](Section& s) { return s.ini->With([&](IniFile& file) { return file.Items(s.name); }); },
          "items($self)\n--\n\n"
          "The (key, value) pairs in file order, as a list.")
      .def(
          "pop",
          [](Section& s, const py::handle& key, const py::args& otherwise) {
            const std::string k = KeyName(key);
            return PopOr(
                otherwise,
                [&]() -> std::optional<py::object> {
                  // Reading and removing share one With call, so the mutex is held across both and
                  // no other thread using this object can change the key in between. When Remove
                  // answers false, the value is dropped and the key counts as missing.
                  std::optional<std::string> value = s.ini->With([&](IniFile& file) {
                    std::optional<std::string> held = file.Get(s.name, k);
                    return held && file.Remove(s.name, k) ? held : std::nullopt;
                  });
                  if (!value) return std::nullopt;
                  return py::str(*value);
                },
                [&] { return MissingName(s.ini->GivenPath(), s.name, k); });
          },
          py::arg("key"),
          "pop($self, key, *default)\n--\n\n"
          "Deletes the key's line and answers its value; default when it is not there, or\n"
          "KeyError without one.")
      .def(
          "get",
          [](Section& s, const py::handle& key, const py::object& fallback) {
            return ValueOr(*s.ini, s.name, key, fallback);
          },
          py::arg("key"), py::arg("fallback") = py::none(),
          "get($self, key, fallback=None)\n--\n\n"
          "The value, or fallback when the key is not there.")
      .def(
          "__repr__", [](const Section& s) { return Repr("Section", py::str(s.name)); },
          "__repr__($self)\n--\n\n<corvane.Section 'name'>");
  // Handed back so that the caller can bind more methods to the same class, as AddTypedReads does.
  return sections;
}

}  // namespace corvane::python
