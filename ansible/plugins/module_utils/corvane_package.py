# The corvane Python package on the managed machine, which every module of
# the collection edits through; where it is missing, a message that says how
# to install it.

from __future__ import annotations

import platform
import sys

try:
    import corvane
except ImportError as error:
    corvane = None
    IMPORT_ERROR = error
else:
    IMPORT_ERROR = None

# How a managed machine gets the package: the one place to change when the
# way it is installed changes.
INSTALL_HINT = ("install Corvane's Python package for that interpreter on that machine: "
                "for Debian's python3 the Debian package (`apt install "
                "./corvane_<version>_<arch>.deb`), for a venv `pip install` of Corvane's "
                "sources or wheel (docs/install.md), either of which a task of "
                "corvane.ini.prepare installs from the controller; or point "
                "ansible_python_interpreter at a Python that has it")


def require_corvane(module):
    """Fails the task, naming how to install the package, unless it imported."""
    if corvane is None:
        module.fail_json(msg="The Python package corvane is missing on %s for %s (%s): %s."
                         % (platform.node(), sys.executable, IMPORT_ERROR, INSTALL_HINT))
