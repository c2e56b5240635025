"""Paks of a few kilobytes that name gigabytes, written record by record as an attacker writes them, so
that one deflated stream stands under many names of the central directory.

    hostile_paks.py write KIND PATH   writes the pak KIND to PATH and prints its size in bytes
    hostile_paks.py kinds             prints the kinds, one a line

Every pak holds a railgun model (models/weapons2/railgun/railgun.md3, written by
tests/game/md3_tool.py's surface and model), so that a load reads on to the shader scripts and the
pictures:
  shared-200     200 records scripts/s000.shader ... sharing one deflated 8 MiB script (21 KB)
  shared-4000    the same with 4000 records (276 KB)
  distinct-100   100 distinct 8 MiB scripts, one stream each (915 KB)
  names-16       16 records sharing one deflated 8 MiB script of 600,000 tiny definitions, each of a name
                 of its own (x0000000 { } ...)
  names-15       15 distinct scripts of that kind, 120 MiB and 9 million names together (22 MB): within
                 what the engine reads, and an index of every name, which the engine keeps at a few bytes
                 a name
  picture-32     32 surfaces wearing one shader whose picture is an 8192 x 8192 run-length coded TGA
                 with alpha (4.4 KB)
  skin-slow      a railgun whose surfaces wear the skin's texture, and 12 distinct 8 MiB scripts that
                 take a while to read (130 KB)
The other scripts define models/weapons2/railgun/railgun1 once, with a picture that is missing, so that a
load that reads them all finds something in them.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
import md3_tool  # noqa: E402

MODEL = "models/weapons2/railgun/railgun.md3"
MIB = 1 << 20
# A fixed time and date (1 January 2020, noon) in every record, so the paks are the same each run.
TIME, DATE = 12 << 11, ((2020 - 1980) << 9) | (1 << 5) | 1


def deflated(data):
    z = zlib.compressobj(9, zlib.DEFLATED, -15)
    return z.compress(data) + z.flush()


class Pak:
    """A ZIP file as the records lie: local records with their data, then the central directory, whose
    records may point at any local record."""

    def __init__(self):
        self.body = bytearray()
        self.central = []

    def stream(self, name, data):
        """A local record holding `data` deflated; its offset, sizes and CRC for central records."""
        packed = deflated(data)
        at = len(self.body)
        crc = zlib.crc32(data)
        self.body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, TIME, DATE, crc, len(packed), len(data),
                                 len(name.encode()), 0) + name.encode() + packed
        return at, crc, len(packed), len(data)

    def name(self, name, record):
        """A central record by `name` for the local record `record` (as stream() gives it)."""
        at, crc, packed, size = record
        encoded = name.encode()
        self.central.append(struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, TIME, DATE, crc, packed, size,
                                        len(encoded), 0, 0, 0, 0, 0, at) + encoded)

    def add(self, name, data):
        self.name(name, self.stream(name, data))

    def bytes(self):
        directory = b"".join(self.central)
        end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(self.central), len(self.central), len(directory),
                          len(self.body), 0)
        return bytes(self.body) + directory + end


def quad(index, shader):
    """A surface of one upright square (four vertices, its two triangles wound both ways, so the 3D view
    sees it from either side) wearing `shader`, beside the others."""
    x = 200 * index - 3200
    corners = [(x, 0, 0), (x + 180, 0, 0), (x + 180, 0, 1024), (x, 0, 1024)]
    return md3_tool.surface("s%02d" % index, [shader], [(0, 1, 2), (0, 2, 3), (0, 2, 1), (0, 3, 2)],
                            [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)],
                            [[(cx, cy, cz, 0, 0) for cx, cy, cz in corners]])


def railgun(surfaces, shader="models/weapons2/railgun/railgun1"):
    return md3_tool.model([quad(i, shader) for i in range(surfaces)], frames=1, tags=1)


def repeated_script(size, seed=b"", railgun=True):
    """`size` bytes of shader text: the railgun's definition (unless not `railgun`), then blank lines of
    4 KiB."""
    head = b"// " + seed + b"\n"
    if railgun:
        head += b"models/weapons2/railgun/railgun1\n{\n\t{\n\t\tmap models/weapons2/railgun/missing.tga\n\t}\n}\n"
    line = b" " * 4095 + b"\n"
    text = head + line * ((size - len(head)) // len(line) + 1)
    return text[:size]


def names_script(size, letter=b"x"):
    """About `size` bytes of tiny definitions, each of a name of its own, whole."""
    out = bytearray(b"models/weapons2/railgun/railgun1\n{\n}\n")
    i = 0
    while len(out) + 14 <= size:
        out += b"%s%07d { }\n" % (letter, i)
        i += 1
    return bytes(out)


def tga_rle_32(side):
    """An RLE TGA (type 10) of side x side pixels, 32 bits with alpha, each packet 128 pixels of one colour."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, side, side, 32, 8)
    packet = bytes([0x80 | 127]) + bytes([0x40, 0x80, 0xC0, 0x80])  # BGRA: a blue, half transparent
    return header + packet * (side * side // 128)


def shared(records):
    pak = Pak()
    pak.add(MODEL, railgun(1))
    # The local record's name as long as the central ones, as the engine's reader checks.
    stream = pak.stream("scripts/s0000.shader", repeated_script(8 * MIB))
    for i in range(records):
        pak.name("scripts/s%04d.shader" % i, stream)
    return pak.bytes()


def distinct(count):
    pak = Pak()
    pak.add(MODEL, railgun(1))
    for i in range(count):
        pak.add("scripts/d%03d.shader" % i, repeated_script(8 * MIB, b"%03d" % i))
    return pak.bytes()


def names(records):
    pak = Pak()
    pak.add(MODEL, railgun(1))
    stream = pak.stream("scripts/n00.shader", names_script(8 * MIB))
    for i in range(records):
        pak.name("scripts/n%02d.shader" % i, stream)
    return pak.bytes()


def distinct_names(count):
    pak = Pak()
    pak.add(MODEL, railgun(1))
    for i in range(count):
        pak.add("scripts/n%02d.shader" % i, names_script(8 * MIB, bytes([ord("a") + i])))
    return pak.bytes()


def skin_slow(scripts):
    pak = Pak()
    pak.add(MODEL, railgun(4))
    for i in range(scripts):
        pak.add("scripts/d%03d.shader" % i, repeated_script(8 * MIB, b"%03d" % i, railgun=False))
    return pak.bytes()


def picture(surfaces):
    pak = Pak()
    pak.add(MODEL, railgun(surfaces, "models/weapons2/railgun/huge"))
    pak.add("models/weapons2/railgun/huge.tga", tga_rle_32(8192))
    return pak.bytes()


KINDS = {
    "shared-200": lambda: shared(200),
    "shared-4000": lambda: shared(4000),
    "distinct-100": lambda: distinct(100),
    "names-16": lambda: names(16),
    "names-15": lambda: distinct_names(15),
    "skin-slow": lambda: skin_slow(12),
    "picture-32": lambda: picture(32),
}

if __name__ == "__main__":
    if sys.argv[1:2] == ["kinds"]:
        print("\n".join(KINDS))
    elif len(sys.argv) == 4 and sys.argv[1] == "write":
        data = KINDS[sys.argv[2]]()
        with open(sys.argv[3], "wb") as f:
            f.write(data)
        print(len(data))
    else:
        sys.exit(__doc__)
