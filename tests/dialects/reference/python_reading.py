#!/usr/bin/env python3
"""Python's configparser's reading of FILE, in the canonical form.

  python_reading.py FILE

ConfigParser with its default options, plus allow_no_value=True so that a
name alone on its line is a flag (None). Two of its defaults shape lookups,
not the reading of lines, and are set aside: values are taken raw (no
%-interpolation, which only happens on a get), and [DEFAULT] is read as the
section it is, in its place, rather than folded into every other section's
lookups (so a second [DEFAULT] is refused as any repeated section is). Key names come as configparser gives them: folded to lower case.

A file configparser refuses (a repeated key or section in its strict mode,
a key before the first header, a line it cannot parse) prints
{"error": MESSAGE} and exits 1.
"""

import configparser
import sys

from canonical import print_reading

# No header can name it (it holds a line break), so no section is the
# defaults section.
NO_DEFAULT_SECTION = "\n"


def reading(path):
    parser = configparser.ConfigParser(allow_no_value=True, default_section=NO_DEFAULT_SECTION)
    with open(path, encoding="utf-8") as file:
        parser.read_file(file)
    return {"sections": [
        {"name": section,
         "keys": [{"name": key, "values": [value]}
                  for key, value in parser.items(section, raw=True)]}
        for section in parser.sections()]}


if __name__ == "__main__":
    sys.exit(print_reading(reading, (configparser.Error, UnicodeDecodeError)))
