# The two commands of the README: `make demo` and `make check`.
# Both install what is missing first (scripts/setup is fast when nothing is).

.PHONY: demo check setup native release shared asan fuzz win32 win32-build win64 win64-build dist deb deb-check reference bench bench-python python-package ansible ansible-check bench-ansible

# What `make ansible` builds, with the project's version.
COLLECTION := build/dist/corvane-ini-$(shell scripts/version).tar.gz

demo: setup win32-build
	scripts/tour

check: setup native release asan fuzz win32 win64 deb-check python-package ansible-check bench bench-python bench-ansible

setup:
	scripts/setup

native: setup
	cmake --preset native
	cmake --build --preset native
	ctest --preset native

# The project as a consumer builds it: -DCMAKE_BUILD_TYPE=Release, clean of warnings.
release: setup
	cmake --preset release
	cmake --build --preset release
	ctest --preset release

# The Python package as pip and a wheel install it, offline, from a copy of
# the sources: it builds the module alone, apart from the presets.
python-package: setup
	tests/python/package_check .

# libcorvane.so alone, which the Debian package holds beside the release build.
shared: setup
	cmake --preset shared
	cmake --build --preset shared

# build/dist/corvane_<version>_<arch>.deb, from the release and shared builds.
deb: release shared
	cd build/release && cpack

# The package installed with dpkg into a temporary root, used, and removed.
deb-check: deb
	tests/debian/check build/release build/dist

asan: setup
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz
	ctest --preset fuzz

# The Windows builds run the parity check against the native build's program.
PARITY := -DCORVANE_PARITY_NATIVE=$(CURDIR)/build/native/tests/parity/corvane_parity

win32-build: setup
	cmake --preset win32 $(PARITY)
	cmake --build --preset win32

win32: win32-build
	ctest --preset win32

# The 64-bit build also tests both DLLs side by side, and packages them.
win64-build: win32-build
	cmake --preset win64 $(PARITY) -DCORVANE_DLL_X86=$(CURDIR)/build/win32/Corvane.dll \
	  -DCORVANE_DIST_DIR=$(CURDIR)/build/dist
	cmake --build --preset win64

win64: win64-build
	ctest --preset win64

# docs/reference.md from the type library, after Corvane.idl changed.
reference: win32-build
	cmake --build --preset win32 --target reference

# build/dist/Corvane-<version>-windows.zip
dist: win64-build
	cmake --build --preset win64 --target dist

bench: native
	scripts/bench

bench-python: native
	scripts/bench-python

# build/dist/corvane-ini-<version>.tar.gz, the Ansible collection corvane.ini
ansible: setup
	scripts/ansible-collection

# The collection's playbook tests, the collection installed from its tarball;
# the Debian package is the file docs/ansible.md's prepare task names.
ansible-check: native ansible deb
	scripts/ansible-run $(COLLECTION) /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/ansible

# The collection beside community.general.ini_file, on the same fixtures.
bench-ansible: native ansible
	scripts/ansible-run $(COLLECTION) /usr/bin/python3 tests/ansible/side_by_side.py
