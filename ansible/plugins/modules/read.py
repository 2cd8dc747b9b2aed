#!/usr/bin/python
# Reads an INI file's sections, keys and values, changing nothing.

from __future__ import annotations

DOCUMENTATION = r'''
module: read
short_description: Read the sections, keys and values of an INI file
description:
  - Returns the sections of an INI file with their keys and values, in file
    order, for C(register); it never changes the file.
  - Names are spelt as the file spells them. Where the file repeats a section
    or a key, the first one is returned, the one the file's readers read.
  - A value that is not UTF-8 text fails the task rather than being returned
    altered.
options:
  path:
    description:
      - The INI file, used exactly as given (no extension is added). It must
        be there.
    type: path
    required: true
  section:
    description:
      - Read only this section, named in any case. Without it, every section
        is read.
    type: str
  dialect:
    description:
      - Read the file as its own program reads it, C(profile) being the Windows
        profile functions' rules; a key without a value (a flag) reads as
        C("").
    type: str
    choices: [profile, python, php, mysql, ansible]
    default: profile
attributes:
  check_mode:
    support: full
    description: Reads as in a real run.
  diff_mode:
    support: none
    description: Nothing changes, so there is nothing to show.
extends_documentation_fragment:
  - corvane.ini.package
seealso:
  - module: corvane.ini.value
  - module: corvane.ini.section
author:
  - The Corvane authors
'''

EXAMPLES = r'''
- name: Read the whole file
  corvane.ini.read:
    path: /etc/app/app.ini
  register: app

- name: Use a value
  ansible.builtin.debug:
    msg: "the database is at {{ app.sections.db.host }}"

- name: Read one section, in whatever case the file spells it
  corvane.ini.read:
    path: /etc/app/app.ini
    section: cache
  register: cache

- name: Use its keys
  ansible.builtin.debug:
    msg: "the cache holds {{ cache.section.size }} MB"
'''

RETURN = r'''
sections:
  description:
    - Every section, by its name as the file spells it, with its keys and
      their values, in file order.
  returned: when section is not given
  type: dict
  sample: {"db": {"host": "localhost", "port": "5432"}, "Cache": {"size": "10"}}
section:
  description:
    - The keys of I(section) and their values, in file order; an empty mapping
      when the section is not there.
  returned: when section is given
  type: dict
  sample: {"size": "10"}
'''

from ansible.module_utils.basic import AnsibleModule

from ansible_collections.corvane.ini.plugins.module_utils.corvane_package import (
    corvane, require_corvane)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            path=dict(type='path', required=True),
            section=dict(type='str'),
            dialect=dict(type='str', default='profile',
                         choices=['profile', 'python', 'php', 'mysql', 'ansible']),
        ),
        supports_check_mode=True,
    )
    require_corvane(module)
    path, section = module.params['path'], module.params['section']
    try:
        ini = corvane.open(path, dialect=module.params['dialect'])
        if section is None:
            result = dict(sections={name: dict(ini[name].items()) for name in ini.sections()})
        else:
            result = dict(section=dict(ini[section].items()) if ini.has(section) else {})
    except corvane.Error as error:
        module.fail_json(msg=str(error))
    module.exit_json(changed=False, **result)


if __name__ == '__main__':
    main()
