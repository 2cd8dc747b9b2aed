"""Edit INI files without losing a comment.

A write changes only the lines it concerns (comments, blank lines, spacing
and line endings stay), under a lock, and replaces the file atomically, so
that no update is lost between processes. Failures raise corvane.Error.
"""

import os
from typing import Iterator, Mapping, TypeVar, overload

_T = TypeVar("_T")

__version__: str

errFileExistence: int
errWriteFailed: int
errBadPath: int
errIllegalChars: int
errValueTooLarge: int

class Error(Exception):
    """A failure of Corvane. str() is the description, which names the file,
    section and key concerned."""

    number: int
    """The error's number: one of the err* constants, or a lower layer's."""
    source: str
    """The class that raised it, such as 'Corvane.clsKey'."""

class RefusedError(Error, ValueError):
    """A name or value that the file cannot hold (not valid UTF-8, a line
    break or other control character, a key name with '=' or starting with
    '[' or ';', a value longer than 32767 characters), or text in the file
    that UTF-8 cannot give unchanged. Nothing was written."""

class ExistingNameError(RefusedError):
    """The section or key to be added is in the file already."""

class MissingNameError(Error, LookupError):
    """The section or key asked for is not in the file."""

class MissingFileError(Error, FileNotFoundError):
    """open() found no file at the path."""

class ExistingFileError(Error, FileExistsError):
    """create() found something at the path already."""

class FileError(Error, OSError):
    """The file could not be read, created or written, or the path names no
    file (a directory, say, or its directory is missing); str() gives the
    system's reason."""

_Path = str | bytes | os.PathLike[str] | os.PathLike[bytes]

def open(path: _Path) -> IniFile:
    """Opens the existing INI file at path, used exactly as given: no
    extension is added, a relative path starts at the current directory.
    Raises MissingFileError when no file is there, FileError when the path
    cannot name a file, names a directory, or the file cannot be read."""

def create(path: _Path) -> IniFile:
    """Creates the file empty and opens it. Raises ExistingFileError when
    something is at path, FileError when its directory is missing."""

def open_or_create(path: _Path) -> IniFile:
    """Opens the file, creating it empty first when nothing is there. Raises
    FileError when it cannot be created or what is there is not a file."""

class IniFile:
    """One INI file. Every write goes to the file at once, as one atomic
    replacement. Every read answers from the file as it is then, also when
    another program changed it. Names compare ignoring case and without
    blanks at either end."""

    @property
    def path(self) -> str:
        """The path as given when opening."""
    def sections(self) -> list[str]:
        """The section names in file order, each spelt as the file spells it."""
    def keys(self, section: str) -> list[str]:
        """The key names of the section in file order; [] when the section is
        not there."""
    @overload
    def get(self, section: str, key: str) -> str | None: ...
    @overload
    def get(self, section: str, key: str, fallback: _T) -> str | _T:
        """The key's value as the file holds it now ('' for a key without
        one), or fallback when the section or the key is not there."""
    def set(self, section: str, key: str, value: str) -> None:
        """Writes the value, adding the section and the key when they are not
        there. Raises RefusedError for a value the file cannot hold (a line
        break), FileError when the file cannot be written."""
    def remove(self, section: str, key: str) -> bool:
        """Deletes the key's line; False, touching nothing, when the section or
        the key is not there."""
    def remove_section(self, section: str) -> bool:
        """Deletes the section with all its lines; False, touching nothing,
        when it is not there."""
    def has(self, section: str, key: str | None = None) -> bool:
        """Whether the section, or the key in the section, is there (any
        case). Reads no file."""
    def refresh(self) -> None:
        """Reads the section and key names again. Every read sees what other
        programs changed without it; it is kept for programs that call it."""
    def __getitem__(self, section: str) -> Section:
        """A live view of the section; KeyError when it is not there."""
    def __setitem__(self, section: str, mapping: Mapping[str, str]) -> None:
        """Sets each key of the mapping, adding the section when it is not
        there; the section's other keys stay. A missing section needs at least
        one key: ValueError for an empty mapping."""
    def __delitem__(self, section: str) -> None:
        """Deletes the section; KeyError when it is not there."""
    def __contains__(self, section: object) -> bool:
        """Whether the section is there (any case)."""
    def __iter__(self) -> Iterator[str]:
        """The section names in file order."""
    def __len__(self) -> int:
        """The number of sections."""

class Section:
    """A live view of one section of an IniFile, got by ini[name]. It copies
    nothing: every use reads the file object, and writes go to the file at
    once. Key names compare ignoring case, as in the file."""

    @property
    def name(self) -> str:
        """The section's name as it was given."""
    def __getitem__(self, key: str) -> str:
        """The value; KeyError when the key is not there."""
    def __setitem__(self, key: str, value: str) -> None:
        """Writes the value, adding the key when needed."""
    def __delitem__(self, key: str) -> None:
        """Deletes the key's line; KeyError when it is not there."""
    def __contains__(self, key: object) -> bool:
        """Whether the key is there (any case)."""
    def __iter__(self) -> Iterator[str]:
        """The key names in file order."""
    def __len__(self) -> int:
        """The number of keys."""
    def keys(self) -> list[str]:
        """The key names in file order."""
    def values(self) -> list[str]:
        """The values in file order."""
    def items(self) -> list[tuple[str, str]]:
        """The (key, value) pairs in file order."""
    @overload
    def get(self, key: str) -> str | None: ...
    @overload
    def get(self, key: str, fallback: _T) -> str | _T:
        """The value, or fallback when the key is not there."""
