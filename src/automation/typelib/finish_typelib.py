#!/usr/bin/env python3
"""Finishes the type library that widl built from Corvane.idl.

widl cannot express four things that the library's contract fixes:
- the order of the types: each class right after its default interface, in
  the order the classes are defined (widl adds an interface where it is
  first referred to);
- the predeclared identity of the application object clsHelper;
- a default value "" on a BSTR* parameter (the IDL writes defaultvalue(0));
- result parameters and the value of a property put without a name (widl
  names every parameter).
This tool makes those changes in the type library's file format (MSFT).

usage: finish_typelib.py IN.tlb OUT.tlb
"""

import struct
import sys

TYPEFLAG_FPREDECLID = 0x08
# The only class whose identity is predeclared.
PREDECLARED_CLASS = b"clsHelper"
VT_BSTR = 8
# Offset of the typeinfo offset table, after the fixed header.
HEADER_SIZE = 0x54
HEADER_FLAG_HELPDLL = 0x100
SEGMENT_COUNT = 15
SEGMENT_REFTAB = 3
SEGMENT_GUID = 5
SEGMENT_TYPEDESC = 9
REFTAB_ENTRY_SIZE = 16
TYPEDESC_ENTRY_SIZE = 8
NAME_HEADER_SIZE = 12
VT_USERDEFINED = 29
# An hreftype with either low bit set refers to another library.
HREFTYPE_EXTERNAL_BITS = 3
TKIND_COCLASS = 5
TYPEKIND_INDEX_SHIFT = 16
SEGMENT_CUSTDATA = 11
SEGMENT_NAME = 7
TYPEINFO_SIZE = 0x64
FUNCREC_HAS_DEFAULTS = 0x1000
PARAM_INFO_SIZE = 12
PARAMFLAG_FHASDEFAULT = 0x20
PARAMFLAG_FRETVAL = 0x08
INVOKE_PROPERTYPUT = 4
NO_NAME = -1


class TypeLib:
    def __init__(self, data):
        self.data = bytearray(data)
        if self.data[:4] != b"MSFT":
            raise SystemExit("not an MSFT type library")
        varflags = self.i32(0x14)
        self.typeinfo_count = self.i32(0x20)
        table = HEADER_SIZE + (4 if varflags & HEADER_FLAG_HELPDLL else 0)
        self.typeinfo_offsets = [self.i32(table + 4 * i) for i in range(self.typeinfo_count)]
        self.segdir = table + 4 * self.typeinfo_count

    def i16(self, at):
        return struct.unpack_from("<h", self.data, at)[0]

    def i32(self, at):
        return struct.unpack_from("<i", self.data, at)[0]

    def put32(self, at, value):
        struct.pack_into("<i", self.data, at, value)

    def segment(self, index):
        at = self.segdir + 16 * index
        return at, self.i32(at), self.i32(at + 4)

    def typeinfo(self, index):
        return self.segment(0)[1] + self.typeinfo_offsets[index]

    def name_of(self, typeinfo):
        offset = self.i32(typeinfo + 0x34)
        at = self.segment(SEGMENT_NAME)[1] + offset
        length = self.data[at + 8]
        return bytes(self.data[at + 12 : at + 12 + length])

    def default_interface(self, coclass):
        """Offset in the typeinfo segment of a class's first implemented interface."""
        return self.i32(self.segment(SEGMENT_REFTAB)[1] + self.i32(coclass + 0x54))

    def reorder(self):
        """Puts each class right after its default interface, classes kept in order.

        Readers take the types in the order their records stand in the
        typeinfo segment, and a type's reference (hreftype) is its record's
        offset there: the records move, and every reference to one follows.
        """
        base = self.segment(0)[1]
        if self.typeinfo_offsets != [TYPEINFO_SIZE * i for i in range(self.typeinfo_count)]:
            raise SystemExit("typeinfo records are not laid out one after another")
        order = []
        for offset in self.typeinfo_offsets:
            if self.i32(base + offset) & 0xF == TKIND_COCLASS:
                order += [self.default_interface(base + offset), offset]
        if sorted(order) != self.typeinfo_offsets:
            raise SystemExit("every type must be a class or the default interface of one")
        moved = {old: TYPEINFO_SIZE * index for index, old in enumerate(order)}
        records = {old: bytes(self.data[base + old : base + old + TYPEINFO_SIZE]) for old in order}
        for old, new in moved.items():
            self.data[base + new : base + new + TYPEINFO_SIZE] = records[old]
            kind = self.i32(base + new) & ((1 << TYPEKIND_INDEX_SHIFT) - 1)
            self.put32(base + new, kind | (new // TYPEINFO_SIZE) << TYPEKIND_INDEX_SHIFT)
        self.remap_references(moved)

    def remap_references(self, moved):
        base = self.segment(0)[1]

        def internal(reference):
            return reference >= 0 and reference & HREFTYPE_EXTERNAL_BITS == 0

        # Implemented and inherited types.
        _, start, length = self.segment(SEGMENT_REFTAB)
        for at in range(start, start + length, REFTAB_ENTRY_SIZE):
            if internal(self.i32(at)):
                self.put32(at, moved[self.i32(at)])
        # Type descriptions that name a type of the library.
        _, start, length = self.segment(SEGMENT_TYPEDESC)
        for at in range(start, start + length, TYPEDESC_ENTRY_SIZE):
            if self.i32(at) & 0xFFFF == VT_USERDEFINED and internal(self.i32(at + 4)):
                self.put32(at + 4, moved[self.i32(at + 4)])
        # Names of types and of their members carry the type's reference.
        _, start, length = self.segment(SEGMENT_NAME)
        at = start
        while at < start + length:
            if self.i32(at) in moved:
                self.put32(at, moved[self.i32(at)])
            at += NAME_HEADER_SIZE + ((self.data[at + 8] + 3) & ~3)
        # Each type's GUID entry carries its reference.
        guids = self.segment(SEGMENT_GUID)[1]
        for index in range(self.typeinfo_count):
            typeinfo = base + TYPEINFO_SIZE * index
            self.put32(guids + self.i32(typeinfo + 0x2C) + 16, TYPEINFO_SIZE * index)

    def append_custdata(self, blob):
        """Appends blob to the custom-data segment; returns its offset there."""
        entry, start, length = self.segment(SEGMENT_CUSTDATA)
        end = start + length
        self.data[end:end] = blob
        self.put32(entry + 4, length + len(blob))
        for index in range(SEGMENT_COUNT):
            at, offset, _ = self.segment(index)
            if index != SEGMENT_CUSTDATA and offset >= end:
                self.put32(at, offset + len(blob))
        for index in range(self.typeinfo_count):
            memoffset = self.typeinfo(index) + 4
            if self.i32(memoffset) >= end:
                self.put32(memoffset, self.i32(memoffset) + len(blob))
        return length

    def functions(self, typeinfo):
        """Offsets of the function records of one typeinfo."""
        count = self.i32(typeinfo + 0x18) & 0xFFFF
        at = self.i32(typeinfo + 4) + 4
        for _ in range(count):
            yield at
            at += self.i32(at) & 0xFFFF


def empty_string_value():
    # VT_BSTR, length 0, padded to a multiple of four as the format keeps it.
    return struct.pack("<hi", VT_BSTR, 0) + b"WW"


def main(source, target):
    with open(source, "rb") as f:
        lib = TypeLib(f.read())

    lib.reorder()
    predeclared = 0
    for index in range(lib.typeinfo_count):
        typeinfo = lib.typeinfo(index)
        if lib.name_of(typeinfo) == PREDECLARED_CLASS:
            lib.put32(typeinfo + 0x30, lib.i32(typeinfo + 0x30) | TYPEFLAG_FPREDECLID)
            predeclared += 1
    if predeclared != 1:
        raise SystemExit("class %s not found" % PREDECLARED_CLASS.decode())

    empty = lib.append_custdata(empty_string_value())
    defaults = 0
    for index in range(lib.typeinfo_count):
        for record in lib.functions(lib.typeinfo(index)):
            if not lib.i32(record + 16) & FUNCREC_HAS_DEFAULTS:
                continue
            size = lib.i32(record) & 0xFFFF
            args = lib.i16(record + 20)
            params = record + size - args * PARAM_INFO_SIZE
            values = params - args * 4
            for arg in range(args):
                if lib.i32(params + arg * PARAM_INFO_SIZE + 8) & PARAMFLAG_FHASDEFAULT:
                    lib.put32(values + 4 * arg, empty)
                    defaults += 1
    if defaults == 0:
        raise SystemExit("no parameter with a default value found")

    for index in range(lib.typeinfo_count):
        for record in lib.functions(lib.typeinfo(index)):
            size = lib.i32(record) & 0xFFFF
            args = lib.i16(record + 20)
            params = record + size - args * PARAM_INFO_SIZE
            put = (lib.i32(record + 16) >> 3) & 0xF == INVOKE_PROPERTYPUT
            for arg in range(args):
                info = params + arg * PARAM_INFO_SIZE
                if lib.i32(info + 8) & PARAMFLAG_FRETVAL or (put and arg == args - 1):
                    lib.put32(info + 4, NO_NAME)

    with open(target, "wb") as f:
        f.write(lib.data)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
