"""corvane.ini.ini_file through the scenarios of ini_file_scenarios.py, each
a host: in check mode, for real, and again; and Debian's
community.general.ini_file on copies of the same files, which must leave
the same bytes but where a scenario names a deliberate difference."""

import stat

import pytest

from harness import play
from ini_file_scenarios import NEWER, SAME, SCENARIOS
from peer_examples import CORVANE, FILES, PEER, tasks

NAMES = [scenario.name for scenario in SCENARIOS]


def bytes_of(path):
    return path.read_bytes() if path.exists() else None


def host_tasks(module, path, scenario):
    """The scenario's tasks, in the module's terms: the peer has no dialect."""
    tasks = []
    for args in scenario.tasks:
        if module == PEER:
            args = {name: value for name, value in args.items() if name != "dialect"}
        tasks.append({module: {"path": str(path), **args}})
    return tasks


def run_all(ansible, module, scenarios, label, *options):
    """One run of every scenario on its own copy; the run and the files after."""
    folder = ansible.work / f"ini-file-{label}"
    folder.mkdir()
    paths = {s.name: folder / f"{s.name}.ini" for s in scenarios}
    for scenario in scenarios:
        if scenario.before is not None:
            paths[scenario.name].write_bytes(scenario.before)
    tasks = {s.name: host_tasks(module, paths[s.name], s) for s in scenarios}
    run = ansible.run_per_host(tasks, *options, name=f"ini-file-{label}")
    return run, {name: bytes_of(path) for name, path in paths.items()}


@pytest.fixture(scope="module")
def runs(ansible):
    """Each run and the files it left: check, real and again (on the real
    run's files), and the peer's."""
    module = CORVANE
    check = run_all(ansible, module, SCENARIOS, "check", "--check", "--diff")
    real = run_all(ansible, module, SCENARIOS, "real", "--diff")
    again_tasks = {s.name: host_tasks(module, ansible.work / "ini-file-real" / f"{s.name}.ini", s)
                   for s in SCENARIOS}
    again = ansible.run_per_host(again_tasks, name="ini-file-again")
    peer = run_all(ansible, PEER, [s for s in SCENARIOS if s.peer != NEWER], "peer")
    return {"check": check, "real": real, "again": again, "peer": peer}


@pytest.mark.parametrize("scenario", SCENARIOS, ids=NAMES)
def test_each_task_does_what_it_says_and_the_file_holds_only_that(runs, scenario):
    run, files = runs["real"]
    results = run.results[scenario.name]
    assert [r.get("msg") for r in results] == scenario.msgs, results
    assert [r["changed"] for r in results] == scenario.changes()
    assert files[scenario.name] == scenario.after
    assert all(r["path"].endswith(f"{scenario.name}.ini") for r in results)
    assert results[-1]["diff"]["after"] == scenario.after.decode("utf-8")


@pytest.mark.parametrize("scenario", SCENARIOS, ids=NAMES)
def test_check_mode_touches_nothing_and_tells_what_the_first_task_does(runs, scenario):
    run, files = runs["check"]
    first = run.results[scenario.name][0]
    assert files[scenario.name] == scenario.before
    assert (first["changed"], first["msg"]) == (scenario.changes()[0], scenario.msgs[0])
    if len(scenario.tasks) == 1:
        assert first["diff"]["after"] == scenario.after.decode("utf-8")


@pytest.mark.parametrize("scenario", SCENARIOS, ids=NAMES)
def test_a_second_run_is_no_change(runs, scenario):
    assert not runs["again"].changed(scenario.name), runs["again"].results[scenario.name]


@pytest.mark.parametrize("scenario", [s for s in SCENARIOS if s.peer != NEWER],
                         ids=lambda s: s.name)
def test_the_peer_gives_the_same_file_but_for_the_listed_differences(runs, scenario):
    run, files = runs["peer"]
    assert not run.failed(scenario.name), run.results[scenario.name]
    if scenario.peer == SAME:
        assert files[scenario.name] == scenario.after
        assert [r["changed"] for r in run.results[scenario.name]] == scenario.changes()
    else:
        assert files[scenario.name] != scenario.after, scenario.peer


def test_the_peer_documented_examples_need_only_the_module_name_changed(ansible):
    """Both modules on copies of the same files: the same results, files and
    permissions."""
    outcomes = {}
    for module in (CORVANE, PEER):
        folder = ansible.work / f"examples-{module}"
        folder.mkdir()
        for name, content in FILES.items():
            (folder / name).write_bytes(content)
        run = ansible.run([play("all", *tasks(module, lambda name: str(folder / name)))],
                          {"h": {}}, name=f"examples-{module}")
        files = {path.name: (path.read_bytes(), stat.S_IMODE(path.stat().st_mode))
                 for path in folder.iterdir() if path.name in FILES}
        outcomes[module] = ([(r["changed"], r["msg"], "backup_file" in r)
                             for r in run.results["h"]], files)
    assert outcomes[CORVANE] == outcomes[PEER]
