"""What corvane.ConfigParser.write() keeps of the text it read: every byte
outside the lines of what the program changed, while configparser reads
the result as it reads its own write() after the same changes."""

import configparser
import io

import pytest

import corvane

OPTIONS = {"inline_comment_prefixes": (";",), "allow_no_value": True}

# A byte-order mark, CRLF line endings, a comment after a value, odd
# spacing, a continued value and no line ending at the end.
TEXT = ("\ufeff# shop\r\n"
        "[db]\r\n"
        "host   =  localhost   ; main\r\n"
        "Port: 5432\r\n"
        "motd = one\r\n"
        "   two\r\n"
        "cache\r\n"
        "\r\n"
        "; web next\r\n"
        "[web]\r\n"
        "root=/srv")


def replaced(old, new):
    assert TEXT.count(old) == 1
    return TEXT.replace(old, new)


EDITS = [
    ("nothing", lambda p: None, TEXT),
    ("value-keeps-its-comment", lambda p: p.set("db", "host", "db1"),
     replaced("host   =  localhost   ; main", "host   =  db1   ; main")),
    ("key-keeps-its-spelling", lambda p: p.set("db", "PORT", "6000"),
     replaced("Port: 5432", "Port: 6000")),
    ("same-value-changes-nothing", lambda p: p.set("db", "port", "5432"), TEXT),
    ("continued-value-replaced", lambda p: p.set("db", "motd", "x"),
     replaced("motd = one\r\n   two\r\n", "motd = x\r\n")),
    ("value-on-lines", lambda p: p.set("db", "motd", "a\nb"),
     replaced("motd = one\r\n   two\r\n", "motd = a\r\n\tb\r\n")),
    ("flag-given-a-value", lambda p: p.set("db", "cache", "on"),
     replaced("cache\r\n", "cache = on\r\n")),
    ("value-made-a-flag", lambda p: p.set("db", "port", None),
     replaced("Port: 5432\r\n", "Port\r\n")),
    ("key-added-after-the-last", lambda p: p.set("db", "User", "ann"),
     replaced("cache\r\n", "cache\r\nuser = ann\r\n")),
    ("key-added-at-the-end", lambda p: p.set("web", "x", "1"),
     replaced("root=/srv", "root=/srv\r\nx = 1\r\n")),
    ("key-removed", lambda p: p.remove_option("db", "motd"),
     replaced("motd = one\r\n   two\r\n", "")),
    ("section-removed", lambda p: p.remove_section("db"),
     "\ufeff# shop\r\n[web]\r\nroot=/srv"),
    ("section-replaced", lambda p: p.__setitem__("web", {"root": "/srv", "n": "2"}),
     replaced("root=/srv", "root=/srv\r\nn = 2\r\n")),
    ("section-added", lambda p: p.__setitem__("new", {"k": "v"}),
     TEXT + "\r\n\r\n[new]\r\nk = v\r\n\r\n"),
    ("default-added-first", lambda p: p.set("DEFAULT", "d", "1"),
     "\ufeff[DEFAULT]\r\nd = 1\r\n\r\n" + TEXT[1:]),
]


def configparser_after(program):
    """configparser's reading of its own write() after the program."""
    parser = configparser.ConfigParser(**OPTIONS)
    parser.read_string(TEXT[1:])
    program(parser)
    out = io.StringIO()
    parser.write(out)
    return reading(out.getvalue())


def reading(text):
    parser = configparser.RawConfigParser(**OPTIONS)
    parser.read_string(text.lstrip("\ufeff"))
    return [(name, list(parser[name].items())) for name in parser]


@pytest.mark.parametrize("program, expected", [e[1:] for e in EDITS], ids=[e[0] for e in EDITS])
def test_write_changes_only_the_lines_of_what_changed(tmp_path, program, expected):
    path = tmp_path / "shop.ini"
    path.write_bytes(TEXT.encode())
    parser = corvane.ConfigParser(**OPTIONS)
    assert parser.read(path, encoding="utf-8") == [str(path)]
    program(parser)
    with open(path, "w", encoding="utf-8", newline="") as out:
        parser.write(out)
    written = path.read_bytes().decode()
    assert written == expected
    assert reading(written) == configparser_after(program)


def test_repeated_lines_of_a_lenient_file_go_together():
    text = "[a]\nk = 1\n[b]\nx = 1\n[a]\nK = 2\n"
    parser = corvane.ConfigParser(strict=False)
    parser.read_string(text)
    parser.remove_option("a", "k")
    parser.set("b", "x", "2")
    out = io.StringIO()
    parser.write(out)
    assert out.getvalue() == "[a]\n[b]\nx = 2\n[a]\n"
    parser.remove_section("a")
    out = io.StringIO()
    parser.write(out)
    assert out.getvalue() == "[b]\nx = 2\n"


def test_later_texts_and_dicts_are_changes_to_the_first(tmp_path):
    first, second, missing = tmp_path / "a.ini", tmp_path / "b.ini", tmp_path / "none.ini"
    first.write_text("# mine\n[a]\nk = 1\n")
    second.write_text("[a]\nk = 2\n[b]\nj = 3\n")
    parser = corvane.ConfigParser()
    assert parser.read([first, missing, str(second)]) == [str(first), str(second)]
    parser.read_dict({"c": {"x": "y"}})
    out = io.StringIO()
    parser.write(out)
    assert out.getvalue() == "# mine\n[a]\nk = 2\n\n[b]\nj = 3\n\n[c]\nx = y\n\n"


def test_lines_of_an_iterable_are_lines():
    parser = corvane.ConfigParser()
    parser.read_file(["[a]", "k = 1", "j = 2"], source="<list>")
    assert parser.items("a") == [("k", "1"), ("j", "2")]


def test_a_file_with_lone_carriage_returns_reads_as_configparser_reads_it(tmp_path):
    path = tmp_path / "mac.ini"
    path.write_bytes(b"[a]\rk = 1\rj = 2\r")
    parsers = [cls() for cls in (configparser.ConfigParser, corvane.ConfigParser)]
    for parser in parsers:
        parser.read(path)
    assert parsers[0].items("a") == parsers[1].items("a")


UNWRITABLE = [
    ("blank-at-start", lambda p: p.set("a", "k", " x")),
    ("blank-at-end", lambda p: p.set("a", "k", "x ")),
    ("line-break-at-end", lambda p: p.set("a", "k", "x\n")),
    ("carriage-return", lambda p: p.set("a", "k", "x\ry")),
    ("comment-on-a-later-line", lambda p: p.set("a", "k", "x\n# y")),
    ("inline-comment", lambda p: p.set("a", "k", "x ;y")),
    ("delimiter-in-key", lambda p: p.set("a", "k=j", "x")),
    ("blank-around-key", lambda p: p.set("a", " k", "x")),
    ("empty-section-name", lambda p: p.add_section("")),
]


@pytest.mark.parametrize("program", [u[1] for u in UNWRITABLE], ids=[u[0] for u in UNWRITABLE])
def test_what_would_not_read_back_is_refused_by_write(program):
    parser = corvane.ConfigParser(inline_comment_prefixes=(";",))
    parser.read_string("[a]\nk = 1\n")
    program(parser)
    out = io.StringIO()
    with pytest.raises(ValueError, match="cannot be written so that it reads back"):
        parser.write(out)
    assert out.getvalue() == ""


def written_after(text, program, **options):
    parser = corvane.ConfigParser(**options)
    parser.read_string(text)
    program(parser)
    out = io.StringIO()
    parser.write(out)
    return out.getvalue()


# Files with indented lines: a key's lines, or headers, indented.
INDENTED = "[mysqld]\n  port = 1\n  user = mysql\n  skip-bdb\n[dump]\n  quick\n"
INDENTED_EDITS = [
    ("key-between-removed", lambda p: p.remove_option("mysqld", "user"),
     "[mysqld]\n  port = 1\n  skip-bdb\n[dump]\n  quick\n"),
    ("value-lines-go-deeper", lambda p: p.set("mysqld", "user", "a\nb"),
     "[mysqld]\n  port = 1\n  user = a\n  \tb\n  skip-bdb\n[dump]\n  quick\n"),
    ("key-added", lambda p: p.set("mysqld", "new", None),
     "[mysqld]\n  port = 1\n  user = mysql\n  skip-bdb\nnew\n[dump]\n  quick\n"),
]


@pytest.mark.parametrize("program, expected", [e[1:] for e in INDENTED_EDITS],
                         ids=[e[0] for e in INDENTED_EDITS])
def test_indented_lines_keep_their_meaning(program, expected):
    assert written_after(INDENTED, program, allow_no_value=True) == expected


@pytest.mark.parametrize("text, program", [
    ("[a]\n  [b]\nk = 1\n", lambda p: p.set("a", "new", "1")),
    ("[a]\nk = 1\n[gone]\n  [b]\nj = 2\n", lambda p: p.remove_section("gone")),
    ("  [b]\nj = 2\n", lambda p: p.set("DEFAULT", "d", "1")),
], ids=["key-added-before", "section-removed-before", "default-added-before"])
def test_a_change_an_indented_header_would_continue_is_refused(text, program):
    with pytest.raises(ValueError, match="an indented line would continue the value before it"):
        written_after(text, program)


def test_what_is_added_again_goes_where_configparser_lists_it():
    def program(parser):
        parser.remove_section("a")
        parser.add_section("c")
        parser["a"] = {"x": "1"}
        parser.remove_option("b", "k")
        parser.set("b", "k", "2")
    text = "# top\n[a]\nx = 1\n[b]\nk = 1\nj = 2\n"
    assert written_after(text, program) == ("# top\n[b]\nj = 2\nk = 2\n\n"
                                            "[c]\n\n[a]\nx = 1\n\n")
    assert reading(written_after(text, program)) == configparser_after_text(text, program)


def configparser_after_text(text, program):
    parser = configparser.ConfigParser()
    parser.read_string(text)
    program(parser)
    out = io.StringIO()
    parser.write(out)
    return reading(out.getvalue())


def test_places_count_characters_not_bytes():
    text = "[сад]\nключ\u3000=  яблоко ; спелое\nпусто\n[b]\n"

    def program(parser):
        parser.set("сад", "ключ", "груша")
        parser.set("сад", "пусто", "да")

    assert written_after(text, program, **OPTIONS) == (
        "[сад]\nключ\u3000=  груша ; спелое\nпусто = да\n[b]\n")
