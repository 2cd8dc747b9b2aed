#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ini_object.hpp"

// The calls of corvane.IniFile and corvane.Section on a file object, with
// names, keys and values as Python gives them (TypeError unless a str).

namespace corvane::python {

using Items = std::vector<std::pair<std::string, std::string>>;

// The value of the key as a str, None for a flag (a name alone on its
// line); none when the section or the key is not there.
std::optional<pybind11::object> Value(Ini& ini, const std::string& section,
                                      const pybind11::handle& key);

// The value as a str, or fallback when the section or the key is not there.
pybind11::object ValueOr(Ini& ini, const std::string& section, const pybind11::handle& key,
                         const pybind11::object& fallback);

// What a read of the file gives for a section or key that is not there:
// the fallback, or without one (NoFallback) configparser's miss, raised.
pybind11::object Missed(Ini& ini, const std::string& section, const std::string& key,
                        const pybind11::object& fallback);

// Writes a str as the key's value, None as a flag, a list or tuple of str
// as its values; uncomment lets a missing key take its commented-out line,
// spacing how a line written is spaced.
void Assign(Ini& ini, const std::string& section, const pybind11::handle& key,
            const pybind11::handle& value, bool uncomment = false,
            Spacing spacing = Spacing::AsFile);

// The spacing that set's and add's spaced argument asks for: True
// "k = v", False "k=v", None as the section's lines are.
Spacing SpacingOf(const std::optional<bool>& spaced);

// Every value of the key in file order, None for a flag; empty when not there.
pybind11::list ValuesOf(Ini& ini, const std::string& section, const pybind11::handle& key);

// Whether the key was there to delete.
bool Removed(Ini& ini, const std::string& section, const pybind11::handle& key);

std::vector<std::string> KeysOf(Ini& ini, const std::string& section);

bool HasSection(Ini& ini, const std::string& section);

// What pop(name, *default) answers: the value popped() took out, or else
// the default, or raises the error missing() makes without one; TypeError, before
// popped() writes anything, for more than one default.
template <class Pop, class Missing>
pybind11::object PopOr(const pybind11::args& otherwise, Pop popped, Missing missing) {
  if (otherwise.size() > 1) {
    throw pybind11::type_error("pop expected at most 2 arguments, got " +
                               std::to_string(otherwise.size() + 1));
  }
  if (std::optional<pybind11::object> value = popped()) return *value;
  if (!otherwise.empty()) return otherwise[0];
  throw missing();
}

// <corvane.what 'name'>
pybind11::str Repr(const char* what, const pybind11::handle& name);

}  // namespace corvane::python
