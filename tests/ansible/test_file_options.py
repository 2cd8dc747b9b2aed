"""backup, mode, owner and group: each case a host, in check mode, then for
real, then again; and ini_file's links, attributes and SELinux arguments."""

import grp
import os
import pwd
import stat
import subprocess

import pytest

from edit_cases import HERE
from harness import play

ORIGINAL = (HERE / "fixtures" / "crlf.ini").read_bytes()
EDITED = (HERE / "expected" / "crlf_set.ini").read_bytes()
SET_PORT = {"section": "cache", "key": "port", "value": "5433"}
SAME_SIZE = {"section": "cache", "key": "size", "value": "10"}
OWNER, GROUP = "nobody", "nogroup"

# name: (whether the file is there first, arguments besides path)
CASES = {
    "backup_of_a_change": (True, {**SET_PORT, "backup": True}),
    "no_backup_without_change": (True, {**SAME_SIZE, "backup": True}),
    "mode_of_a_new_file": (False, {**SET_PORT, "mode": "0640"}),
    "mode_alone": (True, {**SAME_SIZE, "mode": "u=rw,go="}),
    "owner_and_group": (True, {**SAME_SIZE, "owner": OWNER, "group": GROUP}),
}


def listing(folder):
    """Each file of the folder with its bytes, permissions and owners."""
    return {path.name: (path.read_bytes(), stat.S_IMODE(path.stat().st_mode),
                        path.stat().st_uid, path.stat().st_gid)
            for path in folder.iterdir()}


@pytest.fixture(scope="module")
def runs(ansible):
    """The three runs' results, and each case's folder after each."""
    tasks, folders = {}, {}
    for name, (there, args) in CASES.items():
        folder = folders[name] = ansible.work / "file-options" / name
        folder.mkdir(parents=True)
        if there:
            (folder / "app.ini").write_bytes(ORIGINAL)
            (folder / "app.ini").chmod(0o644)
        tasks[name] = {"corvane.ini.value": {"path": str(folder / "app.ini"), **args}}
    results = {}
    for label, options in (("check", ["--check"]), ("real", []), ("again", [])):
        run = ansible.run_per_host(tasks, *options, name=f"file-options-{label}")
        results[label] = {name: (run.result(name), listing(folder))
                          for name, folder in folders.items()}
    return results


def test_check_mode_reports_the_change_of_mode_alone_and_makes_no_backup(runs):
    for name, (there, _) in CASES.items():
        result, files = runs["check"][name]
        assert result["changed"] == (name != "no_backup_without_change"), name
        expected = {"app.ini": (ORIGINAL, 0o644, os.getuid(), os.getgid())} if there else {}
        assert files == expected, name


def test_a_backup_holds_the_file_before_the_change(runs):
    result, files = runs["real"]["backup_of_a_change"]
    backup = os.path.basename(result["backup_file"])
    assert files["app.ini"][0] == EDITED
    assert files[backup][0] == ORIGINAL
    assert len(files) == 2
    assert set(runs["again"]["backup_of_a_change"][1]) == {"app.ini", backup}


def test_no_backup_is_made_when_nothing_changes(runs):
    result, files = runs["real"]["no_backup_without_change"]
    assert not result["changed"]
    assert "backup_file" not in result
    assert set(files) == {"app.ini"}


@pytest.mark.parametrize("name, mode, content", [
    ("mode_of_a_new_file", 0o640, b"[cache]\nport=5433\n"),
    ("mode_alone", 0o600, ORIGINAL),
])
def test_the_file_gets_its_mode_once(runs, name, mode, content):
    result, files = runs["real"][name]
    assert result["changed"]
    assert files["app.ini"][:2] == (content, mode)
    assert not runs["again"][name][0]["changed"]


@pytest.mark.skipif(os.geteuid() != 0, reason="only root gives a file away")
def test_the_file_gets_its_owner_and_group_once(runs):
    result, files = runs["real"]["owner_and_group"]
    assert result["changed"]
    assert files["app.ini"][2:] == (pwd.getpwnam(OWNER).pw_uid, grp.getgrnam(GROUP).gr_gid)
    assert files["app.ini"][0] == ORIGINAL
    assert not runs["again"]["owner_and_group"][0]["changed"]


def test_a_symbolic_link_edits_its_target_and_a_hard_link_is_split(ansible):
    folder = ansible.work / "links"
    folder.mkdir()
    (folder / "target.ini").write_bytes(ORIGINAL)
    (folder / "link.ini").symlink_to("target.ini")
    (folder / "first.ini").write_bytes(ORIGINAL)
    os.link(folder / "first.ini", folder / "second.ini")
    tasks = {name: {"corvane.ini.value": {"path": str(folder / f"{name}.ini"), **SET_PORT}}
             for name in ("link", "first")}
    run = ansible.run_per_host(tasks, name="links")
    assert run.changed("link") and run.changed("first")
    assert (folder / "link.ini").is_symlink()
    assert os.readlink(folder / "link.ini") == "target.ini"
    assert (folder / "target.ini").read_bytes() == EDITED
    # The atomic replacement gives the edited name a new file.
    assert (folder / "first.ini").read_bytes() == EDITED
    assert (folder / "second.ini").read_bytes() == ORIGINAL
    assert (folder / "first.ini").stat().st_nlink == 1


@pytest.mark.parametrize("follow", [True, False])
def test_ini_file_follows_a_link_only_when_asked(ansible, follow):
    """follow=false, the peer's default, makes the link a file of the
    edited text and leaves the file it named."""
    folder = ansible.work / f"ini-file-links-{follow}"
    folder.mkdir()
    (folder / "target.ini").write_bytes(ORIGINAL)
    (folder / "link.ini").symlink_to("target.ini")
    task = {"corvane.ini.ini_file": {"path": str(folder / "link.ini"), "section": "cache",
                                     "option": "port", "value": "5433", "follow": follow}}
    run = ansible.run([play("all", task)], {"h": {}}, name=f"ini-file-links-{follow}")
    assert run.changed("h"), run.results["h"]
    assert (folder / "link.ini").is_symlink() == follow
    assert (folder / "link.ini").read_bytes() == EDITED
    assert (folder / "target.ini").read_bytes() == (EDITED if follow else ORIGINAL)


def lsattr(path):
    completed = subprocess.run(["lsattr", "-d", str(path)], capture_output=True, text=True,
                               check=False)
    return completed.stdout.split()[0] if completed.returncode == 0 else None


def test_ini_file_takes_the_selinux_arguments_and_applies_attributes(ansible):
    """The SELinux context arguments are taken, and applied where SELinux is
    on; attributes as chattr sets them, where the file system has them."""
    path = ansible.work / "attributes.ini"
    path.write_bytes(ORIGINAL)
    if lsattr(path) is None:
        pytest.skip("the file system here has no attributes")
    task = {"corvane.ini.ini_file": {
        "path": str(path), "section": "cache", "option": "size", "value": "10",
        "attributes": "A", "seuser": "system_u", "serole": "object_r", "setype": "etc_t",
        "selevel": "s0", "unsafe_writes": True}}
    run = ansible.run([play("all", task)] * 2, {"h": {}}, name="attributes")
    first, again = run.results["h"]
    assert first["changed"] and not again["changed"], run.results["h"]
    assert "A" in lsattr(path)
    assert path.read_bytes() == ORIGINAL
