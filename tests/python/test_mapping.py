"""The mapping protocol that configparser users write, and the methods."""

import configparser
import pathlib

import pytest

import corvane


def test_reading_as_a_mapping_ignores_case(app):
    ini = corvane.open(app)
    assert ini["DB"]["PORT"] == "5432"
    assert ini["web"]["root"] == "/srv"
    assert "Db" in ini and "nope" not in ini
    assert "port" in ini["db"] and "user" not in ini["db"]
    assert list(ini) == ["db", "web"] and len(ini) == 2
    assert list(ini["db"]) == ["host", "Port"] and len(ini["db"]) == 2
    assert ini["db"].items() == [("host", "localhost"), ("Port", "5432")]
    assert ini["db"].keys() == ["host", "Port"]
    assert ini["db"].values() == ["localhost", "5432"]
    assert dict(ini["db"].items()) == {"host": "localhost", "Port": "5432"}
    assert [(name, dict(ini[name].items())) for name in ini][1] == ("web", {"root": "/srv"})


@pytest.mark.parametrize("lookup", [
    lambda ini: ini["nope"],
    lambda ini: ini["db"]["nope"],
    lambda ini: ini["nope"]["host"],
], ids=["section", "key", "key_of_missing_section"])
def test_a_missing_name_is_a_key_error(app, lookup):
    with pytest.raises(KeyError, match="nope") as raised:
        lookup(corvane.open(app))
    assert isinstance(raised.value, corvane.MissingNameError)


def test_a_line_without_equals_is_no_key_yet_an_edit_of_its_name_finds_it(tmp_path):
    path = tmp_path / "my.cnf"
    path.write_bytes(b"[mysqld]\nskip-name-resolve\nport=3306\nflag\n")
    ini = corvane.open(path)
    section = ini["mysqld"]
    assert "skip-name-resolve" not in section and not ini.has("mysqld", "skip-name-resolve")
    assert ini.get("mysqld", "skip-name-resolve", "d") == "d"
    assert section.get("skip-name-resolve") is None and list(section) == ["port"]
    with pytest.raises(corvane.MissingNameError):
        section["skip-name-resolve"]
    assert section.pop("skip-name-resolve", "d") == "d"
    section["flag"] = "1"
    assert section.items() == [("port", "3306"), ("flag", "1")]
    del section["Skip-Name-Resolve"]
    with pytest.raises(KeyError):
        del section["skip-name-resolve"]
    assert path.read_bytes() == b"[mysqld]\nport=3306\nflag=1\n"


def test_membership_of_a_non_str_is_false(app):
    ini = corvane.open(app)
    assert 1 not in ini and None not in ini["db"]


def test_writing_and_deleting_as_a_mapping(app):
    ini = corvane.open(app)
    ini["db"]["port"] = "5433"
    ini["db"]["user"] = "app"
    del ini["db"]["HOST"]
    del ini["web"]
    ini["cache"] = {"ttl": "60"}
    again = corvane.open(app)
    assert again.sections() == ["db", "cache"]
    assert again["db"].items() == [("Port", "5433"), ("user", "app")]
    assert again["cache"]["ttl"] == "60"
    with pytest.raises(KeyError):
        del ini["db"]["host"]
    with pytest.raises(KeyError):
        del ini["web"]


def test_assigning_a_mapping_sets_its_keys_and_keeps_the_others(app):
    ini = corvane.open(app)
    ini["DB"] = {"port": "1", "user": "app"}
    assert ini["db"].items() == [("host", "localhost"), ("Port", "1"), ("user", "app")]


def test_assigning_an_empty_mapping_to_a_missing_section_is_refused(app):
    ini = corvane.open(app)
    before = app.read_bytes()
    with pytest.raises(ValueError, match="'new'"):
        ini["new"] = {}
    ini["db"] = {}
    assert "new" not in ini and app.read_bytes() == before


def test_a_section_view_is_live(app):
    ini = corvane.open(app)
    db = ini["db"]
    ini.set("db", "user", "app")
    assert db["user"] == "app" and db.name == "db"
    ini.remove_section("db")
    assert len(db) == 0 and db.get("host") is None
    db["host"] = "back"
    assert ini.sections() == ["web", "db"] and ini.get("db", "host") == "back"


def test_a_section_view_keeps_its_file_object(app):
    db = corvane.open(app)["db"]
    assert db["port"] == "5432"


def test_methods(app):
    ini = corvane.open(app)
    assert ini.sections() == ["db", "web"]
    assert ini.keys("DB") == ["host", "Port"] and ini.keys("nope") == []
    assert ini.get("db", "port") == "5432"
    assert ini.get("nope", "k", "fb") == "fb" and ini.get("db", "nope", fallback=0) == 0
    # Without a fallback a miss raises, as configparser's get does.
    with pytest.raises(configparser.NoOptionError):
        ini.get("db", "nope")
    with pytest.raises(configparser.NoSectionError):
        ini.get("nope", "k")
    assert ini.get("nope") is None and ini.get("nope", fallback=0) == 0
    assert ini.has("db") and ini.has("db", "PORT") and not ini.has("db", "nope")
    assert not ini.has("nope") and not ini.has("nope", "port")
    assert ini.remove("db", "port") and not ini.remove("db", "port")
    assert not ini.remove("nope", "k")
    assert ini.remove_section("web") and not ini.remove_section("web")
    ini.set("new", "k", "")
    assert ini.get("new", "k") == "" and ini["new"]["k"] == ""


def test_every_read_sees_what_another_program_changed(app):
    ini = corvane.open(app)
    other = corvane.open(app)
    other.set("other", "k", "v")
    other.remove("db", "port")
    assert "other" in ini and ini.sections() == ["db", "web", "other"]
    assert ini["other"]["k"] == "v"
    with pytest.raises(KeyError):
        ini["db"]["port"]
    assert ini.get("db", "port", None) is None and ini.get("db", "port", "fallback") == "fallback"
    assert not ini.has("db", "port") and "port" not in ini["db"]
    # refresh() is kept, and changes nothing of this.
    ini.refresh()
    assert ini.sections() == ["db", "web", "other"]


@pytest.mark.parametrize("as_given", [str, pathlib.Path, lambda p: str(p).encode()],
                         ids=["str", "pathlike", "bytes"])
def test_path_is_taken_as_given(app, as_given):
    ini = corvane.open(as_given(app))
    assert ini.path == str(app) and ini.sections() == ["db", "web"]
    assert repr(ini) == f"<corvane.IniFile {str(app)!r}>"
    assert repr(ini["db"]) == "<corvane.Section 'db'>"


def test_a_relative_path_starts_at_the_current_directory(app, monkeypatch):
    monkeypatch.chdir(app.parent)
    ini = corvane.open("app.ini")
    assert ini.path == "app.ini" and ini["db"]["host"] == "localhost"
    assert not (app.parent / "app.ini.INI").exists()


def test_a_name_the_file_system_cannot_decode_round_trips(tmp_path):
    raw = bytes(tmp_path) + b"/caf\xe9.ini"
    ini = corvane.create(raw)
    ini.set("s", "k", "v")
    assert pathlib.Path(ini.path).read_bytes() == b"[s]\nk=v\n"
    assert (tmp_path / b"caf\xe9.ini".decode(errors="surrogateescape")).exists()
