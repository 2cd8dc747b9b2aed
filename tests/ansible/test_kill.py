"""SIGKILL of a whole run of many hosts midway, every process of it at
once: each file is then as it was or as one task's whole edit left it,
never torn or half-edited, and a run afterwards completes the edits."""

import os
import re
import signal

import pytest

from edit_cases import HERE
from harness import play

HOSTS = 30
ROUNDS = 3
ORIGINAL = (HERE / "fixtures" / "comments.ini").read_bytes()
# What each host writes to its own file in one task: three lines at once.
VALUES = ["a", "b", "c"]


def plays(shared, folder):
    own = {"corvane.ini.ini_file": {"path": f"{folder}/{{{{ inventory_hostname }}}}.ini",
                                    "section": "fleet", "option": "item", "values": VALUES}}
    mine = {"corvane.ini.ini_file": {"path": str(shared), "section": "fleet",
                                     "option": "{{ inventory_hostname }}", "value": "1"}}
    return [play("all", own, mine)]


def wait_until_changed(path, process):
    """Waits for the run's first write of path; whether it came before the
    run ended."""
    while process.poll() is None:
        if path.read_bytes() != ORIGINAL:
            return True
    return False


@pytest.mark.parametrize("round_", range(ROUNDS))
def test_a_run_killed_midway_leaves_no_file_torn(ansible, round_):
    folder = ansible.work / f"killed-{round_}"
    folder.mkdir()
    shared = folder / "shared.ini"
    shared.write_bytes(ORIGINAL)
    hosts = {f"host{n}": {} for n in range(HOSTS)}
    for host in hosts:
        (folder / f"{host}.ini").write_bytes(ORIGINAL)
    process = ansible.start(plays(shared, folder), hosts, "-f", str(HOSTS),
                            name=f"killed-{round_}")
    started = wait_until_changed(folder / "host0.ini", process)
    os.killpg(process.pid, signal.SIGKILL)
    process.wait()
    assert started, "the run ended before a file changed"

    whole = ORIGINAL + b"[fleet]\n" + b"".join(f"item = {v}\n".encode() for v in VALUES)
    for host in hosts:
        assert (folder / f"{host}.ini").read_bytes() in (ORIGINAL, whole), host
    content = shared.read_bytes()
    assert content == ORIGINAL or content.startswith(ORIGINAL + b"[fleet]\n")
    added = content[len(ORIGINAL + b"[fleet]\n"):].splitlines()
    assert all(re.fullmatch(rb"host\d+ = 1", line) for line in added), added
    assert len(set(added)) == len(added)

    again = ansible.run(plays(shared, folder), hosts, "-f", str(HOSTS), name=f"after-{round_}")
    assert not any(map(again.failed, hosts)), again.stats
    for host in hosts:
        assert (folder / f"{host}.ini").read_bytes() == whole, host
    lines = shared.read_bytes()[len(ORIGINAL + b"[fleet]\n"):].splitlines()
    assert sorted(lines) == sorted(f"{host} = 1".encode() for host in hosts)
