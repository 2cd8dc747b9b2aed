"""docs/ansible.md's playbooks and tasks, each run as the page writes it:
only the files they edit are copies in a folder of the test's own (the
page's paths are system files), its plays run on this run's hosts, and the
one play that installs the package runs in check mode, which installs
nothing on this machine."""

import re
from pathlib import Path

import yaml

from harness import play

PAGE = Path(__file__).parents[2] / "docs" / "ansible.md"
ROOT = PAGE.parents[1]

# What each file the page edits holds before its tasks run.
FILES = {
    "/etc/mysql/my.cnf": b"[mysqld]\n# max_connections = 100\nskip-name-resolve\nport = 3306\n",
    "/etc/app/app.ini": b"; the app\n[Cache]\nport = 6379\n[db]\nhost = old\nuser = app\n"
                        b"[legacy]\nmode = old\n",
}


def blocks():
    """Each yaml block of the page: its plays, a task list made one play."""
    for text in re.findall(r"```yaml\n(.*?)```", PAGE.read_text(), re.S):
        loaded = yaml.safe_load(text)
        yield loaded if "hosts" in loaded[0] else [play("all", *loaded)]


def localised(plays, folder):
    """The plays with each path the page gives a copy's under folder."""
    for each in plays:
        each["hosts"] = "all"
        for task in each["tasks"]:
            for name, args in task.items():
                if isinstance(args, dict) and "path" in args:
                    copy = folder / args["path"].strip("/").replace("/", "_")
                    if args["path"] in FILES and not copy.exists():
                        copy.write_bytes(FILES[args["path"]])
                    args["path"] = str(copy)
                if isinstance(args, dict) and "src" in args:
                    args["src"] = str(ROOT / args["src"])
    return plays


def test_every_task_of_the_page_runs_as_written(ansible):
    folder = ansible.work / "page"
    folder.mkdir()
    host = {"h": {"ansible_become_method": "su"}}
    for number, plays in enumerate(blocks()):
        installs = any("corvane.ini.prepare" in task for each in plays for task in each["tasks"])
        run = ansible.run(localised(plays, folder), host, *(["--check"] if installs else []),
                          name=f"page-{number}")
        assert not run.failed("h"), run.results["h"]
    assert (folder / "etc_mysql_my.cnf").read_bytes() == (
        b"[mysqld]\n# max_connections = 100\nskip-name-resolve\nport = 3306\n"
        b"max_connections = 200\n")
    assert (folder / "etc_conf").read_bytes() == b"[drinks]\nfav = lemonade\n"
    assert (folder / "etc_app_app.ini").read_bytes() == (
        b"; the app\n[Cache]\nport = 5433\n[db]\nhost = db.internal\nport = 5432\n"
        b"[legacy]\n")
