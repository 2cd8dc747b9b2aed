"""Files read as their own programs read them: the dialect argument and
what only a dialect's reading gives (flags, repeated keys, commented-out
lines taken in place), each edit changing only its own lines."""

import configparser

import pytest

import corvane

MY_CNF = (b"[mysqld]\n"
          b"port = 3306\n"
          b"# max_connections = 100\n"
          b"skip-name-resolve\n"
          b"plugin-load-add = a.so\n")

PHP_INI = (b"[PHP]\r\n"
           b"max_execution_time = 30 ; seconds\r\n"
           b";date.timezone =\r\n")


def test_a_my_cnf_reads_as_mysql_reads_it(tmp_path):
    path = tmp_path / "my.cnf"
    path.write_bytes(MY_CNF)
    section = corvane.open(path, dialect="mysql")["mysqld"]
    assert list(section) == ["port", "skip-name-resolve", "plugin-load-add"]
    assert section["skip_name_resolve"] is None
    assert section["port"] == "3306"
    assert "max_connections" not in section


def test_mysql_edits_change_only_their_lines(tmp_path):
    path = tmp_path / "my.cnf"
    path.write_bytes(MY_CNF)
    ini = corvane.open(path, dialect="mysql")
    ini.set("mysqld", "max_connections", "200", uncomment=True)
    ini["mysqld"]["skip-external-locking"] = None
    ini.add("mysqld", "plugin-load-add", "b.so")
    assert ini.getlist("mysqld", "plugin_load_add") == ["a.so", "b.so"]
    assert ini.remove("mysqld", "plugin-load-add", "a.so")
    assert not ini.remove("mysqld", "plugin-load-add", "c.so")
    del ini["mysqld"]["skip-name-resolve"]
    assert path.read_bytes() == (b"[mysqld]\n"
                                 b"port = 3306\n"
                                 b"max_connections = 200\n"
                                 b"plugin-load-add = b.so\n"
                                 b"skip-external-locking\n")


def test_the_files_ansible_edits_read_as_written(tmp_path):
    path = tmp_path / "pacman.conf"
    path.write_bytes(b"# general\nowner = me\n[Options]\nColor\nHoldPkg = pacman\n"
                     b"HoldPkg = glibc\nprompt = #> ; here\n")
    ini = corvane.open(path, dialect="ansible")
    assert ini.sections() == ["", "Options"]
    assert ini[""]["owner"] == "me" and ini["options"]["color"] is None
    assert ini.getlist("Options", "HoldPkg") == ["pacman", "glibc"]
    assert ini["Options"]["holdpkg"] == "pacman" and ini["Options"]["prompt"] == "#> ; here"
    ini.set("", "owner", "you")
    ini.set("OPTIONS", "prompt", "$ #")
    with pytest.raises(corvane.RefusedError):
        ini.set("Options", "prompt", "$ ")  # the blank would not read back
    assert path.read_bytes() == (b"# general\nowner = you\n[Options]\nColor\n"
                                 b"HoldPkg = pacman\nHoldPkg = glibc\nprompt = $ #\n")


def test_a_php_ini_keeps_its_comments_and_line_endings(tmp_path):
    path = tmp_path / "php.ini"
    path.write_bytes(PHP_INI)
    ini = corvane.open(path, dialect="php")
    assert ini["PHP"]["max_execution_time"] == "30"
    ini["PHP"]["max_execution_time"] = "60"
    ini.set("PHP", "date.timezone", "UTC", uncomment=True)
    assert path.read_bytes() == (b"[PHP]\r\n"
                                 b"max_execution_time = 60 ; seconds\r\n"
                                 b"date.timezone = UTC\r\n")


def test_a_python_dialect_file_reads_as_configparser_reads_it(tmp_path):
    text = "[metadata]\nname: demo\nclassifiers =\n    A\n    B\n[empty]\n"
    path = tmp_path / "setup.cfg"
    path.write_text(text)
    expected = configparser.ConfigParser()
    expected.read_string(text)
    ini = corvane.open(path, dialect="python")
    assert list(ini) == expected.sections()
    for name in expected.sections():
        assert dict(ini[name].items()) == dict(expected[name].items())


def test_a_list_sets_every_value_in_place(tmp_path):
    path = tmp_path / "app.ini"
    path.write_bytes(b"[s]\nk=1\nx=0\nk=2\n")
    ini = corvane.open(path)
    ini["s"]["k"] = ["2", "3"]
    assert ini.getlist("s", "k") == ["2", "3"]
    assert path.read_bytes() == b"[s]\nx=0\nk=2\nk=3\n"


@pytest.mark.parametrize("call", [
    lambda path: corvane.open(path, dialect="toml"),
    lambda path: corvane.open_or_create(path, dialect="PHP"),
])
def test_an_unknown_dialect_is_a_value_error(app, call):
    with pytest.raises(ValueError, match="the dialects are profile, python, php, mysql, ansible"):
        call(app)


@pytest.mark.parametrize("dialect, edit", [
    ("php", lambda ini: ini.set("db", "flag", None)),
    ("python", lambda ini: ini.add("db", "host", "other")),
])
def test_what_a_dialect_cannot_read_back_is_refused(app, dialect, edit):
    before = app.read_bytes()
    with pytest.raises(corvane.RefusedError, match=f"{dialect} dialect"):
        edit(corvane.open(app, dialect=dialect))
    assert app.read_bytes() == before


@pytest.mark.parametrize("edit, after", [
    (lambda ini: ini.set("s", "b", "2", spaced=True), b"[s]\nk=1\nb = 2\n"),
    (lambda ini: ini.set("s", "b", ["2", "3"], spaced=True), b"[s]\nk=1\nb = 2\nb = 3\n"),
    (lambda ini: ini.add("s", "k", "2", spaced=True), b"[s]\nk=1\nk = 2\n"),
    (lambda ini: ini.set("s", "b", "2"), b"[s]\nk=1\nb=2\n"),
    (lambda ini: ini.set("t", "b", "2", spaced=False), b"[s]\nk=1\n[t]\nb=2\n"),
])
def test_a_new_line_is_spaced_as_asked_else_as_the_section(tmp_path, edit, after):
    path = tmp_path / "app.ini"
    path.write_bytes(b"[s]\nk=1\n")
    edit(corvane.open(path, dialect="mysql"))
    assert path.read_bytes() == after


def test_a_section_is_added_without_a_key_once(tmp_path):
    path = tmp_path / "app.ini"
    path.write_bytes(b"[s]\r\nk=1\r\n")
    ini = corvane.open(path, dialect="mysql")
    assert ini.add_section("extra")
    assert not ini.add_section("EXTRA")
    assert not ini.add_section("s")
    assert path.read_bytes() == b"[s]\r\nk=1\r\n[extra]\r\n"
    assert ini.sections() == ["s", "extra"]
    with pytest.raises(corvane.RefusedError):
        ini.add_section("a\nb")
