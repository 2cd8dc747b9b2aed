"""Every edit of edit_cases.py on its fixture, each case a host: first in
check mode, then for real, then again; diff mode in the first two."""

import pytest

from edit_cases import CASES

NAMES = [case.name for case in CASES]


def text(data):
    return "" if data is None else data.decode("utf-8")


def bytes_of(path):
    return path.read_bytes() if path.exists() else None


@pytest.fixture(scope="module")
def edits(ansible):
    """The three runs, and the files' bytes after each."""
    folder = ansible.work / "edits"
    folder.mkdir()
    paths = {case.name: folder / f"{case.name}.ini" for case in CASES}
    tasks = {}
    for case in CASES:
        if case.fixture:
            paths[case.name].write_bytes(case.original())
        tasks[case.name] = {
            f"corvane.ini.{case.module}": {"path": str(paths[case.name]), **case.args}}
    runs, files = {}, {}
    for label, options in (("check", ["--check", "--diff"]), ("real", ["--diff"]),
                           ("again", [])):
        runs[label] = ansible.run_per_host(tasks, *options, name=f"edits-{label}")
        files[label] = {name: bytes_of(path) for name, path in paths.items()}
    return runs, files


@pytest.mark.parametrize("case", CASES, ids=NAMES)
def test_a_run_changes_only_the_lines_concerned(edits, case):
    runs, files = edits
    assert not runs["real"].failed(case.name), runs["real"].result(case.name)
    assert files["real"][case.name] == case.expected()
    assert runs["real"].changed(case.name) == case.changes


@pytest.mark.parametrize("case", CASES, ids=NAMES)
def test_check_mode_changes_no_byte_and_reports_what_a_run_changes(edits, case):
    runs, files = edits
    assert not runs["check"].failed(case.name), runs["check"].result(case.name)
    assert files["check"][case.name] == case.original()
    assert runs["check"].changed(case.name) == case.changes


@pytest.mark.parametrize("case", [case for case in CASES if case.fixture or case.changes],
                         ids=lambda case: case.name)
@pytest.mark.parametrize("label", ["check", "real"])
def test_diff_mode_shows_the_text_before_and_after(edits, case, label):
    runs, _ = edits
    diff = runs[label].result(case.name)["diff"]
    assert diff["before"] == text(case.original())
    assert diff["after"] == text(case.expected())


@pytest.mark.parametrize("case", CASES, ids=NAMES)
def test_a_second_run_is_no_change(edits, case):
    runs, files = edits
    assert not runs["again"].changed(case.name)
    assert files["again"][case.name] == case.expected()
