"""ansible-doc shows each module of the installed collection whole."""

import json
import os
import re
import subprocess
from pathlib import Path

import pytest

MODULES = {
    "value": ["= key", "- state", "- mode", "- backup", "- flag", "- uncomment", "- spacing"],
    "section": ["- values", "- exclusive", "- owner", "- spacing"],
    "read": ["= path", "- section"],
    "ini_file": ["= path", "- option", "- allow_no_value", "- modify_inactive_option",
                 "- section_has_values", "- setype", "- attributes", "- follow"],
    "prepare": ["= src", "- python", "- root"],
}


def test_the_collection_lists_its_modules(ansible):
    listed = ansible.command("ansible-doc", "-l", "corvane.ini")
    assert listed.returncode == 0, listed.stderr
    assert sorted(line.split()[0] for line in listed.stdout.splitlines()) == sorted(
        f"corvane.ini.{module}" for module in MODULES)


@pytest.mark.parametrize("module", MODULES)
def test_ansible_doc_shows_options_examples_and_return_values(ansible, module):
    shown = ansible.command("ansible-doc", f"corvane.ini.{module}")
    assert shown.returncode == 0, shown.stderr
    for part in ["OPTIONS", "EXAMPLES:", "RETURN VALUES:", "REQUIREMENTS:",
                 f"corvane.ini.{module}:", "check_mode:", *MODULES[module]]:
        assert part in shown.stdout, part
    assert "WARNING" not in shown.stderr, shown.stderr


def test_the_pages_install_into_a_collections_path_of_ones_own_runs_as_written(ansible, tmp_path):
    """docs/ansible.md's two commands for a collections path of one's own,
    run as the page gives them (the tarball's version put in)."""
    page = (Path(__file__).parents[2] / "docs" / "ansible.md").read_text()
    block = next(b for b in re.findall(r"```sh\n(.*?)```", page, re.S) if "install -p" in b)
    tarball = os.environ["CORVANE_COLLECTION"]
    lines = [line.replace("build/dist/corvane-ini-<version>.tar.gz", tarball)
             for line in block.strip().splitlines()]
    (tmp_path / "app.ini").write_text("[db]\nport = 5432\n")
    (tmp_path / "site.yml").write_text(json.dumps([{
        "hosts": "localhost", "gather_facts": False, "connection": "local",
        "vars": {"ansible_python_interpreter": str(ansible.python)},
        "tasks": [
            {"corvane.ini.read": {"path": str(tmp_path / "app.ini")}, "register": "app"},
            {"assert": {"that": ["app.sections.db.port == '5432'"]}},
        ]}]))
    env = {"PATH": "/usr/bin:/bin", "HOME": str(ansible.home), "LANG": "C.UTF-8"}
    for line in lines:
        done = subprocess.run(["bash", "-c", line], cwd=tmp_path, env=env,
                              capture_output=True, text=True)
        assert done.returncode == 0, f"{line}\n{done.stdout}\n{done.stderr}"
