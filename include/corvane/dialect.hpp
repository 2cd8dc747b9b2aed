#pragma once

// Which program's reading of an INI file Corvane follows for a file: its
// comments, delimiters, flags, repeated keys, quoting and how names compare.
// Whatever the dialect, an edit changes only its own lines.
namespace corvane {

enum class Dialect {
  Profile,  // the Windows profile functions (GetPrivateProfileString): the default
  Python,   // Python's configparser.ConfigParser, its defaults plus allow_no_value
  Php,      // PHP's parse_ini_file, its normal scanner: php.ini
  Mysql,    // MySQL and MariaDB option files (my.cnf), as my_print_defaults lists them
  Ansible,  // the files Ansible's ini_file edits: '#' and ';' comment lines, names in any case
};

}  // namespace corvane
