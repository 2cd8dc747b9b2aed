// corvane: get, set and delete the keys of an INI file from the shell,
// through corvane::IniFile. The exit statuses are in exit_status.hpp.

#include <CLI/CLI.hpp>
#include <iostream>

#include "corvane/ini.hpp"
#include "corvane/version.hpp"
#include "dump.hpp"
#include "exit_status.hpp"

namespace corvane::tool {

namespace {

constexpr char kFooter[] =
    "Exit status: 0 done; 1 the file, section or key is not there; 2 usage error;\n"
    "3 the file cannot be read or written; 4 a name or value is refused.";

// The command line, as the subcommands fill it.
struct Arguments {
  std::string file;
  std::string section;
  std::string key;
  std::string value;
  std::string format = "ini";
};

ExitStatus Get(const Arguments& a) {
  const std::optional<std::string> value = IniFile::Open(a.file).Get(a.section, a.key);
  if (!value) return kNotThere;
  std::cout << *value << '\n';
  return kDone;
}

ExitStatus Set(const Arguments& a) {
  IniFile::OpenOrCreate(a.file).Set(a.section, a.key, a.value);
  return kDone;
}

ExitStatus Delete(const Arguments& a, bool wholeSection) {
  IniFile ini = IniFile::Open(a.file);
  const bool removed = wholeSection ? ini.RemoveSection(a.section) : ini.Remove(a.section, a.key);
  return removed ? kDone : kNotThere;
}

ExitStatus Sections(const Arguments& a) {
  for (const std::string& section : IniFile::Open(a.file).Sections()) std::cout << section << '\n';
  return kDone;
}

ExitStatus Keys(const Arguments& a) {
  const IniFile ini = IniFile::Open(a.file);
  if (!ini.Has(a.section)) return kNotThere;
  for (const std::string& key : ini.Keys(a.section)) std::cout << key << '\n';
  return kDone;
}

ExitStatus Dump(const Arguments& a) {
  const IniFile ini = IniFile::Open(a.file);
  if (a.format == "json") {
    DumpJson(ini, std::cout);
  } else {
    DumpIni(ini, std::cout);
  }
  return kDone;
}

CLI::App* AddCommand(CLI::App& app, const char* name, const char* description) {
  CLI::App* command = app.add_subcommand(name, description);
  command->footer(kFooter);
  return command;
}

int Run(int argc, char** argv) {
  CLI::App app("Reads and writes one INI file, keeping its layout; writes are atomic.", "corvane");
  app.set_version_flag("--version", "corvane " CORVANE_VERSION);
  app.require_subcommand(1);
  app.footer(kFooter);
  Arguments a;
  const auto file = [&](CLI::App* command) {
    command->add_option("FILE", a.file, "the INI file")->required();
  };
  const auto section = [&](CLI::App* command) {
    command->add_option("SECTION", a.section, "the section's name (any case)")->required();
  };
  const auto key = [&](CLI::App* command) {
    command->add_option("KEY", a.key, "the key's name (any case)")->required();
  };

  CLI::App* get = AddCommand(app, "get", "Print the key's value and a newline");
  file(get), section(get), key(get);
  CLI::App* set =
      AddCommand(app, "set", "Set the key's value, creating key, section and file as needed");
  file(set), section(set), key(set);
  set->add_option("VALUE", a.value, "the value (put -- before one that starts with -)")->required();
  CLI::App* del = AddCommand(app, "del", "Delete the key, or the whole section without KEY");
  file(del), section(del);
  CLI::Option* delKey = del->add_option("KEY", a.key, "the key's name (any case)");
  CLI::App* sections = AddCommand(app, "sections", "Print the section names, one a line");
  file(sections);
  CLI::App* keys = AddCommand(app, "keys", "Print the section's key names, one a line");
  file(keys), section(keys);
  CLI::App* dump = AddCommand(app, "dump", "Print every section with its keys and values");
  file(dump);
  dump->add_option("--format", a.format, "ini (the default) or json")
      ->check(CLI::IsMember({"ini", "json"}));

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end parsing with success.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    std::cerr << "corvane: " << e.what() << "\nRun 'corvane --help' for the commands.\n";
    return kUsage;
  }

  try {
    if (get->parsed()) return Get(a);
    if (set->parsed()) return Set(a);
    if (del->parsed()) return Delete(a, delKey->count() == 0);
    if (sections->parsed()) return Sections(a);
    if (keys->parsed()) return Keys(a);
    return Dump(a);
  } catch (const std::exception& e) {
    return Report(e);
  }
}

}  // namespace

}  // namespace corvane::tool

int main(int argc, char** argv) { return corvane::tool::Run(argc, argv); }
