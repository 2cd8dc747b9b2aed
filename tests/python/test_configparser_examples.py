"""The uses configparser's documentation walks through, each written as a
small program and run under configparser.ConfigParser and
corvane.ConfigParser: each gives the same transcript, the text written
included (its bytes for a config built from nothing, its reading for a
file read)."""

import configparser
import io

import pytest

import corvane


def written(parser, **options):
    out = io.StringIO()
    parser.write(out, **options)
    return out.getvalue()


def read_back(text, **options):
    """configparser's reading of a text written: a file read writes back its
    own lines, so only what it reads as can be the same."""
    parser = configparser.RawConfigParser(**options)
    parser.read_string(text)
    return [(name, list(parser[name].items())) for name in parser]


def quick_start(module):
    """A config built with the mapping protocol and written, then read back."""
    config = module.ConfigParser()
    config["DEFAULT"] = {"Timeout": "30", "Retry": "yes", "Level": "4"}
    config["mirror.example.org"] = {}
    config["mirror.example.org"]["User"] = "guest"
    config["vault"] = {}
    vault = config["vault"]
    vault["Port"] = "6022"
    vault["Retry"] = "no"
    config["DEFAULT"]["Verbose"] = "off"
    text = written(config)
    again = module.ConfigParser()
    again.read_string(text)
    return [text, again.sections(), "vault" in again, "nowhere" in again,
            again["mirror.example.org"]["user"], list(again["vault"]),
            again["vault"].getboolean("retry"), again["vault"].getint("level"),
            again.get("vault", "missing", fallback="spare"),
            again["vault"].get("missing", "spare"), list(again)]


def interpolation(module):
    """%(name)s from the section and from DEFAULT, raw reads, and vars."""
    config = module.ConfigParser()
    config.read_string("[Paths]\n"
                       "base = /srv\n"
                       "data = %(base)s/data\n"
                       "logs = %(data)s/logs\n"
                       "share = 50%%\n")
    return [config["Paths"]["logs"], config.get("Paths", "logs", raw=True),
            config["Paths"]["share"], config.get("Paths", "logs", vars={"data": "/tmp"}),
            config.items("Paths")]


def extended_interpolation(module):
    """${section:option} across sections, and $$."""
    config = module.ConfigParser(interpolation=configparser.ExtendedInterpolation())
    config.read_string("[Common]\n"
                       "root = /opt\n"
                       "[App]\n"
                       "home = ${Common:root}/app\n"
                       "bin = ${home}/bin\n"
                       "price = $$10\n")
    return [config["App"]["bin"], config["App"]["price"], dict(config["App"])]


def no_values(module):
    """allow_no_value: names alone, as MySQL's option files have them."""
    config = module.ConfigParser(allow_no_value=True)
    config.read_string("[mysqld]\n"
                       "  user = mysql\n"
                       "  skip-external-locking\n"
                       "  skip-bdb\n"
                       "[mysqldump]\n"
                       "  quick\n")
    config.set("mysqld", "old_passwords", None)
    return [config["mysqld"]["user"], config["mysqld"]["skip-bdb"], "skip-bdb" in config["mysqld"],
            config.items("mysqldump"), read_back(written(config), allow_no_value=True)]


def parser_options(module):
    """delimiters, comment prefixes, inline comments and empty lines."""
    config = module.ConfigParser(delimiters=("=",), comment_prefixes=("#",),
                                 inline_comment_prefixes=(";",), empty_lines_in_values=False,
                                 default_section="common")
    config.read_string("[common]\n"
                       "owner = ann ; who runs it\n"
                       "[web]\n"
                       "url = http://host:8080/x;y\n"
                       "; a comment only when inline\n"
                       "note = first\n"
                       "\n"
                       "  second = line\n")
    return [config.items("web"), config.sections(), list(config), config.defaults()]


def case_of_names(module):
    """optionxform: names folded, or kept as spelt."""
    folded = module.ConfigParser()
    folded.read_string("[Names]\nMixedCase = 1\n")
    kept = module.ConfigParser()
    kept.optionxform = str
    kept.read_string("[Names]\nMixedCase = 1\n")
    return [list(folded["Names"]), list(kept["Names"]), "mixedcase" in kept["Names"],
            read_back(written(kept))]


def booleans_and_converters(module):
    """BOOLEAN_STATES replaced, and a converter added to the parser."""
    config = module.ConfigParser(converters={"list": lambda text: text.split(",")})
    config.BOOLEAN_STATES = {"sure": True, "nope": False}
    config.read_string("[s]\nflag = sure\nitems = a,b,c\nplain = yes\n")
    answers = [config.getboolean("s", "flag"), config.getlist("s", "items"),
               config["s"].getlist("items")]
    try:
        config.getboolean("s", "plain")
    except ValueError as error:
        answers.append(str(error))
    return answers


def raw_parser(module):
    """The older interface: RawConfigParser's set and typed gets."""
    config = module.RawConfigParser()
    config.add_section("Section1")
    config.set("Section1", "an_int", "15")
    config.set("Section1", "a_bool", "true")
    config.set("Section1", "a_float", "3.1415")
    config.set("Section1", "baz", "fun")
    config.set("Section1", "foo", "%(bar)s is %(baz)s!")
    text = written(config)
    again = module.RawConfigParser()
    again.read_string(text)
    return [text, again.getfloat("Section1", "a_float"), again.getint("Section1", "an_int"),
            again.getboolean("Section1", "a_bool"), again.get("Section1", "foo")]


def fallbacks_and_errors(module):
    """What a read of something missing gives, with and without fallback."""
    config = module.ConfigParser()
    config.read_string("[s]\nk = v\n")
    answers = [config.get("s", "x", fallback=None), config.getint("t", "x", fallback=7)]
    for call in (lambda: config.get("s", "x"), lambda: config.get("t", "x"),
                 lambda: config.add_section("s"), lambda: config.read_string("[a]\n[a]\n")):
        try:
            call()
        except configparser.Error as error:
            answers.append((type(error).__name__, str(error)))
    return answers


EXAMPLES = [quick_start, interpolation, extended_interpolation, no_values, parser_options,
            case_of_names, booleans_and_converters, raw_parser, fallbacks_and_errors]


@pytest.mark.parametrize("example", EXAMPLES, ids=[e.__name__ for e in EXAMPLES])
def test_a_documented_use_gives_configparsers_transcript(example):
    assert example(corvane) == example(configparser)
