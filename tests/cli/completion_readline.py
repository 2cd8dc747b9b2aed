#!/usr/bin/env python3
"""corvane's bash completion as a user meets it: an interactive bash in a
terminal splits the line, calls the completion and lets readline insert
and quote what it offers. Each row types a line and one Tab, and checks
the line readline holds then (a key bound to print it).

  completion_readline.py COMPLETION_SCRIPT CORVANE
"""

import os
import pty
import re
import select
import shutil
import sys
import tempfile

FILES = {
    'my php.ini': b'[mail function]\nSMTP=localhost\n',
    'odd.ini': b"[it's]\nk=v\n[back\\slash]\nk=v\n[say \"hi\"]\nk=v\n[empty]\n",
}

# typed, the line after one Tab
ROWS = [
    # a file name with a blank, in each way of quoting it
    ('corvane get my', 'corvane get my\\ php.ini '),
    ('corvane get "my', 'corvane get "my php.ini" '),
    ("corvane get 'my", "corvane get 'my php.ini' "),
    # the sections of that file, however it was quoted
    ('corvane get my\\ php.ini ', 'corvane get my\\ php.ini mail\\ function '),
    ('corvane get "my php.ini" ', 'corvane get "my php.ini" mail\\ function '),
    ('corvane get "my php.ini" "mail', 'corvane get "my php.ini" "mail function" '),
    # the keys of a section whose name holds a blank
    ("corvane get 'my php.ini' mail\\ function ", "corvane get 'my php.ini' mail\\ function SMTP "),
    ('corvane get "my php.ini" "mail function" S', 'corvane get "my php.ini" "mail function" SMTP '),
    # names holding quotes and a backslash
    ('corvane keys odd.ini it', "corvane keys odd.ini it\\'s "),
    ("corvane keys odd.ini 'it", "corvane keys odd.ini 'it'\\''s' "),
    ('corvane keys odd.ini ba', 'corvane keys odd.ini back\\\\slash '),
    ('corvane keys odd.ini sa', 'corvane keys odd.ini say\\ \\"hi\\" '),
    ('corvane keys odd.ini "sa', 'corvane keys odd.ini "say \\"hi\\"" '),
    ("corvane get odd.ini it\\'s ", "corvane get odd.ini it\\'s k "),
    ("corvane get odd.ini 'back\\slash' ", "corvane get odd.ini 'back\\slash' k "),
    # a file under the home directory, named with ~
    ('corvane keys ~/odd.ini ba', 'corvane keys ~/odd.ini back\\\\slash '),
    # nothing to offer: a section without keys, one that is not there
    ('corvane get odd.ini empty ', 'corvane get odd.ini empty '),
    ('corvane get odd.ini nothing ', 'corvane get odd.ini nothing '),
]

PRINT_LINE = '\x14'  # Ctrl-T, bound to print the line between two markers
KILL_LINE = '\x15'  # Ctrl-U
MARKER = '\x1e'
WAIT = 30  # seconds without any output after which bash is taken for stuck


class Terminal:
    """An interactive bash --norc in a pseudo-terminal."""

    def __init__(self, bash, home):
        env = {'TERM': 'dumb', 'INPUTRC': '/dev/null', 'PS1': '$ ', 'HOME': home,
               'PATH': os.environ['PATH']}
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(home)
            os.execve(bash, [bash, '--norc', '--noprofile', '-i'], env)
        self.pending = b''

    def Send(self, text):
        os.write(self.fd, text.encode())

    def Until(self, pattern):
        """The first match of pattern in what bash writes next."""
        while True:
            found = re.search(pattern, self.pending, re.S)
            if found:
                self.pending = self.pending[found.end():]
                return found
            ready, _, _ = select.select([self.fd], [], [], WAIT)
            if not ready:
                raise SystemExit(f'bash wrote nothing more; last: {self.pending!r}')
            self.pending += os.read(self.fd, 4096)

    def Close(self):
        self.Send('exit\n')
        os.waitpid(self.pid, 0)


def main():
    completion, corvane = (os.path.abspath(a) for a in sys.argv[1:3])
    with tempfile.TemporaryDirectory(prefix='corvane-readline-') as home:
        os.mkdir(os.path.join(home, 'bin'))
        os.symlink(corvane, os.path.join(home, 'bin', 'corvane'))
        for name, text in FILES.items():
            with open(os.path.join(home, name), 'wb') as f:
                f.write(text)
        terminal = Terminal(shutil.which('bash'), home)
        terminal.Send(f"source '{completion}'; PATH=$HOME/bin:$PATH\n")
        terminal.Send(f"bind -x '\"\\C-t\": printf \"\\0{ord(MARKER):o}%s\\0{ord(MARKER):o}\" "
                      "\"$READLINE_LINE\"'\n")
        # The typed echo of this line holds no 42: the answer shows that
        # bash reads with readline from here on.
        terminal.Send('echo $((6 * 7))ready\n')
        terminal.Until(rb'42ready')
        failed = 0
        for typed, expected in ROWS:
            terminal.Send(typed + '\t' + PRINT_LINE + KILL_LINE)
            got = terminal.Until(f'{MARKER}(.*?){MARKER}'.encode()).group(1).decode()
            ok = got == expected
            failed += not ok
            print(('ok   ' if ok else 'FAIL ') + repr(typed) +
                  ('' if ok else f': the line is {got!r}, expected {expected!r}'))
        terminal.Close()
    print(f'{len(ROWS) - failed} of {len(ROWS)} rows passed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
