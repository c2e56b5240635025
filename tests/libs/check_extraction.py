#!/usr/bin/python3
"""Judges an extraction by the unzip library against Python's zipfile reading the same archive.

    check_extraction.py <archive> <target> <kept|flat> <all|some> [password]

Each entry is placed as the library places it (the Unicode Path extra field's name first): its name split at "/" and "\\", a drive taken off
the front, empty, "." and ".." parts dropped; with "flat" only the last part. Where Python reads an
entry, the file must hold Python's bytes ("all": must be there; "some": may be missing). Where
Python finds the entry's data damaged (CRC, inflate, end of data), the file must be missing. The
target must hold no file that no entry names, and no link. Prints what is wrong; exit status 1.
"""
import os
import sys
import zipfile
import zlib


def unicode_path(info):
    """The name in a Unicode Path extra field (0x7075) that still matches the header's
    name by its CRC, as the ZIP format tells readers to prefer; else the header's name."""
    extra = info.extra
    raw = info.orig_filename.encode("utf-8" if info.flag_bits & 0x800 else "cp437")
    while len(extra) >= 4:
        kind, size = int.from_bytes(extra[0:2], "little"), int.from_bytes(extra[2:4], "little")
        body = extra[4 : 4 + size]
        if kind == 0x7075 and len(body) >= 5 and body[0] == 1:
            if int.from_bytes(body[1:5], "little") == zlib.crc32(raw):
                return body[5:].decode("utf-8", "replace")
        extra = extra[4 + size :]
    return info.filename


def place(name, flat):
    parts = name.replace("\\", "/").split("/")
    if len(parts[0]) >= 2 and parts[0][1] == ":" and parts[0][0].isalpha():
        parts[0] = parts[0][2:]
    parts = [p for p in parts if p not in ("", ".", "..")]
    if not parts:
        return None
    return parts[-1] if flat else "/".join(parts)


def main():
    archive, target, mode, need = sys.argv[1:5]
    password = sys.argv[5].encode() if len(sys.argv) > 5 else None
    flat = mode == "flat"
    wrong = []
    expected, damaged, named = {}, set(), set()
    try:
        z = zipfile.ZipFile(archive)
        infos = z.infolist()
    except Exception:
        infos = []
    for info in infos:
        name = unicode_path(info)
        if name.endswith(("/", "\\")):
            continue
        path = place(name, flat)
        if path is None:
            continue
        named.add(path)
        try:
            expected[path] = z.read(info, pwd=password)
            damaged.discard(path)
        except (zlib.error, EOFError) as e:
            damaged.add(path)
            expected.pop(path, None)
        except zipfile.BadZipFile as e:
            if "CRC" in str(e):
                damaged.add(path)
                expected.pop(path, None)
        except Exception:
            pass  # a method or encryption Python can't read: not judged here

    found = set()
    for root, dirs, files in os.walk(target):
        for name in files + [d for d in dirs if os.path.islink(os.path.join(root, d))]:
            full = os.path.join(root, name)
            rel = os.path.relpath(full, target)
            found.add(rel)
            if os.path.islink(full):
                wrong.append(f"{rel}: a link")
            elif rel not in named:
                wrong.append(f"{rel}: no entry names it")
    for path, data in expected.items():
        full = os.path.join(target, path)
        if path not in found:
            if need == "all":
                wrong.append(f"{path}: missing")
        elif open(full, "rb").read() != data:
            wrong.append(f"{path}: bytes differ from Python's")
    for path in damaged:
        if path in found and path not in expected:
            wrong.append(f"{path}: damaged entry written")
    for line in wrong:
        print(line)
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
