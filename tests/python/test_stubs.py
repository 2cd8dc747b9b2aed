"""The stubs beside the extension and the ConfigParser module declare
every name the package has, and no name it lacks: module functions,
classes, constants and members."""

import ast
import collections.abc
import pathlib

import pytest

import corvane

STUBS = ast.parse((pathlib.Path(corvane.__file__).parent / "_corvane.pyi").read_text())
PARSER_STUBS = ast.parse(
    (pathlib.Path(corvane.__file__).parent / "_configparser.pyi").read_text())


def declared(body):
    names = set()
    for node in body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
        elif isinstance(node, ast.Assign):
            names.update(target.id for target in node.targets)
        elif isinstance(node, ast.ImportFrom):
            # A re-export: `from m import x as x`.
            names.update(alias.asname for alias in node.names if alias.asname == alias.name)
    return {name for name in names if not name.startswith("_") or name.endswith("__")}


def public(names):
    return {name for name in names if not name.startswith("_")}


def stub_class(name):
    node, = [n for n in STUBS.body + PARSER_STUBS.body
             if isinstance(n, ast.ClassDef) and n.name == name]
    return node


def test_the_module_names_are_declared():
    declared_names = declared(STUBS.body) | declared(PARSER_STUBS.body)
    assert public(declared_names) == public(dir(corvane))


# Each class, or an object of it where members are set on the object.
RUNTIME = {
    "IniFile": lambda: corvane.IniFile,
    "Section": lambda: corvane.Section,
    "RawConfigParser": corvane.RawConfigParser,
    "SectionProxy": lambda: corvane.RawConfigParser()["DEFAULT"],
}


@pytest.mark.parametrize("name", RUNTIME)
def test_the_class_members_are_declared(name):
    members = declared(stub_class(name).body)
    # The stubs' classes inherit what they do not declare from the ABC.
    inherited = public(dir(collections.abc.MutableMapping))
    runtime = RUNTIME[name]()
    assert public(members) | inherited == public(dir(runtime))
    assert all(hasattr(runtime, member) for member in members)


def test_the_error_attributes_are_declared():
    assert declared(stub_class("Error").body) == {"number", "source"}
    assert {"number", "source"} <= set(vars(corvane.Error))
