"""What community.general.ini_file's own scenarios check (basic, value,
values, exclusive, encoding, ignore_spaces, modify_inactive_option, section
names with spaces, repeated sections, section_has_values, comment lines),
written afresh for corvane.ini.ini_file: each scenario a host with its
tasks, in the order they run, on one file, and the file they must leave.

peer says what Debian's community.general.ini_file does with the same
tasks: SAME (the same bytes and the same changed), NEWER (an option that
only later versions have: not run on it), or why it deliberately
differs."""

from dataclasses import dataclass

SAME, NEWER = "same", "newer"


@dataclass(frozen=True)
class Scenario:
    name: str
    before: bytes | None  # None: no file
    tasks: list  # each the module's arguments besides path
    after: bytes
    msgs: list  # each task's msg
    peer: str = SAME

    def changes(self):
        """Whether each task changes something, as its msg says."""
        return [msg != "OK" for msg in self.msgs]


DRINKS = b"[drinks]\nfav = lemonade\n"
PACMAN = (b"[options]\nHoldPkg = pacman glibc\n\n"
          b"[core]\nInclude = /etc/pacman.d/mirrorlist\n")
REPEATED = b"[drinks]\nbeverage = coke\nbeverage = pepsi\nfav = lemonade\n"
DOCUMENTED = (b"[server]\n"
              b"# port: the port to listen on, 8080 when left out\n"
              b"#port = 8080\n"
              b"host = example.com\n")
MY_CNF = b"[mysqld]\nport = 3306\nskip-name-resolve\n"

SCENARIOS = [
    # basic
    Scenario("new_file", None,
             [{"section": "drinks", "option": "fav", "value": "lemonade"}],
             DRINKS, ["section and option added"], peer="starts a new file with a blank line"),
    Scenario("value_changed_and_again", DRINKS,
             [{"section": "drinks", "option": "fav", "value": "coke"},
              {"section": "drinks", "option": "fav", "value": "coke"}],
             b"[drinks]\nfav = coke\n", ["option changed", "OK"]),
    Scenario("option_added_to_a_section", DRINKS,
             [{"section": "drinks", "option": "beverage", "value": "lemon juice"}],
             DRINKS + b"beverage = lemon juice\n", ["option added"]),
    Scenario("option_removed", DRINKS + b"beverage = coke\n",
             [{"section": "drinks", "option": "fav", "state": "absent"},
              {"section": "drinks", "option": "fav", "state": "absent"}],
             b"[drinks]\nbeverage = coke\n", ["option changed", "OK"]),
    Scenario("section_removed", DRINKS + b"[food]\nfav = bread\n",
             [{"section": "drinks", "state": "absent"},
              {"section": "drinks", "state": "absent"}],
             b"[food]\nfav = bread\n", ["section removed", "OK"]),
    Scenario("new_section_after_the_others", DRINKS,
             [{"section": "food", "option": "fav", "value": "bread"}],
             DRINKS + b"[food]\nfav = bread\n", ["section and option added"]),
    Scenario("empty_section_added", DRINKS,
             [{"section": "food"}, {"section": "food"}],
             DRINKS + b"[food]\n", ["only section added", "OK"],
             peer=NEWER),  # Debian's version asks for a value
    Scenario("no_extra_spaces", DRINKS,
             [{"section": "drinks", "option": "size", "value": "large", "no_extra_spaces": True}],
             DRINKS + b"size=large\n", ["option added"]),
    Scenario("section_name_with_spaces", DRINKS,
             [{"section": "drinks and food", "option": "fav", "value": "tea"},
              {"section": "drinks and food", "option": "fav", "value": "tea"}],
             DRINKS + b"[drinks and food]\nfav = tea\n", ["section and option added", "OK"]),
    # values and exclusive
    Scenario("values_as_repeated_lines", DRINKS,
             [{"section": "drinks", "option": "beverage", "values": ["coke", "pepsi", "coke"]},
              {"section": "drinks", "option": "beverage", "values": ["pepsi", "coke"]}],
             DRINKS + b"beverage = coke\nbeverage = pepsi\n", ["option added", "OK"]),
    Scenario("values_exclusive_replace_the_others", REPEATED,
             [{"section": "drinks", "option": "beverage", "values": ["pepsi", "sprite"]}],
             b"[drinks]\nbeverage = pepsi\nbeverage = sprite\nfav = lemonade\n",
             ["option changed"],
             peer="rewrites the line of a value no longer wanted with a new one, out of the "
                  "order given"),
    Scenario("value_exclusive_leaves_one_line", REPEATED,
             [{"section": "drinks", "option": "beverage", "value": "water"}],
             b"[drinks]\nbeverage = water\nfav = lemonade\n", ["option changed"]),
    Scenario("value_not_exclusive_is_added", PACMAN,
             [{"section": "core", "option": "Include", "value": "/etc/pacman.d/custom",
               "exclusive": False},
              {"section": "core", "option": "Include", "value": "/etc/pacman.d/custom",
               "exclusive": False}],
             PACMAN + b"Include = /etc/pacman.d/custom\n", ["option added", "OK"]),
    Scenario("value_not_exclusive_removed_alone", REPEATED,
             [{"section": "drinks", "option": "beverage", "value": "coke", "state": "absent",
               "exclusive": False}],
             b"[drinks]\nbeverage = pepsi\nfav = lemonade\n", ["option changed"]),
    Scenario("option_exclusive_removed_whole", REPEATED,
             [{"section": "drinks", "option": "beverage", "value": "coke", "state": "absent"}],
             b"[drinks]\nfav = lemonade\n", ["option changed"]),
    # allow_no_value
    Scenario("bare_key_added_and_kept", MY_CNF,
             [{"section": "mysqld", "option": "skip-external-locking", "allow_no_value": True},
              {"section": "mysqld", "option": "skip-name-resolve", "allow_no_value": True}],
             MY_CNF + b"skip-external-locking\n", ["option added", "OK"]),
    Scenario("bare_key_removed", MY_CNF,
             [{"section": "mysqld", "option": "skip-name-resolve", "state": "absent",
               "allow_no_value": True}],
             b"[mysqld]\nport = 3306\n", ["option changed"]),
    # modify_inactive_option and comment lines that document an option
    Scenario("inactive_option_modified_in_place", DOCUMENTED,
             [{"section": "server", "option": "port", "value": "9090"}],
             b"[server]\n# port: the port to listen on, 8080 when left out\nport = 9090\n"
             b"host = example.com\n", ["option added"], peer=NEWER),
    Scenario("inactive_option_left", DOCUMENTED,
             [{"section": "server", "option": "port", "value": "9090",
               "modify_inactive_option": False}],
             DOCUMENTED + b"port = 9090\n", ["option added"], peer=NEWER),
    # ignore_spaces: a line this module does not change is never respaced
    Scenario("ignore_spaces", b"[drinks]\nfav=lemonade\n",
             [{"section": "drinks", "option": "fav", "value": "lemonade", "ignore_spaces": True}],
             b"[drinks]\nfav=lemonade\n", ["OK"], peer=NEWER),
    # repeated sections: section_has_values
    Scenario("section_has_values_adds_the_section_with_its_keys", None,
             [{"section": "Peer", "section_has_values": [{"option": "PublicKey", "value": "abc"}],
               "option": "AllowedIPs", "value": "10.0.0.2/32"}],
             b"[Peer]\nPublicKey = abc\nAllowedIPs = 10.0.0.2/32\n",
             ["section and option added"], peer=NEWER),
    Scenario("section_has_values_edits_the_section_that_holds_them",
             b"[Peer]\nPublicKey = abc\nAllowedIPs = 10.0.0.2/32\n",
             [{"section": "Peer", "section_has_values": [{"option": "PublicKey", "value": "abc"}],
               "option": "AllowedIPs", "value": "10.0.0.3/32"}],
             b"[Peer]\nPublicKey = abc\nAllowedIPs = 10.0.0.3/32\n",
             ["option changed"], peer=NEWER),
    # keys before the first section, which the default dialect reads as
    # PHP's does
    Scenario("option_before_the_first_section", b"[drinks]\nfav = lemonade\n",
             [{"option": "owner", "value": "me"}, {"option": "owner", "value": "me"}],
             b"owner = me\n[drinks]\nfav = lemonade\n", ["option added", "OK"]),
    Scenario("option_before_the_first_section_in_php", b"[drinks]\nfav = lemonade\n",
             [{"option": "owner", "value": "me", "dialect": "php"}],
             b"owner = me\n[drinks]\nfav = lemonade\n", ["option added"]),
    # a value is written as given: '#' and ';' in it start no comment
    Scenario("value_with_comment_marks_as_given", DRINKS,
             [{"section": "drinks", "option": "color", "value": "#fff ; hex"},
              {"section": "drinks", "option": "color", "value": "#fff ; hex"}],
             b"[drinks]\nfav = lemonade\ncolor = #fff ; hex\n", ["option added", "OK"]),
    # what ini_file's reading loses, which Corvane keeps
    Scenario("encoding_keeps_the_byte_order_mark", b"\xef\xbb\xbf[drinks]\nfav = lemonade\n",
             [{"section": "drinks", "option": "fav", "value": "caf\u00e9"}],
             "\ufeff[drinks]\nfav = caf\u00e9\n".encode(), ["option changed"],
             peer="drops the byte-order mark"),
    Scenario("crlf_line_endings_kept", b"[drinks]\r\nfav = lemonade\r\n",
             [{"section": "drinks", "option": "size", "value": "large"}],
             b"[drinks]\r\nfav = lemonade\r\nsize = large\r\n", ["option added"],
             peer="writes every line ending as LF"),
    Scenario("section_in_another_case", b"[Drinks]\nfav = lemonade\n",
             [{"section": "drinks", "option": "fav", "value": "tea"}],
             b"[Drinks]\nfav = tea\n", ["option changed"],
             peer="adds a section [drinks] beside [Drinks], which readers take as one"),
    Scenario("spacing_of_a_line_kept", b"[drinks]\nfav=lemonade\n",
             [{"section": "drinks", "option": "fav", "value": "tea"}],
             b"[drinks]\nfav=tea\n", ["option changed"],
             peer="respaces the line it sets (fav = tea)"),
    Scenario("missing_last_line_break_kept", b"[drinks]\nfav = lemonade",
             [{"section": "drinks", "option": "fav", "value": "lemonade"}],
             b"[drinks]\nfav = lemonade", ["OK"],
             peer="adds a line break at the end and reports a change"),
]
