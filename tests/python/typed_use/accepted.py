"""A program typed as a user writes it: mypy --strict must accept it."""

import configparser
from collections.abc import Mapping, MutableMapping

import corvane


def port_of(settings: Mapping[str, Mapping[str, str]]) -> str:
    return settings["db"]["port"]


def main(path: str) -> None:
    with corvane.open_or_create(path) as ini:
        ini.set("db", "port", "5432")
        port: int = ini.getint("db", "port")
        timeout: float = ini.getfloat("db", "timeout", fallback=1.5)
        ratio: float = ini.getfloat("db", "ratio")
        debug: bool | str = ini.getboolean("db", "debug", "unset")
        db: corvane.Section = ini["db"]
        retries: int = db.getint("retries", 3)
        secure: bool | None = db.getboolean("secure")
        host: str = ini.get("db", "host", "localhost")
        user: str | None = ini.get("db", "user")
        view: corvane.Section | None = ini.get("cache")
        names: list[str] = ini.keys() + ini.keys("db") + ini.sections()
        ini.update({"cache": {"ttl": "60"}})
        db.update(user="app")
        web: MutableMapping[str, str] = ini.setdefault("web", {"root": "/srv"})
        old: dict[str, str] | None = ini.pop("old", None)
        print(port_of(ini), port, timeout, ratio, debug, retries, secure, host, user, view, names,
              dict(web), old, ini.closed, ini.path, db.name, ini == {"db": dict(db)})
    try:
        corvane.open(path).getint("db", "host")
    except corvane.RefusedError as e:
        number: int = e.number
        print(number, e.source, isinstance(e, ValueError))


def configparser_program(path: str) -> None:
    """A configparser program, its import changed."""
    parser = corvane.ConfigParser(interpolation=configparser.ExtendedInterpolation())
    parser.read(path)
    ratio: float = parser.getfloat("db", "ratio")
    port: int = parser.getint("db", "port", fallback=5432)
    tls: bool | None = parser["db"].getboolean("tls")
    host: str = parser.get("db", "host")
    pairs: list[tuple[str, str]] = parser.items("db")
    try:
        parser.get("db", "user")
    except configparser.NoOptionError:
        pass
    with open(path, "w") as f:
        parser.write(f)
    print(ratio, port, tls, host, pairs)
