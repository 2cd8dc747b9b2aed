#!/usr/bin/python
# Makes a section of an INI file hold given keys, or removes it.

from __future__ import annotations

DOCUMENTATION = r'''
module: section
short_description: Set the keys of an INI file's section, or remove the section
description:
  - Sets keys of a section of an INI file, adding the section when it is not
    there, and with I(exclusive) removes the section's other keys; or removes
    the section with all its lines.
  - Keys that already hold their values are no change; so is removing a
    section or a file that is not there.
  - Each key set or removed is one write of the file, locked and atomic; all
    of them are tried on a private copy first, so that a value the file
    cannot hold fails the task before the file is touched.
options:
  section:
    description:
      - The section's name, in any case.
    type: str
    required: true
  values:
    description:
      - The keys to set in the section and their values, as I(corvane.ini.value)
        sets each. A value is text, and a number is written as its digits; a
        list of text gives the key one line of each (a repeated key), and no
        value (C(~), null) makes it a key without a value, its name alone on
        its line, each where the I(dialect) reads such keys. A boolean is
        refused, so quote it.
      - Two names that differ only in case or outer blanks are refused, since
        they name one key.
      - A section that is not there is added with its keys, or without any
        when I(values) is left out or empty.
    type: dict
  exclusive:
    description:
      - Also remove every key of the section that I(values) does not name.
    type: bool
    default: false
  state:
    description:
      - C(present) sets the keys, C(absent) removes every section of the name
        with all its lines.
    type: str
    choices: [present, absent]
    default: present
extends_documentation_fragment:
  - corvane.ini.file_edit
  - corvane.ini.key_lines
  - corvane.ini.package
seealso:
  - module: corvane.ini.value
  - module: corvane.ini.read
author:
  - The Corvane authors
'''

EXAMPLES = r'''
- name: Give the database section these keys, leaving its others
  corvane.ini.section:
    path: /etc/app/app.ini
    section: db
    values:
      host: db.internal
      port: "5432"

- name: Make the cache section hold exactly these keys
  corvane.ini.section:
    path: /etc/app/app.ini
    section: Cache
    values:
      size: "64"
    exclusive: true

- name: Give my.cnf's server section a bare key and a repeated one
  corvane.ini.section:
    path: /etc/mysql/my.cnf
    dialect: mysql
    section: mysqld
    values:
      skip-name-resolve: ~
      plugin-load-add: [ha_connect.so, auth_pam.so]

- name: Make sure an empty section is there
  corvane.ini.section:
    path: /etc/app/app.ini
    section: plugins

- name: Remove a section with its keys and comments inside it
  corvane.ini.section:
    path: /etc/app/app.ini
    section: legacy
    state: absent
'''

RETURN = r'''
path:
  description: The file, as given.
  returned: always
  type: str
  sample: /etc/app/app.ini
backup_file:
  description: The copy made before the edit, when I(backup) was asked for and the file changed.
  returned: changed and backup
  type: str
  sample: /etc/app/app.ini.2071.2026-05-04@10:21:07~
diff:
  description: The file's text before and after the edit, in diff mode.
  returned: diff mode
  type: dict
'''

from ansible.module_utils.basic import AnsibleModule

from ansible_collections.corvane.ini.plugins.module_utils.corvane_package import corvane
from ansible_collections.corvane.ini.plugins.module_utils.file_edit import (
    FILE_OPTIONS, KEY_LINE_OPTIONS, FileEdit, Refused, assigned, removed_all)


def text_of(module, key, value):
    """The value as text; fails the task for one that is not."""
    if isinstance(value, bool) or not isinstance(value, (str, int, float)):
        module.fail_json(msg="values: the value of '%s' is a %s, not text: quote it to "
                             "write it as it reads." % (key, type(value).__name__))
    return str(value)


def text_values(module):
    """values with each value as text, a list of them, or None for a key
    without a value; fails the task for one that is none of these."""
    values = {}
    for key, value in (module.params['values'] or {}).items():
        if isinstance(value, list):
            values[key] = [text_of(module, key, item) for item in value]
        elif value is not None:
            values[key] = text_of(module, key, value)
        else:
            values[key] = None
    return values


def main():
    module = AnsibleModule(
        argument_spec=dict(
            section=dict(type='str', required=True),
            values=dict(type='dict'),
            exclusive=dict(type='bool', default=False),
            state=dict(type='str', choices=['present', 'absent'], default='present'),
            **KEY_LINE_OPTIONS,
            **FILE_OPTIONS),
        supports_check_mode=True,
    )
    section = module.params['section']
    exclusive = module.params['exclusive']
    present = module.params['state'] == 'present'
    if not present and (module.params['values'] is not None or exclusive):
        module.fail_json(msg="values and exclusive go with state=present: state=absent "
                             "removes the whole section.")
    values = text_values(module)
    file_edit = FileEdit(module)

    # The keys values names, in a file of their own, which then tells which
    # names of the file's section are among them as the file compares names.
    with file_edit.failing():
        wanted = corvane.open_or_create(file_edit.private_file('wanted.ini'),
                                        dialect=file_edit.dialect)
        for key, value in values.items():
            if wanted.has(section, key):
                raise Refused("values names the key '%s' more than once: key names compare "
                              "ignoring case and blanks at either end." % key)
            wanted.set(section, key, value)

    def edit(ini):
        if not present:
            return removed_all(ini.remove_section, section)
        if not values and not ini.has(section):
            return ini.add_section(section)
        changed = False
        for key, value in values.items():
            changed |= assigned(ini, section, key, value, module.params['uncomment'],
                                module.params['spacing'])
        if exclusive:
            for key in ini.keys(section):
                if not wanted.has(section, key):
                    changed |= removed_all(ini.remove, section, key)
        return changed

    file_edit.run(edit, creates=present)


if __name__ == '__main__':
    main()
