"""getint, getfloat and getboolean: configparser's conversions, with
fallback for what is not there, and corvane.RefusedError (a ValueError)
naming file, section, key and text for what is not such a value."""

import configparser
import math

import pytest

import corvane

TYPE_MISMATCH = 0x800A000D


@pytest.fixture
def value_file(tmp_path):
    """Writes a file whose [s] holds k = text, and gives its path."""
    def write(text):
        path = tmp_path / "values.ini"
        path.write_bytes(b"[s]\nk = " + text.encode() + b"\n")
        return path
    return write


def read(ini, method, *, view):
    return getattr(ini["s"], method)("k") if view else getattr(ini, method)("s", "k")


READS = [
    ("getint", "42", 42), ("getint", "-7", -7), ("getint", "+0012", 12),
    ("getint", "1_000", 1000), ("getint", '" 12 "', 12),
    ("getint", "9" * 30, int("9" * 30)),
    ("getfloat", "1.5", 1.5), ("getfloat", "2e3", 2000.0), ("getfloat", "7", 7.0),
    ("getfloat", "-inf", -math.inf),
    *[("getboolean", word, True) for word in ["1", "yes", "true", "on", "YES", "True", "oN"]],
    *[("getboolean", word, False) for word in ["0", "no", "false", "off", "NO", "False", "Off"]],
]


@pytest.mark.parametrize("view", [False, True], ids=["file", "section"])
@pytest.mark.parametrize("method, text, expected", READS,
                         ids=[f"{m}-{t}" for m, t, _ in READS])
def test_a_value_is_read_as_configparser_reads_it(value_file, method, text, expected, view):
    got = read(corvane.open(value_file(text)), method, view=view)
    assert got == expected and type(got) is type(expected)


NOT_VALUES = [
    ("getint", "abc", "an integer"), ("getint", "1.5", "an integer"),
    ("getint", "", "an integer"), ("getint", "0x10", "an integer"),
    ("getint", "12abc", "an integer"), ("getint", "1\t2", "an integer"),
    ("getfloat", "abc", "a number"), ("getfloat", "", "a number"), ("getfloat", "1,5", "a number"),
    *[("getboolean", text, "a boolean (1, yes, true, on or 0, no, false, off)")
      for text in ["2", "y", "yes please", "", '" yes "', "ja"]],
]


@pytest.mark.parametrize("view", [False, True], ids=["file", "section"])
@pytest.mark.parametrize("method, text, what", NOT_VALUES,
                         ids=[f"{m}-{t!r}" for m, t, _ in NOT_VALUES])
def test_text_that_is_not_such_a_value_is_refused(value_file, method, text, what, view):
    path = value_file(text)
    before = path.read_bytes()
    with pytest.raises(corvane.RefusedError) as raised:
        read(corvane.open(path), method, view=view)
    error = raised.value
    assert isinstance(error, ValueError) and isinstance(error, corvane.Error)
    assert (error.number, error.source) == (TYPE_MISMATCH, "Corvane.IniFile")
    held = text.strip('"') if text.startswith('"') else text
    assert str(error) == (f"The value {held!r} of Key 'k' in Section 's' of {str(path)!r} "
                          f"is not {what}.")
    assert "\n" not in str(error) and path.read_bytes() == before


def test_the_error_names_section_and_key_as_given(app):
    ini = corvane.open(app)
    with pytest.raises(ValueError, match=r"^The value '/srv' of Key 'ROOT' in Section 'Web' of"):
        ini.getint("Web", "ROOT")
    with pytest.raises(ValueError, match=r"^The value '/srv' of Key 'Root' in Section 'WEB' of"):
        ini["WEB"].getfloat("Root")


@pytest.mark.parametrize("method", ["getint", "getfloat", "getboolean"])
def test_fallback_is_for_what_is_not_there(app, method):
    ini = corvane.open(app)
    read_file = getattr(ini, method)
    read_view = getattr(ini["db"], method)
    # A view's reads answer None, as a configparser section's do.
    assert read_view("nope") is None
    marker = object()
    assert read_file("db", "nope", fallback=marker) is marker
    assert read_file("nope", "k", marker) is marker
    assert read_file("db", "nope", None) is None
    assert read_view("nope", fallback="as given") == "as given"
    # A fallback does not hide a value that is there.
    with pytest.raises(corvane.RefusedError):
        getattr(ini, method)("db", "host", fallback=marker)


MISSES = [(("db", "nope"), corvane.MissingKeyError, configparser.NoOptionError,
           {"section": "db", "option": "nope"}, "The Key 'nope' does not exist in Section 'db'"),
          (("nope", "port"), corvane.MissingSectionError, configparser.NoSectionError,
           {"section": "nope"}, "The Section 'nope' does not exist")]


@pytest.mark.parametrize("method", ["getint", "getfloat", "getboolean"])
@pytest.mark.parametrize("names, raised, theirs, attributes, description", MISSES,
                         ids=["key", "section"])
def test_a_miss_without_fallback_raises_as_configparser_does(app, method, names, raised, theirs,
                                                             attributes, description):
    with pytest.raises(theirs) as caught:
        getattr(corvane.open(app), method)(*names)
    error = caught.value
    assert type(error) is raised
    assert isinstance(error, corvane.MissingNameError) and isinstance(error, KeyError)
    assert {name: getattr(error, name) for name in attributes} == attributes
    assert str(error).startswith(description) and str(app) in str(error)


def test_a_name_of_the_wrong_type_is_a_type_error(app):
    ini = corvane.open(app)
    with pytest.raises(TypeError, match="key name must be str, not int"):
        ini.getint("db", 5)
    with pytest.raises(TypeError, match="section name must be str, not bytes"):
        ini.getboolean(b"db", "port")
