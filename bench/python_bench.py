#!/usr/bin/env python3
"""The corvane module beside Python's configparser, on the same generated
files in the same run: opening a file and reading every value, and writing
one key (configparser writes the whole file; corvane edits one line under a
lock and replaces the file atomically). Prints each figure and the ratio
corvane / configparser: below 1 means corvane is faster; then corvane's
open + read all against its own open + list all, with its goal; then
corvane.ConfigParser against configparser.ConfigParser, the same program
on each, with their goals.

  python_bench.py   (with the corvane module on PYTHONPATH)
"""

import configparser
import pathlib
import statistics
import tempfile
import time

import corvane

SIZES = [1000, 10000]  # sections per file
KEYS = 10  # keys per section
REPEATS = {1000: 7, 10000: 3}  # runs of each figure; the fastest counts
WRITES = 20  # writes of one key per run, each of a new value
READ_LIST_GOAL = 2.0  # the most open + read all may cost, in open + list all
PARSER_SECTIONS = 10000  # sections of the file the two ConfigParsers read
PARSER_GOAL = 0.5  # the most corvane.ConfigParser may cost, in configparser's time


def generate(path, sections):
    lines = ["; generated for the comparison with configparser", ""]
    for s in range(sections):
        lines.append(f"[section{s}]")
        lines += [f"key{k} = value {s}.{k}" for k in range(KEYS)]
        lines.append("")
    path.write_text("\n".join(lines), encoding="utf-8")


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


def main():
    ratios = []  # sections, corvane's read all / list all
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
            # Runs of the two alternate, so that load on the machine falls on both.
            read, listed = [], []
            for _ in range(repeats):
                read.append(fastest(corvane_read_all(ours), 1))
                listed.append(fastest(corvane_list_all(ours), 1))
            ratio = statistics.median(r / l for r, l in zip(read, listed))
            ratios.append((sections, ratio))
    for sections, ratio in ratios:
        verdict = "met" if ratio <= READ_LIST_GOAL else "NOT met"
        print(f"corvane: open + read all / open + list all, {sections // 1000}k x {KEYS}: "
              f"{ratio:.2f} (goal <= {READ_LIST_GOAL:g}: {verdict})")
    with tempfile.TemporaryDirectory() as work:
        parser_ratios(work)


if __name__ == "__main__":
    main()
