#!/usr/bin/env python3
"""The corvane module beside Python's configparser, on the same generated
files in the same run: opening a file and reading every value, and writing
one key (configparser writes the whole file; corvane edits one line under a
lock and replaces the file atomically). Prints each figure and the ratio
corvane / configparser: below 1 means corvane is faster; then, on files of
10k and 100k sections with short names and with real ones, corvane's open +
read all against its own open + list all, and the peak memory of a 100k-
section file held open with every value read against the file's size,
with their goals; then corvane.ConfigParser against
configparser.ConfigParser, the same program on each, with their goals.

  python_bench.py   (with the corvane module on PYTHONPATH)
"""

import configparser
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

import corvane

SIZES = [1000, 10000]  # sections per file compared with configparser
KEYS = 10  # keys per section
REPEATS = {1000: 7, 10000: 3, 100000: 3}  # runs of each figure; the fastest counts
WRITES = 20  # writes of one key per run, each of a new value
READ_LIST_SIZES = [10000, 100000]  # sections per file of corvane's own ratios
READ_LIST_GOAL = 1.5  # the most open + read all may cost, in open + list all
MEMORY_SECTIONS = 100000  # sections of the file whose peak memory is measured
MEMORY_GOAL = 2.0  # the most that peak may be, in the file's size
PARSER_SECTIONS = 10000  # sections of the file the two ConfigParsers read
PARSER_GOAL = 0.5  # the most corvane.ConfigParser may cost, in configparser's time


def generate(path, sections):
    lines = ["; generated for the comparison with configparser", ""]
    for s in range(sections):
        lines.append(f"[section{s}]")
        lines += [f"key{k} = value {s}.{k}" for k in range(KEYS)]
        lines.append("")
    path.write_text("\n".join(lines), encoding="utf-8")


def generate_realistic(path, sections):
    """Names and values of real lengths, CR LF: as the native bench's."""
    kinds = ["Printer", "Db", "Service.Http", "Cache", "Queue.Mail"]
    places = ["Gdansk", "Oslo", "Rio-de-Janeiro", "Lyon", "Kyiv.Main"]
    keys = ["Port", "SpoolPath", "DriverVersionString", "Enabled", "MaxConnections",
            "LogFile", "RetryIntervalSecs", "Owner", "DataRoot", "Timeout"]

    def section(s):
        return f"{kinds[s % 5]}.{places[(s // 5) % 5]}-{s:05d}"

    def value(s, k):
        return [str(1024 + s % 60000), f"C:\\ProgramData\\Spool\\{section(s)}\\queue",
                f"10.{s % 7}.2-build{s % 1000}", "yes" if s % 2 else "no,default",
                f"/var/log/corvane/{section(s)}.log"][k % 5]

    lines = []
    for s in range(sections):
        lines.append(f"[{section(s)}]")
        lines += [f"{keys[k]}={value(s, k)}" for k in range(KEYS)]
        lines.append("")
    path.write_bytes(("\r\n".join(lines) + "\r\n").encode())


SHAPES = [("short names", generate), ("real names", generate_realistic)]


def fastest(run, repeats):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        best = min(best, time.perf_counter() - start)
    return best


def corvane_read_all(path):
    def run():
        ini = corvane.open(path)
        for name in ini:
            for key, value in ini[name].items():
                pass
    return run


def corvane_list_all(path):
    def run():
        ini = corvane.open(path)
        for name in ini:
            for key in ini[name]:
                pass
    return run


def configparser_read_all(path):
    def run():
        parser = configparser.ConfigParser(interpolation=None)
        parser.read(path, encoding="utf-8")
        for name in parser.sections():
            for key, value in parser[name].items():
                pass
    return run


def corvane_write(path, section):
    ini = corvane.open(path)
    counter = iter(range(10**9))

    def run():
        for _ in range(WRITES):
            ini[section]["key5"] = f"new {next(counter)}"
    return run


def configparser_write(path, section):
    parser = configparser.ConfigParser(interpolation=None)
    parser.read(path, encoding="utf-8")
    counter = iter(range(10**9))

    def run():
        for _ in range(WRITES):
            parser[section]["key5"] = f"new {next(counter)}"
            with open(path, "w", encoding="utf-8") as f:
                parser.write(f)
    return run


def parser_read_get(parser_class, path):
    """read() and a get() of every value, as a configparser program does."""
    def run():
        parser = parser_class()
        parser.read(path, encoding="utf-8")
        for name in parser.sections():
            for key in parser.options(name):
                parser.get(name, key)
    return run


def parser_write(parser_class, path):
    """write() of a file read, after one change."""
    parser = parser_class()
    parser.read(path, encoding="utf-8")
    parser.set("section5", "key5", "changed")
    target = path.with_suffix(".written")

    def run():
        with open(target, "w", encoding="utf-8") as f:
            parser.write(f)
    return run


def parser_ratios(work):
    """corvane.ConfigParser / configparser.ConfigParser, for the same runs."""
    path = pathlib.Path(work, "parser.ini")
    generate(path, PARSER_SECTIONS)
    repeats = REPEATS[PARSER_SECTIONS]
    for name, figure in [("read() + get() of every value", parser_read_get),
                         ("write() of the file read", parser_write)]:
        ours = fastest(figure(corvane.ConfigParser, path), repeats)
        theirs = fastest(figure(configparser.ConfigParser, path), repeats)
        ratio = ours / theirs
        verdict = "met" if ratio <= PARSER_GOAL else "NOT met"
        print(f"ConfigParser {name}, {PARSER_SECTIONS // 1000}k x {KEYS}: corvane "
              f"{ours * 1e3:.1f} ms, configparser {theirs * 1e3:.1f} ms: {ratio:.2f}x "
              f"(goal <= {PARSER_GOAL:g}: {verdict})")


def read_list_ratio(path, repeats):
    """corvane's open + read all / open + list all, the median of paired runs."""
    # Runs of the two alternate, so that load on the machine falls on both.
    read, listed = [], []
    for _ in range(repeats):
        read.append(fastest(corvane_read_all(path), 1))
        listed.append(fastest(corvane_list_all(path), 1))
    return statistics.median(r / l for r, l in zip(read, listed))


# What a child measured for its peak does: opens nothing, or opens the file
# and reads every value, holding the file open; then prints its peak. The
# peak of the child's own memory (VmHWM), not its resource usage: that
# starts from the peak of the process that started it.
MEMORY_CHILD = """
import sys, corvane
if sys.argv[1:]:
    ini = corvane.open(sys.argv[1])
    for name in ini:
        for key, value in ini[name].items():
            pass
for line in open("/proc/self/status"):
    if line.startswith("VmHWM:"):
        print(int(line.split()[1]) * 1024)
"""


def peak_of_child(*args):
    """The peak resident set of a fresh interpreter running MEMORY_CHILD, in bytes."""
    done = subprocess.run([sys.executable, "-c", MEMORY_CHILD, *args],
                          capture_output=True, text=True, check=False)
    if done.returncode != 0 or not done.stdout.strip():
        sys.exit(f"the child measuring peak memory of {args} failed: {done.stderr}")
    return int(done.stdout)


def own_goals(work):
    """Read all against list all, and peak memory against the file, on both shapes."""
    # The interpreter with corvane imported is taken off: it is no part of the file's cost.
    baseline = peak_of_child()
    for shape, write in SHAPES:
        for sections in READ_LIST_SIZES:
            path = pathlib.Path(work, f"{shape[0]}{sections}.ini")
            write(path, sections)
            ratio = read_list_ratio(path, REPEATS[sections])
            verdict = "met" if ratio <= READ_LIST_GOAL else "NOT met"
            print(f"corvane: open + read all / open + list all, {shape}, "
                  f"{sections // 1000}k x {KEYS}: {ratio:.2f} "
                  f"(goal <= {READ_LIST_GOAL:g}: {verdict})")
            if sections == MEMORY_SECTIONS:
                peak = peak_of_child(str(path)) - baseline
                size = path.stat().st_size
                verdict = "met" if peak / size <= MEMORY_GOAL else "NOT met"
                print(f"corvane: peak memory, {shape}, {sections // 1000}k x {KEYS} open and "
                      f"every value read: {peak / 1e6:.1f} MB / file {size / 1e6:.1f} MB: "
                      f"{peak / size:.2f} (goal <= {MEMORY_GOAL:g}: {verdict})")


def main():
    print(f"{'figure':34} {'corvane':>12} {'configparser':>14} {'corvane / configparser':>24}")
    with tempfile.TemporaryDirectory() as work:
        for sections in SIZES:
            ours = pathlib.Path(work, f"corvane{sections}.ini")
            theirs = pathlib.Path(work, f"configparser{sections}.ini")
            generate(ours, sections)
            generate(theirs, sections)
            middle = f"section{sections // 2}"
            repeats = REPEATS[sections]
            figures = [
                (f"open + read all, {sections // 1000}k x {KEYS}",
                 fastest(corvane_read_all(ours), repeats),
                 fastest(configparser_read_all(theirs), repeats)),
                (f"one key write, {sections // 1000}k x {KEYS}",
                 fastest(corvane_write(ours, middle), repeats) / WRITES,
                 fastest(configparser_write(theirs, middle), repeats) / WRITES),
            ]
            for name, a, b in figures:
                print(f"{name:34} {a * 1e3:9.2f} ms {b * 1e3:11.2f} ms {a / b:23.2f}x")
    with tempfile.TemporaryDirectory() as work:
        own_goals(work)
    with tempfile.TemporaryDirectory() as work:
        parser_ratios(work)


if __name__ == "__main__":
    main()
