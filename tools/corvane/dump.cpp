/*
 * Writes a parsed INI file out as INI text or as JSON, walking sections and then keys; values pass
 * through ValueText only in the INI form.
 */
#include "dump.hpp"

#include <nlohmann/json.hpp>

namespace corvane::tool {

void DumpIni(const IniFile& ini, std::ostream& out) {
  bool first = true;
  for (const std::string& section : ini.Sections()) {
    if (!first) out << '\n';
    first = false;
    out << '[' << section << "]\n";
    for (const std::string& key : ini.Keys(section)) {
      out << key << '=' << IniFile::ValueText(ini.GetOr(section, key, "")) << '\n';
    }
  }
}

void DumpJson(const IniFile& ini, std::ostream& out) {
  // ordered_json keeps the file's order of sections and keys.
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  for (const std::string& section : ini.Sections()) {
    // Starting from object() makes a section without keys print as {} rather than null.
    nlohmann::ordered_json keys = nlohmann::ordered_json::object();
    for (const std::string& key : ini.Keys(section)) keys[key] = ini.GetOr(section, key, "");
    file[section] = std::move(keys);
  }
  // dump throws on a string that is not valid UTF-8, before anything reaches out.
  out << file.dump(2) << '\n';
}

}  // namespace corvane::tool
