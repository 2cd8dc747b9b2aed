#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/dialect.hpp"
#include "corvane/error.hpp"

// One INI file for C++ programs, in UTF-8: the object tree of model.hpp with
// its rules (names compare ignoring case, the file's first section or key of
// a name wins, values keep their blanks and quotes) behind plain strings,
// over the platform's own profile store and file system.
//
// Every read answers from the file as it is at the time of the call, also
// when another program changed it since it was opened: a key another
// program deleted is not there, a section it added is listed (the names
// are loaded again only when the file changed, which costs nothing to
// tell). Every write goes to the file at once, as one write: on Linux it
// changes only the lines concerned, under a lock, and replaces the file
// atomically, so that a crash leaves the old file or the new one. Names are
// taken as the file reads them back: without blanks at either end, and
// ignoring ASCII case.
//
// Errors are corvane::Error (error.hpp; a std::runtime_error: what() is the
// description in UTF-8, on one line, naming the file, section and key
// concerned, and the system's reason when the file cannot be read or
// written; Kind() tells what went wrong). Names and values must be valid
// UTF-8; a name or value that is not, or that the file cannot hold (a line
// break, a control character in a value, a key name with '=' or starting
// with '[' or ';'), raises errIllegalChars (ErrorKind::Refused) and changes
// nothing. A name or value in the file that UTF-8 cannot give as it is
// (bytes that are not UTF-8 in the file) raises errIllegalChars when read
// rather than being handed out altered. A file that is there but cannot be
// read raises ErrorKind::FileFailed at every call that reads it.
//
// Each file is read by one dialect (dialect.hpp), given when opening: the
// Windows profile functions' rules unless another is asked for. A dialect
// changes what the file reads as, never what a write keeps. On Windows,
// over the profile functions, only Dialect::Profile's reads and single
// values are there; anything else raises errIllegalChars.
//
// One object is used by one thread at a time. A moved-from IniFile may only
// be assigned to or destroyed.

namespace corvane {

// Whether a set may take the place of the key's commented-out line
// (";date.timezone =" becomes "date.timezone = UTC" there) where the
// section holds no line of the key.
enum class Uncomment : bool { No, Yes };

// How a key line that a set adds is spaced: as most of the section's key
// lines are (else the file's), "k = v", or "k=v".
enum class Spacing { AsFile, Spaced, Tight };

// What a typed read gives: bool, double, or an integer type other than the
// character types.
template <class T>
concept IniValue = std::same_as<T, bool> || std::same_as<T, double> ||
    (std::integral<T> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
     !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>);

class CORVANE_API IniFile {
 public:
  // Opens the existing file at path, used exactly as given (no extension is
  // added; relative to the current directory unless absolute; a backslash
  // separates directories too), and reads its section and key names.
  // Raises errFileExistence (MissingFile) when no file is there, errBadPath
  // (FileFailed) when path cannot name a file or names a directory, and
  // FileFailed when the file cannot be read.
  //   corvane::IniFile ini = corvane::IniFile::Open("/etc/app.conf");
  //   std::cout << ini.Sections().size();  // 3
  static IniFile Open(std::string_view path, Dialect dialect = Dialect::Profile);

  // Creates the file empty (failing if anything is at path) and opens it.
  // Raises errFileExistence when something is there, errBadPath when its
  // directory is missing.
  //   corvane::IniFile ini = corvane::IniFile::Create("new.ini");
  //   std::cout << ini.Sections().size();  // 0
  static IniFile Create(std::string_view path, Dialect dialect = Dialect::Profile);

  // Opens the file, creating it empty first when nothing is there. Raises
  // as Create does, and as Open does for what is there.
  //   corvane::IniFile ini = corvane::IniFile::OpenOrCreate("app.ini");
  //   ini.Set("db", "host", "localhost");
  static IniFile OpenOrCreate(std::string_view path, Dialect dialect = Dialect::Profile);

  // Opens INI text held in memory, read as a file of these bytes is read
  // (UTF-8, or UTF-16 after its byte order mark); name stands for the file
  // in Path() and in errors. Writes change the text alone, into the very
  // bytes the Linux store would write to such a file; Text() gives them.
  // Raises FileFailed for text beyond 4 GiB, which no file may hold.
  //   corvane::IniFile ini = corvane::IniFile::FromText("<stdin>", "[db]\nport=5432\n");
  //   ini.Set("db", "port", "5433");
  //   std::cout << ini.Text();  // [db] port=5433, each line ended by \n
  static IniFile FromText(std::string_view name, std::string text,
                          Dialect dialect = Dialect::Profile);

  // The dialect a name gives: "profile", "python", "php", "mysql" or "ansible";
  // nullopt for any other. And the name of each.
  //   std::cout << (corvane::IniFile::DialectNamed("php") == corvane::Dialect::Php);  // 1
  static std::optional<Dialect> DialectNamed(std::string_view name);
  static std::string_view NameOf(Dialect dialect);

  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;
  ~IniFile();

  // The path as given when opening.
  //   std::cout << corvane::IniFile::Open("app.conf").Path();  // app.conf
  const std::string& Path() const;

  // The section names in file order, each spelt as the file spells it;
  // "" first where the dialect reads keys before the first header and
  // there are some (which every call below names by "").
  //   for (const std::string& s : ini.Sections()) std::cout << s << '\n';
  //   // db
  std::vector<std::string> Sections() const;

  // The key names of the section in file order; none when the section is
  // not there.
  //   for (const std::string& k : ini.Keys("db")) std::cout << k << '\n';
  //   // host
  std::vector<std::string> Keys(std::string_view section) const;

  // Whether the section, or the key in the section, is in the file now
  // (any case).
  //   std::cout << ini.Has("DB") << ini.Has("db", "port");  // 10
  bool Has(std::string_view section) const;
  bool Has(std::string_view section, std::string_view key) const;

  // The key's value as the file holds it now, read from the file; the
  // empty string for a key without a value; nullopt when the section or the
  // key is not there.
  //   std::cout << ini.Get("db", "host").value_or("?");  // localhost
  //   std::cout << ini.Get("db", "port").has_value();    // 0
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // The section's keys in file order with the value Get reads for each
  // (a key whose line Get takes no value from left out), all from one
  // version of the file: what Keys and a Get of each would give were no
  // other program changing the file meanwhile. Empty when the section is
  // not there.
  //   for (const auto& [k, v] : ini.Items("db")) std::cout << k << '=' << v << '\n';
  //   // host=localhost
  std::vector<std::pair<std::string, std::string>> Items(std::string_view section) const;

  // Every value of the key in file order, where the dialect reads repeated
  // lines of a key (which Get reads one of, by the dialect's rule); a flag
  // (a name alone on its line, which Get reads as "") is nullopt. Empty
  // when the section or the key is not there.
  //   for (const auto& v : ini.GetAll("Service", "Environment")) std::cout << *v << '\n';
  std::vector<std::optional<std::string>> GetAll(std::string_view section,
                                                 std::string_view key) const;

  // Whether the key is a flag: the line Get reads is its name alone.
  //   std::cout << corvane::IniFile::FromText("my.cnf", "[mysqld]\nskip-name-resolve\n",
  //                                           corvane::Dialect::Mysql)
  //                    .IsFlag("mysqld", "skip-name-resolve");  // 1
  bool IsFlag(std::string_view section, std::string_view key) const;

  // Get, with fallback when the section or the key is not there.
  //   std::cout << ini.GetOr("db", "port", "5432");  // 5432
  std::string GetOr(std::string_view section, std::string_view key,
                    std::string_view fallback) const;

  // The key's value as a T; nullopt when the section or the key is not
  // there. The whole text must be one: for an integer type, decimal digits
  // with an optional '-', within T's range; for double, what std::from_chars
  // reads (12, -0.5, 1e-3, inf, nan); for bool, 1, yes, true, on or 0, no,
  // false, off, in any case. Anything else, the empty value included,
  // raises ErrorKind::Refused ("Type mismatch", 0x800A000D) naming the
  // file, section, key and text.
  //   std::cout << *ini.Get<int>("db", "port");  // 5432
  //   ini.Get<bool>("db", "host");  // raises: 'localhost' is not a boolean
  template <IniValue T>
  std::optional<T> Get(std::string_view section, std::string_view key) const;

  // Get<T>, with fallback when the section or the key is not there; a value
  // that is not a T still raises.
  //   std::cout << ini.GetOr("db", "timeout", 30) << ini.GetOr("db", "tls", false);  // 300
  template <IniValue T>
  T GetOr(std::string_view section, std::string_view key, T fallback) const {
    return Get<T>(section, key).value_or(fallback);
  }

  // Writes the value, adding the section and the key when they are not
  // there, in one write of the file. Raises errIllegalChars or
  // errValueTooLarge for a name or value the file cannot hold, errWriteFailed
  // when the file cannot be written, having changed no byte of the file.
  //   ini.Set("db", "port", "5433");
  //   std::cout << *ini.Get("db", "port");  // 5433
  //
  // In any dialect but Profile, or with Uncomment::Yes, the line is written
  // as the file's dialect writes it: an inline comment after the value
  // kept, the value quoted as that program reads quotes, a value on
  // continuation lines replaced whole, and a new line "k = v" where the
  // section's (else the file's) key lines are so, "k=v" otherwise.
  //   ini.Set("Date", "date.timezone", "UTC", corvane::Uncomment::Yes);
  //   ini.Set("db", "user", "app", corvane::Uncomment::No, corvane::Spacing::Tight);  // user=app
  void Set(std::string_view section, std::string_view key, std::string_view value,
           Uncomment uncomment = Uncomment::No, Spacing spacing = Spacing::AsFile);

  // Makes the key a flag, its name alone on its line, as Set places it.
  // Raises errIllegalChars where the dialect reads no flags.
  //   ini.SetFlag("mysqld", "skip-name-resolve");
  void SetFlag(std::string_view section, std::string_view key, Uncomment uncomment = Uncomment::No);

  // Adds one more line of the key after its last, or makes the key's
  // values exactly these: a line of a value wanted stays where it is, the
  // others go, and new values follow the key's last line. Raise
  // errIllegalChars where the dialect reads no repeated key.
  //   ini.Add("Service", "Environment", "LANG=C");
  //   ini.SetAll("Service", "Environment", {"LANG=C", "TZ=UTC"});
  void Add(std::string_view section, std::string_view key, std::string_view value,
           Spacing spacing = Spacing::AsFile);
  void SetAll(std::string_view section, std::string_view key,
              const std::vector<std::string>& values, Spacing spacing = Spacing::AsFile);

  // Deletes the key's line, or a line without '=' of the key's name, which
  // no read takes for a key yet the platform's delete of the name removes;
  // false, touching nothing, when the section or such a line is not there.
  // Raises errWriteFailed when the file cannot be written. In any other
  // dialect than Profile: every line of the key, with its continuation
  // lines.
  //   std::cout << ini.Remove("db", "port") << ini.Remove("db", "port");  // 10
  bool Remove(std::string_view section, std::string_view key);

  // Deletes every line of the key that reads as the value; false, touching
  // nothing, when there is none.
  //   std::cout << ini.Remove("Service", "Environment", "TZ=UTC");  // 1
  bool Remove(std::string_view section, std::string_view key, std::string_view value);

  // Deletes the section with all its lines; false, touching nothing, when
  // it is not there. Raises errWriteFailed when the file cannot be written.
  //   std::cout << ini.RemoveSection("db") << ini.Has("db");  // 10
  bool RemoveSection(std::string_view section);

  // Adds the section with no key, its header at the end of the file; false,
  // touching nothing, when it is there. Raises errIllegalChars for a name
  // no header holds.
  //   std::cout << ini.AddSection("cache") << ini.AddSection("Cache");  // 10
  bool AddSection(std::string_view section);

  // The file's bytes as they are now, whole; for an object of FromText, the
  // text as its writes left it. Raises FileFailed when the file cannot be
  // read.
  //   corvane::IniFile copy = corvane::IniFile::FromText(ini.Path(), ini.Text());
  //   copy.Set("db", "port", "1");  // changes the copy, not the file
  std::string Text() const;

  // What a key's line holds after '=' for the value to read back as itself,
  // as Set writes it: the value, or the value in double quotes where a read
  // would trim its blanks or take off its quotes. For programs that write
  // INI text of their own. Raises errIllegalChars (ErrorKind::Refused) for
  // a value with a line break or a NUL, which no line holds.
  //   std::cout << corvane::IniFile::ValueText(" x ") << corvane::IniFile::ValueText("x");
  //   // " x "x
  static std::string ValueText(std::string_view value);

  // Reads the section and key names again. Every call above sees what
  // other programs changed without it; it is kept for programs that call it.
  //   ini.Refresh();
  //   std::cout << ini.Sections().size();  // 4
  void Refresh();

 private:
  struct Impl;
  explicit IniFile(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace corvane
