"""One controller for every test: the collection installed from the tarball
that CORVANE_COLLECTION names, the managed machine's Python finding the
corvane package in CORVANE_PYTHONPATH (scripts/ansible-run sets both)."""

import os

import pytest

from harness import Ansible


@pytest.fixture(scope="session")
def ansible(tmp_path_factory):
    return Ansible(tmp_path_factory.mktemp("ansible"), os.environ["CORVANE_COLLECTION"],
                   os.environ["CORVANE_PYTHONPATH"])
