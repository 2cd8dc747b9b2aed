#!/usr/bin/env python3
"""Copies the type library out of a module's resources (type "TYPELIB", id 1).

widl reads imported type libraries only as bare MSFT files, while the
platform ships stdole2.tlb as a module that carries it as a resource.

usage: extract_typelib.py MODULE OUT.tlb
"""

import struct
import sys

RESOURCE_DIRECTORY = 2
SUBDIRECTORY = 0x80000000
NAMED = 0x80000000
TYPE_NAME = "TYPELIB"
RESOURCE_ID = 1


def main(module, target):
    with open(module, "rb") as f:
        data = f.read()

    def u16(at):
        return struct.unpack_from("<H", data, at)[0]

    def u32(at):
        return struct.unpack_from("<I", data, at)[0]

    pe = u32(0x3C)
    if data[pe : pe + 4] != b"PE\0\0":
        raise SystemExit("%s is not a PE module" % module)
    sections = u16(pe + 6)
    optional = pe + 24
    magic = u16(optional)
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva = u32(directories + 8 * RESOURCE_DIRECTORY)
    table = optional + u16(pe + 20)

    def file_offset(rva):
        for index in range(sections):
            at = table + 40 * index
            size, start, raw = u32(at + 8), u32(at + 12), u32(at + 20)
            if start <= rva < start + max(size, u32(at + 16)):
                return raw + rva - start
        raise SystemExit("address %#x lies in no section" % rva)

    root = file_offset(resource_rva)

    def entries(directory):
        count = u16(directory + 12) + u16(directory + 14)
        for index in range(count):
            at = directory + 16 + 8 * index
            yield u32(at), u32(at + 4)

    def name_of(name):
        if not name & NAMED:
            return name
        at = root + (name & ~NAMED)
        return data[at + 2 : at + 2 + 2 * u16(at)].decode("utf-16-le")

    def find(directory, wanted):
        for name, target in entries(directory):
            if name_of(name) == wanted and target & SUBDIRECTORY:
                return root + (target & ~SUBDIRECTORY)
        raise SystemExit("no resource %s in %s" % (wanted, module))

    languages = find(find(root, TYPE_NAME), RESOURCE_ID)
    _, leaf = next(entries(languages))
    rva, size = u32(root + leaf), u32(root + leaf + 4)
    start = file_offset(rva)
    with open(target, "wb") as f:
        f.write(data[start : start + size])


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
