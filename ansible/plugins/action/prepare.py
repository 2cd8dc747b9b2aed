# corvane.ini.prepare's controller side: sends the package file (src, on
# the controller) to the managed machine, where the module installs it.

from __future__ import annotations

import os

from ansible.errors import AnsibleError
from ansible.plugins.action import ActionBase


class ActionModule(ActionBase):

    TRANSFERS_FILES = True

    def run(self, tmp=None, task_vars=None):
        result = super().run(tmp, task_vars)
        args = dict(self._task.args)
        source = args.get('src')
        if not source:
            return dict(result, failed=True, msg="src is required: the package file on the "
                                                 "controller (a .deb or a .whl).")
        try:
            source = self._find_needle('files', source)
        except AnsibleError as error:
            return dict(result, failed=True,
                        msg="src: no such file on the controller: %s" % error)
        remote = self._connection._shell.join_path(self._connection._shell.tmpdir,
                                                   os.path.basename(source))
        self._transfer_file(source, remote)
        self._fixup_perms2((self._connection._shell.tmpdir, remote))
        args['src'] = remote
        result.update(self._execute_module(module_name='corvane.ini.prepare', module_args=args,
                                           task_vars=task_vars))
        self._remove_tmp_path(self._connection._shell.tmpdir)
        return result
