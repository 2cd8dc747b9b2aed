"""The table of edits itself, before any command makes them: each edit's
bytes (the original with only its lines changed) read, through the
dialect's program, as the edit means, so that the table asks corvane for
what the program would read."""

import pytest

from edit_table import EDITS, FILES, edited, intended
from readings import comparable, needs, reference_reading


@pytest.mark.parametrize("edit", EDITS, ids=lambda edit: f"{edit.dialect}:{edit.name}")
def test_edited_bytes_read_as_meant(edit, tmp_path):
    needs(edit.dialect)
    original = FILES[edit.dialect]
    before, after = tmp_path / "original.ini", tmp_path / "edited.ini"
    before.write_bytes(original)
    after.write_bytes(edited(original, edit))
    reading = reference_reading(before, edit.dialect)
    assert "error" not in reading
    assert comparable(reference_reading(after, edit.dialect), edit.dialect) == \
        comparable(intended(reading, edit), edit.dialect)
