#!/usr/bin/env python3
"""The release package's contents: the files a user needs are there (the
guide and the member reference among them, each the same text as its
source in Windows line ends, and named by the changelog as shipped), and no file holds a path of the machine that
built it, in any of the forms a file could hold one (as written, with
backslashes, under Wine's Z:, in UTF-8 or UTF-16).

Usage: check_package.py ZIP SOURCE_DIR --path PATH... (the build machine's
folders to look for)"""

import argparse
import pathlib
import sys
import zipfile

REQUIRED = [
    "x86/Corvane.dll", "x64/Corvane.dll", "install.cmd", "uninstall.cmd", "check.vbs",
    "README.txt", "LICENSE", "CHANGELOG.md", "docs/windows.txt", "docs/reference.txt",
    "examples/tour.vbs", "examples/tour.js", "examples/cpp/client.cpp",
    "examples/cpp/Corvane.h", "examples/cpp/Corvane_i.c", "examples/cpp/automation_base.h",
]
# Shipped texts and their sources.
SAME_TEXT = {
    "docs/windows.txt": "docs/windows.md",
    "docs/reference.txt": "docs/reference.md",
    "examples/cpp/client.cpp": "examples/com_client.cpp",
}


def forms(path):
    """The byte strings under which a file could hold the folder."""
    texts = {path, path.replace("/", "\\"), "Z:" + path.replace("/", "\\")}
    found = set()
    for text in texts:
        for encoding in ("utf-8", "utf-16-le"):
            found.add((text, encoding, text.encode(encoding)))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zip")
    parser.add_argument("source")
    parser.add_argument("--path", action="append", default=[])
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    problems = []
    with zipfile.ZipFile(args.zip) as package:
        names = set(package.namelist())
        for name in REQUIRED:
            if name not in names:
                problems.append(f"{name} is not in the package")
        for shipped, original in SAME_TEXT.items():
            if shipped not in names:
                continue
            text = package.read(shipped)
            want = (source / original).read_bytes().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
            if text != want:
                problems.append(f"{shipped} is not {original} in Windows line ends")
        # The changelog names the pages as the package ships them.
        changelog = package.read("CHANGELOG.md").decode() if "CHANGELOG.md" in names else ""
        for name in sorted(n for n in names if n.startswith("docs/") and n.endswith(".txt")):
            if name.replace("/", "\\") not in changelog:
                problems.append(f"CHANGELOG.md does not name {name}")
        needles = set()
        for path in args.path:
            path = path.rstrip("/")
            if len(path) > 1:
                needles |= forms(path)
        for name in sorted(names):
            content = package.read(name)
            for text, encoding, needle in sorted(needles):
                if needle in content:
                    problems.append(f"{name} holds the build machine's path {text} ({encoding})")
    for problem in problems:
        print(f"check_package: {problem}", file=sys.stderr)
    if not problems:
        print(f"{len(names)} files; the guide and the reference are there; "
              f"no file holds any of {len(args.path)} folders of the build machine")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
