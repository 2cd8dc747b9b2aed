"""Readings of one file in the canonical form, by the reference programs and
by corvane:

  {"sections": [{"name": S, "keys": [{"name": K, "values": [V, ...]}]}]}

sections and keys in file order, every value the reader gives for a key (a
flag's is None), the keys before the first header as the section "" where
the reader has them. A reader that refuses the file gives {"error": TEXT}.
"""

import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

HERE = Path(__file__).resolve().parent
REFERENCE = HERE / "reference"

# The reference program of each dialect, as its adapter runs it.
ADAPTERS = {
    "python": [sys.executable, str(REFERENCE / "python_reading.py")],
    "php": ["php", str(REFERENCE / "php_reading.php")],
    "mysql": [sys.executable, str(REFERENCE / "mysql_reading.py")],
}
# What each adapter needs on the machine, and the package that brings it.
NEEDS = {"python": (None, None), "php": ("php", "php-cli"),
         "mysql": ("my_print_defaults", "mariadb-client-core")}


def needs(dialect):
    """Skips the test, saying why, where the dialect's program is not installed."""
    program, package = NEEDS[dialect]
    if program and not shutil.which(program):
        pytest.skip(f"{program} is missing: scripts/setup installs {package}")


def reference_reading(path, dialect):
    """The dialect's program's reading of path."""
    run = subprocess.run(ADAPTERS[dialect] + [str(path)], capture_output=True)
    reading = json.loads(run.stdout)
    assert (run.returncode != 0) == ("error" in reading), run.stderr.decode()
    return reading


def corvane_command():
    """The corvane command under test: $CORVANE_COMMAND, as CMake passes it."""
    return os.environ["CORVANE_COMMAND"]


def corvane_reading(path, dialect):
    """corvane's reading of path in the dialect: what its canonical dump prints."""
    run = subprocess.run([corvane_command(), "--dialect", dialect, "dump", str(path),
                          "--format", "json-all"], capture_output=True)
    if run.returncode != 0:
        return {"error": run.stderr.decode("utf-8", "replace")}
    return json.loads(run.stdout)


def same_name(dialect):
    """How the dialect's program tells two key names apart, as a fold."""
    if dialect == "python":
        return str.lower  # configparser lists names folded so
    if dialect == "mysql":
        return lambda name: name.replace("-", "_")
    return lambda name: name


def exposed(dialect):
    """Which of a key's values the dialect's program gives: PHP only the
    last of a repeated key (which is the one its dialect's read takes), the
    others every one."""
    if dialect == "php":
        return lambda values: values[-1:]
    return lambda values: values


def comparable(reading, dialect):
    """reading with its key names folded as the dialect's program folds
    them, and only the values that program gives."""
    if "error" in reading:
        return {"error": True}
    fold = same_name(dialect)
    given = exposed(dialect)
    return {"sections": [
        {"name": section["name"],
         "keys": [{"name": fold(key["name"]), "values": given(key["values"])}
                  for key in section["keys"]]}
        for section in reading["sections"]]}
