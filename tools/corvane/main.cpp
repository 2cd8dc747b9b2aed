// corvane: get, set and delete the keys of an INI file from the shell,
// through corvane::IniFile. The exit statuses are in exit_status.hpp.

#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>

#include "corvane/ini.hpp"
#include "corvane/version.hpp"
#include "dump.hpp"
#include "exit_status.hpp"
#include "standard_streams.hpp"

namespace corvane::tool {

namespace {

constexpr char kFooter[] =
    "Exit status: 0 done; 1 the file, section or key is not there; 2 usage error;\n"
    "3 the file cannot be read or written; 4 a name or value is refused.";
// FILE and --output: standard input, and standard output.
constexpr char kStandardStream[] = "-";
// What errors name the text of standard input by.
constexpr char kStandardInputName[] = "<stdin>";

// The command line, as the subcommands fill it.
struct Arguments {
  Dialect dialect = Dialect::Profile;  // --dialect
  std::string file;
  std::string section;
  std::string key;
  std::optional<std::string> value;  // set VALUE, none with --flag
  std::string format = "ini";
  std::optional<std::string> fallback;  // get --default
  bool all = false;                     // get --all
  bool flag = false;                    // set --flag
  bool add = false;                     // set --add
  bool uncomment = false;               // set --uncomment
  std::optional<std::string> only;      // del --value
  std::string output;                   // set and del --output
};

// The file to answer from: FILE, or the text standard input holds.
IniFile Opened(const Arguments& a) {
  if (a.file == kStandardStream) {
    return IniFile::FromText(kStandardInputName, ReadStandardInput(), a.dialect);
  }
  return IniFile::Open(a.file, a.dialect);
}

// Whether an edit goes to standard output instead of FILE: for FILE -, or
// with --output -.
bool EditsToStandardOutput(const Arguments& a) {
  return a.file == kStandardStream || a.output == kStandardStream;
}

// A copy of the text an edit to standard output starts from: standard
// input's, or the file's as it is now, which the edit leaves untouched.
IniFile Copied(const Arguments& a) {
  if (a.file == kStandardStream) return Opened(a);
  return IniFile::FromText(a.file, IniFile::Open(a.file, a.dialect).Text(), a.dialect);
}

// The status for a file, section or key asked for that is not there, as
// for the error of that kind.
ExitStatus NotThere() { return StatusOf(ErrorKind::MissingName); }

ExitStatus Get(const Arguments& a) {
  if (a.all) {
    const std::vector<std::optional<std::string>> values = Opened(a).GetAll(a.section, a.key);
    if (values.empty()) return NotThere();
    // A flag has no value: its line is empty.
    for (const std::optional<std::string>& value : values) std::cout << value.value_or("") << '\n';
    return kDone;
  }
  const std::optional<std::string> value = Opened(a).Get(a.section, a.key);
  if (!value && !a.fallback) return NotThere();
  std::cout << (value ? *value : *a.fallback) << '\n';
  return kDone;
}

// The one edit set makes, by its options.
void Assign(IniFile& ini, const Arguments& a) {
  const Uncomment uncomment = a.uncomment ? Uncomment::Yes : Uncomment::No;
  if (a.flag) {
    ini.SetFlag(a.section, a.key, uncomment);
  } else if (a.add) {
    ini.Add(a.section, a.key, *a.value);
  } else {
    ini.Set(a.section, a.key, *a.value, uncomment);
  }
}

ExitStatus Set(const Arguments& a) {
  if (!EditsToStandardOutput(a)) {
    IniFile ini = IniFile::OpenOrCreate(a.file, a.dialect);
    Assign(ini, a);
    return kDone;
  }
  IniFile copy = Copied(a);
  Assign(copy, a);
  WriteStandardOutput(copy.Text());
  return kDone;
}

ExitStatus Delete(const Arguments& a, bool wholeSection) {
  IniFile ini = EditsToStandardOutput(a) ? Copied(a) : IniFile::Open(a.file, a.dialect);
  const bool removed = wholeSection ? ini.RemoveSection(a.section)
                       : a.only     ? ini.Remove(a.section, a.key, *a.only)
                                    : ini.Remove(a.section, a.key);
  // A pipeline gets the text also when there was nothing to delete.
  if (EditsToStandardOutput(a)) WriteStandardOutput(ini.Text());
  return removed ? kDone : NotThere();
}

ExitStatus Sections(const Arguments& a) {
  for (const std::string& section : Opened(a).Sections()) std::cout << section << '\n';
  return kDone;
}

ExitStatus Keys(const Arguments& a) {
  const IniFile ini = Opened(a);
  if (!ini.Has(a.section)) return NotThere();
  for (const std::string& key : ini.Keys(a.section)) std::cout << key << '\n';
  return kDone;
}

// The whole rendering first: a value that cannot be shown stops it before
// standard output holds a part that looks whole.
ExitStatus Dump(const Arguments& a) {
  const IniFile ini = Opened(a);
  std::ostringstream text;
  if (a.format == "json") {
    DumpJson(ini, text);
  } else if (a.format == "json-all") {
    DumpJsonAll(ini, text);
  } else {
    DumpIni(ini, text);
  }
  std::cout << text.view();
  return kDone;
}

CLI::App* AddCommand(CLI::App& app, const char* name, const char* description) {
  CLI::App* command = app.add_subcommand(name, description);
  command->footer(kFooter);
  return command;
}

std::vector<CLI::App*> Commands(CLI::App& app) {
  return app.get_subcommands([](const CLI::App*) { return true; });
}

// The commands' names, as "get, set, ...".
std::string CommandNames(CLI::App& app) {
  std::string names;
  for (const CLI::App* command : Commands(app)) {
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  return names;
}

// The first argument that is no option, when it names no command. CLI11
// reports such a word only as a missing command; of the options before the
// command only --dialect takes a value, so the first other word that is
// none is the command.
std::optional<std::string> UnknownCommand(CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--dialect") {
      ++i;
      continue;
    }
    if (word.starts_with('-')) continue;
    for (const CLI::App* command : Commands(app)) {
      if (command->check_name(word)) return std::nullopt;
    }
    return word;
  }
  return std::nullopt;
}

int Run(int argc, char** argv) {
  CLI::App app(
      "Reads and writes one INI file, keeping its layout; writes are atomic. "
      "FILE - reads the text from standard input, and set and del then write the edited "
      "text to standard output.",
      "corvane");
  app.set_version_flag("--version", "corvane " CORVANE_VERSION);
  app.require_subcommand(1);
  app.footer(kFooter);
  Arguments a;
  std::string dialect = "profile";
  app.add_option("--dialect", dialect,
                 "read FILE as this program reads it: profile (the Windows profile functions, "
                 "the default), python (configparser), php (php.ini), mysql (my.cnf), ansible "
                 "(Ansible's ini_file)")
      ->check(CLI::IsMember({"profile", "python", "php", "mysql", "ansible"}))
      ->option_text("NAME");
  const auto file = [&](CLI::App* command) {
    command->add_option("FILE", a.file, "the INI file; - for standard input")->required();
  };
  const auto section = [&](CLI::App* command) {
    command->add_option("SECTION", a.section, "the section's name (any case)")->required();
  };
  const auto key = [&](CLI::App* command) {
    command->add_option("KEY", a.key, "the key's name (any case)")->required();
  };
  const auto output = [&](CLI::App* command) {
    command
        ->add_option("--output", a.output,
                     "- writes the edited text to standard output and leaves FILE as it is")
        ->check(CLI::IsMember({kStandardStream}))
        ->option_text("-");
  };

  CLI::App* get = AddCommand(app, "get", "Print the key's value and a newline");
  file(get), section(get), key(get);
  get->add_option("--default", a.fallback, "print TEXT where the section or key is not there")
      ->option_text("TEXT");
  get->add_flag("--all", a.all, "print every value of a repeated key, one a line, in file order");
  CLI::App* set =
      AddCommand(app, "set", "Set the key's value, creating key, section and file as needed");
  file(set), section(set), key(set);
  CLI::Option* value = set->add_option(
      "VALUE", a.value, "the value; \"\" for an empty one (put -- before one that starts with -)");
  CLI::Option* flag =
      set->add_flag("--flag", a.flag, "make the key a flag: its name alone on its line, no VALUE");
  value->excludes(flag);
  set->add_flag("--add", a.add, "add one more line of the key, after its last")->needs(value);
  set->add_flag("--uncomment", a.uncomment,
                "where the key is missing, take the place of its commented-out line");
  output(set);
  CLI::App* del = AddCommand(app, "del", "Delete the key, or the whole section without KEY");
  file(del), section(del);
  CLI::Option* delKey = del->add_option("KEY", a.key, "the key's name (any case)");
  del->add_option("--value", a.only, "delete only the lines of KEY that read as TEXT")
      ->option_text("TEXT")
      ->needs(delKey);
  output(del);
  CLI::App* sections = AddCommand(app, "sections", "Print the section names, one a line");
  file(sections);
  CLI::App* keys = AddCommand(app, "keys", "Print the section's key names, one a line");
  file(keys), section(keys);
  CLI::App* dump = AddCommand(
      app, "dump", "Print every section with its keys and values, which read back the same");
  file(dump);
  dump->add_option("--format", a.format,
                   "ini (the default), json, or json-all: every value of each key, flags as null")
      ->check(CLI::IsMember({"ini", "json", "json-all"}));

  if (const std::optional<std::string> unknown = UnknownCommand(app, argc, argv)) {
    std::cerr << "corvane: '" << *unknown << "' is not a command; the commands are "
              << CommandNames(app) << ".\nRun 'corvane --help' for what each does.\n";
    return kUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end parsing with success.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    std::cerr << "corvane: " << e.what() << "\nRun 'corvane --help' for the commands.\n";
    return kUsage;
  }

  a.dialect = *IniFile::DialectNamed(dialect);
  if (set->parsed() && !a.flag && !a.value) {
    std::cerr << "corvane: VALUE is required\nRun 'corvane --help' for the commands.\n";
    return kUsage;
  }
  try {
    ExitStatus status = kDone;
    if (get->parsed()) {
      status = Get(a);
    } else if (set->parsed()) {
      status = Set(a);
    } else if (del->parsed()) {
      status = Delete(a, delKey->count() == 0);
    } else if (sections->parsed()) {
      status = Sections(a);
    } else if (keys->parsed()) {
      status = Keys(a);
    } else {
      status = Dump(a);
    }
    FlushStandardOutput();
    return status;
  } catch (const std::exception& e) {
    return Report(e);
  }
}

}  // namespace

}  // namespace corvane::tool

int main(int argc, char** argv) { return corvane::tool::Run(argc, argv); }
