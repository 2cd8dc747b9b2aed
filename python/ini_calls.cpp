/*
 * Carries out calls on a file object: names and values become UTF-8 strings first, so a TypeError
 * comes before the file is touched, and the work on the IniFile then runs in a callback given to
 * Ini::With. ItemsOf takes the IniFile itself, so that a caller can list and read within one such
 * callback.
 */
#include "ini_calls.hpp"

#include "arguments.hpp"

namespace py = pybind11;

namespace corvane::python {

std::optional<std::string> Value(Ini& ini, const std::string& section, const py::handle& key) {
  const std::string k = KeyName(key);
  return ini.With([&](IniFile& file) { return file.Get(section, k); });
}

py::object ValueOr(Ini& ini, const std::string& section, const py::handle& key,
                   const py::object& fallback) {
  std::optional<std::string> value = Value(ini, section, key);
  // Tests for presence, not content: a key without a value gives an empty str, not fallback.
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

Items ItemsOf(const IniFile& file, const std::string& section) {
  Items items;
  for (std::string& key : file.Keys(section)) {
    // A key that another program deletes after Keys listed it stays in the list, with the fallback
    // as its value.
    std::string value = file.GetOr(section, key, "");
    items.emplace_back(std::move(key), std::move(value));
  }
  return items;
}

py::str Repr(const char* what, const py::handle& name) {
  return py::str("<corvane.{} {}>").format(what, py::repr(name));
}

}  // namespace corvane::python
