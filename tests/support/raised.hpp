#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "core/errors.hpp"

// The error a call raises, as every test target looks at it.
namespace corvane::testing {

// What an error carries, comparable (by its automation view) and printable
// in test output.
struct Raised {
  Raised(std::uint32_t n, String s, String d, ErrorKind k = ErrorKind::Other, std::string w = {})
      : number(n), source(std::move(s)), description(std::move(d)), kind(k), what(std::move(w)) {}

  // As the automation surface gives it.
  std::uint32_t number;
  String source;
  String description;
  // As the other faces see it: its kind and what().
  ErrorKind kind;
  std::string what;

  bool operator==(const Raised& other) const {
    return number == other.number && source == other.source && description == other.description;
  }
};

// The text with every unit outside printable ASCII as \u{n}.
inline std::string Narrow(const String& text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\u{" + std::to_string(static_cast<unsigned>(c)) + "}";
    }
  }
  return out;
}

inline void PrintTo(const Raised& r, std::ostream* os) {
  *os << "{0x" << std::hex << r.number << std::dec << ", \"" << Narrow(r.source) << "\", \""
      << Narrow(r.description) << "\", \"" << r.what << "\"}";
}

// The error that work raises; a number of 0 when it raises none.
template <class Work>
Raised RaisedBy(Work&& work) {
  try {
    work();
  } catch (const AutomationError& e) {
    return {e.Number(), e.AutomationSource(), e.Description(), e.Kind(), e.what()};
  } catch (const Error& e) {
    return {e.Number(), u"", u"", e.Kind(), e.what()};
  }
  return {0, u"nothing raised", u"", ErrorKind::Other, ""};
}

}  // namespace corvane::testing
