"""corvane.ini.read on the fixtures, each read a host of one run, in a real
run and in check mode alike."""

import json

import pytest

from edit_cases import HERE

# name: (fixture, arguments besides path, the result's key, what it holds)
READS = {
    "every_section": ("crlf.ini", {}, "sections",
            {"Cache": {"size": "10", "port": "5432"}, "db": {"host": "localhost"}}),
    "one_section_in_another_case": ("crlf.ini", {"section": "CACHE"}, "section",
                                    {"size": "10", "port": "5432"}),
    "missing_section": ("crlf.ini", {"section": "web"}, "section", {}),
    "byte_order_mark": ("bom.ini", {}, "sections", {"main": {"name": "demo"}}),
    "first_of_a_name_wins": ("duplicates.ini", {}, "sections",
                             {"db": {"host": "a"}, "web": {"root": "/srv"}}),
    "a_line_without_equals_is_no_key": ("mycnf.ini", {"section": "mysqld"}, "section",
                                        {"port": "3306"}),
    "a_flag_in_the_mysql_dialect": ("mycnf.ini", {"section": "mysqld", "dialect": "mysql"},
                                    "section", {"skip-name-resolve": "", "port": "3306"}),
}


@pytest.fixture(scope="module", params=[[], ["--check"]], ids=["real", "check"])
def reads(ansible, request):
    label = "check" if request.param else "real"
    # The registered result as a play sees it, in its order (the results
    # Ansible prints have their keys sorted).
    tasks = {name: {"block": [
        {"corvane.ini.read": {"path": str(HERE / "fixtures" / fixture), **args},
         "register": "read"},
        {"ansible.builtin.debug": {"msg": "{{ read | to_json }}"}},
    ]} for name, (fixture, args, _, _) in READS.items()}
    return ansible.run_per_host(tasks, *request.param, name=f"reads-{label}")


def in_order(mapping):
    """The mapping's items, nested mappings too, as lists in their order."""
    return [(key, in_order(value) if isinstance(value, dict) else value)
            for key, value in mapping.items()]


@pytest.mark.parametrize("name", READS)
def test_read_returns_names_as_the_file_spells_them_in_file_order(reads, name):
    _, _, key, expected = READS[name]
    read, shown = reads.results[name]
    assert not read["changed"]
    assert in_order(json.loads(shown["msg"])[key]) == in_order(expected)
