/*
 * Renders a parsed INI file as INI text or as JSON, walking sections and then keys in the order
 * IniFile lists them. The JSON forms build the whole document before they write any of it.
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
    for (const auto& [key, value] : ini.Items(section)) {
      out << key << '=' << IniFile::ValueText(value) << '\n';
    }
  }
}

void DumpJson(const IniFile& ini, std::ostream& out) {
  // ordered_json keeps the file's order of sections and keys.
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  for (const std::string& section : ini.Sections()) {
    nlohmann::ordered_json keys = nlohmann::ordered_json::object();
    // Assigning by name leaves one member for each key: a repeated name would overwrite the value
    // and keep its first place.
    for (const auto& [key, value] : ini.Items(section)) keys[key] = value;
    file[section] = std::move(keys);
  }
  // The dump throws on text that is not valid UTF-8, before anything reaches the stream.
  out << file.dump(2) << '\n';
}

void DumpJsonAll(const IniFile& ini, std::ostream& out) {
  nlohmann::ordered_json sections = nlohmann::ordered_json::array();
  for (const std::string& section : ini.Sections()) {
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (const std::string& key : ini.Keys(section)) {
      nlohmann::ordered_json values = nlohmann::ordered_json::array();
      for (const std::optional<std::string>& value : ini.GetAll(section, key)) {
        // A default-constructed JSON value is null, which keeps a flag apart from an empty string.
        values.push_back(value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json());
      }
      keys.push_back({{"name", key}, {"values", std::move(values)}});
    }
    sections.push_back({{"name", section}, {"keys", std::move(keys)}});
  }
  out << nlohmann::ordered_json{{"sections", std::move(sections)}}.dump(2) << '\n';
}

}  // namespace corvane::tool
