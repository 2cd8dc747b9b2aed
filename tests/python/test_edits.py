"""Edits on fixture files, checked byte for byte afterwards: only the lines
an edit concerns change; comments, blank lines, spacing and line endings
stay."""

import pytest

import corvane
from conftest import APP

CRLF = APP.replace(b"\n", b"\r\n")
BOM = b"\xef\xbb\xbf" + APP
NO_FINAL_EOL = APP.rstrip(b"\n")


def set_item(section, key, value):
    def edit(ini):
        ini[section][key] = value
    return edit


def del_item(section, key):
    def edit(ini):
        del ini[section][key]
    return edit


def assign_section(section, mapping):
    def edit(ini):
        ini[section] = mapping
    return edit


def del_section(section):
    def edit(ini):
        del ini[section]
    return edit


def call(name, *args):
    def edit(ini):
        getattr(ini, name)(*args)
    return edit


def replaced(text, old, new):
    assert old in text
    return text.replace(old, new, 1)


EDITS = [
    # name, fixture, edit, the file afterwards
    ("set_existing_keeps_spelling_and_spacing", APP, call("set", "DB", "HOST", "db1"),
     replaced(APP, b"host = localhost", b"host = db1")),
    ("set_item_existing", APP, set_item("db", "port", "5433"),
     replaced(APP, b"Port=5432", b"Port=5433")),
    ("set_same_value_touches_nothing", APP, call("set", "db", "port", "5432"), APP),
    ("new_key_goes_after_the_section_last_line", APP, set_item("web", "user", "app"),
     APP + b"user = app\n"),
    ("new_key_keeps_the_blank_line_before_the_next_section", b"[a]\nx=1\n\n[b]\ny=2\n",
     set_item("a", "z", "3"), b"[a]\nx=1\nz=3\n\n[b]\ny=2\n"),
    ("new_section_goes_at_the_end", APP, call("set", "cache", "ttl", "60"),
     APP + b"[cache]\nttl = 60\n"),
    ("assign_new_section", APP, assign_section("cache", {"ttl": "60", "size": "5"}),
     APP + b"[cache]\nttl = 60\nsize = 5\n"),
    ("assign_existing_section_sets_its_keys_only", APP, assign_section("db", {"port": "1"}),
     replaced(APP, b"Port=5432", b"Port=1")),
    ("value_with_blanks_is_quoted", APP, call("set", "web", "motd", "  hi  "),
     APP + b"motd = \"  hi  \"\n"),
    ("utf8_value", APP, call("set", "web", "title", "Grüße, 世界"),
     APP + "title = Grüße, 世界\n".encode()),
    ("remove_key", APP, call("remove", "db", "host"), replaced(APP, b"host = localhost\n", b"")),
    ("del_item", APP, del_item("web", "ROOT"), replaced(APP, b"root = \"/srv\"\n", b"")),
    ("remove_last_section", APP, call("remove_section", "web"),
     replaced(APP, b"[web]\nroot = \"/srv\"\n", b"")),
    ("del_section_up_to_the_next_header", APP, del_section("db"),
     replaced(APP, b"[db]\nhost = localhost\nPort=5432\n\n; the web server\n", b"")),
    ("update_of_a_view_changes_only_its_lines", APP, lambda ini: ini["db"].update(port="1"),
     replaced(APP, b"Port=5432", b"Port=1")),
    ("pop_key", APP, lambda ini: ini["db"].pop("HOST"), replaced(APP, b"host = localhost\n", b"")),
    ("pop_section", APP, call("pop", "db"),
     replaced(APP, b"[db]\nhost = localhost\nPort=5432\n\n; the web server\n", b"")),
    ("setdefault_new_section", APP, call("setdefault", "cache", {"ttl": "60"}),
     APP + b"[cache]\nttl = 60\n"),
    ("update_adds_sections_in_order", APP, call("update", {"a": {"k": "1"}, "b": {"k": "2"}}),
     APP + b"[a]\nk = 1\n[b]\nk = 2\n"),
    ("crlf_kept_on_set", CRLF, call("set", "db", "port", "1"),
     replaced(CRLF, b"Port=5432", b"Port=1")),
    ("crlf_new_key_ends_as_its_section", CRLF, set_item("web", "user", "app"),
     CRLF + b"user = app\r\n"),
    ("crlf_new_section", CRLF, call("set", "cache", "ttl", "60"),
     CRLF + b"[cache]\r\nttl = 60\r\n"),
    ("bom_kept", BOM, call("set", "db", "port", "1"), replaced(BOM, b"Port=5432", b"Port=1")),
    ("line_without_ending_gets_one", NO_FINAL_EOL, call("set", "web", "index", "on"),
     NO_FINAL_EOL + b"\nindex = on\n"),
]


@pytest.mark.parametrize("fixture, edit, after", [row[1:] for row in EDITS],
                         ids=[row[0] for row in EDITS])
def test_edit_changes_only_its_lines(tmp_path, fixture, edit, after):
    path = tmp_path / "app.ini"
    path.write_bytes(fixture)
    edit(corvane.open(path))
    assert path.read_bytes() == after


def test_values_read_back_as_set(app):
    ini = corvane.open(app)
    for value in ["  hi  ", "\"quoted\"", "'q'", "", "a;b", "Grüße", "x=y"]:
        ini["web"]["v"] = value
        assert corvane.open(app)["web"]["v"] == value


def test_a_new_file_is_written_with_lf(tmp_path):
    path = tmp_path / "new.ini"
    ini = corvane.create(path)
    assert path.read_bytes() == b""
    ini.set("s", "k", "v")
    assert path.read_bytes() == b"[s]\nk=v\n"
    assert corvane.open_or_create(path).get("s", "k") == "v"
