#!/usr/bin/env python3
"""The dialect jobs of docs/cli.md and docs/python.md, and the one line of
docs/python.md's porting from configparser, run exactly as the pages write
them: each page's "Given `NAME`:" files are made in a fresh
directory, then every "$ corvane ..." line runs there (its printed lines
must follow it on the page) and the page's Python job runs as a script.

  run_dialect_jobs.py DOCS COMMAND
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

GIVEN = re.compile(r"Given `([^`]+)`:\n\n```ini\n(.*?)```", re.S)
BLOCK = re.compile(r"```(\w*)\n(.*?)```", re.S)


def section(page, title):
    """The page's text from its heading title to the next heading."""
    text = page.read_text()
    start = text.index(f"## {title}\n")
    end = text.find("\n## ", start + 1)
    return text[start:end if end >= 0 else None]


def made_files(text, folder):
    for name, content in GIVEN.findall(text):
        (folder / name).write_text(content)


def shell_jobs(text, command, folder):
    """Failures of the "$ " lines of the untagged blocks."""
    failures = []
    for tag, block in BLOCK.findall(text):
        if tag:
            continue
        lines = block.splitlines()
        for i, line in enumerate(lines):
            if not line.startswith("$ "):
                continue
            words = shlex.split(line[2:], comments=True)
            assert words[0] == "corvane", line
            expected = []
            for after in lines[i + 1:]:
                if after.startswith("$ "):
                    break
                expected.append(after)
            run = subprocess.run([command] + words[1:], cwd=folder, capture_output=True,
                                 text=True)
            got = run.stdout.splitlines()
            if run.returncode != 0 or got != expected:
                failures.append(f"{line}: status {run.returncode}, printed {got}, "
                                f"the page shows {expected}; {run.stderr.strip()}")
            else:
                print(f"ok   {line}")
    return failures


def python_jobs(text, folder):
    failures = []
    for tag, block in BLOCK.findall(text):
        if tag != "python":
            continue
        run = subprocess.run([sys.executable, "-c", block], cwd=folder, capture_output=True,
                             text=True)
        if run.returncode != 0:
            failures.append(f"the Python job: {run.stderr.strip()}")
        else:
            print("ok   the Python job")
    return failures


def main():
    docs, command = Path(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = []
    for page, title, run in (("cli.md", "Dialects", lambda t, f: shell_jobs(t, command, f)),
                             ("python.md", "Dialects", python_jobs),
                             ("python.md", "Porting from `configparser`", python_jobs)):
        text = section(docs / page, title)
        with tempfile.TemporaryDirectory() as folder:
            made_files(text, Path(folder))
            failures += [f"{page}: {failure}" for failure in run(text, Path(folder))]
    for failure in failures:
        print(f"FAIL {failure}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
