"""Every file of the corpus and every fixture, in each of its dialects,
reads in corvane as the dialect's program reads it: the same sections, keys
and values in the same order, key names compared as that program compares
them.

MariaDB follows !include and !includedir lines, which corvane keeps and
does not follow: its reading is taken of a copy whose include lines are
comments, so that it is the file's own."""

import json
from pathlib import Path

import pytest

from corpus import entries, installed
from readings import HERE, NEEDS, comparable, corvane_reading, needs, reference_reading

INCLUDE = b"!include"


def own_lines(path, folder):
    """path, or a copy of it in folder with its include lines commented out
    (MariaDB's reading)."""
    data = path.read_bytes()
    lines = data.splitlines(keepends=True)
    if not any(line.lstrip().startswith(INCLUDE) for line in lines):
        return path
    copy = folder / path.name
    copy.write_bytes(b"".join(b"#" + line if line.lstrip().startswith(INCLUDE) else line
                              for line in lines))
    return copy


def corpus_files():
    """The installed files (a package's that is missing, skipped), then the
    fixtures in each dialect whose program reads them."""
    real = []
    for dialect, package, pattern, paths in entries():
        if not installed(package):
            real.append(pytest.param(dialect, None, id=f"{dialect}:{pattern}", marks=pytest.mark.skip(
                reason=f"{package} is not installed: scripts/setup installs it")))
        real += [pytest.param(dialect, Path(path), id=f"{dialect}:{path}") for path in paths]
    fixtures = [pytest.param(dialect, path, id=f"{dialect}:{path.name}")
                for dialect in NEEDS for path in sorted((HERE / "fixtures").glob("*.ini"))
                if "error" not in json.loads(
                    (HERE / "expected" / dialect / f"{path.stem}.json").read_text())]
    return real + fixtures


@pytest.mark.parametrize("dialect, path", corpus_files())
def test_reads_as_its_program_reads(dialect, path, tmp_path):
    needs(dialect)
    expected = reference_reading(own_lines(path, tmp_path) if dialect == "mysql" else path, dialect)
    assert "error" not in expected
    assert comparable(corvane_reading(path, dialect), dialect) == comparable(expected, dialect)
