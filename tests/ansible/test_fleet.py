"""Fleets: many hosts of the local connection at once, each editing its own
file, and many editing distinct keys of one shared file."""

from edit_cases import HERE
from harness import play

FLEET_HOSTS = 60
FLEET_FORKS = 25
SHARED_HOSTS = 24  # all at once: as many forks


def test_a_fleet_edits_each_host_file_and_only_the_line_concerned(ansible):
    folder = ansible.work / "fleet"
    folder.mkdir()
    original = (HERE / "fixtures" / "crlf.ini").read_bytes()
    hosts = {f"host{n}": {"ini": str(folder / f"host{n}.ini"), "port": str(6000 + n)}
             for n in range(FLEET_HOSTS)}
    for variables in hosts.values():
        (folder / variables["ini"]).write_bytes(original)
    task = {"corvane.ini.value": {"path": "{{ ini }}", "section": "cache", "key": "port",
                                  "value": "{{ port }}"}}
    run = ansible.run([play("all", task)], hosts, "-f", str(FLEET_FORKS), name="fleet")
    for host, variables in hosts.items():
        assert run.changed(host), run.results[host]
        expected = original.replace(b"port=5432\r\n", f"port={variables['port']}\r\n".encode())
        assert (folder / variables["ini"]).read_bytes() == expected


def test_hosts_editing_one_shared_file_at_once_lose_no_key(ansible):
    shared = ansible.work / "shared.ini"
    original = (HERE / "fixtures" / "comments.ini").read_bytes()
    shared.write_bytes(original)
    hosts = {f"host{n}": {} for n in range(SHARED_HOSTS)}
    task = {"corvane.ini.value": {"path": str(shared), "section": "fleet",
                                  "key": "{{ inventory_hostname }}", "value": "{{ 7 * 6 }}"}}
    run = ansible.run([play("all", task)], hosts, "-f", str(SHARED_HOSTS), name="shared")
    assert all(run.changed(host) for host in hosts), run.stats
    content = shared.read_bytes()
    # The section comes with the first key written, whichever host's it is.
    assert content.startswith(original + b"[fleet]\n")
    added = content[len(original + b"[fleet]\n"):].splitlines()
    assert sorted(added) == sorted(f"{host} = 42".encode() for host in hosts)
