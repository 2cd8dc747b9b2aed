"""The edits made on the fixture files, each a host of one run: the module,
its arguments, and the file it must leave (expected/NAME.ini, or the
fixture itself where the edit is no change)."""

from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).parent


@dataclass(frozen=True)
class Case:
    name: str
    fixture: str | None  # in fixtures/; None: no file is there
    module: str  # of corvane.ini
    args: dict  # besides path
    changes: bool  # whether the edit changes the file

    def original(self):
        """The fixture's bytes; None for no file."""
        return (HERE / "fixtures" / self.fixture).read_bytes() if self.fixture else None

    def expected(self):
        """The bytes the edit must leave; None for no file."""
        if not self.changes:
            return self.original()
        return (HERE / "expected" / f"{self.name}.ini").read_bytes()


CASES = [
    Case("mycnf_dialect_set_keeps_the_flag", "mycnf.ini", "value",
         {"section": "mysqld", "key": "max_connections", "value": "200", "dialect": "mysql"},
         True),
    Case("mycnf_dialect_remove_flag", "mycnf.ini", "value",
         {"section": "mysqld", "key": "skip_name_resolve", "state": "absent",
          "dialect": "mysql"}, True),
    Case("crlf_set", "crlf.ini", "value", {"section": "Cache", "key": "port", "value": "5433"},
         True),
    Case("crlf_add_other_case", "crlf.ini", "value",
         {"section": "cache", "key": "ttl", "value": "60"}, True),
    Case("crlf_new_section", "crlf.ini", "value",
         {"section": "web", "key": "root", "value": "/srv"}, True),
    Case("crlf_same_value", "crlf.ini", "value",
         {"section": "CACHE", "key": "Size", "value": "10"}, False),
    Case("comments_set", "comments.ini", "value",
         {"section": "server", "key": "port", "value": "8081"}, True),
    Case("comments_remove", "comments.ini", "value",
         {"section": "server", "key": "port", "state": "absent"}, True),
    Case("comments_remove_missing", "comments.ini", "value",
         {"section": "log", "key": "port", "state": "absent"}, False),
    Case("bom_set", "bom.ini", "value", {"section": "MAIN", "key": "name", "value": "other"},
         True),
    Case("bom_section", "bom.ini", "section",
         {"section": "main", "values": {"name": "demo", "debug": "1"}}, True),
    Case("case_set", "case.ini", "value",
         {"section": "network", "key": "TIMEOUT", "value": "60"}, True),
    Case("case_padded_value", "case.ini", "value",
         {"section": "proxy", "key": "user", "value": " padded "}, True),
    Case("case_exclusive", "case.ini", "section",
         {"section": "NETWORK", "values": {"timeout": 30}, "exclusive": True}, True),
    Case("case_remove_section", "case.ini", "section", {"section": "PROXY", "state": "absent"},
         True),
    Case("case_remove_missing_section", "case.ini", "section",
         {"section": "cache", "state": "absent"}, False),
    Case("duplicates_set", "duplicates.ini", "value",
         {"section": "DB", "key": "host", "value": "c"}, True),
    Case("duplicates_remove_key", "duplicates.ini", "value",
         {"section": "db", "key": "Host", "state": "absent"}, True),
    Case("duplicates_remove_section", "duplicates.ini", "section",
         {"section": "db", "state": "absent"}, True),
    # A line without '=' is no key to read, yet an edit of its name finds it.
    Case("mycnf_remove_bare_line", "mycnf.ini", "value",
         {"section": "mysqld", "key": "skip-name-resolve", "state": "absent"}, True),
    Case("mycnf_set_bare_line", "mycnf.ini", "value",
         {"section": "mysqld", "key": "skip-name-resolve", "value": "1"}, True),
    Case("mycnf_add_before_a_leading_comment", "mycnf.ini", "value",
         {"section": "mysqld", "key": "socket", "value": "/run/mysqld.sock"}, True),
    # Flags, repeated keys, lines uncommented in place, spacing, empty
    # sections and keys before the first header, in the dialects that read them.
    Case("pacman_values_added", "pacman.ini", "value",
         {"section": "core", "key": "Include", "dialect": "mysql",
          "values": ["/etc/pacman.d/mirrorlist", "/etc/pacman.d/custom"]}, True),
    Case("pacman_value_removed_alone", "pacman.ini", "value",
         {"section": "core", "key": "Include", "value": "/etc/pacman.d/mirrorlist",
          "state": "absent", "dialect": "mysql"}, True),
    Case("pacman_other_value_kept", "pacman.ini", "value",
         {"section": "core", "key": "Include", "values": ["/etc/pacman.d/other"],
          "state": "absent", "dialect": "mysql"}, False),
    Case("pacman_flag_uncommented", "pacman.ini", "value",
         {"section": "options", "key": "Color", "flag": True, "uncomment": True,
          "dialect": "mysql"}, True),
    Case("pacman_value_uncommented", "pacman.ini", "value",
         {"section": "options", "key": "ParallelDownloads", "value": "5", "uncomment": True,
          "dialect": "mysql"}, True),
    Case("pacman_tight_line", "pacman.ini", "value",
         {"section": "options", "key": "SigLevel", "value": "Required", "spacing": "tight",
          "dialect": "mysql"}, True),
    Case("pacman_empty_section", "pacman.ini", "section", {"section": "extra", "dialect": "mysql"},
         True),
    Case("pacman_empty_section_there", "pacman.ini", "section", {"section": "CORE"}, False),
    Case("mycnf_section_flag_and_list", "mycnf.ini", "section",
         {"section": "mysqld", "dialect": "mysql", "spacing": "spaced",
          "values": {"skip-external-locking": None, "plugin-load-add": ["a.so", "b.so"]}}, True),
    Case("crlf_key_before_the_first_header", "crlf.ini", "value",
         {"section": "", "key": "owner", "value": "ops", "dialect": "php"}, True),
    Case("new_file", None, "section", {"section": "app", "values": {"a": "1", "b": "two"}}, True),
    Case("missing_file_remove", None, "value",
         {"section": "s", "key": "k", "state": "absent", "create": False}, False),
]
