"""Fixture files for the tests of the corvane module."""

import pytest

# A settings file as people write them: comments, blank lines, spacing
# around '=', mixed case, a quoted value.
APP = (b"; settings of app\n"
       b"[db]\n"
       b"host = localhost\n"
       b"Port=5432\n"
       b"\n"
       b"; the web server\n"
       b"[web]\n"
       b"root = \"/srv\"\n")


@pytest.fixture
def app(tmp_path):
    """The path of a fresh copy of APP."""
    path = tmp_path / "app.ini"
    path.write_bytes(APP)
    return path
