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
      - Required with I(state=present); it may be empty. A line break or other
        control character is refused.
    type: str
  state:
    description:
      - C(present) sets the value, C(absent) removes every line of the key.
    type: str
    choices: [present, absent]
    default: present
extends_documentation_fragment:
  - corvane.ini.file_edit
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
    FILE_OPTIONS, FileEdit, assigned, removed_all)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            section=dict(type='str', required=True),
            key=dict(type='str', required=True, no_log=False),
            value=dict(type='str'),
            state=dict(type='str', choices=['present', 'absent'], default='present'),
            **FILE_OPTIONS),
        required_if=[('state', 'present', ['value'])],
        supports_check_mode=True,
    )
    section, key, value = (module.params[name] for name in ('section', 'key', 'value'))
    present = module.params['state'] == 'present'

    def edit(ini):
        if present:
            return assigned(ini, section, key, value)
        return removed_all(ini.remove, section, key)

    if not present and value is not None:
        module.fail_json(msg="value goes with state=present: state=absent removes the key "
                             "whatever its value.")
    FileEdit(module).run(edit, creates=present)


if __name__ == '__main__':
    main()
