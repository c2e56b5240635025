"""MD3 models for the model reader's tests, written and read with struct from the file layout alone.

    md3_tool.py write KIND PATH   writes the small model, or the variant KIND of it, to PATH
    md3_tool.py kinds             prints the kinds, one a line
    md3_tool.py read PATH         prints what the file holds as JSON: the model's name and frame count,
                                  and per surface its name, shaders, indices, texture coordinates and
                                  the first frame's positions and normals (decoded with the engine's
                                  sine table)

The small model has two frames and one tag, and two surfaces laid out as the game's tools lay them
out (header, triangles, shaders, texture coordinates, vertices of every frame): "gun", a square of
four vertices and two triangles wearing models/weapons2/railgun/railgun1, and "barrel", one triangle
with two shaders. "standing" is the small model with its gun's square stood upright and drawn from
both sides, which the 3D view, looking from the gun's side, shows whole; each other kind changes one
thing the game refuses.
"""
import json
import math
import struct
import sys

IDENT, VERSION = b"IDP3", 15
HEADER, SURFACE, FRAME, TAG, SHADER = 108, 108, 56, 112, 68


def name(text, size=64):
    return text.encode().ljust(size, b"\0")[:size]


def surface(sname, shaders, triangles, st, frames, flags=0):
    """A surface's bytes; `frames` holds per frame a list of (x, y, z, lat, lng) in file units."""
    verts = len(st)
    ofs_tri = SURFACE
    ofs_shaders = ofs_tri + 12 * len(triangles)
    ofs_st = ofs_shaders + SHADER * len(shaders)
    ofs_xyz = ofs_st + 8 * verts
    ofs_end = ofs_xyz + 8 * verts * len(frames)
    out = bytearray(IDENT + name(sname))
    out += struct.pack("<10i", flags, len(frames), len(shaders), verts, len(triangles),
                       ofs_tri, ofs_shaders, ofs_st, ofs_xyz, ofs_end)
    for t in triangles:
        out += struct.pack("<3i", *t)
    for i, s in enumerate(shaders):
        out += name(s) + struct.pack("<i", i)
    for s, t in st:
        out += struct.pack("<2f", s, t)
    for frame in frames:
        for x, y, z, lat, lng in frame:
            out += struct.pack("<3hBB", x, y, z, lng, lat)
    return bytes(out)


def model(surfaces, frames=2, tags=1):
    ofs_frames = HEADER
    ofs_tags = ofs_frames + FRAME * frames
    ofs_surfaces = ofs_tags + TAG * tags * frames
    body = b"".join(surfaces)
    ofs_end = ofs_surfaces + len(body)
    out = bytearray(IDENT + struct.pack("<i", VERSION) + name("models/test/small.md3"))
    out += struct.pack("<9i", 0, frames, tags, len(surfaces), 0, ofs_frames, ofs_tags, ofs_surfaces, ofs_end)
    for f in range(frames):
        out += struct.pack("<10f", -8, -8, 0, 8, 8, 4, 0, 0, 0, 12) + name("frame%d" % f, 16)
    for f in range(frames * tags):
        out += name("tag_weapon") + struct.pack("<12f", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1)
    return bytes(out + body)


def gun(frames=2, **changes):
    square = [(-512, -512, 0, 0, 0), (512, -512, 0, 64, 32), (512, 512, 64, 128, 64), (-512, 512, 64, 200, 250)]
    parts = dict(sname="gun", shaders=["models/weapons2/railgun/railgun1"], triangles=[(0, 1, 2), (0, 2, 3)],
                 st=[(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)],
                 frames=[[(x + 64 * f, y, z, lat, lng) for x, y, z, lat, lng in square] for f in range(frames)])
    parts.update(changes)
    return surface(**parts)


def barrel(frames=2, **changes):
    parts = dict(sname="barrel", shaders=["models/weapons2/railgun/barrel", "models/weapons2/railgun/glow"],
                 triangles=[(0, 1, 2)], st=[(0.25, 0.5), (0.75, 0.5), (0.5, -1.5)],
                 frames=[[(0, 0, 640 + f, 10, 20), (1280, 0, 640, 30, 40), (640, 1280, -640, 255, 255)]
                         for f in range(frames)])
    parts.update(changes)
    return surface(**parts)


def small():
    return model([gun(), barrel()])


def standing():
    """The gun's square in the x-z plane, its two triangles wound both ways."""
    square = [(-512, 0, -512, 0, 0), (512, 0, -512, 64, 32), (512, 0, 512, 64, 128), (-512, 0, 512, 64, 200)]
    upright = surface(sname="gun", shaders=["models/weapons2/railgun/railgun1"],
                      triangles=[(0, 1, 2), (0, 2, 3), (0, 2, 1), (0, 3, 2)],
                      st=[(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)],
                      frames=[[(x + 64 * f, y, z, lat, lng) for x, y, z, lat, lng in square] for f in range(2)])
    return model([upright, barrel()])


def poke(data, at, fmt, *values):
    data = bytearray(data)
    struct.pack_into(fmt, data, at, *values)
    return bytes(data)


def surface_at(data, index):
    at = struct.unpack_from("<i", data, 100)[0]
    for _ in range(index):
        at += struct.unpack_from("<i", data, at + 104)[0]
    return at


def cut_fixed(data, size):
    """The model cut to `size` bytes, its header's end offset saying so."""
    return poke(data[:size], 104, "<i", size)


def kinds():
    m = small()
    s1, s2 = surface_at(m, 0), surface_at(m, 1)
    nan = struct.unpack("<f", b"\x00\x00\xc0\x7f")[0]
    return {
        "small": m,
        "standing": standing(),
        "riff": b"RIFF" + m[4:],
        "binary": b"\x00\x01\xfe\xff" + m[4:],
        "empty": b"",
        "version14": poke(m, 4, "<i", 14),
        "header-cut": m[:50],
        "cut": m[:len(m) - 10],
        "cut-in-frames": cut_fixed(m, HEADER + 20),
        "cut-in-tags": cut_fixed(m, HEADER + 2 * FRAME + 10),
        "cut-in-surface-header": cut_fixed(m, s1 + 60),
        "cut-in-shaders": cut_fixed(m, s1 + SURFACE + 24 + 30),
        "cut-in-vertices": cut_fixed(m, len(m) - 4),
        "end-before-header": poke(m, 104, "<i", 40),
        "no-frames": poke(m, 76, "<i", 0),
        "frames-1025": poke(m, 76, "<i", 1025),
        "negative-tags": poke(m, 80, "<i", -1),
        "surfaces-33": poke(m, 84, "<i", 33),
        "vertices-4097": poke(m, s1 + 80, "<i", 4097),
        "negative-vertices": poke(m, s1 + 80, "<i", -3),
        "triangles-8193": poke(m, s2 + 84, "<i", 8193),
        "shaders-257": poke(m, s2 + 76, "<i", 257),
        "surface-frames": poke(m, s2 + 72, "<i", 1),
        "index-past": model([gun(triangles=[(0, 1, 2), (0, 4, 3)]), barrel()]),
        "index-negative": model([gun(), barrel(triangles=[(0, -1, 2)])]),
        "nan-st": model([gun(st=[(0.0, 0.0), (1.0, 0.0), (1.0, nan), (0.0, 1.0)]), barrel()]),
        "infinite-st": model([gun(), barrel(st=[(0.25, 0.5), (float("inf"), 0.5), (0.5, -1.5)])]),
        "triangles-before-file": poke(m, s1 + 88, "<i", -s1 - 4),
        "vertices-past-end": poke(m, s2 + 100, "<i", 4000),
        "no-surfaces": model([]),
    }


SINE = [math.sin(math.radians(struct.unpack("<f", struct.pack("<f", i * 360.0 / 1023.0))[0])) for i in range(1024)]


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def read(path):
    data = open(path, "rb").read()
    ident, version = data[:4], struct.unpack_from("<i", data, 4)[0]
    assert ident == IDENT and version == VERSION
    mname = data[8:72].split(b"\0")[0].decode("latin-1")
    frames, tags, nsurf, skins, ofs_frames, ofs_tags, ofs_surf, ofs_end = struct.unpack_from("<8i", data, 76)
    out = {"name": mname, "frames": frames, "surfaces": []}
    at = ofs_surf
    for _ in range(nsurf):
        sname = data[at + 4:at + 68].split(b"\0")[0].decode("latin-1")
        (flags, sframes, nshaders, nverts, ntris, o_tri, o_sh, o_st, o_xyz, o_end) = struct.unpack_from("<10i", data, at + 68)
        shaders = [data[at + o_sh + SHADER * i:at + o_sh + SHADER * i + 64].split(b"\0")[0].decode("latin-1")
                   for i in range(nshaders)]
        indices = list(struct.unpack_from("<%di" % (3 * ntris), data, at + o_tri))
        st = list(struct.unpack_from("<%df" % (2 * nverts), data, at + o_st))
        positions, normals = [], []
        for v in range(nverts):
            x, y, z, lng, lat = struct.unpack_from("<3hBB", data, at + o_xyz + 8 * v)
            positions += [x / 64.0, y / 64.0, z / 64.0]
            la, lo = lat * 4, lng * 4
            normals += [f32(SINE[(la + 256) & 1023]) * f32(SINE[lo]), f32(SINE[la]) * f32(SINE[lo]),
                        f32(SINE[(lo + 256) & 1023])]
        out["surfaces"].append({"name": sname, "shaders": shaders, "indices": indices, "texCoords": st,
                                "positions": positions, "normals": normals})
        at += o_end
    return out


if __name__ == "__main__":
    if sys.argv[1] == "write":
        open(sys.argv[3], "wb").write(kinds()[sys.argv[2]])
    elif sys.argv[1] == "kinds":
        print("\n".join(kinds()))
    elif sys.argv[1] == "read":
        json.dump(read(sys.argv[2]), sys.stdout)
    else:
        sys.exit(__doc__)
