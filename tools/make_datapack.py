#!/usr/bin/python3
"""Makes the data pack SVdata.dat from the files of a folder, byte for byte the same at every run.

    make_datapack.py <pack folder> <output file> <size in bytes>

Entries are the folder's files in sorted order under their relative names, all dated alike; text is
deflated and pictures are stored. The archive comment pads the file to its fixed size, and the tool
fails when the files leave no room for it.
"""
import io
import os
import sys
import zipfile

DATE = (2024, 6, 1, 12, 0, 0)
STORED_SUFFIXES = (".jpg", ".jpeg", ".png", ".tga")
COMMENT = b"SV Rail Vevevoz data pack"


def entries(folder):
    names = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in files:
            path = os.path.join(root, name)
            names.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    return sorted(names)


def build(folder, comment):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name in entries(folder):
            if name.split("/")[-1].lower() == "railgun1.jpg":
                sys.exit(f"make_datapack: {name}: the data pack must not hold a railgun1.jpg")
            info = zipfile.ZipInfo(name, date_time=DATE)
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            if name.lower().endswith(STORED_SUFFIXES):
                info.compress_type = zipfile.ZIP_STORED
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
        archive.comment = comment
    return out.getvalue()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    folder, output, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
    bare = build(folder, COMMENT)
    room = size - len(bare)
    if room < 0 or len(COMMENT) + room > 0xFFFF:
        sys.exit(f"make_datapack: the files make {len(bare)} bytes; the pack must be {size}")
    data = build(folder, COMMENT + b" " * room)
    if len(data) != size:
        sys.exit(f"make_datapack: made {len(data)} bytes, not {size}")
    temp = output + ".tmp"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, output)


if __name__ == "__main__":
    main()
