#!/usr/bin/env python3
"""The corvane command as a shell user runs it.

Each row runs one command line in a fresh directory that holds the row's
fixture as FILE (app.ini unless it says otherwise), with the row's bytes
on standard input, and checks stdout, stderr, the exit status and the
bytes of the file afterwards. Then every value of the tricky-values
fixture must read back the same from its dump.

  cli_table.py FIXTURES [--windows] -- COMMAND...

--windows runs only the rows marked for corvane.exe (under Wine, over the
platform's store), reading its CR LF output as LF and leaving out the
checks of file bytes that the platform's store lays out its own way
unless the row gives them.
"""

import argparse
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from typing import Optional

SAME = object()  # the file afterwards: the fixture's bytes, untouched
MISSING = object()  # the file afterwards: not there

FIXTURE = (b'; settings\n[db]\nhost = localhost\nPort=5432\nempty=\n\n'
           b'[web]\nroot="/srv"\n')
WINDOWS_LAYOUT = (b'; settings\r\n[db]\r\nhost=localhost\r\nPort=5432\r\nempty=\r\n'
                  b'[web]\r\nroot="/srv"\r\n')
NOT_WRITTEN = ' The data has not been written.\n'
USAGE = "\nRun 'corvane --help' for the commands.\n"
HELP = object()  # stdout: a usage text


class Mentions(str):
    """stdout: a usage text that holds this."""


@dataclass
class Row:
    name: str
    args: list
    status: int
    stdout: object = ''
    stderr: str = ''
    after: object = SAME
    fixture: Optional[str] = 'app.ini'
    read_only: bool = False  # the fixture without its write permission bits
    # FILE in a directory that its user cannot write; the command runs as
    # nobody when the test runs as root, whom permission bits do not stop.
    unwritable_directory: bool = False
    stdin: bytes = b''
    full_stdout: bool = False  # stdout is /dev/full, which takes no byte
    windows: bool = False  # also run against corvane.exe
    # The file afterwards under Wine, whose store writes the whole file in
    # its own layout (CR LF, no blank lines, no blanks around '=').
    windows_after: Optional[bytes] = None


def Edited(old, new):
    assert old in FIXTURE
    return FIXTURE.replace(old, new)


# What the store writes for an edit, in the file or on standard output.
PORT_SET = Edited(b'Port=5432', b'Port=6000')
USER_ADDED = Edited(b'empty=\n', b'empty=\nuser=admin\n')
PORT_DELETED = Edited(b'Port=5432\n', b'')
WEB_DELETED = b'; settings\n[db]\nhost = localhost\nPort=5432\nempty=\n\n'
LATIN1 = b'[caf\xe9]\nk=\xe9t\xe9\n'
NOT_UTF8 = "The name 'caf\ufffd' in '{}' is not text that UTF-8 can give unchanged.\n"


ROWS = [
    # get
    Row('get', ['get', 'FILE', 'db', 'host'], 0, 'localhost\n', windows=True),
    Row('get_any_case', ['get', 'FILE', 'DB', 'port'], 0, '5432\n', windows=True),
    Row('get_unquotes', ['get', 'FILE', 'web', 'root'], 0, '/srv\n', windows=True),
    Row('get_empty_value', ['get', 'FILE', 'db', 'empty'], 0, '\n'),
    Row('get_missing_key', ['get', 'FILE', 'db', 'user'], 1, windows=True),
    Row('get_missing_section', ['get', 'FILE', 'cache', 'host'], 1),
    Row('get_outer_blanks', ['get', 'FILE', ' db ', '\thost '], 0, 'localhost\n'),
    Row('get_directory', ['get', '.', 'db', 'host'], 3, '',
        "corvane: The path '.' cannot be opened as a file: Is a directory.\n", fixture=None),
    Row('get_missing_file', ['get', 'FILE', 'db', 'host'], 1, '',
        "corvane: The file 'app.ini' does not exist.\n", MISSING, fixture=None,
        windows=True),
    Row('text_not_utf8', ['sections', 'FILE'], 4, '',
        'corvane: ' + NOT_UTF8.format('app.ini'), fixture='latin1.ini'),
    Row('get_default', ['get', 'FILE', 'db', 'user', '--default', 'none'], 0, 'none\n'),
    Row('get_default_of_a_missing_section', ['get', 'FILE', 'cache', 'k', '--default', ''], 0,
        '\n'),
    Row('get_default_where_the_key_is', ['get', 'FILE', 'db', 'host', '--default', 'x'], 0,
        'localhost\n'),
    Row('get_default_where_the_value_is_empty', ['get', 'FILE', 'db', 'empty', '--default', 'x'],
        0, '\n'),
    Row('get_default_of_a_missing_file', ['get', 'FILE', 's', 'k', '--default', 'x'], 1, '',
        "corvane: The file 'app.ini' does not exist.\n", MISSING, fixture=None),
    # standard input and output
    Row('get_stdin', ['get', '-', 'DB', 'port'], 0, '5432\n', stdin=FIXTURE, windows=True),
    Row('get_stdin_missing_key', ['get', '-', 'db', 'user'], 1, stdin=FIXTURE),
    Row('get_stdin_empty', ['get', '-', 'db', 'host'], 1, fixture=None),
    Row('keys_stdin', ['keys', '-', 'db'], 0, 'host\nPort\nempty\n', stdin=FIXTURE),
    Row('sections_stdin', ['sections', '-'], 0, 'db\nweb\n', stdin=FIXTURE),
    Row('dump_stdin', ['dump', '-', '--format', 'json'], 0,
        '{\n  "s": {\n    "k": " v "\n  }\n}\n', stdin=b'[s]\r\nk=" v "\r\n'),
    Row('stdin_not_utf8', ['sections', '-'], 4, '', 'corvane: ' + NOT_UTF8.format('<stdin>'),
        stdin=LATIN1),
    Row('set_stdin', ['set', '-', 'DB', 'port', '6000'], 0, PORT_SET, stdin=FIXTURE),
    Row('set_stdin_new_file', ['set', '-', 's', 'k', 'v'], 0, b'[s]\nk=v\n', fixture=None),
    Row('set_stdin_refused', ['set', '-', 'db', 'host', 'a\nb'], 4, '',
        "corvane: The value specified for Key 'host' in Section 'db' of '<stdin>' "
        'contained illegal characters (ASCII values < 32).' + NOT_WRITTEN, stdin=FIXTURE),
    Row('set_output', ['set', 'FILE', 'DB', 'port', '6000', '--output', '-'], 0, PORT_SET,
        windows=True),
    Row('set_output_new_key', ['set', 'FILE', 'db', 'user', 'admin', '--output', '-'], 0,
        USER_ADDED),
    Row('set_output_new_section', ['set', 'FILE', 'cache', 'size', '10', '--output=-'], 0,
        FIXTURE + b'[cache]\nsize=10\n'),
    Row('set_output_of_a_read_only_file', ['set', 'FILE', 'db', 'port', '6000', '--output', '-'],
        0, PORT_SET, read_only=True),
    Row('set_output_of_a_missing_file', ['set', 'FILE', 's', 'k', 'v', '--output', '-'], 1, '',
        "corvane: The file 'app.ini' does not exist.\n", MISSING, fixture=None),
    Row('set_output_to_a_file', ['set', 'FILE', 's', 'k', 'v', '--output', 'x.ini'], 2, '',
        'corvane: --output: x.ini not in {-}' + USAGE),
    Row('del_stdin', ['del', '-', 'db', 'PORT'], 0, PORT_DELETED, stdin=FIXTURE),
    Row('del_stdin_missing_key', ['del', '-', 'db', 'user'], 1, FIXTURE, stdin=FIXTURE),
    Row('del_output_section', ['del', 'FILE', 'web', '--output', '-'], 0, WEB_DELETED),
    Row('stdout_full', ['dump', 'FILE'], 3, '',
        'corvane: standard output: No space left on device\n', full_stdout=True),
    # A dump that fails on a later value writes none of the earlier ones.
    *(Row(f'dump_{format}_of_a_value_not_utf8', ['dump', 'FILE', '--format', format], 4, '',
          "corvane: The value of Key 'l' in Section 's' of 'app.ini' is not text that UTF-8 "
          'can give unchanged.\n', fixture='latin1_value.ini') for format in ('ini', 'json')),
    # A line without '=' is no key to read or list, yet set and del of its
    # name find it.
    Row('get_bare_line', ['get', 'FILE', 'mysqld', 'skip-name-resolve'], 1, fixture='flag.ini'),
    Row('get_bare_line_default', ['get', 'FILE', 'mysqld', 'skip-name-resolve', '--default', 'd'],
        0, 'd\n', fixture='flag.ini'),
    Row('keys_leave_a_bare_line_out', ['keys', 'FILE', 'mysqld'], 0, 'port\n', fixture='flag.ini'),
    Row('set_bare_line', ['set', 'FILE', 'mysqld', 'skip-name-resolve', '1'], 0,
        after=b'[mysqld]\nskip-name-resolve=1\nport=3306\n', fixture='flag.ini'),
    Row('del_bare_line', ['del', 'FILE', 'mysqld', 'SKIP-name-resolve'], 0,
        after=b'[mysqld]\nport=3306\n', fixture='flag.ini'),
    Row('del_bare_line_stdin', ['del', '-', 'mysqld', 'skip-name-resolve'], 0,
        b'[mysqld]\nport=3306\n', stdin=b'[mysqld]\nskip-name-resolve\nport=3306\n',
        fixture=None),
    # A new key goes after the section's last key line, before the comment
    # that leads into the next header.
    Row('set_new_key_before_a_leading_comment', ['set', '-', 'a', 'y', '2'], 0,
        b'[a]\nx=1\ny=2\n\n; [b] is the backend\n[b]\n',
        stdin=b'[a]\nx=1\n\n; [b] is the backend\n[b]\n', fixture=None),
    # set
    Row('set_existing_key', ['set', 'FILE', 'DB', 'port', '6000'], 0,
        after=PORT_SET, windows=True,
        windows_after=WINDOWS_LAYOUT.replace(b'Port=5432', b'Port=6000')),
    Row('set_new_key', ['set', 'FILE', 'db', 'user', 'admin'], 0, after=USER_ADDED),
    Row('set_new_section', ['set', 'FILE', 'cache', 'size', '10'], 0,
        after=FIXTURE + b'[cache]\nsize=10\n'),
    Row('set_new_file_in_an_unwritable_directory', ['set', 'FILE', 's', 'k', 'v'], 3, '',
        "corvane: Could not create the file 'locked/app.ini': Permission denied.\n", MISSING,
        fixture=None, unwritable_directory=True),
    Row('set_new_file', ['set', 'FILE', 's', 'k', 'v'], 0, after=b'[s]\nk=v\n',
        fixture=None),
    Row('set_outer_blanks', ['set', 'FILE', ' db ', ' port ', '6000'], 0,
        after=Edited(b'Port=5432', b'Port=6000')),
    Row('set_outer_blanks_new_section', ['set', 'FILE', ' cache ', ' size ', '10'], 0,
        after=FIXTURE + b'[cache]\nsize=10\n'),
    Row('set_keeps_blanks', ['set', 'FILE', 'db', 'host', ' spaced '], 0,
        after=Edited(b'localhost', b'" spaced "')),
    Row('set_value_after_dashes', ['set', 'FILE', 'db', 'port', '--', '-1'], 0,
        after=Edited(b'Port=5432', b'Port=-1')),
    Row('set_empty_value', ['set', 'FILE', 'db', 'host', ''], 0,
        after=Edited(b'host = localhost', b'host = ')),
    Row('set_without_value', ['set', 'FILE', 'db', 'host'], 2, '',
        'corvane: VALUE is required' + USAGE),
    Row('set_line_break', ['set', 'FILE', 'db', 'host', 'a\nb'], 4, '',
        "corvane: The value specified for Key 'host' in Section 'db' of 'app.ini' "
        'contained illegal characters (ASCII values < 32).' + NOT_WRITTEN,
        windows=True),
    Row('set_key_with_equals', ['set', 'FILE', 'db', 'a=b', 'v'], 4, '',
        "corvane: The name 'a=b' cannot be written as a key to 'app.ini': a key name "
        "must not contain '='." + NOT_WRITTEN),
    Row('set_value_not_utf8', ['set', 'FILE', 'db', 'host', b'caf\xe9'], 4, '',
        "corvane: The value specified for Key 'host' in Section 'db' of 'app.ini' "
        'is not valid UTF-8.' + NOT_WRITTEN),
    Row('set_missing_directory', ['set', 'no/app.ini', 's', 'k', 'v'], 3, '',
        "corvane: The path 'no/app.ini' could not be found\n", fixture=None),
    Row('set_directory', ['set', '.', 's', 'k', 'v'], 3, '',
        "corvane: The path '.' cannot be opened as a file: Is a directory.\n", fixture=None),
    Row('set_read_only_file', ['set', 'FILE', 'db', 'host', 'x'], 3, '',
        "corvane: Unable to write to the INI file 'app.ini': Read-only file (error code 5).\n",
        read_only=True),
    Row('set_name_with_line_break', ['set', 'FILE', 'db', 'a\nb', 'v'], 4, '',
        "corvane: The name 'a\\nb' contains line breaks or NUL characters and cannot be "
        "written to 'app.ini'." + NOT_WRITTEN),
    # del
    Row('del_key', ['del', 'FILE', 'db', 'PORT'], 0, after=PORT_DELETED, windows=True,
        windows_after=WINDOWS_LAYOUT.replace(b'Port=5432\r\n', b'')),
    Row('del_missing_key', ['del', 'FILE', 'db', 'user'], 1),
    Row('del_section', ['del', 'FILE', 'web'], 0, after=WEB_DELETED),
    Row('del_missing_section', ['del', 'FILE', 'cache'], 1),
    Row('del_missing_file', ['del', 'FILE', 'db'], 1, '',
        "corvane: The file 'app.ini' does not exist.\n", MISSING, fixture=None),
    # listing
    Row('sections', ['sections', 'FILE'], 0, 'db\nweb\n', windows=True),
    Row('keys', ['keys', 'FILE', 'DB'], 0, 'host\nPort\nempty\n', windows=True),
    Row('keys_missing_section', ['keys', 'FILE', 'cache'], 1),
    Row('dump', ['dump', 'FILE'], 0,
        '[db]\nhost=localhost\nPort=5432\nempty=\n\n[web]\nroot=/srv\n', windows=True),
    Row('dump_json', ['dump', 'FILE', '--format', 'json'], 0,
        '{\n  "db": {\n    "host": "localhost",\n    "Port": "5432",\n'
        '    "empty": ""\n  },\n  "web": {\n    "root": "/srv"\n  }\n}\n'),
    Row('dump_empty_file_as_json', ['dump', 'FILE', '--format', 'json'], 0, '{}\n',
        fixture='empty.ini'),
    # usage
    Row('no_command', [], 2, '', 'corvane: A subcommand is required' + USAGE),
    Row('unknown_command', ['frob', 'FILE'], 2, '',
        "corvane: 'frob' is not a command; the commands are get, set, del, sections, keys, "
        "dump.\nRun 'corvane --help' for what each does.\n", windows=True),
    Row('unknown_command_after_an_option', ['--version', 'frob'], 2, '',
        "corvane: 'frob' is not a command; the commands are get, set, del, sections, keys, "
        "dump.\nRun 'corvane --help' for what each does.\n"),
    Row('missing_argument', ['get', 'FILE', 'db'], 2, '', 'corvane: KEY is required' + USAGE,
        windows=True),
    Row('unknown_format', ['dump', 'FILE', '--format', 'xml'], 2, '',
        'corvane: --format: xml not in {ini,json,json-all}' + USAGE),
    # A dialect reads the file as its program does, and edits only their lines.
    Row('dialect_flag', ['--dialect', 'mysql', 'keys', '-', 'mysqld'], 0,
        'skip-name-resolve\nport\n', stdin=b'[mysqld]\nskip-name-resolve\nport=3306\n'),
    Row('dialect_inline_comment', ['--dialect', 'php', 'get', '-', 'PHP', 'max'], 0, '30\n',
        stdin=b'[PHP]\nmax = 30 ; seconds\n'),
    Row('dialect_before_the_first_header', ['--dialect', 'ansible', 'get', '-', '', 'owner'], 0,
        'me\n', stdin=b'# who\nowner = me\n[Drinks]\ncolor = #fff ; hex\n'),
    Row('dialect_value_as_written', ['--dialect', 'ansible', 'get', '-', 'drinks', 'COLOR'], 0,
        '#fff ; hex\n', stdin=b'# who\nowner = me\n[Drinks]\ncolor = #fff ; hex\n'),
    Row('dialect_set_flag', ['--dialect', 'mysql', 'set', '-', 'mysqld', 'skip-networking',
                             '--flag'], 0, '[mysqld]\nport = 1\nskip-networking\n',
        stdin=b'[mysqld]\nport = 1\n'),
    Row('dialect_flag_and_value', ['--dialect', 'mysql', 'set', '-', 's', 'k', 'v', '--flag'], 2,
        '', 'corvane: VALUE excludes --flag' + USAGE, stdin=b'[s]\n'),
    Row('dialect_add_and_get_all', ['--dialect', 'mysql', 'set', '-', 'mysqld',
                                    'plugin-load-add', 'b.so', '--add'], 0,
        '[mysqld]\nplugin-load-add = a.so\nplugin-load-add = b.so\n',
        stdin=b'[mysqld]\nplugin-load-add = a.so\n'),
    Row('get_all', ['get', '-', 's', 'k', '--all'], 0, '1\n2\n', stdin=b'[s]\nk=1\nk=2\n'),
    Row('get_all_missing', ['get', '-', 's', 'x', '--all'], 1, stdin=b'[s]\nk=1\n'),
    Row('del_one_value', ['--dialect', 'mysql', 'del', '-', 's', 'k', '--value', '1'], 0,
        '[s]\nk = 2\n', stdin=b'[s]\nk = 1\nk = 2\n'),
    Row('set_uncomment', ['--dialect', 'php', 'set', 'FILE', 'Date', 'date.timezone', 'UTC',
                          '--uncomment'], 0,
        after=b'[Date]\ndate.timezone = UTC\nx = 1\n', fixture='php.ini'),
    Row('dialect_refused', ['--dialect', 'php', 'set', '-', 's', 'f', '--flag'], 4, '',
        "corvane: The php dialect cannot read back that edit of Key 'f' in Section 's' of "
        "'<stdin>' (a key without a value, a repeated key, or a line it reads otherwise)."
        + NOT_WRITTEN, stdin=b'[s]\n'),
    Row('dump_json_all', ['--dialect', 'mysql', 'dump', '-', '--format', 'json-all'], 0,
        '{\n  "sections": [\n    {\n      "name": "s",\n      "keys": [\n        {\n'
        '          "name": "f",\n          "values": [\n            null\n          ]\n'
        '        }\n      ]\n    }\n  ]\n}\n', stdin=b'[s]\nf\n'),
    Row('unknown_dialect', ['--dialect', 'toml', 'sections', 'FILE'], 2, '',
        'corvane: --dialect: toml not in {profile,python,php,mysql,ansible}' + USAGE),
    Row('version', ['--version'], 0, 'corvane 1.1.0\n', windows=True),
    Row('help', ['--help'], 0, HELP),
    Row('command_help', ['set', '--help'], 0, Mentions('"" for an empty one')),
    Row('help_names_standard_input', ['--help'], 0, Mentions('FILE - reads the text from standard input')),
]


def Content(path):
    """The file's bytes, or MISSING."""
    if not os.path.isfile(path):
        return MISSING
    with open(path, 'rb') as f:
        return f.read()


# What Wine prints when a program could not reach the wineserver at all: it
# starts while the server of an idle prefix is shutting down. The program
# has not run then, so it is started again.
WINE_UNREACHED = b'wine client error:'
WINE_ATTEMPTS = 3
NOBODY = 65534  # the conventional unprivileged user and group


def Started(command, **options):
    """subprocess.run of command, started again while Wine could not start it."""
    for _ in range(WINE_ATTEMPTS - 1):
        done = subprocess.run(command, **options)
        if not (done.stderr or b'').startswith(WINE_UNREACHED) or done.stdout:
            return done
    return subprocess.run(command, **options)


def Run(row, command, fixtures, windows):
    """The row's failures, as lines of text."""
    with tempfile.TemporaryDirectory(prefix='corvane-cli-') as work:
        file_name = 'app.ini'
        user = {}
        if row.unwritable_directory:
            os.chmod(work, 0o755)
            os.mkdir(os.path.join(work, 'locked'), 0o555)
            file_name = 'locked/app.ini'
            if os.geteuid() == 0:
                user = {'user': NOBODY, 'group': NOBODY, 'extra_groups': []}
        path = os.path.join(work, file_name)
        if row.fixture == 'empty.ini':
            open(path, 'wb').close()
        elif row.fixture:
            shutil.copyfile(os.path.join(fixtures, row.fixture), path)
        if row.read_only:
            os.chmod(path, 0o444)
        before = Content(path)
        args = [file_name if a == 'FILE' else a for a in row.args]
        with contextlib.ExitStack() as streams:
            out = streams.enter_context(open('/dev/full', 'wb')) if row.full_stdout \
                else subprocess.PIPE
            done = Started(command + args, cwd=work, input=row.stdin, stdout=out,
                           stderr=subprocess.PIPE, timeout=60, **user)
        # An edited text is bytes, which pass standard output unchanged.
        stdout = (done.stdout or b'') if isinstance(row.stdout, bytes) else \
            (done.stdout or b'').decode()
        stderr = done.stderr.decode()
        if windows:
            stderr = stderr.replace('\r\n', '\n')
            if isinstance(stdout, str):
                stdout = stdout.replace('\r\n', '\n')
        failures = []
        if done.returncode != row.status:
            failures.append(f'exit status {done.returncode}, expected {row.status}')
        if row.stdout is HELP or isinstance(row.stdout, Mentions):
            mentioned = 'Usage: corvane' if row.stdout is HELP else row.stdout
            if 'Usage: corvane' not in stdout or mentioned not in stdout:
                failures.append(f'stdout is not a usage text holding {mentioned!r}: {stdout!r}')
        elif stdout != row.stdout:
            failures.append(f'stdout {stdout!r}, expected {row.stdout!r}')
        if stderr != row.stderr:
            failures.append(f'stderr {stderr!r}, expected {row.stderr!r}')
        after = Content(path)
        if row.after is SAME:
            expected = before
        elif row.after is MISSING:
            expected = MISSING
        else:
            expected = row.windows_after if windows else row.after
        if expected is not None and after != expected:
            failures.append(f'file afterwards {after!r}, expected {expected!r}')
        return failures


def DumpReadsBack(command, fixtures):
    """Failures of the values of tricky.ini to read back the same from its dump."""
    path = os.path.join(fixtures, 'tricky.ini')

    def Answer(*args, stdin=b''):
        done = Started(command + list(args), input=stdin, capture_output=True, timeout=60)
        done.check_returncode()
        return done.stdout

    dump = Answer('dump', path)
    failures = []
    sections = Answer('sections', path)
    if Answer('sections', '-', stdin=dump) != sections:
        failures.append(f'the dump lists other sections: {dump!r}')
    for section in sections.decode().splitlines():
        keys = Answer('keys', path, section)
        if Answer('keys', '-', section, stdin=dump) != keys:
            failures.append(f'the dump lists other keys of [{section}]: {dump!r}')
        for key in keys.decode().splitlines():
            value = Answer('get', path, section, key)
            again = Answer('get', '-', section, key, stdin=dump)
            if again != value:
                failures.append(f'[{section}] {key}: {value!r} reads back as {again!r}')
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('fixtures')
    parser.add_argument('--windows', action='store_true')
    parser.add_argument('command', nargs='+')
    options = parser.parse_args()
    rows = [row for row in ROWS if row.windows or not options.windows]
    failed = 0
    for row in rows:
        failures = Run(row, options.command, options.fixtures, options.windows)
        print(('FAIL ' if failures else 'ok   ') + row.name)
        for failure in failures:
            print('       ' + failure)
        failed += bool(failures)
    print(f'{len(rows) - failed} of {len(rows)} rows passed')
    if not options.windows:
        failures = DumpReadsBack(options.command, options.fixtures)
        print(('FAIL ' if failures else 'ok   ') + 'dump_reads_back')
        for failure in failures:
            print('       ' + failure)
        failed += bool(failures)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
