#!/usr/bin/python
# Sets or removes one key of one section of an INI file.

from __future__ import annotations

DOCUMENTATION = r'''
module: value
short_description: Set or remove one key of an INI file, changing no other byte
description:
  - Sets the value of a key in a section of an INI file, adding the key and the
    section when they are not there, or removes the key.
  - A key that already holds the value is no change; so is removing a key, a
    section or a file that is not there.
options:
  section:
    description:
      - The section's name, in any case.
      - The empty name, C(""), is the keys before the first section
        header, where the I(dialect) reads them (C(php)).
    type: str
    required: true
  key:
    description:
      - The key's name, in any case. It may not hold C(=), a line break, or
        start with C([) or C(;).
    type: str
    required: true
  value:
    description:
      - The value, written as given; a value with blanks at either end or in
        quotes is written so that it reads back as given.
      - With I(state=present) one of I(value), I(values) and I(flag) is
        required; the value may be empty. A line break or other control
        character is refused.
      - With I(state=absent), only the key's lines of this value go.
    type: str
  values:
    description:
      - The key's values, one line each, where the I(dialect) reads a key
        repeated (C(mysql), C(php), C(profile)); lines of these values stay
        where they are, the key's other lines go, and values not yet there
        are added after the key's last line.
      - With I(state=absent), only the key's lines of these values go.
    type: list
    elements: str
  flag:
    description:
      - With C(true), the key is one without a value, its name alone on its
        line (my.cnf's C(skip-name-resolve)), where the I(dialect) reads such
        keys (C(python), C(mysql)).
    type: bool
  state:
    description:
      - C(present) sets the value, C(absent) removes every line of the key, or
        with I(value) or I(values) only those values' lines.
    type: str
    choices: [present, absent]
    default: present
extends_documentation_fragment:
  - corvane.ini.file_edit
  - corvane.ini.key_lines
  - corvane.ini.package
seealso:
  - module: corvane.ini.section
  - module: corvane.ini.read
author:
  - The Corvane authors
'''

EXAMPLES = r'''
- name: Point the cache at the new port, in whatever case the file spells [Cache]
  corvane.ini.value:
    path: /etc/app/app.ini
    section: cache
    key: port
    value: "5433"

- name: Drop a setting, keeping a copy of the file first
  corvane.ini.value:
    path: /etc/app/app.ini
    section: db
    key: legacy_mode
    state: absent
    backup: true

- name: Turn on a bare key of my.cnf, in place of its commented-out line if it has one
  corvane.ini.value:
    path: /etc/mysql/my.cnf
    dialect: mysql
    section: mysqld
    key: skip-name-resolve
    flag: true
    uncomment: true

- name: Give pacman's repository these mirror lists, one Include line each
  corvane.ini.value:
    path: /etc/pacman.conf
    dialect: mysql
    section: custom
    key: Include
    values:
      - /etc/pacman.d/mirrorlist
      - /etc/pacman.d/custom

- name: Keep a secret readable by its owner only, in a file that must be there already
  corvane.ini.value:
    path: /etc/app/secrets.ini
    section: db
    key: password
    value: "{{ db_password }}"
    create: false
    mode: "0600"
  no_log: true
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

from ansible_collections.corvane.ini.plugins.module_utils.file_edit import (
    FILE_OPTIONS, KEY_LINE_OPTIONS, FileEdit, assigned, removed_all)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            section=dict(type='str', required=True),
            key=dict(type='str', required=True, no_log=False),
            value=dict(type='str'),
            values=dict(type='list', elements='str'),
            flag=dict(type='bool'),
            state=dict(type='str', choices=['present', 'absent'], default='present'),
            **KEY_LINE_OPTIONS,
            **FILE_OPTIONS),
        required_if=[('state', 'present', ['value', 'values', 'flag'], True)],
        mutually_exclusive=[('value', 'values', 'flag')],
        supports_check_mode=True,
    )
    params = module.params
    section, key = params['section'], params['key']
    present = params['state'] == 'present'
    if params['flag'] is not None and not (params['flag'] and present):
        module.fail_json(msg="flag goes with true and state=present: state=absent removes the "
                             "key whatever its lines.")
    wanted = params['value'] if params['values'] is None else params['values']

    def edit(ini):
        if present:
            return assigned(ini, section, key, wanted, params['uncomment'], params['spacing'])
        if wanted is None:
            return removed_all(ini.remove, section, key)
        removed = False
        for value in [wanted] if isinstance(wanted, str) else wanted:
            removed |= ini.remove(section, key, value)
        return removed

    FileEdit(module).run(edit, creates=present)


if __name__ == '__main__':
    main()
