"""Corvane's Python package, from the native build's folder, as the two
files corvane.ini.prepare installs: a wheel, and a Debian package holding
only the module where Debian's python3 finds it."""

import subprocess
import sys
import sysconfig
import zipfile
from pathlib import Path

VERSION = subprocess.run([str(Path(__file__).parents[2] / "scripts" / "version")],
                         capture_output=True, text=True, check=True).stdout.strip()


def module_files(module_dir):
    """The package's files, each with its path inside the package's folder."""
    folder = Path(module_dir) / "corvane"
    return {path: path.relative_to(folder.parent) for path in sorted(folder.rglob("*"))
            if path.is_file() and "__pycache__" not in path.parts}


def wheel(module_dir, out):
    """The package as a wheel for this Python, in out."""
    tag = f"cp{sys.version_info[0]}{sys.version_info[1]}"
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    path = Path(out) / f"corvane-{VERSION}-{tag}-{tag}-{platform}.whl"
    info = f"corvane-{VERSION}.dist-info"
    with zipfile.ZipFile(path, "w") as archive:
        for source, name in module_files(module_dir).items():
            archive.write(source, str(name))
        archive.writestr(f"{info}/METADATA",
                         f"Metadata-Version: 2.1\nName: corvane\nVersion: {VERSION}\n")
        archive.writestr(f"{info}/WHEEL", f"Wheel-Version: 1.0\nGenerator: tests\n"
                                          f"Root-Is-Purelib: false\nTag: {tag}-{tag}-{platform}\n")
        archive.writestr(f"{info}/RECORD", "")
    return path


def debian_package(module_dir, out, name="corvane"):
    """A Debian package of the name holding the module, in out."""
    stage = Path(out) / f"{name}-stage"
    target = stage / "usr" / "lib" / "python3" / "dist-packages"
    for source, inside in module_files(module_dir).items():
        (target / inside).parent.mkdir(parents=True, exist_ok=True)
        (target / inside).write_bytes(source.read_bytes())
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    (stage / "DEBIAN").mkdir()
    (stage / "DEBIAN" / "control").write_text(
        f"Package: {name}\nVersion: {VERSION}\nArchitecture: {arch}\n"
        "Maintainer: The Corvane authors\nDescription: corvane for the playbook tests\n")
    path = Path(out) / f"{name}_{VERSION}_{arch}.deb"
    subprocess.run(["dpkg-deb", "--root-owner-group", "--build", str(stage), str(path)],
                   capture_output=True, check=True)
    return path
