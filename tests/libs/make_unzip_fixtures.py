#!/usr/bin/python3
"""Writes the archives the unzip library's test extracts, with readers we did not write.

    make_unzip_fixtures.py <folder>

<folder>/src holds the files (a.txt, dir/b.txt, dir/sub/c.bin); the archives hold them in the ways
the test names: Python's zipfile (stored, deflated, zip64 with data descriptors), bsdtar, 7z (plain,
ZipCrypto and AES-256 with the password "pass"), damaged and hostile archives; those no writer makes
(names with a zero byte, entries that overlap) are put together byte by byte here, each beside a
control that holds the same names without the trick.
"""
import io
import os
import random
import stat
import struct
import subprocess
import sys
import zipfile
import zlib

NOISE = random.Random(7)
FILES = {
    "a.txt": b"alpha\n",
    "dir/b.txt": b"bravo " * 1000,
    "dir/sub/c.bin": bytes(NOISE.getrandbits(8) for _ in range(150000)),
}


def python_zip(path, compression):
    with zipfile.ZipFile(path, "w", compression) as z:
        for name, data in FILES.items():
            z.writestr(name, data)


class Unseekable(io.RawIOBase):
    """A stream zipfile can't seek in, so it writes data descriptors after each entry."""

    def __init__(self, f):
        self.f = f

    def writable(self):
        return True

    def write(self, b):
        return self.f.write(b)


def python_zip64_streamed(path):
    with open(path, "wb") as f, zipfile.ZipFile(Unseekable(f), "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in FILES.items():
            with z.open(name, "w", force_zip64=True) as entry:
                entry.write(data)


def local_entry(name, data, deflate=False):
    """A local header with its data; the facts its central record repeats."""
    packed = data
    if deflate:
        c = zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = c.compress(data) + c.flush()
    facts = (8 if deflate else 0, zlib.crc32(data), len(packed), len(data))
    header = struct.pack("<4sHHHHHIIIHH", b"PK\3\4", 20, 0, facts[0], 0, 0x21, *facts[1:], len(name), 0)
    return header + name + packed, facts


def raw_zip(path, entries, records=None):
    """Writes entries [(name, data, deflate)] one after another, and a central directory of records
    [(name, entry number)] (by default one per entry, under its own name): several records may point
    to one entry, under other names."""
    body, offsets, facts = b"", [], []
    for name, data, deflate in entries:
        offsets.append(len(body))
        raw, f = local_entry(name, data, deflate)
        facts.append(f)
        body += raw
    return raw_zip_from(path, body, offsets, facts,
                        records or [(name, i) for i, (name, _, _) in enumerate(entries)])


def raw_zip_from(path, body, offsets, facts, records):
    directory = b""
    for name, i in records:
        method, crc, csize, size = facts[i]
        directory += struct.pack("<4sHHHHHHIIIHHHHHII", b"PK\1\2", 20, 20, 0, method, 0, 0x21, crc, csize, size,
                                 len(name), 0, 0, 0, 0, 0, offsets[i]) + name
    end = struct.pack("<4sHHHHIIH", b"PK\5\6", 0, 0, len(records), len(records), len(directory), len(body), 0)
    with open(path, "wb") as f:
        f.write(body + directory + end)


def hostile_archives(out):
    """Tricks no writer plays, each beside its control: the same names without the trick."""
    # A zero byte inside a name: other readers end the name there.
    raw_zip(os.path.join(out, "nul-names.zip"),
            [(b"a.txt\0.exe", b"hidden", False), (b"x\0../y", b"why", False), (b"ok.txt", b"ok", False)])
    raw_zip(os.path.join(out, "nul-control.zip"),
            [(b"a.txt.exe", b"hidden", False), (b"x../y", b"why", False), (b"ok.txt", b"ok", False)])
    # File entries whose names leave no file name; a folder entry "./" with no data is no file.
    raw_zip(os.path.join(out, "empty-names.zip"),
            [(b".", b"dot", False), (b"\\", b"backslash", False), (b"", b"empty", False), (b"dir/..", b"up", False),
             (b"./", b"", False), (b"ok.txt", b"ok", False)])
    raw_zip(os.path.join(out, "empty-control.zip"),
            [(b"dot", b"dot", False), (b"backslash", b"backslash", False), (b"empty", b"empty", False),
             (b"dir/up", b"up", False), (b"ok.txt", b"ok", False)])
    # Three records pointing into one deflated entry (the overlap bomb, kept small here) ...
    zeros = bytes(300000)
    one, f = local_entry(b"bomb.txt", zeros, deflate=True)
    raw_zip_from(os.path.join(out, "overlap-records.zip"), one, [0], [f],
                 [(b"copy%d.txt" % n, 0) for n in (1, 2, 3)])
    # ... an entry whose stored data hold the next entry whole ...
    inner, inner_facts = local_entry(b"inner.txt", b"inner data")
    outer, outer_facts = local_entry(b"outer.txt", inner + b" and the outer's own tail")
    raw_zip_from(os.path.join(out, "overlap-data.zip"), outer, [0, 30 + len(b"outer.txt")], [outer_facts, inner_facts],
                 [(b"outer.txt", 0), (b"inner.txt", 1)])
    # ... and the same names each in its own bytes.
    raw_zip(os.path.join(out, "overlap-control.zip"),
            [(b"copy%d.txt" % n, zeros, True) for n in (1, 2, 3)] +
            [(b"outer.txt", b"outer", False), (b"inner.txt", b"inner data", False)])
    # A name longer than a file name may be; one of exactly 255 bytes is still fine.
    with zipfile.ZipFile(os.path.join(out, "long-name.zip"), "w") as z:
        z.writestr("L" * 300 + ".txt", b"too long a name " * 100)
    with zipfile.ZipFile(os.path.join(out, "long-name-control.zip"), "w") as z:
        z.writestr("M" * 251 + ".txt", b"a name of 255 bytes")


def tamper_aes_entry(path, tampered):
    """Copies the archive at `path`, whose first entry is AES-encrypted AE-2, with the first byte of
    that entry's encrypted data changed; fails when the entry is not what it should be."""
    data = bytearray(open(path, "rb").read())
    assert data[:4] == b"PK\x03\x04", "not a local header"
    method, crc, size = struct.unpack_from("<H", data, 8)[0], struct.unpack_from("<I", data, 14)[0], \
        struct.unpack_from("<I", data, 18)[0]
    name_length, extra_length = struct.unpack_from("<HH", data, 26)
    extra = bytes(data[30 + name_length:30 + name_length + extra_length])
    at = extra.find(b"\x01\x99\x07\x00")
    assert method == 99 and at >= 0, "the entry is not AES-encrypted"
    version, vendor, strength = struct.unpack_from("<H2sB", extra, at + 4)
    assert (version, vendor, crc) == (2, b"AE", 0), "the entry is not AE-2"
    salt = {1: 8, 2: 12, 3: 16}[strength]
    start = 30 + name_length + extra_length + salt + 2   # past the salt and the password check
    assert size > salt + 2 + 10, "no encrypted data"
    data[start] ^= 0x01
    open(tampered, "wb").write(bytes(data))


def run(args, cwd):
    subprocess.run(args, cwd=cwd, check=True, stdout=subprocess.DEVNULL)


def main():
    out = sys.argv[1]
    src = os.path.join(out, "src")
    for name, data in FILES.items():
        os.makedirs(os.path.dirname(os.path.join(src, name)), exist_ok=True)
        with open(os.path.join(src, name), "wb") as f:
            f.write(data)
    names = list(FILES)

    python_zip(os.path.join(out, "python-stored.zip"), zipfile.ZIP_STORED)
    python_zip(os.path.join(out, "python-deflated.zip"), zipfile.ZIP_DEFLATED)
    python_zip64_streamed(os.path.join(out, "python-zip64-descriptors.zip"))
    run(["bsdtar", "-c", "--format", "zip", "-f", os.path.join(out, "bsdtar.zip")] + names, src)
    run(["7z", "a", "-tzip", os.path.join(out, "7z.zip")] + names, src)
    run(["7z", "a", "-tzip", "-mem=ZipCrypto", "-ppass", os.path.join(out, "7z-zipcrypto.zip")] + names, src)
    run(["7z", "a", "-tzip", "-mem=AES256", "-ppass", os.path.join(out, "7z-aes.zip")] + names, src)

    # An AE-2 entry (no CRC: only its authentication code guards its data), stored so that a changed
    # byte decrypts to a changed byte and nothing else can notice, and longer than one read, so the
    # change is read long before the end; and the same with one byte changed.
    run(["7z", "a", "-tzip", "-mx0", "-mem=AES256", "-ppass", os.path.join(out, "aes2.zip"), "dir/sub/c.bin"], src)
    tamper_aes_entry(os.path.join(out, "aes2.zip"), os.path.join(out, "aes2-tampered.zip"))

    # Damaged: cut in half, one byte of stored data changed, not a ZIP, empty.
    with open(os.path.join(out, "python-deflated.zip"), "rb") as f:
        whole = f.read()
    with open(os.path.join(out, "truncated.zip"), "wb") as f:
        f.write(whole[: len(whole) // 2])
    with zipfile.ZipFile(os.path.join(out, "badcrc.zip"), "w") as z:
        z.writestr("a.txt", b"some stored text\n")
    data = bytearray(open(os.path.join(out, "badcrc.zip"), "rb").read())
    data[data.index(b"some stored")] ^= 0x20
    open(os.path.join(out, "badcrc.zip"), "wb").write(data)
    open(os.path.join(out, "notzip.zip"), "wb").write(b"This is plain text, not a ZIP archive.\n")
    open(os.path.join(out, "empty.zip"), "wb").close()

    # Hostile names, and a link entry pointing out of the target.
    outside = os.path.join(out, "outside")
    with zipfile.ZipFile(os.path.join(out, "hostile.zip"), "w") as z:
        for name in ["../x1", outside + "/x2", "C:\\x3", "..\\x4", "a/../../x5", "../../"]:
            z.writestr(name, b"hostile " + name.encode())
        link = zipfile.ZipInfo("escape")
        link.create_system = 3
        link.external_attr = (stat.S_IFLNK | 0o777) << 16
        z.writestr(link, b"../outside")
    with zipfile.ZipFile(os.path.join(out, "through-links.zip"), "w") as z:
        z.writestr("dirlink/x6", b"through a folder link")
        z.writestr("filelink", b"over a file link")

    hostile_archives(out)

    # Names for the option checks.
    with zipfile.ZipFile(os.path.join(out, "spaces.zip"), "w") as z:
        z.writestr("my dir/my file.txt", b"spaced")


if __name__ == "__main__":
    main()
