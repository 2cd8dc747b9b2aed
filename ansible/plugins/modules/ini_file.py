#!/usr/bin/python
# The options and results of community.general.ini_file over Corvane's
# editing, so that a playbook moves over by its module's name alone.

from __future__ import annotations

DOCUMENTATION = r'''
module: ini_file
short_description: Manage settings of an INI file, with the options of community.general.ini_file
description:
  - Adds, changes or removes keys, repeated keys, bare keys and sections of an
    INI file, taking the options of C(community.general.ini_file) with their
    meaning and giving its results (C(changed), C(msg), C(path), C(diff)), so
    that a playbook written for that module runs with this module's name.
  - Only the lines concerned change; the differences from
    C(community.general.ini_file) this brings, each deliberate, are listed
    in the collection's docs/ansible.md.
options:
  path:
    description:
      - The INI file; created when missing, unless I(create=false).
    type: path
    required: true
    aliases: [dest]
  section:
    description:
      - The section's name, compared as the dialect compares it (in any case
        in C(ansible), the default). Added when missing and I(state=present).
      - Left out or null, the keys before the first section header, which
        the C(ansible) and C(php) dialects read; in another dialect the task
        fails, saying so.
    type: str
  option:
    description:
      - The key's name. Without it, a task adds (I(state=present)) or removes
        (I(state=absent)) the whole I(section).
    type: str
    aliases: [key]
  value:
    description:
      - The key's value; the same as I(values=[value]).
    type: str
  values:
    description:
      - The key's values, one line each (a key repeated, as pacman.conf's
        C(Include)); duplicates count once.
    type: list
    elements: str
  exclusive:
    description:
      - With I(state=present), the key ends with exactly I(values), its other
        lines go. With I(state=absent), every line of the key goes.
      - With C(false), I(state=present) adds the values the key lacks and
        leaves its other lines, and I(state=absent) removes only the lines
        of I(values).
    type: bool
    default: true
  state:
    description:
      - C(present) sets, C(absent) removes.
    type: str
    choices: [absent, present]
    default: present
  allow_no_value:
    description:
      - Allow a key without a value, its name alone on its line (my.cnf's
        C(skip-name-resolve)); it is set by giving I(option) without
        I(value) or I(values).
    type: bool
    default: false
  modify_inactive_option:
    description:
      - A key that is missing takes the place of its first commented-out line
        in the section (C(# port = 80) becomes C(port = 8080)), rather than
        being added after the section's last key line.
    type: bool
    default: true
  no_extra_spaces:
    description:
      - Write a new key line C(key=value) rather than C(key = value).
    type: bool
    default: false
  ignore_spaces:
    description:
      - Leave a line that differs only in its spacing around C(=). A line this
        module does not change is never respaced, so every run behaves so.
    type: bool
    default: false
  section_has_values:
    description:
      - Which section of the name the task edits, among repeated ones (the one
        whose keys hold these values). The file's readers take every section of
        one name as one; where that section does not hold them, the task
        fails rather than adding another section of the name. A section that
        is not there at all is added with these keys first.
    type: list
    elements: dict
    suboptions:
      option:
        description: The key's name.
        type: str
        required: true
      value:
        description: A value the key must hold.
        type: str
      values:
        description: Values the key must hold.
        type: list
        elements: str
  follow:
    description:
      - Where I(path) is a symbolic link, edit the file it names. With
        C(false) the link is replaced by a file of the edited text, the
        file it named left as it was.
    type: bool
    default: false
  dialect:
    description:
      - How the file is read and edited. C(ansible), the default, reads the
        files this module's users edit as they have them, C(#) and C(;)
        comment lines, bare keys, repeated keys and keys before the first
        section, values as written and names in any case; C(profile),
        C(python), C(php) and C(mysql) as in the collection's other modules.
    type: str
    choices: [profile, python, php, mysql, ansible]
    default: ansible
extends_documentation_fragment:
  - ansible.builtin.files
  - corvane.ini.file_edit
  - corvane.ini.package
seealso:
  - module: corvane.ini.value
  - module: corvane.ini.section
author:
  - The Corvane authors
'''

EXAMPLES = r'''
- name: Set a key in the drinks section, keeping a copy of the file first
  corvane.ini.ini_file:
    path: /etc/conf
    section: drinks
    option: fav
    value: lemonade
    mode: "0600"
    backup: true

- name: Give a repeated key one more value, keeping its others
  corvane.ini.ini_file:
    path: /etc/pacman.conf
    section: custom
    option: Include
    value: /etc/pacman.d/custom
    exclusive: false

- name: Turn on a bare key of my.cnf
  corvane.ini.ini_file:
    path: /etc/mysql/my.cnf
    section: mysqld
    option: skip-name-resolve
    allow_no_value: true
'''

RETURN = r'''
msg:
  description: What the task did.
  returned: always
  type: str
  sample: option added
path:
  description: The file, as given.
  returned: always
  type: str
  sample: /etc/conf
backup_file:
  description: The copy made before the edit, when I(backup) was asked for and the file changed.
  returned: changed and backup
  type: str
diff:
  description: The file's text before and after the edit, in diff mode.
  returned: diff mode
  type: dict
'''

from ansible.module_utils.basic import AnsibleModule

from ansible_collections.corvane.ini.plugins.module_utils.file_edit import (
    FILE_OPTIONS, FileEdit)
from ansible_collections.corvane.ini.plugins.module_utils.ini_file_edit import IniFileEdit


def main():
    module = AnsibleModule(
        argument_spec=dict(
            FILE_OPTIONS,
            path=dict(type='path', required=True, aliases=['dest']),
            dialect=dict(type='str', default='ansible',
                         choices=['profile', 'python', 'php', 'mysql', 'ansible']),
            section=dict(type='str'),
            option=dict(type='str', aliases=['key'], no_log=False),
            value=dict(type='str'),
            values=dict(type='list', elements='str'),
            exclusive=dict(type='bool', default=True),
            state=dict(type='str', choices=['absent', 'present'], default='present'),
            allow_no_value=dict(type='bool', default=False),
            modify_inactive_option=dict(type='bool', default=True),
            no_extra_spaces=dict(type='bool', default=False),
            ignore_spaces=dict(type='bool', default=False),
            section_has_values=dict(type='list', elements='dict', options=dict(
                option=dict(type='str', required=True, no_log=False),
                value=dict(type='str'),
                values=dict(type='list', elements='str'),
            ), mutually_exclusive=[('value', 'values')]),
            follow=dict(type='bool', default=False),
        ),
        mutually_exclusive=[('value', 'values')],
        add_file_common_args=True,
        supports_check_mode=True,
    )
    file_edit = FileEdit(module)
    with file_edit.failing():
        task = IniFileEdit(module.params)
    file_edit.run(task.edit, creates=task.creates, extra=task.result,
                  follow=module.params['follow'])


if __name__ == '__main__':
    main()
