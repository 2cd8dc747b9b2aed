#!/usr/bin/env python3
"""docs/cpp.md's complete program, as the page gives it: its listing is
examples/settings.cpp, and run twice on a new file it prints what the page
shows (a run ending in "..." up to there).

  run_settings_program.py CPP_PAGE SOURCE PROGRAM
"""

import re
import subprocess
import sys
import tempfile
from pathlib import Path

page, source, program = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
text = page.read_text()
start = text.index("## A complete program\n")
end = text.find("\n## ", start + 1)
part = text[start:end if end >= 0 else None]

failures = []
listing = re.search(r"```cpp\n(.*?)```", part, re.S).group(1)
if listing != source.read_text():
    failures.append(f"the listing is not {source.name} as it stands")

# Each "$ corvane_settings FILE" line with the lines it prints, in page order.
runs = re.findall(r"^\$ corvane_settings (\S+)\n((?:(?!\$ ).*\n)*)", part, re.M)
if len(runs) < 2:
    failures.append("the page shows fewer than two runs")
with tempfile.TemporaryDirectory() as folder:
    for file, shown in runs:
        shown = shown.split("```")[0]
        done = subprocess.run([program, file], cwd=folder, capture_output=True, text=True)
        expected = shown.removesuffix("...\n")
        printed = done.stdout if expected == shown else done.stdout[:len(expected)]
        if done.returncode != 0 or printed != expected:
            failures.append(f"corvane_settings {file}: printed {done.stdout!r}, "
                            f"status {done.returncode}; the page shows {shown!r}")
for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
