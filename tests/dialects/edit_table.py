"""The table of edits of the dialects: for each, the command line that makes
it, the bytes it changes and what the dialect's program then reads."""

import copy
import difflib
from dataclasses import dataclass
from typing import Optional

from readings import same_name

PHP_INI = (b"; About php.ini\n"
           b"[PHP]\n"
           b"engine = On\n"
           b"max_execution_time = 30 ; seconds\n"
           b";date.timezone =\n"
           b"include_path = \".:/usr/share/php\"\n"
           b"extension[] = mysqli\n"
           b"extension[] = curl\n"
           b"\n"
           b"[Date]\n"
           b"date.default_latitude = 31.7667\n")
MY_CNF = (b"# The MariaDB server\n"
          b"[mysqld]\n"
          b"user = mysql\n"
          b"skip-name-resolve\n"
          b"#max_connections = 100\n"
          b"plugin-load-add = auth_ed25519\n"
          b"plugin-load-add = auth_pam\n"
          b"\n"
          b"[client]\n"
          b"port = 3306\n")
SETUP_CFG = (b"# tool settings\n"
             b"[metadata]\n"
             b"name = sample\n"
             b"classifiers =\n"
             b"    Programming Language :: Python\n"
             b"    License :: OSI Approved\n"
             b"\n"
             b"[options]\n"
             b"zip_safe = false\n"
             b"verbose\n"
             b";python_requires = >=3.8\n"
             b"[flake8]\n"
             b"exclude = build\n")
FILES = {"php": PHP_INI, "mysql": MY_CNF, "python": SETUP_CFG}

ABSENT = None  # the key or section the edit removes


@dataclass
class Edit:
    name: str
    dialect: str
    args: list  # after `corvane --dialect DIALECT`, FILE standing for the file
    old: bytes  # the lines the edit replaces; b"": new is inserted right after `after`
    new: bytes
    section: str
    key: Optional[str] = None  # None: the edit is of the whole section
    # The key's values afterwards, or a new section's keys; ABSENT: removed.
    values: Optional[list] = ABSENT
    after: bytes = b""  # where the inserted lines go: right after these
    before: Optional[str] = None  # the key a new key reads before; None: it reads last


EDITS = [
    # php.ini
    Edit("set keeps the inline comment", "php", ["set", "FILE", "PHP", "max_execution_time", "60"],
         b"max_execution_time = 30 ; seconds\n", b"max_execution_time = 60 ; seconds\n",
         "PHP", "max_execution_time", ["60"]),
    Edit("add a key in the file's style", "php", ["set", "FILE", "PHP", "memory_limit", "128M"],
         b"", b"memory_limit = 128M\n", "PHP", "memory_limit", ["128M"],
         after=b"extension[] = curl\n"),
    Edit("add a section", "php", ["set", "FILE", "Session", "session.name", "PHPSESSID"],
         b"", b"[Session]\nsession.name = PHPSESSID\n", "Session", None,
         [{"name": "session.name", "values": ["PHPSESSID"]}], after=PHP_INI),
    Edit("uncomment a default", "php", ["set", "FILE", "PHP", "date.timezone", "UTC", "--uncomment"],
         b";date.timezone =\n", b"date.timezone = UTC\n", "PHP", "date.timezone", ["UTC"],
         before="include_path"),
    Edit("add one of a repeated key", "php", ["set", "FILE", "PHP", "extension[]", "zip", "--add"],
         b"", b"extension[] = zip\n", "PHP", "extension[]", ["mysqli", "curl", "zip"],
         after=b"extension[] = curl\n"),
    Edit("remove one of a repeated key", "php",
         ["del", "FILE", "PHP", "extension[]", "--value", "mysqli"],
         b"extension[] = mysqli\n", b"", "PHP", "extension[]", ["curl"]),
    Edit("delete a key", "php", ["del", "FILE", "PHP", "engine"],
         b"engine = On\n", b"", "PHP", "engine"),
    Edit("delete a section", "php", ["del", "FILE", "Date"],
         b"[Date]\ndate.default_latitude = 31.7667\n", b"", "Date"),
    # my.cnf
    Edit("set an existing key", "mysql", ["set", "FILE", "mysqld", "user", "root"],
         b"user = mysql\n", b"user = root\n", "mysqld", "user", ["root"]),
    Edit("add a key in the file's style", "mysql",
         ["set", "FILE", "mysqld", "bind-address", "127.0.0.1"],
         b"", b"bind-address = 127.0.0.1\n", "mysqld", "bind-address", ["127.0.0.1"],
         after=b"plugin-load-add = auth_pam\n"),
    Edit("add a section", "mysql", ["set", "FILE", "mysqldump", "max_allowed_packet", "16M"],
         b"", b"[mysqldump]\nmax_allowed_packet = 16M\n", "mysqldump", None,
         [{"name": "max_allowed_packet", "values": ["16M"]}], after=MY_CNF),
    Edit("add a flag", "mysql", ["set", "FILE", "mysqld", "skip-external-locking", "--flag"],
         b"", b"skip-external-locking\n", "mysqld", "skip-external-locking", [None],
         after=b"plugin-load-add = auth_pam\n"),
    Edit("remove a flag", "mysql", ["del", "FILE", "mysqld", "skip-name-resolve"],
         b"skip-name-resolve\n", b"", "mysqld", "skip-name-resolve"),
    Edit("add one of a repeated key", "mysql",
         ["set", "FILE", "mysqld", "plugin-load-add", "auth_gssapi", "--add"],
         b"", b"plugin-load-add = auth_gssapi\n", "mysqld", "plugin-load-add",
         ["auth_ed25519", "auth_pam", "auth_gssapi"], after=b"plugin-load-add = auth_pam\n"),
    Edit("remove one of a repeated key", "mysql",
         ["del", "FILE", "mysqld", "plugin-load-add", "--value", "auth_ed25519"],
         b"plugin-load-add = auth_ed25519\n", b"", "mysqld", "plugin-load-add", ["auth_pam"]),
    Edit("uncomment a default", "mysql",
         ["set", "FILE", "mysqld", "max_connections", "200", "--uncomment"],
         b"#max_connections = 100\n", b"max_connections = 200\n", "mysqld", "max_connections",
         ["200"], before="plugin-load-add"),
    Edit("delete a key", "mysql", ["del", "FILE", "client", "port"],
         b"port = 3306\n", b"", "client", "port"),
    Edit("delete a section", "mysql", ["del", "FILE", "client"],
         b"[client]\nport = 3306\n", b"", "client"),
    # setup.cfg
    Edit("set replaces continuation lines whole", "python",
         ["set", "FILE", "metadata", "classifiers", "Topic :: Utilities"],
         b"classifiers =\n    Programming Language :: Python\n    License :: OSI Approved\n",
         b"classifiers = Topic :: Utilities\n", "metadata", "classifiers", ["Topic :: Utilities"]),
    Edit("add a key in the file's style", "python", ["set", "FILE", "options", "include_package_data",
                                                    "true"],
         b"", b"include_package_data = true\n", "options", "include_package_data", ["true"],
         after=b"verbose\n"),
    Edit("add a section", "python", ["set", "FILE", "bdist_wheel", "universal", "1"],
         b"", b"[bdist_wheel]\nuniversal = 1\n", "bdist_wheel", None,
         [{"name": "universal", "values": ["1"]}], after=SETUP_CFG),
    Edit("add a flag", "python", ["set", "FILE", "flake8", "statistics", "--flag"],
         b"", b"statistics\n", "flake8", "statistics", [None], after=b"exclude = build\n"),
    Edit("remove a flag", "python", ["del", "FILE", "options", "verbose"],
         b"verbose\n", b"", "options", "verbose"),
    Edit("uncomment a default", "python",
         ["set", "FILE", "options", "python_requires", ">=3.9", "--uncomment"],
         b";python_requires = >=3.8\n", b"python_requires = >=3.9\n", "options",
         "python_requires", [">=3.9"]),
    Edit("delete a key", "python", ["del", "FILE", "metadata", "name"],
         b"name = sample\n", b"", "metadata", "name"),
    Edit("delete a section", "python", ["del", "FILE", "flake8"],
         b"[flake8]\nexclude = build\n", b"", "flake8"),
]


def edited(original, edit):
    """The original bytes with only the edit's lines changed."""
    if edit.old:
        assert original.count(edit.old) == 1, edit.name
        return original.replace(edit.old, edit.new)
    assert original.count(edit.after) == 1 or edit.after == original, edit.name
    at = original.index(edit.after) + len(edit.after)
    return original[:at] + edit.new + original[at:]


def intended(reading, edit):
    """reading with the change the edit means, as its program would read it."""
    reading = copy.deepcopy(reading)
    sections = reading["sections"]
    found = [section for section in sections if section["name"] == edit.section]
    if edit.key is None:
        if edit.values is ABSENT:
            sections.remove(found[0])
        else:
            sections.append({"name": edit.section, "keys": edit.values})
        return reading
    fold = same_name(edit.dialect)
    keys = found[0]["keys"]
    held = [key for key in keys if fold(key["name"]) == fold(edit.key)]
    if edit.values is ABSENT:
        keys.remove(held[0])
    elif held:
        held[0]["values"] = edit.values
    else:
        at = [fold(key["name"]) for key in keys].index(fold(edit.before)) if edit.before else len(keys)
        keys.insert(at, {"name": edit.key, "values": edit.values})
    return reading


def blocks(a, b):
    """The lines difflib finds changed between a and b: (old lines, new lines) each."""
    a, b = a.splitlines(keepends=True), b.splitlines(keepends=True)
    matcher = difflib.SequenceMatcher(None, a, b, autojunk=False)
    return [(a[i1:i2], b[j1:j2]) for tag, i1, i2, j1, j2 in matcher.get_opcodes() if tag != "equal"]
