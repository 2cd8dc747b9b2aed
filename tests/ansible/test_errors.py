"""Bad input fails its task with a message that says what is wrong, and
leaves the file as it was, in a real run and in check mode: each case a
host of one run."""

import pytest

from edit_cases import HERE
from harness import play

# A path that is a directory, or whose directory is missing.
DIRECTORY, NO_DIRECTORY = "<directory>", "<no directory>"

# name: (fixture, or None for no file; module; arguments besides path; what the message says)
BAD_INPUTS = {
    "key_with_equals": ("crlf.ini", "value", {"section": "db", "key": "a=b", "value": "1"},
                        "a key name must not contain '='"),
    "key_starting_with_semicolon": ("crlf.ini", "value",
                                    {"section": "db", "key": ";k", "value": "1"}, "';'"),
    "value_with_line_break": ("crlf.ini", "value", {"section": "db", "key": "k", "value": "a\nb"},
                              "contained illegal characters"),
    "value_too_long": ("crlf.ini", "value", {"section": "db", "key": "k", "value": "x" * 40000},
                       "was too large"),
    "section_with_line_break": ("crlf.ini", "value",
                                {"section": "d\nb", "key": "k", "value": "1"}, "line breaks"),
    "blank_section": ("crlf.ini", "value", {"section": " ", "key": "k", "value": "1"},
                      "must hold more than blanks"),
    "bad_value_into_new_file": (None, "value", {"section": "s", "key": "k", "value": "\x01"},
                                "contained illegal characters"),
    "missing_file_create_false": (None, "value",
                                  {"section": "s", "key": "k", "value": "1", "create": False},
                                  "does not exist, and create is false"),
    "directory": (DIRECTORY, "value", {"section": "s", "key": "k", "value": "1"},
                  "Is a directory"),
    "directory_missing": (NO_DIRECTORY, "value", {"section": "s", "key": "k", "value": "1"},
                          "its directory"),
    "value_missing": ("crlf.ini", "value", {"section": "db", "key": "k"},
                      "state is present but any of the following are missing: value, values, "
                      "flag"),
    "flag_with_absent": ("crlf.ini", "value",
                         {"section": "db", "key": "host", "flag": True, "state": "absent"},
                         "flag goes with true and state=present"),
    "flag_in_profile": ("crlf.ini", "value", {"section": "db", "key": "f", "flag": True},
                        "profile dialect cannot read back"),
    "repeat_in_python": ("crlf.ini", "value",
                         {"section": "db", "key": "k", "values": ["1", "2"], "dialect": "python"},
                         "python dialect cannot read back"),
    "second_value_bad": ("crlf.ini", "section",
                         {"section": "db", "values": {"host": "new", "bad": "a\rb"}},
                         "contained illegal characters"),
    "key_named_twice": ("crlf.ini", "section", {"section": "db", "values": {"Port": "1",
                                                                           " port": "2"}},
                        "names the key ' port' more than once"),
    "boolean_value": ("crlf.ini", "section", {"section": "db", "values": {"on": True}},
                      "the value of 'on' is a bool"),
    "list_of_a_boolean": ("crlf.ini", "section", {"section": "db", "values": {"k": ["a", False]}},
                          "the value of 'k' is a bool"),
    "values_with_absent": ("crlf.ini", "section",
                           {"section": "db", "values": {"a": "1"}, "state": "absent"},
                           "go with state=present"),
    "ini_file_value_missing": ("crlf.ini", "ini_file", {"section": "db", "option": "k"},
                               "needs value or values with state=present"),
    "ini_file_value_and_values": ("crlf.ini", "ini_file",
                                  {"section": "db", "option": "k", "value": "1", "values": ["2"]},
                                  "mutually exclusive: value|values"),
    "ini_file_no_section_in_mysql": ("crlf.ini", "ini_file",
                                     {"option": "k", "value": "1", "dialect": "mysql"},
                                     "the mysql dialect's program reads none there; "
                                     "give dialect=ansible"),
    "ini_file_nothing_to_edit": ("crlf.ini", "ini_file", {"dialect": "php"},
                                 "section or option is needed"),
    "ini_file_section_without_the_values": (
        "crlf.ini", "ini_file",
        {"section": "db", "section_has_values": [{"option": "host", "value": "other"}],
         "option": "k", "value": "1"}, "does not hold the keys of section_has_values"),
    "ini_file_value_with_line_break": ("crlf.ini", "ini_file",
                                       {"section": "db", "option": "k", "value": "a\nb"},
                                       "contained illegal characters"),
    "ini_file_missing_file_create_false": (None, "ini_file",
                                           {"section": "s", "option": "k", "value": "1",
                                            "create": False},
                                           "does not exist, and create is false"),
    "ini_file_repeat_in_python_dialect": ("crlf.ini", "ini_file",
                                          {"section": "db", "option": "k", "values": ["1", "2"],
                                           "dialect": "python"}, "python dialect"),
    "read_missing_file": (None, "read", {}, "does not exist"),
    "read_directory": (DIRECTORY, "read", {}, "Is a directory"),
    "read_value_not_utf8": ("latin1.ini", "read", {}, "not text that UTF-8 can give unchanged"),
}


def state(path):
    """What is at path: the file's bytes, a directory's listing, or None."""
    if path.is_dir():
        return sorted(path.iterdir())
    return path.read_bytes() if path.exists() else None


@pytest.fixture(scope="module", params=[[], ["--check"]], ids=["real", "check"])
def failures(ansible, request):
    """The run over every bad input, what is at each path before and after,
    and where the modules' private files were."""
    label = "check" if request.param else "real"
    folder = ansible.work / f"errors-{label}"
    folder.mkdir()
    tasks, paths = {}, {}
    for name, (fixture, module, args, _) in BAD_INPUTS.items():
        path = paths[name] = folder / f"{name}.ini"
        if fixture == DIRECTORY:
            path.mkdir()
        elif fixture == NO_DIRECTORY:
            path = paths[name] = folder / "missing" / "app.ini"
        elif fixture:
            path.write_bytes((HERE / "fixtures" / fixture).read_bytes())
        tasks[name] = {f"corvane.ini.{module}": {"path": str(path), **args}}
    before = {name: state(path) for name, path in paths.items()}
    run = ansible.run_per_host(tasks, *request.param, name=f"errors-{label}")
    return run, before, {name: state(path) for name, path in paths.items()}, ansible.home


@pytest.mark.parametrize("name", BAD_INPUTS)
def test_bad_input_fails_with_its_message_and_changes_nothing(failures, name):
    run, before, after, private = failures
    result = run.result(name)
    assert result.get("failed"), result
    assert BAD_INPUTS[name][3] in result["msg"]
    # A refusal met on the private copy names the task's file.
    assert str(private) not in result["msg"]
    assert after[name] == before[name]


@pytest.mark.parametrize("module, args", [
    ("value", {"section": "s", "key": "k", "value": "1"}),
    ("ini_file", {"section": "s", "option": "k", "value": "1"}),
    ("section", {"section": "s", "values": {"k": "1"}}),
    ("read", {}),
])
def test_a_machine_without_the_package_is_told_how_to_install_it(ansible, module, args):
    path = ansible.work / f"no-package-{module}.ini"
    path.write_bytes(b"[s]\n")
    task = {f"corvane.ini.{module}": {"path": str(path), **args}}
    run = ansible.run([play("all", task)],
                      {"no_package": {"ansible_python_interpreter": str(ansible.bare_python)}},
                      name=f"no-package-{module}")
    message = run.result("no_package")["msg"]
    assert "The Python package corvane is missing" in message
    assert "apt install" in message and "pip install" in message
    assert "corvane.ini.prepare" in message
    assert path.read_bytes() == b"[s]\n"
