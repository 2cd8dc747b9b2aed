#pragma once

#include <ostream>

#include "corvane/ini.hpp"

namespace corvane::tool {

// Every section with its keys and values, in file order: as INI text
// ("[s]", then "k=v" lines, a blank line between sections; each value
// written as Set writes it, so that reading the text gives the same
// values), or as one JSON object holding an object per section.
void DumpIni(const IniFile& ini, std::ostream& out);
void DumpJson(const IniFile& ini, std::ostream& out);
// Every value of every key as the file's dialect reads them, a flag's as
// null: {"sections": [{"name": S, "keys": [{"name": K, "values": [...]}]}]}.
void DumpJsonAll(const IniFile& ini, std::ostream& out);

}  // namespace corvane::tool
