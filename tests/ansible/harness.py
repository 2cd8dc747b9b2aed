"""Runs playbooks with Debian's ansible-core on hosts of the local
connection, the collection installed from its tarball into a private
collections path, and gives each host's task results."""

import json
import subprocess
from pathlib import Path

# Hosts a run works on at once, unless a run says otherwise with -f.
FORKS = 25


def write_json(path, data):
    """Writes data as JSON, which Ansible reads as YAML too."""
    path.write_text(json.dumps(data, indent=1))
    return path


def write_script(path, text):
    path.write_text(text)
    path.chmod(0o755)
    return path


class Run:
    """One ansible-playbook run: per host, the results of its tasks in order
    and its recap's counts."""

    def __init__(self, completed):
        self.returncode = completed.returncode
        self.stderr = completed.stderr
        output = json.loads(completed.stdout)
        self.stats = output["stats"]
        self.results = {host: [] for host in self.stats}
        for play in output["plays"]:
            for task in play["tasks"]:
                for host, result in task["hosts"].items():
                    if result.get("action") != "ansible.builtin.include_tasks":
                        self.results[host].append(result)

    def result(self, host):
        """The result of the host's one task."""
        (only,) = self.results[host]
        return only

    def changed(self, host):
        return self.stats[host]["changed"] > 0

    def failed(self, host):
        return self.stats[host]["failures"] > 0


class Ansible:
    """A controller whose managed machines are this one, each host a case
    with its own variables."""

    def __init__(self, work, collection, module_dir):
        self.work = Path(work)
        self.module_dir = module_dir
        # Ansible's own files, the modules' private directories among them.
        self.home = home = self.work / "home"
        # The managed machine's Python, which finds the corvane package; once
        # the package is installed there, plain /usr/bin/python3.
        self.python = write_script(
            self.work / "managed-python",
            f'#!/bin/sh\nPYTHONPATH="{module_dir}" exec /usr/bin/python3 "$@"\n')
        # A Python that cannot have it: no site-packages at all.
        self.bare_python = write_script(
            self.work / "bare-python", '#!/bin/sh\nexec /usr/bin/python3 -S "$@"\n')
        self.config = self.work / "ansible.cfg"
        self.config.write_text(
            "[defaults]\n"
            f"home = {home}\n"
            f"collections_path = {self.work / 'collections'}\n"
            f"local_tmp = {home / 'tmp'}\n"
            f"remote_tmp = {home / 'remote-tmp'}\n"
            f"interpreter_python = {self.python}\n"
            f"forks = {FORKS}\n"
            "gathering = explicit\n"
            "stdout_callback = json\n"
            "retry_files_enabled = false\n"
            "nocolor = true\n"
            "[connection]\n"
            "pipelining = true\n")
        self.command("ansible-galaxy", "collection", "install", str(collection),
                     "-p", str(self.work / "collections"))

    def command(self, *argv, cwd=None):
        """Runs an Ansible command under this controller's configuration."""
        return subprocess.run(argv, cwd=cwd or self.work, capture_output=True, text=True,
                              env=self.environment())

    def start(self, plays, hosts, *options, name):
        """Starts the plays on hosts as run() does, in a session of their own
        (so that every process of the run can be signalled at once), and
        gives the process."""
        return subprocess.Popen(self.playbook_argv(plays, hosts, *options, name=name),
                                cwd=self.work, env=self.environment(), start_new_session=True,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def playbook_argv(self, plays, hosts, *options, name):
        inventory = write_json(self.work / f"{name}-hosts.json", {
            "all": {"hosts": hosts, "vars": {"ansible_connection": "local"}}})
        playbook = write_json(self.work / f"{name}.yml", plays)
        return ["ansible-playbook", "-i", str(inventory), *options, str(playbook)]

    def environment(self):
        return {"PATH": "/usr/bin:/bin", "ANSIBLE_CONFIG": str(self.config),
                "HOME": str(self.home), "LANG": "C.UTF-8"}

    def run(self, plays, hosts, *options, name):
        """Runs the plays on hosts, a mapping of each host's name to its
        variables, with ansible-playbook's options (--check, --diff)."""
        completed = self.command(*self.playbook_argv(plays, hosts, *options, name=name))
        try:
            return Run(completed)
        except json.JSONDecodeError:
            raise AssertionError(f"ansible-playbook printed no results:\n{completed.stdout}"
                                 f"\n{completed.stderr}") from None

    def run_per_host(self, tasks, *options, name):
        """Runs tasks, a mapping of host names to each host's one task or
        list of tasks, in one play in which every host goes at its own pace."""
        folder = self.work / f"{name}-tasks"
        folder.mkdir()
        for host, task in tasks.items():
            write_json(folder / f"{host}.yml", task if isinstance(task, list) else [task])
        each = {"ansible.builtin.include_tasks": f"{folder}/{{{{ inventory_hostname }}}}.yml"}
        return self.run([{**play("all", each), "strategy": "free"}],
                        {host: {} for host in tasks}, *options, name=name)


def play(hosts, *tasks):
    """A play of tasks on hosts (a pattern), without facts."""
    return {"hosts": hosts, "gather_facts": False, "tasks": list(tasks)}

