"""The examples of community.general.ini_file's documentation, as a play
for either module: the tasks as written there but for the module's name
and the files, which are copies given by path_of (conf, anotherconf)."""

PEER = "community.general.ini_file"
CORVANE = "corvane.ini.ini_file"

# The files the examples edit, as each is before the play.
FILES = {"conf": b"[drinks]\nfav = water\n", "anotherconf": b"# drinks\n[drinks]\n"}


def tasks(module, path_of):
    return [
        {module: {"path": path_of("conf"), "section": "drinks", "option": "fav",
                  "value": "lemonade", "mode": "0600", "backup": True}},
        {module: {"path": path_of("anotherconf"), "section": "drinks",
                  "option": "temperature", "value": "cold", "backup": True}},
        {module: {"path": path_of("conf"), "section": "drinks", "option": "beverage",
                  "value": "lemon juice", "mode": "0600", "state": "present",
                  "exclusive": False}},
        {module: {"path": path_of("conf"), "section": "drinks", "option": "beverage",
                  "values": ["coke", "pepsi"], "mode": "0600", "state": "present"}},
    ]
