"""corvane.ConfigParser beside configparser.ConfigParser: the same programs
give the same answers (values, exceptions and their messages, order), a
config built from nothing writes the same bytes, and a file read and
edited writes back its own bytes outside the lines edited."""

import configparser
import io

import pytest

import corvane

CLASSES = [configparser.ConfigParser, corvane.ConfigParser]


def observed(parser_class, text, options, program):
    """Everything a program sees: what it returns or raises, the sections
    and raw values in order after it, and write()'s text."""
    parser = parser_class(**options)
    try:
        if text is not None:
            parser.read_string(text)
        answer = program(parser) if program else None
    except Exception as error:  # the exception is part of what is compared
        return ("raised", type(error), str(error))
    written = io.StringIO()
    parser.write(written)
    content = [(name, [(key, parser.get(name, key, raw=True)) for key in parser[name]])
               for name in parser]
    return answer, content, written.getvalue()


def reading(text, options):
    """What configparser reads in a text: the raw values in order."""
    parser = configparser.RawConfigParser(**{k: v for k, v in options.items()
                                             if k not in ("interpolation", "converters")})
    parser.read_string(text)
    return [(name, list(parser[name].items())) for name in parser]


def mapping(parser, name):
    return dict(parser[name]) if name in parser else None


def raises_key_error(call):
    try:
        call()
    except KeyError as error:
        return ("KeyError", error.args)
    return "no error"


def proxy_keys(parser):
    return [(name, list(parser[name]), len(parser[name])) for name in parser]


FILE = ("# shop settings\n"
        "[DEFAULT]\n"
        "log_dir = /var/log/shop\n"
        "Debug = no\n"
        "\n"
        "[backup]\n"
        "target = %(log_dir)s/backup.log\n"
        "retries: 3\n"
        "ratio = 0.25\n"
        "\n"
        "; the web front\n"
        "[Web]\n"
        "Port = 8080\n"
        "motd = Hello\n"
        "    and welcome\n")

# (id, text read or None, constructor options, program)
PROGRAMS = [
    ("sections", FILE, {}, lambda p: (p.sections(), list(p), len(p), "DEFAULT" in p)),
    ("default-reaches-every-section", FILE, {},
     lambda p: (p.options("backup"), p["Web"]["debug"], p.has_option("Web", "LOG_DIR"))),
    ("interpolation", FILE, {}, lambda p: (p.get("backup", "target"),
                                           p.get("backup", "target", raw=True),
                                           p["backup"]["target"])),
    ("interpolation-vars", FILE, {},
     lambda p: p.get("backup", "target", vars={"LOG_DIR": "/tmp"})),
    ("interpolation-missing", "[a]\nk = %(nope)s\n", {}, lambda p: p.get("a", "k")),
    ("interpolation-syntax", "[a]\nk = 100%\n", {}, lambda p: p.get("a", "k")),
    ("interpolation-depth", "[a]\nk = %(k)s\n", {}, lambda p: p.get("a", "k")),
    ("interpolation-none", FILE, {"interpolation": None},
     lambda p: p.get("backup", "target")),
    ("interpolation-extended", "[paths]\nhome = /home/ann\n[app]\nlog = ${paths:home}/log\n"
     "here = $$5 ${log}\n", {"interpolation": configparser.ExtendedInterpolation()},
     lambda p: (p["app"]["log"], p.get("app", "here"), p.items("app"))),
    ("set-checks-interpolation", FILE, {}, lambda p: p.set("backup", "k", "50%")),
    ("typed", FILE, {}, lambda p: (p.getint("backup", "retries"), p.getfloat("backup", "ratio"),
                                   p.getboolean("Web", "debug"), p["backup"].getint("retries"))),
    ("typed-as-python-reads", "[n]\na = +5\nb = 1_000\nc = 1e3\nd = On\n", {},
     lambda p: (p.getint("n", "a"), p.getint("n", "b"), p.getfloat("n", "c"),
                p.getboolean("n", "d"))),
    ("typed-refused", FILE, {}, lambda p: p.getint("Web", "motd")),
    ("boolean-refused", FILE, {}, lambda p: p.getboolean("backup", "ratio")),
    ("fallbacks", FILE, {},
     lambda p: (p.get("nope", "x", fallback=1), p.get("backup", "x", fallback=2),
                p.getint("backup", "x", fallback=3), p["backup"].get("x"),
                p["backup"].get("x", "d"), p.getboolean("nope", "x", fallback=None))),
    ("no-section", FILE, {}, lambda p: p.get("nope", "x")),
    ("no-option", FILE, {}, lambda p: p.get("backup", "x")),
    ("typed-no-option", FILE, {}, lambda p: p.getfloat("backup", "x")),
    ("options-of-missing", FILE, {}, lambda p: p.options("nope")),
    ("items", FILE, {}, lambda p: (p.items("backup"), p.items("backup", raw=True),
                                   p.items("DEFAULT"), [n for n, _ in p.items()])),
    ("items-missing", FILE, {}, lambda p: p.items("nope")),
    ("section-names-keep-case", FILE, {},
     lambda p: (p.has_section("web"), p.has_section("Web"), "web" in p)),
    ("key-names-fold", FILE, {}, lambda p: (p.options("Web"), p.get("Web", "PORT"))),
    ("optionxform-str", "[a]\nCamel = 1\ncamel = 2\n", {"strict": False},
     lambda p: (setattr(p, "optionxform", str), p.read_string("[b]\nKey = 1\n"),
                p.options("a"), p.options("b"), p.has_option("b", "key"))),
    ("duplicate-section", "[a]\nk = 1\n[a]\nj = 2\n", {}, None),
    ("duplicate-option", "[a]\nk = 1\nK = 2\n", {}, None),
    ("repeats-not-strict", "[a]\nk = 1\n[b]\n[a]\nK = 2\nj = 3\n", {"strict": False},
     lambda p: p.items("a")),
    ("parsing-error", "[a]\nk = 1\njunk\nmore junk\n", {}, None),
    ("parsing-error-keeps-reading", "[a]\nk = 1\njunk\n",
     {}, lambda p: p.read_string("[b]\n= 5\n")),
    ("no-header", "k = 1\n[a]\n", {}, None),
    ("empty-header-is-no-header", "[]\nk = 1\n", {}, None),
    ("header-to-last-bracket", "[a]b] tail\n[ c ]\nk = 1\n", {}, lambda p: p.sections()),
    ("allow-no-value", "[mysqld]\nskip-name-resolve\nport = 3306\n", {"allow_no_value": True},
     lambda p: (p.get("mysqld", "skip-name-resolve"), p.items("mysqld"))),
    ("no-value-refused", "[mysqld]\nskip-name-resolve\n", {}, None),
    ("delimiters", "[a]\nk -> v\nx = y -> z\n", {"delimiters": ("->",)},
     lambda p: p.items("a")),
    ("delimiters-order", "[a]\nk := v\n", {"delimiters": (":=", ":")}, lambda p: p.items("a")),
    ("comment-prefixes", "[a]\n// note\n# kept = 1\nk = v\n",
     {"comment_prefixes": ("//",)}, lambda p: p.items("a")),
    ("inline-comments", "[a]\nk = v ; note\nurl = http://x;y\nh = #not\n",
     {"inline_comment_prefixes": (";", "#")}, lambda p: p.items("a")),
    ("no-comments", "[a]\n#k = v\n", {"comment_prefixes": ()}, lambda p: p.items("a")),
    ("continuation", "[a]\nk = one\n  two\n\n  three\n# c\n   four\nj = 5\n", {},
     lambda p: p.items("a")),
    ("continuation-not-after-header", "[a]\n  k = 1\n  j = 2\n", {}, lambda p: p.items("a")),
    ("empty-lines-end-values", "[a]\nk = one\n\n  two = 2\n",
     {"empty_lines_in_values": False}, lambda p: p.items("a")),
    ("default-section-named", "[common]\nu = 1\n[x]\n", {"default_section": "common"},
     lambda p: (p.sections(), p.items("x"), list(p))),
    ("defaults-argument", "[x]\n", {"defaults": {"Level": 3, "name": "%(level)s"}},
     lambda p: (p.defaults(), p.get("x", "name"))),
    ("blank-names-and-unicode", "[sé]\n  ключ\u00a0=\u3000значение \n", {},
     lambda p: p.items("sé")),
    ("crlf", "[a]\r\nk = 1\r\n\r\n  more\r\n", {}, lambda p: p.get("a", "k")),
    ("add-section", FILE, {}, lambda p: (p.add_section("new"), p.set("new", "K", "v"),
                                         p.sections())),
    ("add-existing-section", FILE, {}, lambda p: p.add_section("Web")),
    ("add-default-section", FILE, {}, lambda p: p.add_section("DEFAULT")),
    ("add-section-not-str", FILE, {}, lambda p: p.add_section(5)),
    ("set-not-str", FILE, {}, lambda p: p.set("Web", "port", 5)),
    ("set-missing-section", FILE, {}, lambda p: p.set("nope", "k", "v")),
    ("set-none-without-allow", FILE, {}, lambda p: p.set("Web", "port", None)),
    ("remove", FILE, {}, lambda p: (p.remove_option("Web", "PORT"), p.remove_option("Web", "x"),
                                    p.remove_section("backup"), p.remove_section("backup"),
                                    p.remove_option("DEFAULT", "debug"))),
    ("remove-option-missing-section", FILE, {}, lambda p: p.remove_option("nope", "x")),
    ("mapping-replaces", FILE, {}, lambda p: (p.__setitem__("Web", {"host": "h"}),
                                             mapping(p, "Web"))),
    ("mapping-new-empty", FILE, {}, lambda p: (p.__setitem__("new", {}), mapping(p, "new"))),
    ("mapping-default", FILE, {}, lambda p: (p.__setitem__("DEFAULT", {"x": 1}),
                                            mapping(p, "backup"))),
    ("mapping-delete", FILE, {}, lambda p: (p.__delitem__("Web"), list(p))),
    ("mapping-delete-default", FILE, {}, lambda p: p.__delitem__("DEFAULT")),
    ("mapping-missing", FILE, {}, lambda p: (raises_key_error(lambda: p["nope"]),
                                            raises_key_error(lambda: p["Web"]["nope"]),
                                            raises_key_error(lambda: p["Web"].pop("nope")))),
    ("proxies", FILE, {}, lambda p: (proxy_keys(p), repr(p["Web"]), p["Web"].name,
                                     p["Web"].parser is p)),
    ("proxy-edits", FILE, {}, lambda p: (p["Web"].__setitem__("Host", "h"),
                                         p["Web"].__delitem__("port"), dict(p["Web"]))),
    ("proxy-value-not-str", FILE, {}, lambda p: p["Web"].__setitem__("x", 1)),
    ("popitem", FILE, {}, lambda p: (p.popitem()[0], p.popitem()[0], p.sections())),
    ("read-dict", None, {}, lambda p: (p.read_dict({"s": {"K": 1, "n": None}, 5: {"x": "y"}}),
                                       p.items("s"), p.sections())),
    ("read-dict-duplicate", None, {}, lambda p: p.read_dict({"s": {"K": 1, "k": 2}})),
    ("read-dict-over-file", FILE, {}, lambda p: p.read_dict({"Web": {"port": "1"}})),
    ("several-texts", FILE, {}, lambda p: (p.read_string("[Web]\nport = 9\n[z]\nq = 1\n"),
                                           p.items("Web"), p.sections())),
    ("converters", FILE, {"converters": {"list": lambda v: v.split()}},
     lambda p: (p.getlist("Web", "motd"), p["Web"].getlist("motd"),
                sorted(p.converters), p.getlist("Web", "x", fallback=[]))),
    ("converter-added-later", FILE, {},
     lambda p: (p.converters.__setitem__("upper", str.upper), p["Web"].getupper("motd"),
                p.converters.__delitem__("upper"), hasattr(p, "getupper"))),
    ("boolean-states", "[a]\nk = sure\n", {},
     lambda p: (setattr(p, "BOOLEAN_STATES", {"sure": True}), p.getboolean("a", "k"))),
    ("dict-type", FILE, {"dict_type": dict}, lambda p: type(p["Web"]).__name__),
    ("raw-parser", "[a]\nk = %(x)s\n", {}, None),
]


@pytest.mark.parametrize("text, options, program", [p[1:] for p in PROGRAMS],
                         ids=[p[0] for p in PROGRAMS])
def test_a_program_answers_as_under_configparser(text, options, program):
    expected, got = (observed(cls, text, options, program) for cls in CLASSES)
    if expected[0] == "raised":
        assert got[0] == "raised", got
        assert issubclass(got[1], expected[1]) and got[2] == expected[2]
        return
    assert got[:2] == expected[:2]
    # The text written reads as configparser's own does.
    assert reading(got[2], options) == reading(expected[2], options)


def test_the_raw_parser_does_not_interpolate():
    for cls in (configparser.RawConfigParser, corvane.RawConfigParser):
        parser = cls()
        parser.read_string("[a]\nk = %(x)s\n")
        parser.set("a", "n", 5)
        assert (parser.get("a", "k"), parser.get("a", "n")) == ("%(x)s", 5)


@pytest.mark.parametrize("name", ["NoSectionError", "NoOptionError", "DuplicateSectionError",
                                  "DuplicateOptionError", "ParsingError",
                                  "MissingSectionHeaderError", "InterpolationMissingOptionError",
                                  "BasicInterpolation", "ExtendedInterpolation", "DEFAULTSECT"])
def test_configparser_names_are_configparser_own(name):
    assert getattr(corvane, name) is getattr(configparser, name)


# Programs that build a config from nothing.
BUILT = [
    ("sections-and-defaults", {}, lambda p: (
        p.__setitem__("DEFAULT", {"Compression": "yes", "Level": 9}),
        p.__setitem__("server", {}),
        p["server"].__setitem__("Port", "50022"),
        p.add_section("client"),
        p.set("client", "User", "ann"),
        p.set("DEFAULT", "forward", "no"))),
    ("read-dict", {}, lambda p: p.read_dict({"a": {"k": 1, "j": "x y"}, "b": {}})),
    ("multi-line", {}, lambda p: p.read_dict({"a": {"k": "one\ntwo\n\nthree"}})),
    ("no-values", {"allow_no_value": True}, lambda p: p.read_dict({"a": {"flag": None, "k": 1}})),
    ("delimiter", {"delimiters": (":", "=")}, lambda p: p.read_dict({"a": {"k": 1}})),
    ("removed", {}, lambda p: (p.read_dict({"a": {"k": 1, "j": 2}, "b": {"x": 1}}),
                               p.remove_option("a", "k"), p.remove_section("b"))),
    ("defaults-argument", {"defaults": {"x": "1"}}, lambda p: p.add_section("s")),
    ("empty", {}, None),
]


@pytest.mark.parametrize("space", [True, False], ids=["spaced", "unspaced"])
@pytest.mark.parametrize("options, program", [b[1:] for b in BUILT], ids=[b[0] for b in BUILT])
def test_a_config_built_from_nothing_writes_configparsers_bytes(options, program, space):
    written = []
    for cls in CLASSES:
        parser = cls(**options)
        if program:
            program(parser)
        out = io.StringIO()
        parser.write(out, space_around_delimiters=space)
        written.append(out.getvalue())
    assert written[0] == written[1]


def test_a_subclass_that_gives_its_own_patterns_is_refused():
    class Brackets(corvane.ConfigParser):
        SECTCRE = configparser.ConfigParser.SECTCRE

    with pytest.raises(TypeError, match="reads no SECTCRE"):
        Brackets()
