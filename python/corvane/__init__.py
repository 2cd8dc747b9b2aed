"""Edit INI files without losing a comment.

    ini = corvane.open_or_create("app.ini")
    ini["db"]["port"] = "5433"   # or ini.set("db", "port", "5433")

A write changes only the lines it concerns (comments, blank lines, spacing
and line endings stay), under a lock, and replaces the file atomically, so
that no update is lost between processes. Failures raise corvane.Error.

corvane.ConfigParser is Python's configparser.ConfigParser, whose write()
gives back the text it read with only the lines changed that the program
changed:

    from corvane import ConfigParser
"""

from . import _mapping
from ._corvane import *  # noqa: F403 (the extension is the package's surface)
from ._corvane import __version__ as __version__
# configparser's names, for the programs that import them from here instead.
from ._configparser import *  # noqa: F403

for _class in (IniFile, Section):  # noqa: F405
    _class.__module__ = __name__
    _mapping.make_mutable_mapping(_class)
del _class
