"""The table of edits, made with the corvane command in each dialect: after
each, the file differs from the original in the edited lines only (the
blocks difflib finds between the two are those of the edit), the
dialect's program reads the edit as intended (its reading of the original
with just that change), and `get --all` answers the key's values."""

import subprocess

import pytest

from edit_table import EDITS, FILES, blocks, edited, intended
from readings import comparable, corvane_command, needs, reference_reading


def corvane(dialect, args):
    run = subprocess.run([corvane_command(), "--dialect", dialect] + args, capture_output=True)
    assert run.returncode == 0, run.stderr.decode()
    return run.stdout.decode()


@pytest.mark.parametrize("edit", EDITS, ids=lambda edit: f"{edit.dialect}:{edit.name}")
def test_edit_changes_its_lines_and_reads_as_meant(edit, tmp_path):
    needs(edit.dialect)
    original = FILES[edit.dialect]
    before, path = tmp_path / "original.ini", tmp_path / "edited.ini"
    before.write_bytes(original)
    path.write_bytes(original)
    corvane(edit.dialect, [str(path) if arg == "FILE" else arg for arg in edit.args])
    after = path.read_bytes()
    assert blocks(original, after) == blocks(original, edited(original, edit))
    assert comparable(reference_reading(path, edit.dialect), edit.dialect) == \
        comparable(intended(reference_reading(before, edit.dialect), edit), edit.dialect)
    if edit.key is not None and edit.values and None not in edit.values:
        listed = corvane(edit.dialect, ["get", str(path), edit.section, edit.key, "--all"])
        assert listed.splitlines() == edit.values
