"""Every error type: corvane.Error with its number, source and description,
also the built-in exception a Python program catches for that failure; and
TypeError for arguments of the wrong type."""

import os
import pathlib
import pickle
import tempfile

import pytest

import corvane

NOT_WRITTEN = " The data has not been written."


def long_value(ini):
    ini.set("db", "k", "x" * 32768)


MISSING_SECTION = ((corvane.MissingNameError, KeyError), corvane.errSectionNotFound,
                   "Corvane.clsSections", "The Section 'nope' does not exist in '{d}/app.ini'.")
MISSING_KEY = ((corvane.MissingNameError, KeyError), corvane.errKeyNotFound, "Corvane.clsKeys",
               "The Key 'nope' does not exist in Section 'db' of '{d}/app.ini'.")


def delete_section(ini):
    del ini["nope"]


def delete_key(ini):
    del ini["db"]["nope"]


ERRORS = [
    # Every miss, as a mapping's and as corvane's error.
    ("section_read", lambda d, ini: ini["nope"], *MISSING_SECTION),
    ("section_deleted", lambda d, ini: delete_section(ini), *MISSING_SECTION),
    ("section_popped", lambda d, ini: ini.pop("nope"), *MISSING_SECTION),
    ("key_read", lambda d, ini: ini["db"]["nope"], *MISSING_KEY),
    ("key_deleted", lambda d, ini: delete_key(ini), *MISSING_KEY),
    ("key_popped", lambda d, ini: ini["db"].pop("nope"), *MISSING_KEY),
    # name, call, classes, number, source, description ({} is the file's path)
    ("open_missing", lambda d, ini: corvane.open(d / "missing.ini"),
     (corvane.MissingFileError, FileNotFoundError), corvane.errFileExistence,
     "Corvane.clsHelper", "The file '{d}/missing.ini' does not exist."),
    ("create_existing", lambda d, ini: corvane.create(d / "app.ini"),
     (corvane.ExistingFileError, FileExistsError), corvane.errFileExistence,
     "Corvane.clsHelper", "The file '{d}/app.ini' already exists."),
    ("create_in_missing_directory", lambda d, ini: corvane.create(d / "no" / "x.ini"),
     (corvane.FileError, OSError), corvane.errBadPath,
     "Corvane.clsHelper", "The path '{d}/no/x.ini' could not be found"),
    ("open_or_create_a_directory", lambda d, ini: corvane.open_or_create(d),
     (corvane.FileError, OSError), corvane.errBadPath,
     "Corvane.IniFile", "The path '{d}' cannot be opened as a file: Is a directory."),
    ("open_a_directory", lambda d, ini: corvane.open(d),
     (corvane.FileError, OSError), corvane.errBadPath,
     "Corvane.IniFile", "The path '{d}' cannot be opened as a file: Is a directory."),
    ("value_with_line_break", lambda d, ini: ini.set("db", "k", "a\nb"),
     (corvane.RefusedError, ValueError), corvane.errIllegalChars, "Corvane.clsKey",
     "The value specified for Key 'k' in Section 'db' of '{d}/app.ini' contained illegal "
     "characters (ASCII values < 32)." + NOT_WRITTEN),
    ("existing_value_with_tab", lambda d, ini: ini.set("db", "port", "1\t2"),
     (corvane.RefusedError, ValueError), corvane.errIllegalChars, "Corvane.clsKey",
     "The value specified for Key 'Port' in Section 'db' of '{d}/app.ini' contained illegal "
     "characters (ASCII values < 32)." + NOT_WRITTEN),
    ("value_too_large", lambda d, ini: long_value(ini),
     (corvane.RefusedError, ValueError), corvane.errValueTooLarge, "Corvane.clsKey",
     "The value specified for Key 'k' in Section 'db' of '{d}/app.ini' was too large "
     "( more than 32767 bytes)." + NOT_WRITTEN),
    ("key_name_with_equals", lambda d, ini: ini.set("db", "a=b", "v"),
     (corvane.RefusedError, ValueError), corvane.errIllegalChars, "Corvane.clsKeys",
     "The name 'a=b' cannot be written as a key to '{d}/app.ini': a key name must not "
     "contain '='." + NOT_WRITTEN),
    ("section_name_with_line_break", lambda d, ini: ini.set("a\nb", "k", "v"),
     (corvane.RefusedError, ValueError), corvane.errIllegalChars, "Corvane.clsSections",
     "The name 'a\\nb' contains line breaks or NUL characters and cannot be written to "
     "'{d}/app.ini'." + NOT_WRITTEN),
    ("lone_surrogate", lambda d, ini: ini.set("db", "k", "\ud800"),
     (corvane.RefusedError, ValueError), corvane.errIllegalChars, "Corvane.IniFile",
     "The value specified for Key 'k' in Section 'db' of '{d}/app.ini' is not valid UTF-8."
     + NOT_WRITTEN),
]


@pytest.mark.parametrize("call, classes, number, source, description",
                         [row[1:] for row in ERRORS], ids=[row[0] for row in ERRORS])
def test_a_failure_raises_corvane_error_and_the_builtin(
        app, call, classes, number, source, description):
    ini = corvane.open(app)
    before = app.read_bytes()
    with pytest.raises(corvane.Error) as raised:
        call(app.parent, ini)
    error = raised.value
    assert isinstance(error, classes)
    assert type(error).__module__ == "corvane"
    assert (error.number, error.source) == (number, source)
    assert str(error) == description.format(d=app.parent)
    assert app.read_bytes() == before


@pytest.mark.parametrize("name, bases", [
    ("RefusedError", (corvane.Error, ValueError)),
    ("ExistingNameError", (corvane.RefusedError,)),
    ("MissingNameError", (corvane.Error, KeyError)),
    ("MissingFileError", (corvane.Error, FileNotFoundError)),
    ("ExistingFileError", (corvane.Error, FileExistsError)),
    ("FileError", (corvane.Error, OSError)),
])
def test_each_kind_of_error_has_its_class(name, bases):
    assert getattr(corvane, name).__bases__ == bases


def test_names_with_outer_blanks_reach_what_the_file_holds(app):
    ini = corvane.open(app)
    ini[" db "][" port "] = "6000"
    assert ini["db"]["port"] == "6000" and ini.get(" DB", "port\t") == "6000"
    assert " web " in ini and ini.has(" db ", " port ")
    ini.set(" fresh ", " k ", "v")
    assert ini.sections()[-1] == "fresh" and ini["fresh"].keys() == ["k"]
    ini.remove(" db ", " port ")
    assert "port" not in ini["db"]


def test_a_refused_value_into_a_new_section_changes_no_byte(tmp_path):
    path = tmp_path / "open.ini"
    path.write_bytes(b"[s]\nk=v")
    ini = corvane.open(path)
    with pytest.raises(corvane.RefusedError):
        ini.set("new", "k", "a\x01b")
    assert path.read_bytes() == b"[s]\nk=v" and "new" not in ini


def test_the_error_survives_pickling_as_multiprocessing_sends_it(tmp_path):
    with pytest.raises(corvane.MissingFileError) as raised:
        corvane.open(tmp_path / "missing.ini")
    copy = pickle.loads(pickle.dumps(raised.value))
    assert type(copy) is corvane.MissingFileError
    assert (copy.number, copy.source, str(copy)) == (
        raised.value.number, raised.value.source, str(raised.value))


def test_a_write_to_a_vanished_directory_fails(tmp_path):
    directory = tmp_path / "gone"
    directory.mkdir()
    ini = corvane.create(directory / "x.ini")
    (directory / "x.ini").unlink()
    directory.rmdir()
    with pytest.raises(corvane.FileError) as raised:
        ini.set("s", "k", "v")
    assert isinstance(raised.value, OSError)
    assert raised.value.number == corvane.errWriteFailed
    assert str(raised.value) == (f"Unable to write to the INI file '{directory / 'x.ini'}': "
                                 "No such file or directory (error code 3).")


def test_text_the_file_holds_that_utf8_cannot_give_is_refused(tmp_path):
    path = tmp_path / "latin1.ini"
    path.write_bytes(b"[s]\nk=caf\xe9\n")
    ini = corvane.open(path)
    with pytest.raises(corvane.RefusedError, match="is not text that UTF-8 can give unchanged"):
        ini["s"]["k"]
    assert path.read_bytes() == b"[s]\nk=caf\xe9\n"


TYPE_ERRORS = [
    ("path_int", lambda ini: corvane.open(5), "expected str, bytes or os.PathLike object, not int"),
    ("path_none", lambda ini: corvane.create(None), "not NoneType"),
    ("section_int", lambda ini: ini.get(5, "k"), "section name must be str, not int"),
    ("key_bytes", lambda ini: ini.set("db", b"k", "v"), "key name must be str, not bytes"),
    ("value_int", lambda ini: ini.set("db", "port", 5433), "value must be str, not int"),
    ("item_value_float", lambda ini: ini["db"].__setitem__("port", 1.5),
     "value must be str, not float"),
    ("has_key_int", lambda ini: ini.has("db", 0), "key name must be str, not int"),
    ("section_from_list", lambda ini: ini.__setitem__("s", ["k"]),
     "a section is assigned a mapping of key names to values, not list"),
    ("section_value_int", lambda ini: ini.__setitem__("s", {"k": 1}),
     "value must be str, not int"),
    ("lookup_int", lambda ini: ini[1], "section name must be str, not int"),
]


@pytest.mark.parametrize("call, message", [row[1:] for row in TYPE_ERRORS],
                         ids=[row[0] for row in TYPE_ERRORS])
def test_an_argument_of_the_wrong_type_is_a_type_error(app, call, message):
    ini = corvane.open(app)
    before = app.read_bytes()
    with pytest.raises(TypeError, match=message):
        call(ini)
    assert app.read_bytes() == before
    assert "s" not in ini


def test_no_instance_is_made_but_by_the_module():
    with pytest.raises(TypeError):
        corvane.IniFile()


NOBODY = 65534  # the conventional unprivileged user and group


@pytest.mark.parametrize("create", [corvane.create, corvane.open_or_create])
def test_a_file_that_cannot_be_created_names_its_path_and_the_reason(create):
    # In a directory of its own under /tmp, which nobody can reach, and run
    # as nobody when the test runs as root, whom permission bits do not stop.
    with tempfile.TemporaryDirectory() as work:
        os.chmod(work, 0o755)
        locked = pathlib.Path(work) / "locked"
        locked.mkdir(mode=0o555)
        path = locked / "new.ini"
        read_end, write_end = os.pipe()
        child = os.fork()
        if child == 0:
            answer = "nothing raised"
            try:
                if os.geteuid() == 0:
                    os.setgroups([])
                    os.setgid(NOBODY)
                    os.setuid(NOBODY)
                create(path)
            except corvane.FileError as e:
                answer = f"{type(e).__name__} {isinstance(e, OSError)} {e.number:#x} {e}"
            finally:
                os.write(write_end, answer.encode())
                os._exit(0)
        os.close(write_end)
        with os.fdopen(read_end, "rb") as answer:
            said = answer.read().decode()
        os.waitpid(child, 0)
        assert said == f"FileError True 0x800a0046 Could not create the file '{path}': Permission denied."
        assert not path.exists()
