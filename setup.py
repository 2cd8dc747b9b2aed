"""Builds the extension corvane._corvane with the project's CMake build of
the module alone, for the interpreter that runs this build, and gives the
package the project's version. The rest of the package is pyproject.toml."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version() -> str:
    cmake = (ROOT / "CMakeLists.txt").read_text()
    found = re.search(r"project\(Corvane VERSION ([0-9.]+)", cmake)
    if found is None:
        raise RuntimeError("no version in the project() of CMakeLists.txt")
    return found.group(1)


def pybind11_options() -> list[str]:
    """Where the build requirements' pybind11 is; CMake finds a system one
    by itself."""
    try:
        import pybind11
    except ImportError:
        return []
    return [f"-Dpybind11_DIR={pybind11.get_cmake_dir()}"]


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.run(
            ["cmake", "-S", str(ROOT), "-B", str(build),
             "-DCMAKE_BUILD_TYPE=Release",
             f"-DPython3_EXECUTABLE={sys.executable}",
             "-DCORVANE_BUILD_TESTS=OFF", "-DCORVANE_BUILD_TOOLS=OFF",
             *pybind11_options()],
            check=True)
        # CMAKE_BUILD_PARALLEL_LEVEL, when set, says how many jobs.
        jobs = [] if "CMAKE_BUILD_PARALLEL_LEVEL" in os.environ else [
            "--parallel", str(os.cpu_count() or 1)]
        subprocess.run(["cmake", "--build", str(build), "--target", "corvane_python", *jobs],
                       check=True)
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        built = build / "python" / "corvane" / target.name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(version=project_version(),
      ext_modules=[Extension("corvane._corvane", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
