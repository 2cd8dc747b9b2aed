/*
 * Carries reads and writes of one key or section from Python over to the IniFile inside an Ini.
 * The calls keep one order: arguments become C++ strings first, the work is done on those inside
 * Ini::With, and Python objects are made after it returns, because the callback runs without the
 * interpreter's lock. A miss comes back as an empty result, as a fallback or, through Missed, as
 * an exception.
 */
#include "ini_calls.hpp"

#include "arguments.hpp"
#include "errors.hpp"

namespace py = pybind11;

namespace corvane::python {

// An empty optional stands apart from a held None, so callers can tell a miss from a flag: 'k=v'
// gives 'v', 'k=' gives '', a lone 'k' gives None, and a key that is not there gives the empty
// optional.
std::optional<py::object> Value(Ini& ini, const std::string& section, const py::handle& key) {
  const std::string k = KeyName(key);
  // Without the interpreter's lock: text and whether it is a flag, made
  // into Python objects after.
  const auto [held, flag] = ini.With([&](IniFile& file) {
    std::optional<std::string> value = file.Get(section, k);
    // A flag reads as "", and only an empty value is asked whether it is one.
    const bool is_flag = value && value->empty() && file.IsFlag(section, k);
    return std::pair(std::move(value), is_flag);
  });
  if (!held) return std::nullopt;
  if (flag) return py::none();
  return py::str(*held);
}

py::object ValueOr(Ini& ini, const std::string& section, const py::handle& key,
                   const py::object& fallback) {
  std::optional<py::object> value = Value(ini, section, key);
  return value ? *value : fallback;
}

py::object Missed(Ini& ini, const std::string& section, const std::string& key,
                  const py::object& fallback) {
  if (!fallback.is(NoFallback())) return fallback;
  // Asked after the fallback is ruled out, to choose the error: without the section the key is
  // left out and RaiseMissing raises MissingSectionError, otherwise MissingKeyError. RaiseMissing
  // does not return, so nothing follows it.
  const bool held = ini.With([&](IniFile& file) { return file.Has(section); });
  RaiseMissing(ini.GivenPath(), section, held ? std::optional(key) : std::nullopt);
}

void Assign(Ini& ini, const std::string& section, const py::handle& key, const py::handle& value,
            bool uncomment, Spacing spacing) {
  const std::string k = KeyName(key);
  const Uncomment mode = uncomment ? Uncomment::Yes : Uncomment::No;
  if (value.is_none()) {
    ini.With([&](IniFile& file) { file.SetFlag(section, k, mode); });
    return;
  }
  // A str is not split into characters, and a set or generator falls through to TextArgument's
  // TypeError. The items are converted before With, so a wrong one leaves the file untouched.
  if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
    std::vector<std::string> values;
    for (const py::handle item : value) values.push_back(TextArgument(item, "value"));
    ini.With([&](IniFile& file) { file.SetAll(section, k, values, spacing); });
    return;
  }
  const std::string v = TextArgument(value, "value");
  ini.With([&](IniFile& file) { file.Set(section, k, v, mode, spacing); });
}

Spacing SpacingOf(const std::optional<bool>& spaced) {
  if (!spaced) return Spacing::AsFile;
  return *spaced ? Spacing::Spaced : Spacing::Tight;
}

py::list ValuesOf(Ini& ini, const std::string& section, const py::handle& key) {
  const std::string k = KeyName(key);
  const std::vector<std::optional<std::string>> values =
      ini.With([&](IniFile& file) { return file.GetAll(section, k); });
  py::list list;
  for (const std::optional<std::string>& value : values) {
    list.append(value ? py::object(py::str(*value)) : py::object(py::none()));
  }
  return list;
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

py::str Repr(const char* what, const py::handle& name) {
  return py::str("<corvane.{} {}>").format(what, py::repr(name));
}

}  // namespace corvane::python
