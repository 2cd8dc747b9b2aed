"""corvane.ConfigParser and corvane.RawConfigParser: Python's configparser,
its constructor, methods, mapping protocol, exceptions and answers, whose
write() gives back the text it read with only the changes made since.

The text is read by the python dialect of the C++ store, in one pass; the
parser keeps configparser's model (sections, DEFAULT, optionxform,
interpolation) in Python, and the first text read with where each of its
sections and keys stands. write() compares the model with what that text
read as, and changes only the lines of what differs: comments, blank lines,
order, spacing, line endings and a byte-order mark stay. New sections and
keys are written as configparser writes them.
"""

import functools
import gc
import io
import itertools
import os
import re
import sys
import warnings
from collections import ChainMap
from collections.abc import MutableMapping

# configparser's own exceptions, so that `except configparser.NoOptionError`
# catches ours, and its interpolations, which programs hand to the
# constructor and which call back into the parser's public methods.
from configparser import (  # noqa: F401 (re-exported)
    DEFAULTSECT,
    MAX_INTERPOLATION_DEPTH,
    BasicInterpolation,
    DuplicateOptionError,
    DuplicateSectionError,
    ExtendedInterpolation,
    Interpolation,
    InterpolationDepthError,
    InterpolationError,
    InterpolationMissingOptionError,
    InterpolationSyntaxError,
    MissingSectionHeaderError,
    NoOptionError,
    NoSectionError,
    ParsingError,
)

from ._configparser_writer import _Writer
from ._corvane import _read_configparser

__all__ = [
    "DEFAULTSECT", "MAX_INTERPOLATION_DEPTH", "BasicInterpolation", "ConfigParser",
    "ConverterMapping", "DuplicateOptionError", "DuplicateSectionError", "ExtendedInterpolation",
    "Interpolation", "InterpolationDepthError", "InterpolationError",
    "InterpolationMissingOptionError", "InterpolationSyntaxError", "MissingSectionHeaderError",
    "NoOptionError", "NoSectionError", "ParsingError", "RawConfigParser", "SectionProxy",
]

_UNSET = object()

# Interpolations whose before_get gives a value without their mark back as
# it is; get() answers such values without building the lookup chain.
_MARKS = {Interpolation: None, BasicInterpolation: "%", ExtendedInterpolation: "$"}

# configparser's patterns of its reading, which a subclass of it may replace.
_PATTERNS = ("SECTCRE", "OPTCRE", "OPTCRE_NV", "NONSPACECRE")


class _Layout:
    """The first text a parser read, and where its sections and keys stand
    in it (places, offsets of the text): what write() changes."""

    def __init__(self, text, bom, places):
        self.text = text
        self.bom = bom
        line_feed = text.find("\n")
        self.newline = "\r\n" if line_feed > 0 and text[line_feed - 1] == "\r" else "\n"
        self.places = places
        self.blocks = {}  # section: [(its header's block, the options of its key lines)]
        self.values = {}  # section: {option: its value as read}


class RawConfigParser(MutableMapping):
    """configparser.RawConfigParser, whose write() keeps the text read."""

    _DEFAULT_INTERPOLATION = Interpolation()

    BOOLEAN_STATES = {"1": True, "yes": True, "true": True, "on": True,
                      "0": False, "no": False, "false": False, "off": False}

    def __init__(self, defaults=None, dict_type=dict, allow_no_value=False, *,
                 delimiters=("=", ":"), comment_prefixes=("#", ";"),
                 inline_comment_prefixes=None, strict=True, empty_lines_in_values=True,
                 default_section=DEFAULTSECT, interpolation=_UNSET, converters=_UNSET):
        # The text is read by the C++ reader: patterns a subclass gives would go unread.
        replaced = [name for name in _PATTERNS if hasattr(self, name)]
        if replaced:
            raise TypeError(f"corvane.ConfigParser reads no {', '.join(replaced)}: its reading"
                            f" takes the constructor's options alone")
        self._dict = dict_type
        self._sections = self._dict()
        self._defaults = self._dict()
        self._converters = ConverterMapping(self)
        self._proxies = self._dict()
        self._proxies[default_section] = SectionProxy(self, default_section)
        self._delimiters = tuple(delimiters)
        self._comment_prefixes = tuple(comment_prefixes or ())
        self._inline_comment_prefixes = tuple(inline_comment_prefixes or ())
        self._strict = strict
        self._allow_no_value = allow_no_value
        self._empty_lines_in_values = empty_lines_in_values
        self.default_section = default_section
        self._interpolation = interpolation
        if self._interpolation is _UNSET:
            self._interpolation = self._DEFAULT_INTERPOLATION
        if self._interpolation is None:
            self._interpolation = Interpolation()
        if not isinstance(self._interpolation, Interpolation):
            raise TypeError(f"interpolation= must be None or an instance of Interpolation;"
                            f" got an object of type {type(self._interpolation)}")
        if converters is not _UNSET:
            self._converters.update(converters)
        self._layout = None
        if defaults:
            self._read_defaults(defaults)

    # -- sections and options

    def defaults(self):
        return self._defaults

    def sections(self):
        return list(self._sections.keys())

    def add_section(self, section):
        if section == self.default_section:
            raise ValueError(f"Invalid section name: {section!r}")
        if section in self._sections:
            raise DuplicateSectionError(section)
        self._sections[section] = self._dict()
        self._proxies[section] = SectionProxy(self, section)

    def has_section(self, section):
        return section in self._sections

    def options(self, section):
        try:
            options = self._sections[section].copy()
        except KeyError:
            raise NoSectionError(section) from None
        options.update(self._defaults)
        return list(options.keys())

    def has_option(self, section, option):
        if not section or section == self.default_section:
            return self.optionxform(option) in self._defaults
        if section not in self._sections:
            return False
        option = self.optionxform(option)
        return option in self._sections[section] or option in self._defaults

    def set(self, section, option, value=None):
        if value:
            value = self._interpolation.before_set(self, section, option, value)
        self._edited_options(section)[self.optionxform(option)] = value

    def remove_option(self, section, option):
        options = self._edited_options(section)
        option = self.optionxform(option)
        existed = option in options
        if existed:
            del options[option]
        return existed

    def _edited_options(self, section):
        """The options that set() and remove_option() change: a false name is DEFAULT."""
        if not section or section == self.default_section:
            return self._defaults
        try:
            return self._sections[section]
        except KeyError:
            raise NoSectionError(section) from None

    def remove_section(self, section):
        existed = section in self._sections
        if existed:
            del self._sections[section]
            del self._proxies[section]
        return existed

    def optionxform(self, optionstr):
        return optionstr.lower()

    @property
    def converters(self):
        return self._converters

    # -- reading

    def read(self, filenames, encoding=None):
        if isinstance(filenames, (str, bytes, os.PathLike)):
            filenames = [filenames]
        encoding = io.text_encoding(encoding)
        read_ok = []
        for filename in filenames:
            try:
                # newline="": the line endings are kept for write().
                with open(filename, encoding=encoding, newline="") as fp:
                    text = fp.read()
            except OSError:
                continue
            if "\r" in text.replace("\r\n", ""):
                # Lone carriage returns end lines too, as a file read in text mode has it.
                text = text.replace("\r\n", "\n").replace("\r", "\n")
            self._read_text(text, filename)
            if isinstance(filename, os.PathLike):
                filename = os.fspath(filename)
            read_ok.append(filename)
        return read_ok

    def read_file(self, f, source=None):
        if source is None:
            try:
                source = f.name
            except AttributeError:
                source = "<???>"
        lines = list(f)
        # Each item of an iterable is a line, ended or not.
        text = "".join(line if line.endswith("\n") else line + "\n" for line in lines[:-1])
        self._read_text(text + (lines[-1] if lines else ""), source)

    if hasattr(sys.modules["configparser"].RawConfigParser, "readfp"):
        def readfp(self, fp, filename=None):
            warnings.warn("readfp() is deprecated: use read_file()", DeprecationWarning,
                          stacklevel=2)
            self.read_file(fp, source=filename)

    def read_string(self, string, source="<string>"):
        self._read_text(string, source)

    def read_dict(self, dictionary, source="<dict>"):
        elements_added = set()
        for section, keys in dictionary.items():
            section = str(section)
            try:
                self.add_section(section)
            except (DuplicateSectionError, ValueError):
                if self._strict and section in elements_added:
                    raise
            elements_added.add(section)
            for key, value in keys.items():
                key = self.optionxform(str(key))
                if value is not None:
                    value = str(value)
                if self._strict and (section, key) in elements_added:
                    raise DuplicateOptionError(section, key, source)
                elements_added.add((section, key))
                self.set(section, key, value)

    def _read_text(self, text, source):
        # A reading makes many objects at once and none of them is garbage:
        # the collector's passes over them would cost more than the reading.
        collecting = gc.isenabled()
        gc.disable()
        try:
            self._read_blocks(text, source)
        finally:
            if collecting:
                gc.enable()

    def _read_blocks(self, text, source):
        bom = ""
        if text.startswith("\ufeff"):
            bom, text = "\ufeff", text[1:]
        blocks, bad, no_header, places = _read_configparser(
            text, list(self._delimiters), list(self._comment_prefixes),
            list(self._inline_comment_prefixes), self._allow_no_value,
            self._empty_lines_in_values)
        if no_header is not None:
            raise MissingSectionHeaderError(source, no_header[0] + 1, no_header[1])
        default_xform = (type(self).optionxform is RawConfigParser.optionxform
                         and "optionxform" not in vars(self))
        xform = str.lower if default_xform else self.optionxform
        added = {}  # section: the options read for it, where strict
        read = []  # (section, its options, the options read), in file order
        try:
            for index, (name, line, names, values) in enumerate(blocks):
                if name in self._sections:
                    if self._strict and name in added:
                        raise DuplicateSectionError(name, source, line + 1)
                    options = self._sections[name]
                elif name == self.default_section:
                    options = self._defaults
                else:
                    options = self._dict()
                    self._sections[name] = options
                    self._proxies[name] = SectionProxy(self, name)
                keys = list(map(xform, names))
                if self._strict:
                    self._refuse_repeats(added.setdefault(name, set()), name, keys, values,
                                         options, lambda k: places.key(index, k)[5], source)
                options.update(zip(keys, values))
                read.append((name, options, keys, index))
        finally:
            self._values_read(read)
        if bad:
            error = ParsingError(source)
            for number, line in bad:
                error.append(number + 1, repr(line))
            raise error
        if self._layout is None:
            self._layout = layout = _Layout(text, bom, places)
            for name, options, keys, index in read:
                layout.blocks.setdefault(name, []).append((index, keys))
                layout.values.setdefault(name, {}).update((k, options[k]) for k in keys)

    @staticmethod
    def _refuse_repeats(seen, section, keys, values, options, line_of, source):
        """Raises DuplicateOptionError at the first option read twice, the
        options before it set, as a strict reading does."""
        fresh = set(keys)
        if len(fresh) == len(keys) and seen.isdisjoint(fresh):
            seen |= fresh
            return
        for number, key in enumerate(keys):
            if key in seen:
                options.update(zip(keys[:number], values[:number]))
                raise DuplicateOptionError(section, key, source, line_of(number) + 1)
            seen.add(key)

    def _values_read(self, read):
        """Hands the values read to the interpolation's before_read."""
        if type(self._interpolation).before_read is Interpolation.before_read:
            return
        done = set()
        for section, options, keys, _ in read:
            for option in keys:
                value = options[option]
                if (section, option) not in done and value is not None:
                    options[option] = self._interpolation.before_read(self, section, option,
                                                                      value)
                done.add((section, option))

    def _options_of(self, section):
        return self._defaults if section == self.default_section else self._sections[section]

    def _read_defaults(self, defaults):
        for key, value in defaults.items():
            self._defaults[self.optionxform(key)] = value

    # -- getting

    def get(self, section, option, *, raw=False, vars=None, fallback=_UNSET):
        try:
            options = self._sections[section]
        except KeyError:
            if section != self.default_section:
                if fallback is _UNSET:
                    raise NoSectionError(section) from None
                return fallback
            options = {}
        option = self.optionxform(option)
        if vars:
            chain = self._unify_values(section, vars)
            try:
                value = chain[option]
            except KeyError:
                if fallback is _UNSET:
                    raise NoOptionError(option, section) from None
                return fallback
        else:
            chain = None
            try:
                value = options[option]
            except KeyError:
                try:
                    value = self._defaults[option]
                except KeyError:
                    if fallback is _UNSET:
                        raise NoOptionError(option, section) from None
                    return fallback
        if raw or value is None:
            return value
        interpolation = self._interpolation
        kind = type(interpolation)
        if kind in _MARKS and (_MARKS[kind] is None or _MARKS[kind] not in value):
            return value
        if chain is None:
            chain = ChainMap({}, options, self._defaults)
        return interpolation.before_get(self, section, option, value, chain)

    def _get(self, section, conv, option, **kwargs):
        return conv(self.get(section, option, **kwargs))

    def _get_conv(self, section, option, conv, *, raw=False, vars=None, fallback=_UNSET,
                  **kwargs):
        try:
            return self._get(section, conv, option, raw=raw, vars=vars, **kwargs)
        except (NoSectionError, NoOptionError):
            if fallback is _UNSET:
                raise
            return fallback

    def getint(self, section, option, *, raw=False, vars=None, fallback=_UNSET, **kwargs):
        return self._get_conv(section, option, int, raw=raw, vars=vars, fallback=fallback,
                              **kwargs)

    def getfloat(self, section, option, *, raw=False, vars=None, fallback=_UNSET, **kwargs):
        return self._get_conv(section, option, float, raw=raw, vars=vars, fallback=fallback,
                              **kwargs)

    def getboolean(self, section, option, *, raw=False, vars=None, fallback=_UNSET, **kwargs):
        return self._get_conv(section, option, self._convert_to_boolean, raw=raw, vars=vars,
                              fallback=fallback, **kwargs)

    def _convert_to_boolean(self, value):
        if value.lower() not in self.BOOLEAN_STATES:
            raise ValueError(f"Not a boolean: {value}")
        return self.BOOLEAN_STATES[value.lower()]

    def _unify_values(self, section, vars):
        try:
            options = self._sections[section]
        except KeyError:
            if section != self.default_section:
                raise NoSectionError(section) from None
            options = {}
        given = {}
        if vars:
            for key, value in vars.items():
                given[self.optionxform(key)] = None if value is None else str(value)
        return ChainMap(given, options, self._defaults)

    def items(self, section=_UNSET, raw=False, vars=None):
        if section is _UNSET:
            return super().items()
        values = self._defaults.copy()
        try:
            values.update(self._sections[section])
        except KeyError:
            if section != self.default_section:
                raise NoSectionError(section) from None
        names = list(values.keys())
        if vars:
            for key, value in vars.items():
                values[self.optionxform(key)] = value
        if raw:
            return [(name, values[name]) for name in names]
        return [(name, self._interpolation.before_get(self, section, name, values[name], values))
                for name in names]

    def popitem(self):
        for key in self.sections():
            value = self[key]
            del self[key]
            return key, value
        raise KeyError

    # -- the mapping protocol

    def __getitem__(self, key):
        if key != self.default_section and not self.has_section(key):
            raise KeyError(key)
        return self._proxies[key]

    def __setitem__(self, key, value):
        if key in self and self[key] is value:
            return
        # Replaces the section's options, as a mapping's assignment does.
        if key == self.default_section:
            self._defaults.clear()
        elif key in self._sections:
            self._sections[key].clear()
        self.read_dict({key: value})

    def __delitem__(self, key):
        if key == self.default_section:
            raise ValueError("Cannot remove the default section.")
        if not self.has_section(key):
            raise KeyError(key)
        self.remove_section(key)

    def __contains__(self, key):
        return key == self.default_section or self.has_section(key)

    def __len__(self):
        return len(self._sections) + 1

    def __iter__(self):
        return itertools.chain((self.default_section,), self._sections.keys())

    # -- writing

    def write(self, fp, space_around_delimiters=True):
        """Writes the text read first with the changes made since, or, when
        nothing was read, the whole configuration as configparser does."""
        delimiter = self._delimiters[0]
        if space_around_delimiters:
            delimiter = f" {delimiter} "
        fp.write(_Writer(self, delimiter, self._layout).text())

    def _validate_value_types(self, *, section="", option="", value=""):
        if not isinstance(section, str):
            raise TypeError("section names must be strings")
        if not isinstance(option, str):
            raise TypeError("option keys must be strings")
        if not self._allow_no_value or value:
            if not isinstance(value, str):
                raise TypeError("option values must be strings")


class ConfigParser(RawConfigParser):
    """configparser.ConfigParser, whose write() keeps the text read."""

    _DEFAULT_INTERPOLATION = BasicInterpolation()

    def set(self, section, option, value=None):
        self._validate_value_types(option=option, value=value)
        super().set(section, option, value)

    def add_section(self, section):
        self._validate_value_types(section=section)
        super().add_section(section)

    def _read_defaults(self, defaults):
        # The defaults given are not interpolated when set, as configparser has it.
        held = self._interpolation
        try:
            self._interpolation = Interpolation()
            self.read_dict({self.default_section: defaults})
        finally:
            self._interpolation = held


if hasattr(sys.modules["configparser"], "SafeConfigParser"):
    class SafeConfigParser(ConfigParser):
        """The old name of ConfigParser, where this Python's configparser has it."""

        def __init__(self, *args, **kwargs):
            super().__init__(*args, **kwargs)
            warnings.warn("SafeConfigParser is ConfigParser's old name: use ConfigParser",
                          DeprecationWarning, stacklevel=2)

    __all__.append("SafeConfigParser")


class SectionProxy(MutableMapping):
    """One section of a parser, as a mapping of its options."""

    def __init__(self, parser, name):
        self._parser = parser
        self._name = name
        for conv in parser.converters:
            key = "get" + conv
            setattr(self, key, functools.partial(self.get, _impl=getattr(parser, key)))

    def __repr__(self):
        return f"<Section: {self._name}>"

    def __getitem__(self, key):
        if not self._parser.has_option(self._name, key):
            raise KeyError(key)
        return self._parser.get(self._name, key)

    def __setitem__(self, key, value):
        self._parser._validate_value_types(option=key, value=value)
        return self._parser.set(self._name, key, value)

    def __delitem__(self, key):
        if not (self._parser.has_option(self._name, key)
                and self._parser.remove_option(self._name, key)):
            raise KeyError(key)

    def __contains__(self, key):
        return self._parser.has_option(self._name, key)

    def __len__(self):
        return len(self._options())

    def __iter__(self):
        return self._options().__iter__()

    def _options(self):
        if self._name != self._parser.default_section:
            return self._parser.options(self._name)
        return self._parser.defaults()

    @property
    def parser(self):
        return self._parser

    @property
    def name(self):
        return self._name

    def get(self, option, fallback=None, *, raw=False, vars=None, _impl=None, **kwargs):
        if not _impl:
            _impl = self._parser.get
        return _impl(self._name, option, raw=raw, vars=vars, fallback=fallback, **kwargs)


class ConverterMapping(MutableMapping):
    """The parser's converters: each name gives the parser and its
    sections a get<name>() method."""

    GETTERCRE = re.compile(r"^get(?P<name>.+)$")

    def __init__(self, parser):
        self._parser = parser
        self._data = {}
        for getter in dir(self._parser):
            found = self.GETTERCRE.match(getter)
            if not found or not callable(getattr(self._parser, getter)):
                continue
            self._data[found.group("name")] = None  # a method of the class, not a converter

    def __getitem__(self, key):
        return self._data[key]

    def __setitem__(self, key, value):
        try:
            k = "get" + key
        except TypeError:
            raise ValueError(f"Incompatible key: {key} (type: {type(key)})") from None
        if k == "get":
            raise ValueError("Incompatible key: cannot use \"\" as a name")
        self._data[key] = value
        func = functools.partial(self._parser._get_conv, conv=value)
        func.converter = value
        setattr(self._parser, k, func)
        for proxy in self._parser.values():
            setattr(proxy, k, functools.partial(proxy.get, _impl=func))

    def __delitem__(self, key):
        try:
            k = "get" + (key or None)
        except TypeError:
            raise KeyError(key) from None
        del self._data[key]
        for inst in itertools.chain((self._parser,), self._parser.values()):
            try:
                delattr(inst, k)
            except AttributeError:
                continue

    def __iter__(self):
        return iter(self._data)

    def __len__(self):
        return len(self._data)
