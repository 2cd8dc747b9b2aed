# The options of every module of the collection that edits a file
# (module_utils/file_edit.py's FILE_OPTIONS), and what every edit promises.


class ModuleDocFragment(object):
    DOCUMENTATION = r'''
notes:
  - Only the lines the edit concerns change; comments, blank lines, spacing,
    line endings (LF or CR LF), a UTF-8 byte-order mark and the order of
    everything else stay byte for byte.
  - Section and key names compare ignoring case, as the file's readers compare
    them, and without blanks at either end; where the file repeats a section
    or a key, the first one is the one read and edited.
  - Every write takes the file's lock and replaces the file atomically, so
    that hosts editing one shared file at once lose none of each other's
    changes, and a crash leaves the old file or the new one.
  - In check mode the edit is made on a private copy of the file, which tells
    whether it changes anything and, in diff mode, the text it gives.
options:
  path:
    description:
      - The INI file, used exactly as given (no extension is added).
    type: path
    required: true
  dialect:
    description:
      - Read and edit the file as its own program reads it. C(profile), the
        default, follows the Windows profile functions; C(python) Python's
        configparser; C(php) PHP's php.ini; C(mysql) MySQL and MariaDB option
        files (C(#) comments, flags, C(-) and C(_) alike in names).
      - Whatever the dialect, only the edited lines change, an inline comment
        after a value that is set stays, and where a dialect reads a repeated
        key, the key's line that its program reads is the one set.
    type: str
    choices: [profile, python, php, mysql, ansible]
    default: profile
  create:
    description:
      - Whether a missing file may be created. With C(false) a missing file
        fails the task, unless the task removes something.
    type: bool
    default: true
  backup:
    description:
      - Keep a copy of the file, with a time stamp in its name, before the edit
        changes it.
    type: bool
    default: false
  mode:
    description:
      - The permissions the file gets, as for C(chmod), in octal (quote it,
        C('0644')) or symbolic (C(u=rw,g=r,o=r)).
      - When left out, an existing file keeps its permissions and a new one
        gets the system's default.
    type: raw
  owner:
    description:
      - The name of the user that should own the file, as for C(chown).
    type: str
  group:
    description:
      - The name of the group that should own the file, as for C(chown).
    type: str
attributes:
  check_mode:
    support: full
    description: Makes the edit on a private copy and reports what it changes.
  diff_mode:
    support: full
    description: The file's text before and after the edit; only the lines concerned differ.
'''
