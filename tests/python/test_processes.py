"""Several writers at once: processes from multiprocessing and threads
sharing one object lose no update, and a writer killed in the middle
leaves an intact file."""

import multiprocessing
import os
import re
import signal
import threading
import time

import corvane
from conftest import APP

WRITERS = 4
WRITES = 15
FORK = multiprocessing.get_context("fork")


def write_keys(path, writer, start, shared):
    start.wait()
    ini = corvane.open(path)
    for i in range(WRITES):
        # A section of its own, and keys of a section all writers write to.
        ini.set(f"writer{writer}", f"k{i}", str(i))
        ini.set(shared, f"w{writer}k{i}", str(i))


def run_writers(path, shared):
    """The sections and keys of WRITERS processes writing at once."""
    start = FORK.Event()
    writers = [FORK.Process(target=write_keys, args=(path, n, start, shared))
               for n in range(WRITERS)]
    for w in writers:
        w.start()
    start.set()
    for w in writers:
        w.join(timeout=60)
        assert w.exitcode == 0
    ini = corvane.open(path)
    for n in range(WRITERS):
        assert ini[f"writer{n}"].items() == [(f"k{i}", str(i)) for i in range(WRITES)]
    written = {f"w{n}k{i}": str(i) for n in range(WRITERS) for i in range(WRITES)}
    assert {k: v for k, v in ini[shared].items() if k in written} == written
    return ini


def test_concurrent_writers_lose_nothing(app):
    ini = run_writers(app, "db")
    assert ini.sections()[:2] == ["db", "web"]
    assert sorted(ini.sections()[2:]) == [f"writer{n}" for n in range(WRITERS)]
    assert ini["db"].keys()[:2] == ["host", "Port"]
    # Every line of the file stays: the new key lines come into it, the new
    # sections after it.
    text = app.read_bytes()
    assert re.sub(rb"w\d+k\d+=\d+\n", b"", text[:text.index(b"[writer")]) == APP


# Every writer adds the same new section: none may empty another's keys.
def test_writers_adding_one_section_at_once_lose_nothing(app):
    run_writers(app, "shared")


def test_threads_sharing_one_object_lose_nothing(app):
    ini = corvane.open(app)

    def write(thread):
        for i in range(WRITES):
            ini["db"][f"t{thread}k{i}"] = str(i)

    threads = [threading.Thread(target=write, args=(n,)) for n in range(WRITERS)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert len(corvane.open(app)["db"]) == 2 + WRITERS * WRITES


# A file large enough that a write takes a while, so that the kill is
# likely to come in the middle of one.
FILLER = b"".join(b"[s%d]\nkey = value %d ; kept\n\n" % (n, n) for n in range(20000))


def count_for_ever(path):
    ini = corvane.open(path)
    n = 0
    while True:
        n += 1
        ini.set("stats", "runs", str(n))


def test_a_killed_writer_leaves_an_intact_file(tmp_path):
    path = tmp_path / "big.ini"
    path.write_bytes(b"[stats]\nruns = 0\n" + FILLER)
    writer = FORK.Process(target=count_for_ever, args=(path,))
    writer.start()
    seen = 0
    deadline = time.monotonic() + 30
    while seen < 3 and time.monotonic() < deadline:
        seen = int(corvane.open(path)["stats"]["runs"])
    os.kill(writer.pid, signal.SIGKILL)
    writer.join()
    assert writer.exitcode == -signal.SIGKILL and seen >= 3
    runs = int(corvane.open(path)["stats"]["runs"])
    assert runs >= seen
    assert path.read_bytes() == b"[stats]\nruns = %d\n" % runs + FILLER
