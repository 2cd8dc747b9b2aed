# The two commands of the README: `make demo` and `make check`.
# Both install what is missing first (scripts/setup is fast when nothing is).

.PHONY: demo check setup native asan fuzz win32 win32-build bench bench-python

demo: setup win32-build
	scripts/tour

check: setup native asan fuzz win32 bench bench-python

setup:
	scripts/setup

native: setup
	cmake --preset native
	cmake --build --preset native
	ctest --preset native

asan: setup
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz
	ctest --preset fuzz

win32-build: setup
	cmake --preset win32
	cmake --build --preset win32

win32: win32-build
	ctest --preset win32

bench: native
	scripts/bench

bench-python: native
	scripts/bench-python
