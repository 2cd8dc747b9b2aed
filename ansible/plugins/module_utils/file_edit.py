# One task's edit of one INI file, through the corvane package. The edit runs
# first on a private copy of the file: its text gives check mode its answer
# and diff mode its after, with the package's own editing, and a name or
# value the file cannot hold is refused there, before the file is touched.
# The real run then makes the same edit on the file itself, where every
# write is locked and atomic, so that hosts editing one file lose nothing.

from __future__ import annotations

import contextlib
import os
import shutil

from ansible_collections.corvane.ini.plugins.module_utils.corvane_package import (
    corvane, require_corvane)

# The options of every module that edits a file; documented in the
# corvane.ini.file_edit fragment.
FILE_OPTIONS = dict(
    path=dict(type='path', required=True),
    dialect=dict(type='str', default='profile', choices=['profile', 'python', 'php', 'mysql', 'ansible']),
    create=dict(type='bool', default=True),
    backup=dict(type='bool', default=False),
    mode=dict(type='raw'),
    owner=dict(type='str'),
    group=dict(type='str'),
)

# The options of the modules that write key lines (value, section),
# documented in the corvane.ini.key_lines fragment.
KEY_LINE_OPTIONS = dict(
    uncomment=dict(type='bool', default=False),
    spacing=dict(type='str', default='file', choices=['file', 'spaced', 'tight']),
)

# What corvane's set and add take for each spacing.
SPACED = {'file': None, 'spaced': True, 'tight': False}

# A new file that is to get a mode of its own starts readable by its owner
# only, so that no one else reads what is written before that mode is set.
PRIVATE_MODE = 0o600


class Refused(Exception):
    """A bad input the module itself finds, before anything is written."""


class FileEdit:
    """The edit of the task's file at module.params['path']."""

    def __init__(self, module):
        require_corvane(module)
        self.module = module
        self.path = module.params['path']
        self.dialect = module.params['dialect']
        self._private = []

    def private_file(self, name):
        """A path in the task's private directory, which the module removes
        when it exits; an error that names it names the task's file."""
        path = os.path.join(self.module.tmpdir, name)
        self._private.append(path)
        return path

    def run(self, edit, creates, extra=dict, follow=True):
        """Exits the module with the result of edit, a function of an open
        corvane.IniFile that makes the task's changes and answers whether it
        made any, and the fields extra() then gives. A missing file is made
        only where creates is true, and otherwise is no change. Without
        follow, a path that is a symbolic link is replaced by a file of the
        edited text rather than edited through."""
        module = self.module
        result = dict(path=self.path)
        with self.failing():
            ini = self._existing()
            if ini is None and not creates:
                module.exit_json(changed=False, **result, **extra())
            if ini is None:
                self._refuse_creating()
            before, after, changed = self._planned(edit, ini is not None)
            if module._diff:
                result['diff'] = dict(before=_shown(before), after=_shown(after),
                                      before_header=self.path, after_header=self.path)
            if not module.check_mode:
                if changed and ini is not None and module.params['backup']:
                    result['backup_file'] = module.backup_local(self.path)
                if not follow and os.path.islink(self.path):
                    if changed:
                        module.atomic_move(self._planned_copy, self.path,
                                           unsafe_writes=module.params.get('unsafe_writes'))
                else:
                    if ini is None:
                        ini = self._created()
                    changed = edit(ini)
            if os.path.exists(self.path):
                file_args = module.load_file_common_arguments(module.params)
                changed = module.set_fs_attributes_if_different(file_args, changed)
            result.update(extra())
        module.exit_json(changed=changed, **result)

    @contextlib.contextmanager
    def failing(self):
        """Fails the task with the message of an error raised inside."""
        try:
            yield
        except (corvane.Error, Refused) as error:
            message = str(error)
            for private in self._private:
                message = message.replace(private, self.path)
            self.module.fail_json(msg=message)

    def _existing(self):
        """The file, open; None when it is missing."""
        try:
            return corvane.open(self.path, dialect=self.dialect)
        except corvane.MissingFileError:
            return None

    def _refuse_creating(self):
        if not self.module.params['create']:
            raise Refused("The file '%s' does not exist, and create is false." % self.path)
        directory = os.path.dirname(os.path.abspath(self.path))
        if not os.path.isdir(directory):
            raise Refused("The file '%s' cannot be created: its directory '%s' does not exist."
                          % (self.path, directory))

    def _planned(self, edit, exists):
        """The file's bytes before and after the edit, made on a private copy,
        and whether the edit changed anything."""
        copy = self._planned_copy = self.private_file('planned.ini')
        if exists:
            try:
                shutil.copyfile(self.path, copy)
            except OSError as error:
                raise Refused("The file '%s' could not be read: %s." % (self.path, error.strerror))
        else:
            open(copy, 'xb').close()
        before = _bytes_of(copy)
        changed = edit(corvane.open(copy, dialect=self.dialect))
        return before, _bytes_of(copy), changed

    def _created(self):
        if self.module.params['mode'] is not None:
            try:
                os.close(os.open(self.path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, PRIVATE_MODE))
            except FileExistsError:
                pass  # another host made it meanwhile: its mode is set below
            except OSError as error:
                raise Refused("The file '%s' cannot be created: %s." % (self.path, error.strerror))
        return corvane.open_or_create(self.path, dialect=self.dialect)


def assigned(ini, section, key, value, uncomment=False, spacing='file'):
    """Sets the key's value unless it holds it already; whether it did. A
    value of None makes the key one without a value (its name alone on its
    line), a list its values, one line each."""
    if isinstance(value, list):
        held = ini.getlist(section, key) == value
    elif value is None:
        held = ini.has(section, key) and ini.get(section, key, fallback=None) is None
    else:
        held = ini.get(section, key, fallback=None) == value
    if held:
        return False
    ini.set(section, key, value, uncomment=uncomment, spaced=SPACED[spacing])
    return True


def removed_all(remove, *names):
    """Calls remove (an IniFile's remove or remove_section) with names until
    it finds nothing more to remove, since each removal uncovers the next
    line of the name, which would then be read; whether it removed any."""
    removed = False
    while remove(*names):
        removed = True
    return removed


def _bytes_of(path):
    with open(path, 'rb') as file:
        return file.read()


def _shown(text):
    """A file's bytes as diff mode shows them."""
    return text.decode('utf-8', errors='replace')
