#!/usr/bin/python
# Makes a managed machine ready for the collection's other modules: installs
# Corvane's Python package there from a file on the controller.

from __future__ import annotations

DOCUMENTATION = r'''
module: prepare
short_description: Install Corvane's Python package on a managed machine, from a file on the controller
description:
  - Installs Corvane's Python package for one interpreter of the managed
    machine, from the Debian package (C(make deb)) for Debian's
    C(/usr/bin/python3), or from a wheel for a venv's interpreter, so that
    the collection's other modules run there.
  - Nothing is done where that interpreter has the package's version already;
    a machine is made ready in one task, before the others.
  - What it cannot do fails the task with a message that says why (a file
    that is not Corvane's package, a wheel for Debian's own python3 (whose
    packages dpkg manages), a Debian package for another interpreter, a
    Debian package without root, dependencies dpkg finds missing).
  - The module itself needs no Corvane on the managed machine.
options:
  src:
    description:
      - The package file on the controller, C(corvane_VERSION_ARCH.deb) or
        C(corvane-VERSION-...whl); a relative path is looked for as
        M(ansible.builtin.copy) looks for one (the role's or playbook's
        C(files)).
    type: path
    required: true
  python:
    description:
      - The interpreter to make ready; by default the one that runs the task
        (C(ansible_python_interpreter)).
    type: path
  root:
    description:
      - Install the Debian package into this directory, with a package
        database of its own (C(dpkg --root)), as for an image being built,
        rather than into the machine's system. The interpreter is then not
        tried.
    type: path
requirements:
  - For a Debian package, C(dpkg) on the managed machine; for a wheel, C(pip)
    in the venv (as C(python3 -m venv) gives it).
attributes:
  check_mode:
    support: full
    description: Tells whether the package would be installed; installs nothing.
  diff_mode:
    support: none
author:
  - The Corvane authors
'''

EXAMPLES = r'''
- name: Make the hosts ready for corvane.ini, from the package built on the controller
  become: true
  corvane.ini.prepare:
    src: build/dist/corvane_1.1.0_amd64.deb

- name: Or for a venv's interpreter, from a wheel
  corvane.ini.prepare:
    src: dist/corvane-1.1.0-cp311-cp311-linux_x86_64.whl
    python: /opt/app/venv/bin/python
'''

RETURN = r'''
msg:
  description: What was done, or found done already.
  returned: always
  type: str
  sample: installed corvane 1.1.0 for /usr/bin/python3
version:
  description: The package's version, from its file.
  returned: success
  type: str
  sample: 1.1.0
'''

import os
import sys

from ansible.module_utils.basic import AnsibleModule

# The interpreter the Debian package serves.
DEBIAN_PYTHON = '/usr/bin/python3'
# What a Python prints: its corvane's version, or nothing.
VERSION_OF_CORVANE = ("import importlib.metadata as m\n"
                      "try:\n    print(m.version('corvane'))\n"
                      "except m.PackageNotFoundError:\n    pass\n")
# Which a Python is: a venv's, which pip installs into; Debian's own, whose
# packages dpkg installs; or another.
KIND = ("import sys\n"
        "print('venv' if sys.prefix != sys.base_prefix else\n"
        "      'debian' if sys.prefix == '/usr' and sys.executable.startswith('/usr/bin/') else\n"
        "      'other')")


class Prepare:

    def __init__(self, module):
        self.module = module
        self.src = module.params['src']
        self.python = module.params['python'] or sys.executable
        self.root = module.params['root']

    def fail(self, message):
        self.module.fail_json(msg=message)

    def output(self, *argv, what):
        """The command's output; fails the task, saying what failed, unless it succeeds."""
        rc, out, err = self.module.run_command(list(argv))
        if rc != 0:
            self.fail("%s failed (%s): %s" % (what, ' '.join(argv), (err or out).strip()))
        return out.strip()

    def run(self):
        name = os.path.basename(self.src)
        if name.endswith('.deb'):
            version, installed, install = self._debian()
        elif name.endswith('.whl'):
            version, installed, install = self._wheel(name)
        else:
            self.fail("src: '%s' is neither a Debian package (.deb) nor a wheel (.whl)." % name)
        target = self.root or self.python
        if installed == version:
            self.module.exit_json(changed=False, version=version,
                                  msg="corvane %s is there already for %s" % (version, target))
        if not self.module.check_mode:
            install()
            self._check_importable(version)
        self.module.exit_json(changed=True, version=version,
                              msg="installed corvane %s for %s" % (version, target))

    def _debian(self):
        if self.module.params['root'] is None:
            if self._kind() != 'debian':
                self.fail("The Debian package serves Debian's %s, not %s: give a wheel for "
                          "that interpreter." % (DEBIAN_PYTHON, self.python))
            if os.geteuid() != 0:
                self.fail("Installing a Debian package needs root: give the task become: true.")
        package = self.output('dpkg-deb', '--field', self.src, 'Package',
                              what="Reading the Debian package")
        if package != 'corvane':
            self.fail("src: '%s' is the Debian package '%s', not corvane."
                      % (os.path.basename(self.src), package))
        version = self.output('dpkg-deb', '--field', self.src, 'Version',
                              what="Reading the Debian package")
        rc, out, _ = self.module.run_command(
            ['dpkg-query', *self._root_options()[:1], '-W', '-f', '${db:Status-Abbrev}${Version}',
             'corvane'])
        installed = out[3:].strip() if rc == 0 and out.startswith('ii ') else None

        def install():
            self.output('dpkg', *self._root_options(), '--install', self.src,
                        what="Installing the Debian package")
        return version, installed, install

    def _root_options(self):
        """dpkg's options for the root, where one is given; the first is
        dpkg-query's too."""
        if self.root is None:
            return []
        options = ['--root=%s' % self.root, '--log=/dev/null', '--force-script-chrootless']
        return options + (['--force-not-root'] if os.geteuid() != 0 else [])

    def _wheel(self, name):
        parts = name[:-len('.whl')].split('-')
        if len(parts) < 5 or parts[0] != 'corvane':
            self.fail("src: '%s' is not a wheel of corvane (corvane-VERSION-...whl)." % name)
        if self.root is not None:
            self.fail("root goes with a Debian package; a wheel installs for its python.")
        if self._kind() != 'venv':
            self.fail("%s is no venv's interpreter: a wheel installs into a venv (Debian's own "
                      "python3 takes the Debian package)." % self.python)
        version = parts[1]
        installed = self.output(self.python, '-c', VERSION_OF_CORVANE,
                                what="Asking the interpreter") or None

        def install():
            self.output(self.python, '-m', 'pip', 'install', '--no-index', '--no-deps',
                        '--force-reinstall', self.src, what="Installing the wheel")
        return version, installed, install

    def _kind(self):
        return self.output(self.python, '-c', KIND, what="Asking the interpreter")

    def _check_importable(self, version):
        if self.root is not None:
            return
        found = self.output(self.python, '-c', "import corvane; print(corvane.__version__)",
                            what="Importing corvane after the install")
        if found != version:
            self.fail("After the install %s has corvane %s, not %s." % (self.python, found,
                                                                         version))


def main():
    module = AnsibleModule(
        argument_spec=dict(
            src=dict(type='path', required=True),
            python=dict(type='path'),
            root=dict(type='path'),
        ),
        supports_check_mode=True,
    )
    Prepare(module).run()


if __name__ == '__main__':
    main()
