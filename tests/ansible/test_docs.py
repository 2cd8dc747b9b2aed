"""ansible-doc shows each module of the installed collection whole."""

import pytest

MODULES = {
    "value": ["= key", "- state", "- mode", "- backup"],
    "section": ["- values", "- exclusive", "- owner"],
    "read": ["= path", "- section"],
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
