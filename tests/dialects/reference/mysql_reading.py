#!/usr/bin/env python3
"""MariaDB's reading of FILE, as my_print_defaults prints it, in the
canonical form.

  mysql_reading.py FILE

my_print_defaults --defaults-file=FILE GROUP prints one --name=value line
(--name for a flag) per option of the group, in file order, every repeat
and the group's options in every included file with it. It names no
groups, so the groups are the file's own header lines (a line whose first non-blank is '['),
each asked once in the order they first appear; a group the file repeats is
one section holding the options of all its parts, and a repeated name one
key holding its values in file order, as the server reads them; so are
names that differ only in '-' and '_', which the server takes as one. Names
come as the program prints them, spelled as the file first spells them.

A file the program refuses (an option before the first group, an
!includedir of a missing folder) prints {"error": MESSAGE} and exits 1.
"""

import subprocess
import sys

from canonical import print_reading

PROGRAM = "my_print_defaults"
# A group no file holds, asked where the file has no header.
NO_GROUP = "corvane-no-such-group"


def groups(path):
    """The names of the file's group headers, each once (case aside), in order."""
    names = {}
    with open(path, "rb") as file:
        for line in file.read().decode("utf-8", "surrogateescape").splitlines():
            header = line.strip()
            if header.startswith("[") and "]" in header:
                name = header[1:header.index("]")].strip()
                names.setdefault(name.lower(), name)
    return list(names.values())


def options(path, group):
    """The program's lines for one group, or raises its message."""
    run = subprocess.run([PROGRAM, f"--defaults-file={path}", group],
                         capture_output=True, text=True, errors="surrogateescape")
    if run.returncode != 0:
        raise RuntimeError(run.stderr.strip() or f"{PROGRAM} exited {run.returncode}")
    # Each option starts a line with "--"; a value holding a line break (a \n
    # escape) goes on over the lines after it.
    printed = []
    for line in run.stdout.split("\n")[:-1]:
        if line.startswith("--") or not printed:
            printed.append(line)
        else:
            printed[-1] += "\n" + line
    return printed


def same_name(name):
    """What the server makes of an option's name: '-' and '_' are one."""
    return name.replace("-", "_")


def key_of(line):
    name, equals, value = line.removeprefix("--").partition("=")
    return name, (value if equals else None)


def reading(path):
    names = groups(path)
    if not names:
        # Still the program's word on the file: it may refuse it.
        options(path, NO_GROUP)
    sections = []
    for group in names:
        keys = {}
        for name, value in map(key_of, options(path, group)):
            keys.setdefault(same_name(name), {"name": name, "values": []})["values"].append(value)
        sections.append({"name": group, "keys": list(keys.values())})
    return {"sections": sections}


if __name__ == "__main__":
    sys.exit(print_reading(reading, (OSError, RuntimeError)))
