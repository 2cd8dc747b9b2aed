"""Mistakes that mypy must report, each on the line that names its error
code after "rejected:", and nowhere else."""

import corvane

ini = corvane.open("app.ini")
ini.set("db", "port", 5432)  # rejected: arg-type
port: str = ini.getint("db", "port")  # rejected: assignment
host: int = ini.get("db", "host", "localhost")  # rejected: assignment
ini["db"] = {"port": 5432}  # rejected: dict-item
ini["db"]["port"] = 5432  # rejected: assignment
ini.getboolean("db")  # rejected: call-overload
corvane.open(5432)  # rejected: arg-type
ini.close(True)  # rejected: call-arg
parser = corvane.ConfigParser()
ratio: int = parser.getfloat("db", "ratio")  # rejected: assignment
parser.set("db", "port", 5432)  # rejected: arg-type
