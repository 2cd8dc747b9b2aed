"""corvane.ini.value beside community.general.ini_file (Debian's ansible
package), measured in one run on the fixtures of the playbook tests, and
printed as the table of docs/ansible.md:

- bytes changed beyond the edit: by how many bytes the file a module leaves
  differs from the fixture with only the edit made (expected/NAME.ini, which
  the playbook tests hold corvane.ini to), for every edit of edit_cases.py
  that corvane.ini.value makes; an edit left undone counts too;
- names of another case: what `cache` does on a file with `[Cache]`, and
  `TIMEOUT` on one with `Timeout`;
- concurrent edits of one file: hosts adding one key each to one shared file
  at once, every host its own fork; the keys missing afterwards.

Then corvane.ini.ini_file beside it, the same playbooks with only the
module's name changed: each scenario of ini_file_scenarios.py that Debian's
version has the options for, by how many bytes each module's file differs
from the scenario's, and the examples of the peer's documentation
(peer_examples.py) with each module.

Run by `make bench-ansible`, which `make check` runs."""

import difflib
import os
import re
import sys
import tempfile

from edit_cases import CASES, HERE
from harness import Ansible, play
from ini_file_scenarios import NEWER, SAME, SCENARIOS
import peer_examples

CONCURRENT_HOSTS = 30
ROUNDS = 3  # of the concurrent edits, for each module

CORVANE, INI_FILE = "corvane.ini.value", "community.general.ini_file"
DROP_IN = "corvane.ini.ini_file"


def task(module, path, args):
    """The edit of args (corvane.ini.value's arguments) in the module's terms."""
    if module in (INI_FILE, DROP_IN):
        dialect = args.get("dialect", "profile")
        # ini_file's names for value's options; it has no dialects, and always
        # takes a key's commented-out line.
        renamed = {"key": "option", "section": "section", "value": "value", "values": "values",
                   "state": "state"}
        spacing = args.get("spacing")
        args = {renamed[name]: value for name, value in args.items() if name in renamed}
        # A name alone on its line it reads only with allow_no_value, as the
        # dialects with flags read one.
        if dialect in ("python", "mysql"):
            args["allow_no_value"] = True
        if spacing == "tight":
            args["no_extra_spaces"] = True
    return {module: {"path": str(path), **args}}


def changed_bytes(a, b):
    """How many bytes differ between a and b, by the blocks difflib matches."""
    matcher = difflib.SequenceMatcher(None, a, b, autojunk=False)
    return sum(max(i2 - i1, j2 - j1)
               for tag, i1, i2, j1, j2 in matcher.get_opcodes() if tag != "equal")


def edits(ansible, module):
    """For each case's name, the case and the bytes module leaves."""
    cases = [case for case in CASES if case.module == "value" and case.fixture and case.changes]
    folder = ansible.work / module
    folder.mkdir()
    tasks = {}
    for case in cases:
        path = folder / f"{case.name}.ini"
        path.write_bytes(case.original())
        tasks[case.name] = task(module, path, case.args)
    run = ansible.run_per_host(tasks, name=module)
    for case in cases:
        if run.failed(case.name):
            sys.exit(f"{module} failed on {case.name}: {run.result(case.name)}")
    return {case.name: (case, (folder / f"{case.name}.ini").read_bytes()) for case in cases}


def scenario_files(ansible, module):
    """For each scenario the peer has the options for, the file module leaves."""
    scenarios = [s for s in SCENARIOS if s.peer != NEWER]
    folder = ansible.work / f"scenarios-{module}"
    folder.mkdir()
    tasks = {}
    for scenario in scenarios:
        path = folder / f"{scenario.name}.ini"
        if scenario.before is not None:
            path.write_bytes(scenario.before)
        tasks[scenario.name] = [
            {module: {"path": str(path), **{k: v for k, v in args.items()
                                            if module == DROP_IN or k != "dialect"}}}
            for args in scenario.tasks]
    ansible.run_per_host(tasks, name=f"scenarios-{module}")
    return {s.name: (s, (folder / f"{s.name}.ini").read_bytes()) for s in scenarios}


def examples(ansible, module):
    """The documented examples' results and files, with module."""
    folder = ansible.work / f"examples-{module}"
    folder.mkdir()
    for name, content in peer_examples.FILES.items():
        (folder / name).write_bytes(content)
    run = ansible.run([play("all", *peer_examples.tasks(module, lambda n: str(folder / n)))],
                      {"h": {}}, name=f"examples-{module}")
    return ([(r.get("changed"), r.get("msg")) for r in run.results["h"]],
            {name: (folder / name).read_bytes() for name in peer_examples.FILES})


def count(pattern, content):
    return len(re.findall(pattern, content, re.IGNORECASE | re.MULTILINE))


def lost_updates(ansible, module, round_):
    """How many of the hosts' keys are missing after they all added one at
    once, and how many hosts reported a change."""
    shared = ansible.work / f"shared-{module}-{round_}.ini"
    shared.write_bytes((HERE / "fixtures" / "comments.ini").read_bytes())
    hosts = {f"host{n}": {} for n in range(CONCURRENT_HOSTS)}
    edit = task(module, shared, {"section": "fleet", "key": "{{ inventory_hostname }}",
                                 "value": "1"})
    run = ansible.run([play("all", edit)], hosts, "-f", str(CONCURRENT_HOSTS),
                      name=f"shared-{module}-{round_}")
    present = set(re.findall(rb"^(host\d+) *=", shared.read_bytes(), re.MULTILINE))
    return CONCURRENT_HOSTS - len(present), sum(map(run.changed, hosts))


def describe(case):
    """What the case's edit is, in a few words."""
    args = case.args
    if args.get("state") == "absent":
        what = f"remove `{args['key']}`" + (f" `{args['value']}`" if "value" in args else "")
    elif args.get("flag"):
        what = f"`{args['key']}` alone"
    elif "values" in args:
        what = f"`{args['key']}` = " + ", ".join(f"`{v}`" for v in args["values"])
    else:
        what = f"`{args['key']}={args['value']}`"
    where = f"`[{args['section']}]`" if args["section"] else "the keys before the first header"
    return f"{what} in {where} of `{case.fixture}`"


def main():
    with tempfile.TemporaryDirectory(prefix="corvane-side-by-side-") as work:
        ansible = Ansible(work, os.environ["CORVANE_COLLECTION"], os.environ["CORVANE_PYTHONPATH"])
        modules = (CORVANE, INI_FILE)
        results = {module: edits(ansible, module) for module in modules}
        lost = {module: [lost_updates(ansible, module, n) for n in range(ROUNDS)]
                for module in (*modules, DROP_IN)}
        drop_in = {module: scenario_files(ansible, module) for module in (DROP_IN, INI_FILE)}
        documented = {module: examples(ansible, module) for module in (DROP_IN, INI_FILE)}

    rows = [("bytes changed beyond the edit", "", "")]
    for name, (case, _) in results[CORVANE].items():
        rows.append((f"`{name}`: {describe(case)}",
                     *(str(changed_bytes(case.expected(), results[m][name][1])) for m in modules)))
    rows.append(("names of another case", "", ""))
    rows.append(("sections spelt `cache` in any case after `section: cache` on `[Cache]` "
                 "(`crlf_add_other_case`)",
                 *(str(count(rb"^\[cache\]", results[m]["crlf_add_other_case"][1]))
                   for m in modules)))
    rows.append(("keys spelt `timeout` in any case after `key: TIMEOUT` on `Timeout` "
                 "(`case_set`)",
                 *(str(count(rb"^timeout *=", results[m]["case_set"][1])) for m in modules)))
    rows.append((f"concurrent edits of one file: {CONCURRENT_HOSTS} hosts adding a key each "
                 f"at once, {CONCURRENT_HOSTS} forks, {ROUNDS} rounds", "", ""))
    rows.append(("updates lost", *(", ".join(str(n) for n, _ in lost[m]) for m in modules)))
    rows.append(("hosts that reported `changed`",
                 *(", ".join(str(n) for _, n in lost[m]) for m in modules)))

    print_table((CORVANE, INI_FILE), rows)

    rows = [("the same playbooks, only the module's name changed: bytes differing from "
             "the scenario's file", "", "")]
    for name, (scenario, _) in drop_in[DROP_IN].items():
        label = f"`{name}`" if scenario.peer == SAME else f"`{name}` ({scenario.peer})"
        rows.append((label, *(str(changed_bytes(scenario.after, drop_in[m][name][1]))
                              for m in (DROP_IN, INI_FILE))))
    rows.append(("the documented examples", "", ""))
    rows.append(("results and files the same as the other module's",
                 *(["yes"] * 2 if documented[DROP_IN] == documented[INI_FILE] else ["no"] * 2)))
    rows.append(("concurrent edits, as above: updates lost",
                 *(", ".join(str(n) for n, _ in lost[m]) for m in (DROP_IN, INI_FILE))))
    print()
    print_table((DROP_IN, INI_FILE), rows)


def print_table(modules, rows):
    print("| | " + " | ".join(f"`{m}`" for m in modules) + " |")
    print("|---|---|---|")
    for label, *cells in rows:
        print(f"| {label} | " + " | ".join(cells) + " |" if any(cells) else f"| **{label}** | | |")


if __name__ == "__main__":
    main()
