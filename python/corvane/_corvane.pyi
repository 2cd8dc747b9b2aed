"""The types of the extension that the package corvane presents."""

import configparser
import os
from _typeshed import SupportsKeysAndGetItem
from collections.abc import Iterable, Iterator, Mapping, MutableMapping
from types import TracebackType
from typing import TypeVar, overload

_T = TypeVar("_T")

__version__: str

errFileExistence: int
errWriteFailed: int
errSectionNotFound: int
errKeyNotFound: int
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

class MissingNameError(Error, KeyError):
    """The section or key asked for is not in the file, as a mapping's miss
    is a KeyError."""

class MissingSectionError(MissingNameError, configparser.NoSectionError):
    """A typed read without a fallback found no such section."""

class MissingKeyError(MissingNameError, configparser.NoOptionError):
    """A typed read without a fallback found no such key."""

class MissingFileError(Error, FileNotFoundError):
    """open() found no file at the path."""

class ExistingFileError(Error, FileExistsError):
    """create() found something at the path already."""

class FileError(Error, OSError):
    """The file could not be read, created or written, or the path names no
    file (a directory, say, or its directory is missing); str() gives the
    system's reason."""

_Path = str | bytes | os.PathLike[str] | os.PathLike[bytes]

def open(path: _Path, *, dialect: str = "profile") -> IniFile:
    """Opens the existing INI file at path, used exactly as given: no
    extension is added, a relative path starts at the current directory.
    Raises MissingFileError when no file is there, FileError when the path
    cannot name a file, names a directory, or the file cannot be read."""

def create(path: _Path, *, dialect: str = "profile") -> IniFile:
    """Creates the file empty and opens it. Raises ExistingFileError when
    something is at path, FileError when its directory is missing."""

def open_or_create(path: _Path, *, dialect: str = "profile") -> IniFile:
    """Opens the file, creating it empty first when nothing is there. Raises
    FileError when it cannot be created or what is there is not a file."""

class IniFile(MutableMapping[str, Section]):
    """One INI file, and a mapping of section names to live views of the
    sections. Every write goes to the file at once, as one atomic
    replacement. Every read answers from the file as it is then, also when
    another program changed it. Names compare ignoring case and without
    blanks at either end. Used in a with statement, it is closed at the
    end."""

    @property
    def path(self) -> str:
        """The path as given when opening."""
    @property
    def closed(self) -> bool:
        """Whether close() was called."""
    def close(self) -> None:
        """Lets go of the file at once (its watch on the directory); every later
        call, also through a section view, raises ValueError."""
    def __enter__(self) -> IniFile:
        """The object itself; ValueError when it is closed."""
    def __exit__(
        self,
        exc_type: type[BaseException] | None,
        exc_value: BaseException | None,
        traceback: TracebackType | None,
    ) -> None:
        """Closes the object; an exception goes on."""
    def sections(self) -> list[str]:
        """The section names in file order, each spelt as the file spells it."""
    @overload  # type: ignore[override]
    def keys(self) -> list[str]:
        """The section names, as a mapping's keys() gives them."""
    @overload
    def keys(self, section: str) -> list[str]:
        """The key names of the section in file order; [] when the section is
        not there."""
    def values(self) -> list[Section]:  # type: ignore[override]
        """A live view of each section in file order."""
    def items(self) -> list[tuple[str, Section]]:  # type: ignore[override]
        """The (name, live view) pairs of the sections in file order."""
    @overload  # type: ignore[override]
    def get(self, section: str) -> Section | None:
        """A live view of the section, or None when it is not there."""
    @overload
    def get(self, section: str, *, fallback: _T) -> Section | _T: ...
    @overload
    def get(self, section: str, key: str) -> str | None: ...
    @overload
    def get(self, section: str, key: str, fallback: _T) -> str | _T:
        """The key's value as the file holds it now ('' for a key without
        one, None for a flag), or fallback when the section or the key is not
        there; without one, raises MissingSectionError or MissingKeyError
        (configparser's NoSectionError, NoOptionError)."""
    @overload
    def getint(self, section: str, key: str) -> int: ...
    @overload
    def getint(self, section: str, key: str, fallback: _T) -> int | _T:
        """The value as int() reads it, or fallback when the section or the
        key is not there; without one, raises MissingSectionError or
        MissingKeyError (configparser's NoSectionError, NoOptionError).
        Raises RefusedError (a ValueError) when the text is not an integer."""
    @overload
    def getfloat(self, section: str, key: str) -> float: ...
    @overload
    def getfloat(self, section: str, key: str, fallback: _T) -> float | _T:
        """The value as float() reads it, or fallback when the section or the
        key is not there, without one raising as getint does. Raises
        RefusedError (a ValueError) when the text is not a number."""
    @overload
    def getboolean(self, section: str, key: str) -> bool: ...
    @overload
    def getboolean(self, section: str, key: str, fallback: _T) -> bool | _T:
        """True for 1, yes, true or on, False for 0, no, false or off, in any
        case; fallback when the section or the key is not there, without one
        raising as getint does. Raises RefusedError (a ValueError) for any
        other text."""
    def set(
        self,
        section: str,
        key: str,
        value: str | None | list[str] | tuple[str, ...],
        *,
        uncomment: bool = False,
        spaced: bool | None = None,
    ) -> None:
        """Writes the value (None makes the key a flag, a list its values),
        adding the section and the key when they are not there; with
        uncomment, a missing key takes the place of its commented-out line.
        A line written is 'k = v' with spaced True, 'k=v' with False, as the
        section's lines are with None.
        Raises RefusedError for a value the file cannot hold (a line break)
        or its dialect cannot read back, FileError when the file cannot be
        written."""
    def getlist(self, section: str, key: str) -> list[str | None]:
        """Every value of the key in file order (None for a flag); [] when
        the section or the key is not there."""
    def add(self, section: str, key: str, value: str, *, spaced: bool | None = None) -> None:
        """Adds one more line of the key, after its last, spaced as set writes
        it. Raises RefusedError where the file's dialect reads no repeated key."""
    def remove(self, section: str, key: str, value: str | None = None) -> bool:
        """Deletes the key's line, or with a value only the lines of the key
        that read as it; False, touching nothing, when there is none."""
    def remove_section(self, section: str) -> bool:
        """Deletes the section with all its lines; False, touching nothing,
        when it is not there."""
    def add_section(self, section: str) -> bool:
        """Adds the section without a key, its header at the end of the file;
        False, touching nothing, when it is there."""
    def has(self, section: str, key: str | None = None) -> bool:
        """Whether the section, or the key in the section, is there (any
        case). Reads no file."""
    def refresh(self) -> None:
        """Reads the section and key names again. Every read sees what other
        programs changed without it; it is kept for programs that call it."""
    @overload  # type: ignore[override]
    def pop(self, section: str) -> dict[str, str]:
        """Deletes the section and answers its keys and values; KeyError when
        it is not there."""
    @overload
    def pop(self, section: str, default: _T) -> dict[str, str] | _T: ...
    def popitem(self) -> tuple[str, dict[str, str]]:  # type: ignore[override]
        """Deletes the first section and answers its name, keys and values;
        KeyError when the file has no section."""
    def setdefault(  # type: ignore[override]
        self, section: str, default: Mapping[str, str]
    ) -> Section:
        """A live view of the section, added with the keys of default when it
        is not there."""
    def update(
        self,
        other: SupportsKeysAndGetItem[str, Mapping[str, str]]
        | Iterable[tuple[str, Mapping[str, str]]] = ...,
        /,
        **sections: Mapping[str, str],
    ) -> None:
        """ini[name] = mapping for each section given."""
    def __eq__(self, other: object) -> bool:
        """Whether other is a mapping of the same names to sections of the
        same keys and values."""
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

class Section(MutableMapping[str, str]):
    """A live view of one section of an IniFile, got by ini[name], and a
    mapping of key names to values. It copies nothing: every use reads the
    file object, and writes go to the file at once. Key names compare
    ignoring case, as in the file."""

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
    def __eq__(self, other: object) -> bool:
        """Whether other is a mapping of the same keys to the same values."""
    def keys(self) -> list[str]:  # type: ignore[override]
        """The key names in file order."""
    def values(self) -> list[str]:  # type: ignore[override]
        """The values in file order."""
    def items(self) -> list[tuple[str, str]]:  # type: ignore[override]
        """The (key, value) pairs in file order."""
    @overload
    def get(self, key: str) -> str | None: ...
    @overload
    def get(self, key: str, fallback: _T) -> str | _T:
        """The value, or fallback when the key is not there."""
    @overload
    def getint(self, key: str) -> int | None: ...
    @overload
    def getint(self, key: str, fallback: _T) -> int | _T:
        """The value as IniFile.getint reads it, or fallback when the key is
        not there."""
    @overload
    def getfloat(self, key: str) -> float | None: ...
    @overload
    def getfloat(self, key: str, fallback: _T) -> float | _T:
        """The value as IniFile.getfloat reads it, or fallback when the key is
        not there."""
    @overload
    def getboolean(self, key: str) -> bool | None: ...
    @overload
    def getboolean(self, key: str, fallback: _T) -> bool | _T:
        """The value as IniFile.getboolean reads it, or fallback when the key
        is not there."""
