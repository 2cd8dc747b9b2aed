"""with corvane.open(p) as ini: closes the file object at the end, and a
closed object, also through a section view got before, raises ValueError."""

import os

import pytest

import corvane


def open_descriptors():
    return len(os.listdir("/proc/self/fd"))


def inotify_watches():
    """How many watches the process's inotify instances hold."""
    count = 0
    for fd in os.listdir("/proc/self/fdinfo"):
        try:
            with open(f"/proc/self/fdinfo/{fd}", encoding="ascii") as info:
                count += sum(line.startswith("inotify wd:") for line in info)
        except OSError:
            pass  # the descriptor of the listing itself, gone
    return count


def test_the_with_statement_closes_the_object_and_its_watch(app):
    watches = inotify_watches()
    with corvane.open(app) as ini:
        assert isinstance(ini, corvane.IniFile) and not ini.closed
        assert ini["db"]["port"] == "5432"
        assert inotify_watches() > watches
        held = open_descriptors()
    assert ini.closed
    # The directories along the path stay watched a while, for the next
    # file opened there, and no more than they: one for each.
    kept = inotify_watches()
    assert kept <= watches + len(app.resolve().parents)
    # The process's one watch serves every file it opens: opening file
    # after file holds no descriptor and no watch more.
    for _ in range(10):
        with corvane.open(app) as again:
            assert again["db"]["port"] == "5432"
            assert open_descriptors() == held
    assert inotify_watches() == kept


def test_an_exception_closes_the_object_and_goes_on(app):
    with pytest.raises(RuntimeError, match="inside"):
        with corvane.open(app) as ini:
            raise RuntimeError("inside")
    assert ini.closed


CALLS_WHEN_CLOSED = [
    ("sections", lambda ini, db: ini.sections()),
    ("get", lambda ini, db: ini.get("db", "port")),
    ("get_section", lambda ini, db: ini.get("db")),
    ("getint", lambda ini, db: ini.getint("db", "port")),
    ("set", lambda ini, db: ini.set("db", "port", "1")),
    ("remove_section", lambda ini, db: ini.remove_section("db")),
    ("refresh", lambda ini, db: ini.refresh()),
    ("item", lambda ini, db: ini["db"]),
    ("assign_section", lambda ini, db: ini.__setitem__("new", {"k": "v"})),
    ("contains", lambda ini, db: "db" in ini),
    ("len", lambda ini, db: len(ini)),
    ("iter", lambda ini, db: list(ini)),
    ("pop", lambda ini, db: ini.pop("db")),
    ("update", lambda ini, db: ini.update({"new": {"k": "v"}})),
    ("equal", lambda ini, db: ini == {}),
    ("enter", lambda ini, db: ini.__enter__()),
    ("view_item", lambda ini, db: db["port"]),
    ("view_set", lambda ini, db: db.__setitem__("port", "1")),
    ("view_getboolean", lambda ini, db: db.getboolean("port")),
    ("view_dict", lambda ini, db: dict(db)),
    ("view_len", lambda ini, db: len(db)),
]


@pytest.mark.parametrize("call", [row[1] for row in CALLS_WHEN_CLOSED],
                         ids=[row[0] for row in CALLS_WHEN_CLOSED])
def test_a_closed_object_raises_a_clear_error(app, call):
    ini = corvane.open(app)
    db = ini["db"]
    before = app.read_bytes()
    ini.close()
    with pytest.raises(ValueError) as raised:
        call(ini, db)
    assert str(raised.value) == f"the corvane.IniFile of {str(app)!r} is closed"
    assert not isinstance(raised.value, corvane.Error)
    assert app.read_bytes() == before


def test_closing_twice_is_allowed_and_the_path_stays(app):
    ini = corvane.open(app)
    ini.close()
    ini.close()
    assert ini.closed and ini.path == str(app)
    assert repr(ini) == f"<corvane.IniFile {str(app)!r}>"
    # The file is the same for everyone else.
    assert corvane.open(app)["db"]["port"] == "5432"
