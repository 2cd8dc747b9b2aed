"""A change another process finished is seen by the next call, from any
thread, whatever the thread that opened the file is doing: the writer is a
process of its own that tells the reader of each change through a pipe."""

import ctypes
import hashlib
import os
import resource
import threading

import pytest

import corvane

ROUNDS = 5000  # a stale read one time in a thousand fails a case
_LIBC = ctypes.CDLL(None, use_errno=True)
_RENAME_EXCHANGE = 2


def value_of(n):
    return f"v{n:07d}"


def content_of(n):
    return f"[s]\nk={value_of(n)}\n".encode()


def put(path, data):
    with open(path, "wb") as f:
        f.write(data)


def exchange(a, b):
    if _LIBC.renameat2(-100, os.fsencode(a), -100, os.fsencode(b), _RENAME_EXCHANGE) != 0:
        raise OSError(ctypes.get_errno(), "renameat2")


def in_place(path, data):
    fd = os.open(path, os.O_WRONLY)
    try:
        os.pwrite(fd, data, 0)
    finally:
        os.close(fd)


def rename_over(d, data):
    put(d / "next.tmp", data)
    os.rename(d / "next.tmp", d / "f.ini")


def delete_and_create(d, data):
    os.remove(d / "f.ini")
    put(d / "f.ini", data)


def swap_link(d, data):
    other = "b.ini" if os.readlink(d / "f.ini") == "a.ini" else "a.ini"
    put(d / other, data)
    os.symlink(other, d / "link.tmp")
    os.rename(d / "link.tmp", d / "f.ini")


def exchange_directories(d, data):
    put(d / "next" / "f.ini", data)
    exchange(d / "cur", d / "next")


def move_directories(d, data):
    put(d / "next" / "f.ini", data)
    os.rename(d / "cur", d / "gone")
    os.rename(d / "next", d / "cur")
    os.rename(d / "gone", d / "next")


def swap_release(d, data):
    other = "rb" if os.readlink(d / "current") == "ra" else "ra"
    put(d / other / "f.ini", data)
    os.symlink(other, d / "current.tmp")
    os.rename(d / "current.tmp", d / "current")


def plain(d):
    put(d / "f.ini", content_of(0))
    return d / "f.ini"


def linked(d):
    put(d / "a.ini", content_of(0))
    os.symlink("a.ini", d / "f.ini")
    return d / "f.ini"


def folders(d):
    os.mkdir(d / "cur")
    os.mkdir(d / "next")
    put(d / "cur" / "f.ini", content_of(0))
    return d / "cur" / "f.ini"


def releases(d):
    os.mkdir(d / "ra")
    os.mkdir(d / "rb")
    put(d / "ra" / "f.ini", content_of(0))
    os.symlink("ra", d / "current")
    return d / "current" / "f.ini"


# name: (the layout, answering the path read; the change to round's content)
KINDS = {
    "rename_over": (plain, rename_over),
    "rewrite_in_place": (plain, lambda d, data: in_place(d / "f.ini", data)),
    "truncate_and_write": (plain, lambda d, data: put(d / "f.ini", data)),
    "delete_and_create": (plain, delete_and_create),
    "symlink_swapped": (linked, swap_link),
    "directory_exchanged": (folders, exchange_directories),
    "directory_moved": (folders, move_directories),
    "link_above_swapped": (releases, swap_release),
}


def fork_writer(body):
    """Runs body in a child process; answers its pid."""
    pid = os.fork()
    if pid == 0:
        code = 1
        try:
            code = body()
        finally:
            os._exit(code)
    return pid


def wait_for(pid):
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status)


@pytest.mark.parametrize("opener", ["sleeping", "busy"])
@pytest.mark.parametrize("kind", sorted(KINDS))
def test_no_read_is_stale_in_another_thread(tmp_path, kind, opener):
    layout, change = KINDS[kind]
    ini = corvane.open(layout(tmp_path))
    assert ini.get("s", "k") == value_of(0)
    told_r, told_w = os.pipe()
    read_r, read_w = os.pipe()

    def write():
        for n in range(1, ROUNDS + 1):
            change(tmp_path, content_of(n))
            os.write(told_w, b"x")
            os.read(read_r, 1)
        return 0

    writer = fork_writer(write)
    stale = []
    done = threading.Event()

    def rounds():
        for n in range(1, ROUNDS + 1):
            os.read(told_r, 1)
            value = ini.get("s", "k")
            if value != value_of(n):
                stale.append((n, value))
            os.write(read_w, b"x")
        done.set()

    thread = threading.Thread(target=rounds)
    thread.start()
    if opener == "busy":
        # Busy outside the interpreter's lock, as a thread computing does.
        blob = bytes(1 << 16)
        while not done.is_set():
            hashlib.sha256(blob).digest()
    thread.join()
    assert wait_for(writer) == 0
    for fd in (told_r, told_w, read_r, read_w):
        os.close(fd)
    assert stale == []


def test_a_file_gone_reads_as_gone_at_once_and_after(tmp_path):
    path = tmp_path / "f.ini"
    path.write_bytes(b"[s]\nk=4\n")
    ini = corvane.open(path)
    assert ini.get("s", "k") == "4"
    assert wait_for(fork_writer(lambda: os.remove(path) or 0)) == 0
    assert [ini.get("s", "k", fallback=None) for _ in range(3)] == [None, None, None]
    ini.refresh()
    assert ini.sections() == []


def test_a_directory_in_the_files_place_is_an_error_at_once_and_after(tmp_path):
    path = tmp_path / "f.ini"
    path.write_bytes(b"[s]\nk=4\n")
    ini = corvane.open(path)
    assert ini.get("s", "k") == "4"
    assert wait_for(fork_writer(lambda: os.remove(path) or os.mkdir(path) or 0)) == 0
    for _ in range(3):
        with pytest.raises(corvane.FileError, match="Is a directory"):
            ini.get("s", "k")


def test_a_rewrite_in_place_read_meanwhile_is_seen_once_it_is_done(tmp_path):
    """Another process writes one byte, then the whole large file; reads go
    on meanwhile. The kernel sets the file's times before it copies the
    data, so what a read took midway must not outlive the write."""
    pad = b"padding=" + b"p" * 54 + b"\n"
    body = b"[s]\n" + pad * ((16 << 20) // len(pad))

    def large(n):
        return body + b"k=" + value_of(n).encode() + b"\n"

    path = tmp_path / "large.ini"
    path.write_bytes(large(0))
    ini = corvane.open(path)
    assert ini.get("s", "k") == value_of(0)
    for n in range(1, 31):
        done_r, done_w = os.pipe()

        def write(n=n, done_w=done_w):
            fd = os.open(path, os.O_WRONLY)
            os.pwrite(fd, b"[", 0)
            os.pwrite(fd, large(n), 0)
            os.close(fd)
            os.write(done_w, b"x")
            return 0

        writer = fork_writer(write)
        os.set_blocking(done_r, False)
        while True:
            ini.get("s", "k")
            try:
                if os.read(done_r, 1):
                    break
            except BlockingIOError:
                pass
        assert wait_for(writer) == 0
        os.close(done_r)
        os.close(done_w)
        assert ini.get("s", "k") == value_of(n), f"round {n}"


def test_two_thousand_files_stay_open_under_a_thousand_descriptors(tmp_path):
    paths = []
    for n in range(2000):
        paths.append(tmp_path / f"f{n}.ini")
        paths[-1].write_bytes(content_of(n))

    def open_all():
        resource.setrlimit(resource.RLIMIT_NOFILE, (1024, 1024))
        files = [corvane.open(p) for p in paths]
        if any(f.get("s", "k") != value_of(n) for n, f in enumerate(files)):
            return 3
        files[0]["s"]["k"] = "written"
        return 0 if files[0].get("s", "k") == "written" else 4

    assert wait_for(fork_writer(open_all)) == 0
