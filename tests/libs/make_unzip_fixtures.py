#!/usr/bin/python3
"""Writes the archives the unzip library's test extracts, with readers we did not write.

    make_unzip_fixtures.py <folder>

<folder>/src holds the files (a.txt, dir/b.txt, dir/sub/c.bin); the archives hold them in the ways
the test names: Python's zipfile (stored, deflated, zip64 with data descriptors), bsdtar, 7z (plain,
ZipCrypto and AES-256 with the password "pass"), damaged and hostile archives.
"""
import io
import os
import random
import stat
import subprocess
import sys
import zipfile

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

    # Names for the option checks.
    with zipfile.ZipFile(os.path.join(out, "spaces.zip"), "w") as z:
        z.writestr("my dir/my file.txt", b"spaced")


if __name__ == "__main__":
    main()
