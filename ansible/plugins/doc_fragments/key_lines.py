# The options of the modules that write key lines (value, section;
# module_utils/file_edit.py's KEY_LINE_OPTIONS).


class ModuleDocFragment(object):
    DOCUMENTATION = r'''
options:
  uncomment:
    description:
      - A key that is not there takes the place of its first commented-out
        line in the section (C(;date.timezone =), C(# max_connections = 100),
        C(#skip-name-resolve)), rather than being added after the section's
        last key line.
    type: bool
    default: false
  spacing:
    description:
      - How a key line that is written is spaced. C(file), the default, as
        most of the section's key lines are (else the file's); C(spaced)
        C(key = value); C(tight) C(key=value). A line that is there already
        keeps its own spacing when only its value changes.
    type: str
    choices: [file, spaced, tight]
    default: file
'''
