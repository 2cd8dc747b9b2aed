"""The file object and its section views as collections.abc.MutableMapping:
every method of the ABC answers as it does on a dict holding the same
names and values, and leaves the file holding what the dict holds."""

import collections.abc
import copy

import pytest

import corvane

# What conftest.APP holds.
HELD = {"db": {"host": "localhost", "Port": "5432"}, "web": {"root": "/srv"}}


def content(path):
    ini = corvane.open(path)
    return {name: dict(ini[name].items()) for name in ini}


# name, operation: each is done on the section view ini["db"] and on a copy
# of its dict.
SECTION_OPERATIONS = [
    ("get", lambda m: m.get("host")),
    ("get_missing", lambda m: m.get("nope")),
    ("get_default", lambda m: m.get("nope", "d")),
    ("contains", lambda m: ("host" in m, "nope" in m)),
    ("len", len),
    ("iter", list),
    ("dict", dict),
    ("keys", lambda m: list(m.keys())),
    ("values", lambda m: list(m.values())),
    ("items", lambda m: list(m.items())),
    ("pop", lambda m: m.pop("host")),
    ("pop_default", lambda m: m.pop("nope", "d")),
    ("setdefault_existing", lambda m: m.setdefault("host", "x")),
    ("setdefault_new", lambda m: m.setdefault("user", "app")),
    ("update_mapping", lambda m: m.update({"host": "db1", "user": "app"})),
    ("update_pairs", lambda m: m.update([("user", "app")])),
    ("update_keywords", lambda m: m.update(user="app", host="db1")),
    ("clear", lambda m: m.clear()),
    ("equal", lambda m: m == {"Port": "5432", "host": "localhost"}),
    ("not_equal", lambda m: (m != {"host": "localhost"}, m == {"host": "x", "Port": "5432"})),
]


@pytest.mark.parametrize("operation", [row[1] for row in SECTION_OPERATIONS],
                         ids=[row[0] for row in SECTION_OPERATIONS])
def test_a_section_view_answers_as_a_dict(app, operation):
    model = copy.deepcopy(HELD)
    view = corvane.open(app)["db"]
    assert operation(view) == operation(model["db"])
    assert dict(view) == model["db"] and content(app) == model


# As above, on the file object and a dict of dicts. Updates add sections,
# since assigning a mapping to a section that is there keeps its other keys.
FILE_OPERATIONS = [
    ("get_section", lambda m: m.get("db")),
    ("get_missing", lambda m: m.get("nope")),
    ("contains", lambda m: ("db" in m, "nope" in m)),
    ("len", len),
    ("iter", list),
    ("keys", lambda m: list(m.keys())),
    ("values", lambda m: list(m.values())),
    ("items", lambda m: list(m.items())),
    ("dict", lambda m: {name: dict(section) for name, section in dict(m).items()}),
    ("pop", lambda m: m.pop("db")),
    ("pop_default", lambda m: m.pop("nope", None)),
    ("setdefault_existing", lambda m: m.setdefault("db", {"x": "1"})),
    ("setdefault_new", lambda m: m.setdefault("cache", {"ttl": "60"})),
    ("update_mapping", lambda m: m.update({"cache": {"ttl": "60"}})),
    ("update_pairs", lambda m: m.update([("cache", {"ttl": "60", "size": "5"})])),
    ("update_keywords", lambda m: m.update(cache={"ttl": "60"})),
    ("clear", lambda m: m.clear()),
    ("equal", lambda m: m == copy.deepcopy(HELD)),
    ("not_equal", lambda m: (m != {"db": HELD["db"]}, m == {"db": {}, "web": {}})),
]


@pytest.mark.parametrize("operation", [row[1] for row in FILE_OPERATIONS],
                         ids=[row[0] for row in FILE_OPERATIONS])
def test_the_file_object_answers_as_a_dict_of_dicts(app, operation):
    model = copy.deepcopy(HELD)
    ini = corvane.open(app)
    # A section view compares equal to the dict of its keys and values.
    assert operation(ini) == operation(model)
    assert ini == model and content(app) == model


def test_popitem_takes_the_first_in_file_order(app):
    ini = corvane.open(app)
    assert ini["db"].popitem() == ("host", "localhost")
    assert ini.popitem() == ("db", {"Port": "5432"})
    assert content(app) == {"web": {"root": "/srv"}}
    ini.clear()
    with pytest.raises(KeyError):
        ini.popitem()
    ini.set("s", "k", "v")
    ini["s"].clear()
    with pytest.raises(KeyError):
        ini["s"].popitem()


def test_a_popped_section_is_a_copy_that_outlives_it(app):
    ini = corvane.open(app)
    popped = ini.pop("DB")
    assert popped == HELD["db"] and type(popped) is dict
    assert "db" not in ini and popped["Port"] == "5432"


@pytest.mark.parametrize("call, error", [
    (lambda ini: ini.pop("nope"), KeyError),
    (lambda ini: ini["db"].pop("nope"), KeyError),
    (lambda ini: ini.pop("db", 1, 2), TypeError),
    (lambda ini: ini.setdefault("new"), TypeError),
    # None is a flag, which the profile functions' reading has not.
    (lambda ini: ini["db"].setdefault("user"), corvane.RefusedError),
    (lambda ini: ini.setdefault("new", {}), ValueError),
    (lambda ini: ini.update({"new": "not a mapping"}), TypeError),
], ids=["pop_missing", "view_pop_missing", "pop_three", "setdefault_none",
        "view_setdefault_none", "setdefault_empty", "update_with_text"])
def test_a_call_that_cannot_be_done_raises_and_writes_nothing(app, call, error):
    ini = corvane.open(app)
    before = app.read_bytes()
    with pytest.raises(error):
        call(ini)
    assert app.read_bytes() == before


def test_a_new_section_from_setdefault_is_a_live_view(app):
    ini = corvane.open(app)
    cache = ini.setdefault("cache", {"ttl": "60"})
    cache["size"] = "5"
    assert content(app)["cache"] == {"ttl": "60", "size": "5"}


def test_get_of_a_section_takes_a_fallback(app):
    ini = corvane.open(app)
    assert ini.get("nope", fallback="none") == "none"
    assert ini.get("DB").name == "DB" and ini.get("db", None, 0) == ini["db"]


@pytest.mark.parametrize("abc", [collections.abc.Mapping, collections.abc.MutableMapping,
                                 collections.abc.Collection])
def test_both_are_mutable_mappings_and_unhashable_as_dicts_are(app, abc):
    ini = corvane.open(app)
    assert isinstance(ini, abc) and isinstance(ini["db"], abc)
    assert not isinstance(ini, collections.abc.Hashable)
    for mapping in (ini, ini["db"]):
        with pytest.raises(TypeError, match="unhashable"):
            hash(mapping)
        with pytest.raises(TypeError, match="not reversible"):
            reversed(mapping)


@pytest.mark.parametrize("text, delete, held", [
    (b"[s]\na=1\n[S]\nb=2\n", lambda ini: ini.pop("s"), {"S": {"b": "2"}}),
    (b"[s]\na=1\nA=2\n", lambda ini: ini["s"].pop("a"), {"s": {"A": "2"}}),
], ids=["section", "key"])
def test_deleting_the_first_of_two_names_shows_the_second(tmp_path, text, delete, held):
    path = tmp_path / "twice.ini"
    path.write_bytes(text)
    ini = corvane.open(path)
    delete(ini)
    assert content(path) == held
    assert {name: dict(ini[name].items()) for name in ini} == held
