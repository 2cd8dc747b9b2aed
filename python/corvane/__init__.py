"""Edit INI files without losing a comment.

    ini = corvane.open_or_create("app.ini")
    ini["db"]["port"] = "5433"   # or ini.set("db", "port", "5433")

A write changes only the lines it concerns (comments, blank lines, spacing
and line endings stay), under a lock, and replaces the file atomically, so
that no update is lost between processes. Failures raise corvane.Error.
"""

from . import _mapping
from ._corvane import *  # noqa: F403 (the extension is the package's surface)
from ._corvane import __version__ as __version__

for _class in (IniFile, Section):  # noqa: F405
    _class.__module__ = __name__
    _mapping.make_mutable_mapping(_class)
del _class
