# What a task of corvane.ini.ini_file asks, in the terms of
# community.general.ini_file, as edits of a corvane.IniFile, and the
# message that module gives for each outcome.

from __future__ import annotations

from ansible_collections.corvane.ini.plugins.module_utils.file_edit import (
    Refused, removed_all)

# The dialects that read keys before the first header, as the section "".
NAMELESS_DIALECTS = ('ansible', 'php')


def distinct(values):
    """values without repeats, in their first order."""
    seen = []
    for value in values:
        if value not in seen:
            seen.append(value)
    return seen


class IniFileEdit:
    """One task's edit, from the module's parameters; edit(ini) makes it and
    answers whether it changed anything, result() the task's msg."""

    def __init__(self, params):
        self.section = params['section'] or ''
        self.option = params['option']
        self.present = params['state'] == 'present'
        self.exclusive = params['exclusive']
        self.uncomment = params['modify_inactive_option']
        self.spaced = not params['no_extra_spaces']
        self.dialect = params['dialect']
        values = [params['value']] if params['value'] is not None else params['values'] or []
        self.values = distinct(values)
        self.required = [(entry['option'], distinct(
            [entry['value']] if entry['value'] is not None else entry['values'] or []))
            for entry in params['section_has_values'] or []]
        self.msg = 'OK'
        self._refuse_what_cannot_be(params['allow_no_value'])

    @property
    def creates(self):
        """Whether the task may make a missing file."""
        return self.present

    def result(self):
        return dict(msg=self.msg)

    def _refuse_what_cannot_be(self, allow_no_value):
        if self.present and self.option is not None and not self.values and not allow_no_value:
            raise Refused("option '%s' needs value or values with state=present, or "
                          "allow_no_value=true for a key without one." % self.option)
        if not self.section and self.dialect not in NAMELESS_DIALECTS:
            raise Refused("section is left out, which names the keys before the first "
                          "section header: the %s dialect's program reads none there; "
                          "give dialect=%s for such a file." % (self.dialect, NAMELESS_DIALECTS[0]))
        if not self.section and self.option is None:
            raise Refused("section or option is needed: a task without either edits nothing.")

    def edit(self, ini):
        self.msg = 'OK'
        held = not self.section or ini.has(self.section)
        if held and not self._holds_required(ini):
            if self.present:
                raise Refused("The section '%s' of '%s' does not hold the keys of "
                              "section_has_values; its readers take every section of that "
                              "name as one, so no other one is added." % (self.section, ini.path))
            return False
        if not self.present:
            return self._removed(ini, held)
        if not held:
            return self._section_added(ini)
        if self.option is None:
            return False
        return self._option_set(ini)

    def _holds_required(self, ini):
        for option, values in self.required:
            held = ini.getlist(self.section, option)
            if not held or any(value not in held for value in values):
                return False
        return True

    def _removed(self, ini, held):
        if not held:
            return False
        if self.option is None:
            removed = removed_all(ini.remove_section, self.section)
            self.msg = 'section removed' if removed else 'OK'
            return removed
        if self.exclusive or not self.values:
            removed = removed_all(ini.remove, self.section, self.option)
        else:
            removed = False
            for value in self.values:
                removed |= ini.remove(self.section, self.option, value)
        if removed:
            self.msg = 'option changed'
        return removed

    def _section_added(self, ini):
        if self.option is None and not self.required:
            ini.add_section(self.section)
            self.msg = 'only section added'
            return True
        for option, values in self.required:
            for value in values:
                ini.add(self.section, option, value, spaced=self.spaced)
        if self.option is not None:
            self._write(ini, [])
        self.msg = 'section and option added' if self.option is not None else 'only section added'
        return True

    def _option_set(self, ini):
        held = ini.getlist(self.section, self.option)
        wanted = self.values or [None]
        if self.exclusive:
            if sorted(held, key=repr) == sorted(wanted, key=repr):
                return False
        elif all(value in held for value in wanted):
            return False
        self._write(ini, held)
        # As the peer tells it: a change where the lines already there could
        # take every missing value, an addition where a line had to be added.
        missing = [value for value in wanted if value not in held]
        unwanted = [value for value in held if value not in wanted] if self.exclusive else []
        self.msg = 'option added' if len(missing) > len(unwanted) else 'option changed'
        return True

    def _write(self, ini, held):
        """Makes the key hold the values (or be a key without a value), where
        it holds held now, in one write of the file: a single value in place
        of the key's one line or of its commented-out one, else the lines of
        values no longer wanted removed and new ones added after the key's
        last line (or the section's)."""
        section, option, spaced = self.section, self.option, self.spaced
        if not self.values:
            if self.exclusive and any(value is not None for value in held):
                removed_all(ini.remove, section, option)
                held = []
            if None not in held:
                ini.set(section, option, None, uncomment=self.uncomment)
            return
        if len(self.values) == 1 and len(held) <= 1 and (self.exclusive or not held):
            ini.set(section, option, self.values[0], uncomment=self.uncomment, spaced=spaced)
            return
        missing = [value for value in self.values if value not in held]
        if None in held and not self.exclusive:
            # A key without a value beside values: no one write holds both.
            for value in missing:
                ini.add(section, option, value, spaced=spaced)
            return
        kept = self.values if self.exclusive else held + missing
        ini.set(section, option, kept, spaced=spaced)
