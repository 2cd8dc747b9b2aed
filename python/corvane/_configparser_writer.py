"""What corvane.ConfigParser.write() gives: the text first read with only
the lines of what changed since replaced, or, for a parser that read no
text, a new text as configparser writes one."""

import math

from ._corvane import _read_configparser


class _Writer:
    """The text write() gives: the layout's text with the lines of what
    changed replaced, or a new text as configparser writes one."""

    def __init__(self, parser, delimiter, layout):
        self.parser = parser
        self.delimiter = delimiter
        self.layout = layout
        self.newline = self.layout.newline if self.layout else "\n"

    def text(self):
        parser = self.parser
        current = {parser.default_section: parser._defaults, **parser._sections}
        if self.layout is None:
            return "".join(self.section_text(name, options) for name, options in current.items()
                           if options or name != parser.default_section)
        layout = self.layout
        splices = []  # (begin, end, text)
        moved = _moved(parser._sections, {name: number for number, name in enumerate(layout.blocks)
                                          if name != parser.default_section})
        for section, blocks in layout.blocks.items():
            options = None if section in moved else current.get(section)
            if options is None:
                splices += [(*layout.places.block(index)[:2], "") for index, _ in blocks]
                continue
            read = layout.values[section]
            # Values read are str or None, which no value of another type equals.
            if options == read and list(options) == list(read):
                continue
            splices += self.section_splices(section, options, read, blocks)
        new = [name for name in current if name not in layout.blocks or name in moved]
        head = ""
        if parser.default_section in new:
            new.remove(parser.default_section)
            if parser._defaults:
                head = self.section_text(parser.default_section, parser._defaults)
        tail = "".join(self.section_text(name, current[name]) for name in new)
        text, seams = self.spliced(splices, tail)
        text = head + text
        seams = [len(head)] + [len(head) + seam for seam in seams] if head else seams
        # Where lines were added or taken away, an indented line after them
        # may have become a line of the value before: the text must read as
        # configparser's own write of the configuration does.
        if any(self.indented_after(text, seam) for seam in seams):
            if self.reading(text) != self.reading(_Writer(parser, self.delimiter, None).text()):
                raise ValueError("The changes cannot be written so that they read back: an"
                                 " indented line would continue the value before it")
        return layout.bom + text

    def section_splices(self, section, options, read, blocks):
        """The changes of a section read: its keys' lines removed or given
        their new value, new keys after its last."""
        places = self.layout.places
        spots = {}  # option: [(block, key)] of its lines
        for index, keys in blocks:
            for number, key in enumerate(keys):
                spots.setdefault(key, []).append((index, number))
        splices = []
        moved = _moved(options, {option: number for number, option in enumerate(spots)})
        for option, where in spots.items():
            if option not in options or option in moved:
                splices += [places.key(*spot)[:2] + ("",) for spot in where]
            elif options[option] != read[option]:
                place = places.key(*where[-1])
                splices.append((*place[:2], self.changed_line(section, option, place)))
        added = "".join(self.key_line(section, option, value) for option, value in options.items()
                        if option not in read or option in moved)
        if added:
            after = places.block(blocks[-1][0])[2]
            splices.append((after, after, added))
        return splices

    def indented_after(self, text, at):
        """Whether the first line from `at` on that is not blank or a comment
        is indented: a key before it may take it as a line of its value."""
        parser = self.parser
        comments = tuple(filter(None, parser._comment_prefixes + parser._inline_comment_prefixes))
        for line in text[at:].split("\n"):
            content = line.strip()
            if not content and not parser._empty_lines_in_values:
                return False
            if content and not content.startswith(comments):
                return line[0].isspace()
        return False

    def reading(self, text):
        """The sections and options a text reads as, and its bad lines."""
        parser = self.parser
        blocks, bad, no_header, _ = _read_configparser(
            text, list(parser._delimiters), list(parser._comment_prefixes),
            list(parser._inline_comment_prefixes), parser._allow_no_value,
            parser._empty_lines_in_values)
        sections = {}
        for name, _, names, values in blocks:
            sections.setdefault(name, {}).update(zip(map(parser.optionxform, names), values))
        return sections, len(bad), no_header is not None

    def spliced(self, splices, tail):
        text = self.layout.text
        seams = []  # where lines were added or taken away, in the text written
        if splices:
            pieces = []
            length = 0
            at = 0
            # Insertions at a place come before the edit that starts there.
            for begin, end, replacement in sorted(splices, key=lambda s: (s[0], s[1] > s[0])):
                kept = text[at:begin]
                if replacement and begin and text[begin - 1] != "\n":
                    kept += self.newline
                pieces += [kept, replacement]
                length += len(kept) + len(replacement)
                if begin == end or not replacement:
                    seams.append(length)
                at = end
            pieces.append(text[at:])
            text = "".join(pieces)
        if tail:
            if text and not text.endswith("\n"):
                text += self.newline
            if text.strip() and not text.endswith(self.newline * 2):
                text += self.newline
        return text + tail, seams

    def section_text(self, section, options):
        lines = "".join(self.key_line(section, option, value) for option, value in options.items())
        return f"[{_writable_section(section)}]{self.newline}{lines}{self.newline}"

    def written_value(self, section, option, value):
        """The value as configparser writes it, or None for a name alone."""
        value = self.parser._interpolation.before_write(self.parser, section, option, value)
        if value is None and self.parser._allow_no_value:
            return None
        return _writable_value(self.parser, section, option, str(value))

    def key_line(self, section, option, value):
        name = _writable_option(self.parser, section, option)
        value = self.written_value(section, option, value)
        if value is None:
            return name + self.newline
        return f"{name}{self.delimiter}{value.replace(chr(10), self.newline + chr(9))}{self.newline}"

    def changed_line(self, section, option, place):
        """The key's lines with its new value, what the first line held around
        the old value kept."""
        begin, end, name_end, value_begin, value_end, _ = place
        lines = self.layout.text[begin:end]
        body = lines.split("\n", 1)[0].rstrip("\r")
        ending = lines[len(lines.rstrip("\r\n")):]
        value = self.written_value(section, option, self.parser._options_of(section)[option])
        if value is None:
            return body[:name_end] + ending
        pieces = value.split("\n")
        if value_begin == value_end == name_end:  # a name alone, now with a value
            prefix, suffix = body[:name_end] + self.delimiter, body[name_end:]
        else:
            prefix, suffix = body[:value_begin], body[value_end:]
            if value_begin == value_end and pieces[0]:
                prefix = prefix.rstrip()
                if body[name_end:name_end + 1].isspace():
                    prefix += " "
        # Lines of the value go deeper than the key's own line.
        indent = body[:len(body) - len(body.lstrip())] + "\t"
        more = "".join((ending or self.newline) + indent + piece for piece in pieces[1:])
        return prefix + pieces[0] + suffix + more + ending


def _moved(names, places):
    """The names, in their order, that come after a name they precede in the
    text (places), or after a new name, which is written at the end: added
    again since, configparser has them where they were added, and they are
    written anew there."""
    moved = set()
    last = -1
    for name in names:
        place = places.get(name, math.inf)
        if place > last:
            last = place
        else:
            moved.add(name)
    return moved


def _writable_section(section):
    if "\n" in section or "\r" in section or not section:
        raise ValueError(f"The section name {section!r} cannot be written so that it reads back")
    return section


def _writable_option(parser, section, option):
    breaks = any(d and d in option for d in parser._delimiters)
    starts = option.startswith("[") or any(p and option.startswith(p)
                                            for p in parser._comment_prefixes)
    if not option or option != option.strip() or "\n" in option or breaks or starts:
        raise ValueError(f"The key {option!r} of section {section!r} cannot be written so that"
                         f" it reads back")
    return option


def _writable_value(parser, section, option, value):
    """The value, refused where a read of what write() gives would not give
    it back: blanks at an end, a comment mark or an empty line in it."""
    pieces = value.split("\n")
    bad = "\r" in value or (len(pieces) > 1 and pieces[-1] == "")
    for number, piece in enumerate(pieces):
        if piece != piece.strip() or (not piece and number and not parser._empty_lines_in_values):
            bad = True
        if number and any(p and piece.startswith(p) for p in parser._comment_prefixes):
            bad = True
        for prefix in filter(None, parser._inline_comment_prefixes):
            if piece.startswith(prefix) or any(c.isspace() for c in _before_each(piece, prefix)):
                bad = True
    if bad:
        raise ValueError(f"The value {value!r} of key {option!r} in section {section!r} cannot"
                         f" be written so that it reads back")
    return value


def _before_each(text, prefix):
    """The character before each place of prefix in text."""
    at = text.find(prefix, 1)
    while at != -1:
        yield text[at - 1]
        at = text.find(prefix, at + 1)
