#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inifile/dialect_index.hpp"
#include "inifile/document.hpp"
#include "inifile/profile.hpp"

// A file's content read and edited by a dialect, with names and values in
// UTF-8: what the Linux faces call. A UTF-8 file's names and values are its
// own bytes; a UTF-16 file's are converted, and one that UTF-8 cannot hold
// (an unpaired surrogate) is left out of a listing and reads as missing.
namespace corvane::inifile {

using DialectRead = DialectValue<char>;

std::vector<std::string> DialectSectionNames(const Document& document, Dialect dialect);
std::vector<std::string> DialectKeyNames(const Document& document, Dialect dialect,
                                         std::string_view section);
std::optional<DialectRead> DialectReadKey(const Document& document, Dialect dialect,
                                          std::string_view section, std::string_view key);
std::vector<DialectRead> DialectReadAll(const Document& document, Dialect dialect,
                                        std::string_view section, std::string_view key);

// One edit of DialectIndex's, as a face asks for it.
struct DialectEdit {
  enum class Kind {
    SetValue,       // values[0]; uncomment
    SetFlag,        // uncomment
    AddValue,       // values[0]
    RemoveValue,    // the lines that read as values[0]
    RemoveFlag,     // the key's flag lines
    RemoveKey,      // every line of the key
    SetValues,      // values, all of them
    AddSection,     // key unused
    RemoveSection,  // key unused
  };
  Kind kind = Kind::SetValue;
  std::string_view section;
  std::string_view key;
  std::vector<std::string_view> values;
  bool uncomment = false;
};

// What the edit makes of the file, as profile.hpp's writes answer.
Change ApplyDialectEdit(const Document& document, Dialect dialect, const DialectEdit& edit);

}  // namespace corvane::inifile
