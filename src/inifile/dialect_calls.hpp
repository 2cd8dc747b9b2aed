#pragma once

#include <string_view>

#include "core/dialect_store.hpp"
#include "inifile/document.hpp"
#include "inifile/profile.hpp"

// The dialect store's operations (core/dialect_store.hpp) on one file's
// content, in UTF-8: a UTF-8 file's own bytes, each name and value checked
// once to be UTF-8; a UTF-16 file's text converted once. Every store over
// this parser answers through these, adding only where the bytes come from
// and go to.
namespace corvane::inifile {

NamesUtf8 SectionNamesIn(const Document& document, Dialect dialect);
NamesUtf8 KeyNamesIn(const Document& document, Dialect dialect, std::string_view section);
ValuesUtf8 ValuesIn(const Document& document, Dialect dialect, std::string_view section,
                    std::string_view key);
// What the edit makes of the file, as profile.hpp's edits answer.
Change EditIn(const Document& document, Dialect dialect, const DialectEdit& edit);

}  // namespace corvane::inifile
