"""corvane.ini.prepare: a bare managed machine made ready in one task, from
a file on the controller, then the collection's modules working there;
idempotent, check mode installing nothing, and what it cannot do told.

This machine's system Python and dpkg database stay as they are: the wheel
goes into a venv made here, and the Debian package into a private root
with its own package database (dpkg --root)."""

import subprocess

import pytest

from harness import play
from packages import VERSION, debian_package, wheel


@pytest.fixture(scope="module")
def files(ansible):
    folder = ansible.work / "packages"
    folder.mkdir()
    module_dir = ansible.module_dir
    return {"wheel": wheel(module_dir, folder), "deb": debian_package(module_dir, folder),
            "other_deb": debian_package(module_dir, folder, name="notcorvane")}


@pytest.fixture(scope="module")
def venv(ansible):
    """A bare venv: no corvane, not even the system's site-packages."""
    path = ansible.work / "venv"
    subprocess.run(["/usr/bin/python3", "-m", "venv", str(path)], check=True)
    return path / "bin" / "python"


# dpkg looks for its helpers where root's PATH has them.
ROOT_PATH = "/usr/sbin:/usr/bin:/sbin:/bin"


def prepare(ansible, name, hosts, *options, **args):
    task = {"corvane.ini.prepare": args, "environment": {"PATH": ROOT_PATH}}
    return ansible.run([play("all", task)], hosts, *options, name=name)


def test_a_venv_is_made_ready_from_a_wheel_and_then_edits(ansible, files, venv):
    host = {"bare": {"ansible_python_interpreter": str(venv)}}
    check = prepare(ansible, "wheel-check", host, "--check", src=str(files["wheel"]))
    assert check.changed("bare") and not check.failed("bare"), check.results
    found = subprocess.run([str(venv), "-c", "import corvane"], capture_output=True)
    assert found.returncode != 0, "check mode installed the package"

    real = prepare(ansible, "wheel-real", host, src=str(files["wheel"]))
    assert real.changed("bare"), real.results
    assert real.result("bare")["msg"] == f"installed corvane {VERSION} for {venv}"
    again = prepare(ansible, "wheel-again", host, src=str(files["wheel"]))
    assert not again.changed("bare") and not again.failed("bare"), again.results

    path = ansible.work / "ready.ini"
    edit = {"corvane.ini.ini_file": {"path": str(path), "section": "s", "option": "k",
                                     "value": "1"}}
    used = ansible.run([play("all", edit)], host, name="wheel-used")
    assert used.changed("bare"), used.results
    assert path.read_bytes() == b"[s]\nk = 1\n"


def test_a_debian_package_goes_into_a_root_once(ansible, files):
    root = ansible.work / "root"
    (root / "var" / "lib" / "dpkg" / "info").mkdir(parents=True)
    (root / "var" / "lib" / "dpkg" / "updates").mkdir()
    (root / "var" / "lib" / "dpkg" / "status").touch()
    host = {"image": {}}
    check = prepare(ansible, "deb-check", host, "--check", src=str(files["deb"]), root=str(root))
    assert check.changed("image") and not check.failed("image"), check.result("image")
    installed = root / "usr" / "lib" / "python3" / "dist-packages" / "corvane" / "__init__.py"
    assert not installed.exists()

    real = prepare(ansible, "deb-real", host, src=str(files["deb"]), root=str(root))
    assert real.changed("image"), real.result("image")
    assert installed.exists()
    again = prepare(ansible, "deb-again", host, src=str(files["deb"]), root=str(root))
    assert not again.changed("image") and not again.failed("image"), again.results
    assert again.result("image")["msg"] == f"corvane {VERSION} is there already for {root}"


@pytest.mark.parametrize("name, args, message", [
    ("no_such_file", {"src": "/nonexistent/corvane.deb"}, "no such file on the controller"),
    ("other_file", {"src": __file__}, "neither a Debian package (.deb) nor a wheel"),
    ("other_debian_package", {"src": "<other_deb>", "root": "<root>"},
     "is the Debian package 'notcorvane', not corvane"),
    ("wheel_for_debian_python", {"src": "<wheel>", "python": "/usr/bin/python3"},
     "no venv's interpreter"),
    ("debian_package_for_a_venv", {"src": "<deb>", "python": "<venv>"},
     "The Debian package serves Debian's /usr/bin/python3"),
    ("wheel_into_a_root", {"src": "<wheel>", "python": "<venv>", "root": "<root>"},
     "root goes with a Debian package"),
])
def test_what_it_cannot_do_fails_and_says_why(ansible, files, venv, name, args, message):
    stand_ins = {"<other_deb>": str(files["other_deb"]), "<wheel>": str(files["wheel"]),
                 "<deb>": str(files["deb"]), "<venv>": str(venv),
                 "<root>": str(ansible.work / "unused-root")}
    args = {key: stand_ins.get(value, value) for key, value in args.items()}
    # In check mode, so that a refusal that did not come could install
    # nothing on this machine either.
    run = prepare(ansible, f"prepare-{name}", {"h": {}}, "--check", **args)
    result = run.result("h")
    assert result.get("failed") and message in result["msg"], result
    assert not (ansible.work / "unused-root").exists()
