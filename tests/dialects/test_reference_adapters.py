"""The reference adapters themselves: each gives, on every fixture, the
reading written in expected/DIALECT/FIXTURE.json (from the program's
documentation, checked by hand against the program), and reads every file
of the corpus without refusing it. A refusal is written as the words its
message must hold."""

import json

import pytest

from corpus import entries, installed
from readings import HERE, NEEDS, needs, reference_reading

FIXTURES = sorted((HERE / "fixtures").glob("*.ini"))


def well_formed(reading):
    """Whether reading has the canonical form, text everywhere but a flag's None."""
    return (set(reading) == {"sections"}
            and all(set(section) == {"name", "keys"} and isinstance(section["name"], str)
                    and all(set(key) == {"name", "values"} and isinstance(key["name"], str)
                            and key["values"]
                            and all(value is None or isinstance(value, str)
                                    for value in key["values"])
                            for key in section["keys"])
                    for section in reading["sections"]))


@pytest.mark.parametrize("fixture", FIXTURES, ids=lambda path: path.stem)
@pytest.mark.parametrize("dialect", sorted(NEEDS))
def test_fixture_reads_as_written_down(dialect, fixture):
    needs(dialect)
    expected = json.loads((HERE / "expected" / dialect / f"{fixture.stem}.json").read_text())
    reading = reference_reading(fixture, dialect)
    if "error" in expected:
        assert expected["error"] in reading.get("error", ""), reading
    else:
        assert reading == expected
        assert well_formed(reading)


@pytest.mark.parametrize("dialect, package, pattern, paths", entries(),
                         ids=lambda value: value if isinstance(value, str) else "")
def test_corpus_reads_without_refusal(dialect, package, pattern, paths):
    needs(dialect)
    if not installed(package):
        pytest.skip(f"{package} is not installed: scripts/setup installs it")
    assert paths, f"{package} is installed but holds no {pattern}"
    for path in paths:
        reading = reference_reading(path, dialect)
        assert "error" not in reading, (path, reading)
        assert well_formed(reading), path
