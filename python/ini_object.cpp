#include "ini_object.hpp"

#include <pybind11/stl.h>

#include <optional>
#include <string_view>
#include <vector>

#include "arguments.hpp"
#include "errors.hpp"

namespace py = pybind11;

namespace corvane::python {

namespace {

using Opener = IniFile (*)(std::string_view);

std::shared_ptr<Ini> Opened(const py::handle& path, Opener open) {
  const std::string given = PathArgument(path);
  py::gil_scoped_release released;
  return std::make_shared<Ini>(open(given));
}

std::string SectionName(const py::handle& name) { return TextArgument(name, "section name"); }
std::string KeyName(const py::handle& name) { return TextArgument(name, "key name"); }

// The value of the key; none when the section or the key is not there.
std::optional<std::string> Value(Ini& ini, const std::string& section, const py::handle& key) {
  const std::string k = KeyName(key);
  return ini.With([&](IniFile& file) { return file.Get(section, k); });
}

py::object ValueOr(Ini& ini, const std::string& section, const py::handle& key,
                   const py::object& fallback) {
  std::optional<std::string> value = Value(ini, section, key);
  return value ? py::object(py::str(*value)) : fallback;
}

void Assign(Ini& ini, const std::string& section, const py::handle& key, const py::handle& value) {
  const std::string k = KeyName(key);
  const std::string v = TextArgument(value, "value");
  ini.With([&](IniFile& file) { file.Set(section, k, v); });
}

bool Removed(Ini& ini, const std::string& section, const py::handle& key) {
  const std::string k = KeyName(key);
  return ini.With([&](IniFile& file) { return file.Remove(section, k); });
}

std::vector<std::string> KeysOf(Ini& ini, const std::string& section) {
  return ini.With([&](IniFile& file) { return file.Keys(section); });
}

bool HasSection(Ini& ini, const std::string& section) {
  return ini.With([&](IniFile& file) { return file.Has(section); });
}

// ini[name] = mapping: each key of the mapping set, the section added when
// it is not there. Every argument is checked before anything is written.
void AssignSection(Ini& ini, const py::handle& name, const py::handle& mapping) {
  const std::string section = SectionName(name);
  if (!py::hasattr(mapping, "items")) {
    throw py::type_error(
        "a section is assigned a mapping of key names to values, not " +
        py::str(py::type::handle_of(mapping).attr("__name__")).cast<std::string>());
  }
  std::vector<std::pair<std::string, std::string>> entries;
  for (const py::handle item : mapping.attr("items")()) {
    if (!py::isinstance<py::tuple>(item) || py::len(item) != 2) {
      throw py::type_error("a mapping's items() must give (key, value) pairs");
    }
    const auto pair = py::reinterpret_borrow<py::tuple>(item);
    entries.emplace_back(KeyName(pair[0]), TextArgument(pair[1], "value"));
  }
  ini.With([&](IniFile& file) {
    // A section is added with its first key: IniFile writes no empty one.
    if (entries.empty() && !file.Has(section)) {
      throw py::value_error("the section '" + section +
                            "' is not in the file and cannot be added without a key");
    }
    for (const auto& [key, value] : entries) file.Set(section, key, value);
  });
}

py::str Repr(const char* what, const py::handle& name) {
  return py::str("<corvane.{} {}>").format(what, py::repr(name));
}

void AddSectionClass(py::module_& module) {
  py::class_<Section>(module, "Section",
                      "A live view of one section of an IniFile, got by ini[name]. It copies\n"
                      "nothing: every use reads the file object, and writes go to the file at\n"
                      "once. Key names compare ignoring case, as in the file.")
      .def_property_readonly(
          "name", [](const Section& s) { return s.name; }, "The section's name as it was given.")
      .def(
          "__getitem__",
          [](Section& s, const py::handle& key) {
            std::optional<std::string> value = Value(*s.ini, s.name, key);
            if (!value) throw py::key_error(py::str(key));
            return *value;
          },
          py::arg("key"),
          "__getitem__($self, key)\n--\n\n"
          "section[key]: the value; KeyError when the key is not there.")
      .def(
          "__setitem__",
          [](Section& s, const py::handle& key, const py::handle& value) {
            Assign(*s.ini, s.name, key, value);
          },
          py::arg("key"), py::arg("value"),
          "__setitem__($self, key, value)\n--\n\n"
          "section[key] = value: writes the value (a str), adding the key when needed.")
      .def(
          "__delitem__",
          [](Section& s, const py::handle& key) {
            if (!Removed(*s.ini, s.name, key)) throw py::key_error(py::str(key));
          },
          py::arg("key"),
          "__delitem__($self, key)\n--\n\n"
          "del section[key]: deletes the key's line; KeyError when it is not there.")
      .def(
          "__contains__",
          [](Section& s, const py::handle& key) {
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
              std::vector<std::string> values;
              for (const std::string& key : file.Keys(s.name)) {
                values.push_back(file.GetOr(s.name, key, ""));
              }
              return values;
            });
          },
          "values($self)\n--\n\n"
          "The values in file order, as a list.")
      .def(
          "items",
          [](Section& s) {
            return s.ini->With([&](IniFile& file) {
              std::vector<std::pair<std::string, std::string>> items;
              for (std::string& key : file.Keys(s.name)) {
                std::string value = file.GetOr(s.name, key, "");
                items.emplace_back(std::move(key), std::move(value));
              }
              return items;
            });
          },
          "items($self)\n--\n\n"
          "The (key, value) pairs in file order, as a list.")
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
}

void AddIniFileClass(py::module_& module) {
  py::class_<Ini, std::shared_ptr<Ini>>(
      module, "IniFile",
      "One INI file, from corvane.open(), create() or open_or_create(). Every write goes\n"
      "to the file at once: only the lines concerned change, under a lock, and the file\n"
      "is replaced atomically. Every read answers from the file as it is then, also\n"
      "when another program changed it. Names compare ignoring case and without blanks\n"
      "at either end, as the file reads them back.")
      .def_property_readonly("path", &Ini::Path, "The path as given when opening.")
      .def(
          "sections",
          [](Ini& ini) { return ini.With([](IniFile& file) { return file.Sections(); }); },
          "sections($self)\n--\n\n"
          "The section names in file order, each spelt as the file spells it.")
      .def(
          "keys",
          [](Ini& ini, const py::handle& section) { return KeysOf(ini, SectionName(section)); },
          py::arg("section"),
          "keys($self, section)\n--\n\n"
          "The key names of the section in file order; [] when the section is not there.")
      .def(
          "get",
          [](Ini& ini, const py::handle& section, const py::handle& key,
             const py::object& fallback) {
            return ValueOr(ini, SectionName(section), key, fallback);
          },
          py::arg("section"), py::arg("key"), py::arg("fallback") = py::none(),
          "get($self, section, key, fallback=None)\n--\n\n"
          "The key's value as the file holds it now ('' for a key without one), or\n"
          "fallback when the section or the key is not there.")
      .def(
          "set",
          [](Ini& ini, const py::handle& section, const py::handle& key, const py::handle& value) {
            Assign(ini, SectionName(section), key, value);
          },
          py::arg("section"), py::arg("key"), py::arg("value"),
          "set($self, section, key, value)\n--\n\n"
          "Writes the value (a str), adding the section and the key when they are not\n"
          "there. Raises RefusedError for a value the file cannot hold (a line break),\n"
          "FileError when the file cannot be written.")
      .def(
          "remove",
          [](Ini& ini, const py::handle& section, const py::handle& key) {
            return Removed(ini, SectionName(section), key);
          },
          py::arg("section"), py::arg("key"),
          "remove($self, section, key)\n--\n\n"
          "Deletes the key's line; False, touching nothing, when the section or the key is\n"
          "not there.")
      .def(
          "remove_section",
          [](Ini& ini, const py::handle& section) {
            const std::string s = SectionName(section);
            return ini.With([&](IniFile& file) { return file.RemoveSection(s); });
          },
          py::arg("section"),
          "remove_section($self, section)\n--\n\n"
          "Deletes the section with all its lines; False, touching nothing, when it is not\n"
          "there.")
      .def(
          "has",
          [](Ini& ini, const py::handle& section, const py::handle& key) {
            const std::string s = SectionName(section);
            if (key.is_none()) return HasSection(ini, s);
            const std::string k = KeyName(key);
            return ini.With([&](IniFile& file) { return file.Has(s, k); });
          },
          py::arg("section"), py::arg("key") = py::none(),
          "has($self, section, key=None)\n--\n\n"
          "Whether the section, or the key in the section, is there (any case). Reads no\n"
          "file.")
      .def(
          "refresh", [](Ini& ini) { ini.With([](IniFile& file) { file.Refresh(); }); },
          "refresh($self)\n--\n\n"
          "Reads the section and key names again. Every read sees what other programs\n"
          "changed without it; it is kept for programs that call it.")
      .def(
          "__getitem__",
          [](const std::shared_ptr<Ini>& ini, const py::handle& section) {
            std::string s = SectionName(section);
            if (!HasSection(*ini, s)) throw py::key_error(py::str(section));
            return Section{ini, std::move(s)};
          },
          py::arg("section"),
          "__getitem__($self, section)\n--\n\n"
          "ini[section]: a live view of the section; KeyError when it is not there.")
      .def(
          "__setitem__",
          [](Ini& ini, const py::handle& section, const py::handle& mapping) {
            AssignSection(ini, section, mapping);
          },
          py::arg("section"), py::arg("mapping"),
          "__setitem__($self, section, mapping)\n--\n\n"
          "ini[section] = mapping: sets each key of the mapping (str to str), adding the\n"
          "section when it is not there; the section's other keys stay. A missing section\n"
          "needs at least one key: ValueError for an empty mapping.")
      .def(
          "__delitem__",
          [](Ini& ini, const py::handle& section) {
            const std::string s = SectionName(section);
            if (!ini.With([&](IniFile& file) { return file.RemoveSection(s); })) {
              throw py::key_error(py::str(section));
            }
          },
          py::arg("section"),
          "__delitem__($self, section)\n--\n\n"
          "del ini[section]: deletes the section; KeyError when it is not there.")
      .def(
          "__contains__",
          [](Ini& ini, const py::handle& section) {
            return IsText(section) && HasSection(ini, SectionName(section));
          },
          py::arg("section"),
          "__contains__($self, section)\n--\n\n"
          "section in ini: whether the section is there (any case).")
      .def(
          "__iter__",
          [](Ini& ini) {
            return py::iter(py::cast(ini.With([](IniFile& file) { return file.Sections(); })));
          },
          "__iter__($self)\n--\n\n"
          "The section names in file order.")
      .def(
          "__len__",
          [](Ini& ini) { return ini.With([](IniFile& file) { return file.Sections().size(); }); },
          "__len__($self)\n--\n\n"
          "The number of sections.")
      .def(
          "__repr__", [](Ini& ini) { return Repr("IniFile", ini.Path()); },
          "__repr__($self)\n--\n\n<corvane.IniFile 'path'>");
}

}  // namespace

py::str Ini::Path() {
  const std::string& path = file_.Path();
  PyObject* decoded =
      PyUnicode_DecodeFSDefaultAndSize(path.data(), static_cast<Py_ssize_t>(path.size()));
  if (decoded == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(decoded);
}

void AddIniFile(py::module_& module) {
  AddIniFileClass(module);
  AddSectionClass(module);
  module.def(
      "open", [](const py::handle& path) { return Opened(path, &IniFile::Open); }, py::arg("path"),
      "open(path)\n--\n\n"
      "Opens the existing INI file at path (str or os.PathLike), used exactly as given:\n"
      "no extension is added, a relative path starts at the current directory. Raises\n"
      "MissingFileError (a FileNotFoundError) when no file is there, FileError when the\n"
      "path cannot name a file, names a directory, or the file cannot be read.");
  module.def(
      "create", [](const py::handle& path) { return Opened(path, &IniFile::Create); },
      py::arg("path"),
      "create(path)\n--\n\n"
      "Creates the file empty and opens it. Raises ExistingFileError (a FileExistsError)\n"
      "when something is at path, FileError when its directory is missing.");
  module.def(
      "open_or_create", [](const py::handle& path) { return Opened(path, &IniFile::OpenOrCreate); },
      py::arg("path"),
      "open_or_create(path)\n--\n\n"
      "Opens the file, creating it empty first when nothing is there. Raises FileError\n"
      "when it cannot be created or what is there is not a file.");
}

}  // namespace corvane::python
