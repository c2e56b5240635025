#!/usr/bin/python3
"""Draws every picture the program ships, and the sample skins, from code (fixed seeds, same bytes each run).

Usage: make_artwork.py [--out DIR]   (DIR defaults to the repository; pictures go to
DIR/src/resources, sample skins to DIR/data/skins). Standard library only; the JPEG skins are
encoded by piping a PPM into `cjpeg -baseline -quality 90` (libjpeg-turbo-progs).
"""

import argparse
import math
import os
import random
import struct
import subprocess
import zlib

# --------------------------------------------------------------------------------------------
# Canvas and file writers


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [fill] * (w * h)

    def get(self, x, y):
        return self.px[y * self.w + x]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = clamp3(c)

    def blend(self, x, y, c, a):
        if 0 <= x < self.w and 0 <= y < self.h and a > 0:
            o = self.px[y * self.w + x]
            a = min(a, 1.0)
            self.px[y * self.w + x] = clamp3(tuple(o[i] + (c[i] - o[i]) * a for i in range(3)))

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y * self.w + x] = c


def clamp3(c):
    return tuple(0 if v < 0 else 255 if v > 255 else int(round(v)) for v in c)


def bmp24(canvas):
    """Uncompressed 24-bit BMP, BITMAPINFOHEADER, rows bottom-up and padded to 4 bytes."""
    row_len = (canvas.w * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        row = bytearray()
        for x in range(canvas.w):
            r, g, b = canvas.get(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_len - len(row))
        pixels += row
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + bytes(pixels)


def palette_256():
    """A 6x6x6 colour cube followed by 40 greys: enough for small icons."""
    pal = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    pal += [(int(i * 255 / 39),) * 3 for i in range(40)]
    return pal


def nearest_index(pal, c, cache):
    if c not in cache:
        cache[c] = min(range(len(pal)), key=lambda i: sum((pal[i][k] - c[k]) ** 2 for k in range(3)))
    return cache[c]


def ico8(canvas, opaque):
    """One 8-bit palettized ICO entry with its AND mask; `opaque(x, y)` says which pixels show."""
    pal = palette_256()
    cache = {}
    w, h = canvas.w, canvas.h
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            xor.append(nearest_index(pal, canvas.get(x, y), cache) if opaque(x, y) else 0)
    mask_row = ((w + 31) // 32) * 4
    andm = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(mask_row)
        for x in range(w):
            if not opaque(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        andm += row
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 8, 0, len(xor) + len(andm), 0, 0, 256, 0)
    pal_bytes = b"".join(bytes((b, g, r, 0)) for r, g, b in pal)
    image = info + pal_bytes + bytes(xor) + bytes(andm)
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w, h, 0, 0, 1, 8, len(image), 6 + 16)
    return head + entry + image


def lzw_gif(indices, min_code=8):
    """GIF LZW data: every pixel sent as a literal, with a clear code often enough that codes stay 9 bits."""
    clear, eoi = 1 << min_code, (1 << min_code) + 1
    width = min_code + 1
    codes = []
    for i, v in enumerate(indices):
        if i % 200 == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(eoi)
    out, acc, nbits = bytearray(), 0, 0
    for c in codes:
        acc |= c << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        out.append(acc & 0xFF)
    blocks = bytearray([min_code])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    blocks.append(0)
    return bytes(blocks)


def gif87a(w, h, pal, indices, transparent):
    data = bytearray(b"GIF87a")
    data += struct.pack("<HHBBB", w, h, 0xF7, 0, 0)  # global table of 256 entries
    for c in pal:
        data += bytes(c)
    data += bytes((0x21, 0xF9, 4, 0x01)) + struct.pack("<H", 0) + bytes((transparent, 0))
    data += bytes((0x2C,)) + struct.pack("<HHHHB", 0, 0, w, h, 0)
    data += lzw_gif(indices)
    data.append(0x3B)
    return bytes(data)


def jpeg(canvas):
    ppm = b"P6 %d %d 255\n" % (canvas.w, canvas.h) + b"".join(bytes(c) for c in canvas.px)
    return subprocess.run(["cjpeg", "-baseline", "-quality", "90"], input=ppm,
                          stdout=subprocess.PIPE, check=True).stdout


# --------------------------------------------------------------------------------------------
# Shapes and lettering

# The window's outline (pixels at 96 dpi): a rectangle with 45-degree corner cuts and set-in edges.
SHAPE = [(0, 20), (20, 0), (60, 0), (80, 20), (400, 20), (420, 0), (460, 0), (480, 20), (480, 60),
         (460, 80), (460, 200), (480, 220), (480, 260), (460, 280), (420, 280), (400, 260), (80, 260),
         (60, 280), (20, 280), (0, 260), (0, 220), (20, 200), (20, 80), (0, 60), (0, 20)]


def polygon_mask(poly, w, h):
    """Pixels whose centre lies inside the polygon (even-odd rule), row by row."""
    mask = [[False] * w for _ in range(h)]
    for y in range(h):
        cy = y + 0.5
        xs = []
        for (x0, y0), (x1, y1) in zip(poly, poly[1:]):
            if (y0 <= cy) != (y1 <= cy):
                xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(max(0, math.ceil(a - 0.5)), min(w, math.ceil(b - 0.5))):
                mask[y][x] = True
    return mask


FONT = {  # 5 x 7 pixel letters
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    " ": ["00000"] * 7,
}


def text_pixels(text, scale, spacing=1):
    """(x, y) cells lit by `text` in the pixel font, and the text's width."""
    cells, cx = [], 0
    for ch in text:
        glyph = FONT[ch]
        for gy, row in enumerate(glyph):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            cells.append((cx + gx * scale + sx, gy * scale + sy))
        cx += (5 + spacing) * scale
    return cells, cx - spacing * scale


def stamp_text(cv, text, cx, top, scale, face, shade, light):
    """Engraved lettering centred on cx: a dark face with a light lip below-right."""
    cells, width = text_pixels(text, scale)
    x0 = cx - width // 2
    lit = set(cells)
    for x, y in cells:
        if (x + 1, y + 1) not in lit:
            cv.set(x0 + x + 1, top + y + 1, light)
    for x, y in cells:
        if (x - 1, y - 1) not in lit:
            cv.set(x0 + x - 1, top + y - 1, shade)
    for x, y in cells:
        cv.set(x0 + x, top + y, face)


def screw(cv, cx, cy, r, rng):
    for y in range(cy - r - 3, cy + r + 4):
        for x in range(cx - r - 3, cx + r + 4):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            sd = math.hypot(dx - 1.5, dy - 1.5)
            if d > r and sd <= r + 0.5:
                cv.blend(x, y, (40, 40, 44), 0.45)  # cast shadow
            if d <= r + 0.5:
                a = min(1.0, r + 0.5 - d)
                light = 0.5 - (dx + dy) / (2.8 * r)  # lit from the upper left
                v = 120 + 110 * light + rng.uniform(-4, 4)
                if d > r - 1.2:
                    v -= 45  # rim
                cv.blend(x, y, (v, v, v + 4), a)
    # the slot, at 45 degrees
    for t in range(-r + 2, r - 1):
        for o in (0, 1):
            cv.set(cx + t + o - 1, cy - t - 1, (52, 52, 56))
            cv.set(cx + t + o, cy - t, (200, 200, 204))


# --------------------------------------------------------------------------------------------
# The pictures

OUTSIDE = (36, 36, 40)  # cut away by the window shape


def brushed_metal(w, h, rng, base=170, tint=(0, 2, 6)):
    """Horizontal brushing: per-row streak noise blurred along x, with a soft diagonal sheen."""
    rows = []
    for y in range(h):
        noise = [rng.uniform(-1, 1) for _ in range(w + 24)]
        run, streak = sum(noise[:24]), []
        for x in range(w):
            streak.append(run / 24 * 22)
            run += noise[x + 24] - noise[x]
        row_off = rng.uniform(-5, 5)
        rows.append([(base + row_off + streak[x] + rng.uniform(-3, 3)
                      + 18 * math.cos((x / w - y / h * 0.6) * math.pi * 1.3)) for x in range(w)])
    return rows, tint


def background():
    w, h = 480, 280
    rng = random.Random(1999)
    cv = Canvas(w, h, OUTSIDE)
    mask = polygon_mask(SHAPE, w, h)
    inside = lambda x, y: 0 <= x < w and 0 <= y < h and mask[y][x]
    rows, tint = brushed_metal(w, h, rng)
    for y in range(h):
        for x in range(w):
            if mask[y][x]:
                v = rows[y][x]
                cv.px[y * w + x] = clamp3((v + tint[0], v + tint[1], v + tint[2]))
    # raised bevel along the outline: light where the edge faces up-left, dark where it faces down-right
    for y in range(h):
        for x in range(w):
            if not mask[y][x]:
                continue
            for d, k in ((1, 70), (2, 45), (3, 22)):
                if not inside(x - d, y - d):
                    cv.blend(x, y, (255, 255, 255), k / 100)
                    break
                if not inside(x + d, y + d):
                    cv.blend(x, y, (30, 30, 34), k / 100)
                    break
            else:
                if not (inside(x - 4, y) and inside(x + 4, y) and inside(x, y - 4) and inside(x, y + 4)):
                    cv.blend(x, y, (60, 60, 64), 0.15)

    # the recessed panel behind the controls
    x0, y0, x1, y1 = 40, 52, 442, 229
    for y in range(y0, y1):
        for x in range(x0, x1):
            v = 92 + (rows[y][x] - 170) * 0.35
            cv.set(x, y, (v, v, v + 3))
    for d, (dark, light) in enumerate(((0.75, 0.70), (0.50, 0.45), (0.25, 0.22))):
        for x in range(x0 + d, x1 - d):
            cv.blend(x, y0 + d, (20, 20, 24), dark)
            cv.blend(x, y1 - 1 - d, (235, 235, 240), light)
        for y in range(y0 + d + 1, y1 - d - 1):
            cv.blend(x0 + d, y, (20, 20, 24), dark)
            cv.blend(x1 - 1 - d, y, (235, 235, 240), light)
    # a soft shade along the panel's upper inner edge
    for y in range(y0 + 3, y0 + 9):
        for x in range(x0 + 3, x1 - 3):
            cv.blend(x, y, (30, 30, 34), 0.18 * (y0 + 9 - y) / 6)
    # a darker well behind the preview square and a groove between preview and list
    for y in range(62, 223):
        for x in range(46, 207):
            cv.blend(x, y, (40, 40, 44), 0.35)
    for y in range(58, 223):
        cv.blend(206, y, (30, 30, 34), 0.4)

    # screws in the four corner ears
    for cx, cy in ((32, 32), (448, 32), (32, 248), (448, 248)):
        screw(cv, cx, cy, 8, rng)

    stamp_text(cv, "STORMVAULT", 240, 28, 2, (70, 72, 80), (40, 40, 44), (228, 228, 232))
    stamp_text(cv, "RAIL VEVEVOZ", 240, 236, 2, (70, 72, 80), (40, 40, 44), (228, 228, 232))
    # nothing inside the plate may take the colour of the cut-away ground
    for i, c in enumerate(cv.px):
        if c == OUTSIDE and mask[i // w][i % w]:
            cv.px[i] = (37, 36, 40)
    return cv


def tick_gif():
    """Pure green tick on a transparent ground (index 0)."""
    w = h = 16
    pal = [(0, 0, 0), (0, 255, 0)] + [(i, i, i) for i in range(2, 256)]
    idx = [0] * (w * h)
    stroke = [(2, 8), (3, 9), (4, 10), (5, 11), (6, 12), (7, 11), (8, 10), (9, 9), (10, 8), (11, 7),
              (12, 6), (13, 5), (14, 4)]
    for x, y in stroke:
        for dy in (-1, 0, 1):
            idx[(y + dy) * w + x] = 1
    return gif87a(w, h, pal, idx, 0)


def app_icon():
    """The application icon: a rail gun firing a green rail across a dark disc."""
    cv = Canvas(32, 32, (0, 0, 0))
    rng = random.Random(7)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
            if d <= 15.5:
                v = 40 + 30 * (1 - d / 16)
                cv.set(x, y, (v * 0.6, v * 0.8, v * 1.2))
                if d > 14.3:
                    cv.set(x, y, (150, 160, 180))
    # beam with a glow
    for y in range(32):
        for x in range(16, 31):
            g = max(0.0, 1 - abs(y + 0.5 - 13) / 3.5)
            if math.hypot(x + 0.5 - 16, y + 0.5 - 16) <= 14.3:
                cv.blend(x, y, (80, 255, 80), g * 0.9)
    for x in range(17, 30):
        cv.set(x, 12, (220, 255, 220))
    # barrel and coils
    for y in range(10, 17):
        shade = 1 - abs(y - 13) / 4
        for x in range(4, 18):
            v = 90 + 120 * shade + rng.uniform(-5, 5)
            cv.set(x, y, (v, v, v + 10))
    for x in (7, 10, 13):
        for y in range(9, 18):
            cv.set(x, y, (200, 120, 40))
            cv.set(x + 1, y, (140, 80, 30))
    # grip
    for y in range(17, 25):
        for x in range(8, 12):
            cv.set(x - (y - 17) // 3, y, (130, 90, 55) if x > 8 else (90, 60, 40))
    return cv, lambda x, y: math.hypot(x + 0.5 - 16, y + 0.5 - 16) <= 15.5


def main_icon():
    """The main window's icon: the notched metal plate with a green V."""
    cv = Canvas(32, 32, (0, 0, 0))
    poly = [(px / 15, py / 15 * 480 / 280 * 0.62 + 4.5) for px, py in SHAPE]
    mask = polygon_mask(poly, 32, 32)
    rng = random.Random(11)
    for y in range(32):
        for x in range(32):
            if mask[y][x]:
                v = 160 + rng.uniform(-14, 14) - y * 1.5
                cv.set(x, y, (v, v, v + 6))
                edge = not all(mask[yy][xx] for yy, xx in ((y - 1, x), (y + 1, x), (y, x - 1), (y, x + 1))
                               if 0 <= yy < 32 and 0 <= xx < 32) or x in (0, 31)
                if edge:
                    cv.set(x, y, (60, 60, 70))
    cells = ["1000001", "1000001", "0100010", "0100010", "0010100", "0010100", "0001000"]
    for gy, row in enumerate(cells):
        for gx, bit in enumerate(row):
            if bit == "1":
                for sy in range(2):
                    for sx in range(2):
                        cv.set(10 + gx * 2 + sx, 10 + gy * 2 + sy, (0, 80, 0))  # drop shadow
    for gy, row in enumerate(cells):
        for gx, bit in enumerate(row):
            if bit == "1":
                for sy in range(2):
                    for sx in range(2):
                        cv.set(9 + gx * 2 + sx, 9 + gy * 2 + sy, (40, 255, 40))
    return cv, lambda x, y: mask[y][x]


THEMES = {
    "stock": dict(metal=(150, 156, 168), coil=(205, 120, 50), grip=(60, 52, 48), stock=(88, 98, 120),
                  rail=(120, 126, 140), glow=(60, 255, 90), ground=(24, 24, 28)),
    "blue": dict(metal=(70, 110, 200), coil=(120, 200, 255), grip=(20, 30, 70), stock=(40, 70, 160),
                 rail=(90, 140, 230), glow=(120, 200, 255), ground=(8, 12, 40)),
    "ember": dict(metal=(180, 90, 40), coil=(255, 190, 60), grip=(60, 20, 10), stock=(140, 50, 20),
                  rail=(200, 110, 50), glow=(255, 140, 30), ground=(30, 8, 4)),
    "night": dict(metal=(70, 60, 100), coil=(150, 110, 200), grip=(20, 16, 30), stock=(50, 40, 80),
                  rail=(90, 80, 130), glow=(200, 160, 255), ground=(6, 4, 14)),
}


def scale3(c, f):
    return (c[0] * f, c[1] * f, c[2] * f)


def atlas_pixel(u, v, th, noise):
    """The railgun's parts side by side, in 256-unit texture space."""
    # barrel: a long cylinder with bands and a muzzle
    if 4 <= v < 44:
        t = (v - 4) / 40
        shade = 0.35 + 0.9 * math.sin(t * math.pi) ** 0.7 - 0.25 * t
        if u % 48 < 3:
            shade *= 0.6
        if u > 236:
            shade *= 0.5 + 0.4 * (u % 6 < 3)
        return scale3(th["metal"], shade + noise * 0.05)
    # second barrel piece with vents
    if 50 <= v < 78 and u < 200:
        t = (v - 50) / 28
        shade = 0.3 + 0.8 * math.sin(t * math.pi)
        if 8 < u % 24 < 16 and 58 < v < 70:
            return scale3(th["ground"], 1.2)
        return scale3(th["metal"], shade * 0.9 + noise * 0.05)
    # glow disc beside it
    if 46 <= v < 82 and u >= 204:
        d = math.hypot(u - 230, v - 64) / 18
        g = max(0.0, 1 - d)
        base = th["ground"]
        c = th["glow"]
        return tuple(base[i] + (min(255, c[i] + 120 * g * g) - base[i]) * g for i in range(3))
    # coils: a row of rings
    if 88 <= v < 134:
        t = (v - 88) / 46
        ring = 0.5 + 0.5 * math.cos((u % 16) / 16 * 2 * math.pi)
        shade = (0.35 + 0.8 * math.sin(t * math.pi)) * (0.55 + 0.55 * ring)
        return scale3(th["coil"], shade + noise * 0.04)
    # grip (left) and stock (right)
    if 140 <= v < 200:
        if u < 100:
            groove = 0.7 if (v - 140) % 8 < 2 else 1.0
            edge = min(u - 0, 99 - u, v - 140, 199 - v)
            shade = (0.6 + 0.5 * min(1.0, edge / 10)) * groove
            return scale3(th["grip"], shade * 1.6 + noise * 0.08)
        if u >= 108:
            edge = min(u - 108, 255 - u, v - 140, 199 - v)
            shade = 0.55 + 0.55 * min(1.0, edge / 6)
            for rx, ry in ((116, 148), (247, 148), (116, 191), (247, 191)):
                if math.hypot(u - rx, v - ry) < 3:
                    shade = 1.3
            if 150 < v < 190 and (u - 108) % 36 == 0:
                shade *= 0.5
            return scale3(th["stock"], shade + noise * 0.05)
    # rail segments (left) and a long glow strip (right)
    if 206 <= v < 252:
        if u < 160:
            seg = u // 40
            lu = u % 40
            shade = 0.5 + 0.6 * math.sin((lu + 0.5) / 40 * math.pi)
            if (v - 206) % 12 < 2:
                shade *= 0.55
            if lu < 2 or lu > 37:
                shade *= 0.4
            return scale3(th["rail"], shade * (0.85 + 0.06 * seg) + noise * 0.05)
        if u >= 166:
            g = max(0.0, 1 - abs(v - 229) / 20)
            base = th["ground"]
            c = th["glow"]
            return tuple(base[i] + (min(255, c[i] + 150 * g ** 3) - base[i]) * g for i in range(3))
    return scale3(th["ground"], 1 + noise * 0.3)


def atlas(size, theme, seed):
    rng = random.Random(seed)
    th = THEMES[theme]
    cv = Canvas(size, size)
    k = 256 / size
    for y in range(size):
        for x in range(size):
            cv.px[y * size + x] = clamp3(atlas_pixel((x + 0.5) * k, (y + 0.5) * k, th, rng.uniform(-1, 1)))
    return cv


def bolt(cv, rng, x, y, length, color):
    """A jagged lightning bolt running downwards, with a soft halo."""
    pts = [(x, y)]
    for _ in range(length):
        x += rng.uniform(-6, 6)
        y += rng.uniform(4, 9)
        pts.append((x, y))
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for s in range(steps + 1):
            px = x0 + (x1 - x0) * s / steps
            py = y0 + (y1 - y0) * s / steps
            for dy in range(-3, 4):
                for dx in range(-3, 4):
                    d = math.hypot(dx, dy)
                    cv.blend(int(px) + dx, int(py) + dy, color, max(0.0, 0.35 - d * 0.1))
            cv.set(int(px), int(py), (240, 250, 255))


def skin_blue_lightning():
    cv = atlas(256, "blue", 101)
    rng = random.Random(102)
    for i in range(5):
        bolt(cv, rng, rng.uniform(20, 236), rng.uniform(0, 120), 14, (150, 210, 255))
    return cv


def skin_ember():
    cv = atlas(512, "ember", 201)
    rng = random.Random(202)
    for _ in range(260):
        x, y, r = rng.uniform(0, 512), rng.uniform(0, 512), rng.uniform(1, 4)
        for dy in range(-6, 7):
            for dx in range(-6, 7):
                d = math.hypot(dx, dy)
                cv.blend(int(x) + dx, int(y) + dy, (255, 200, 80), max(0.0, 1 - d / (r + 1)) * 0.8)
    return cv


def skin_nightfall():
    cv = atlas(128, "night", 301)
    rng = random.Random(302)
    for _ in range(70):
        x, y = rng.randrange(128), rng.randrange(128)
        cv.set(x, y, (230, 230, 255))
    return cv


def arrow(up):
    """A green arrow on the guide's grey."""
    cv = Canvas(20, 20, (115, 115, 115))
    dark, face, lit = (0, 90, 0), (0, 200, 0), (120, 255, 120)
    shape = set()
    for y in range(2, 11):  # head
        half = y - 2
        for x in range(10 - half - 1, 10 + half + 1):
            if 0 <= x < 20:
                shape.add((x, y))
    for y in range(11, 18):  # shaft
        for x in range(7, 13):
            shape.add((x, y))
    if not up:
        shape = {(x, 19 - y) for x, y in shape}
    for x, y in shape:
        c = face
        if (x - 1, y) not in shape or (x, y - 1) not in shape:
            c = lit
        if (x + 1, y) not in shape or (x, y + 1) not in shape:
            c = dark
        cv.set(x, y, c)
    return cv


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap.add_argument("--out", default=here)
    args = ap.parse_args()
    res = os.path.join(args.out, "src", "resources")
    skins = os.path.join(args.out, "data", "skins")
    os.makedirs(res, exist_ok=True)
    os.makedirs(skins, exist_ok=True)

    files = {
        os.path.join(res, "background.bmp"): lambda: bmp24(background()),
        os.path.join(res, "app.ico"): lambda: ico8(*app_icon()),
        os.path.join(res, "main.ico"): lambda: ico8(*main_icon()),
        os.path.join(res, "tick.gif"): tick_gif,
        os.path.join(res, "railgun.bmp"): lambda: bmp24(atlas(256, "stock", 1)),
        os.path.join(res, "arrow_up.bmp"): lambda: bmp24(arrow(True)),
        os.path.join(res, "arrow_down.bmp"): lambda: bmp24(arrow(False)),
        os.path.join(skins, "Blue_Lightning.jpg"): lambda: jpeg(skin_blue_lightning()),
        os.path.join(skins, "Ember.jpg"): lambda: jpeg(skin_ember()),
        os.path.join(skins, "Nightfall.JPG"): lambda: jpeg(skin_nightfall()),
    }
    for path, make in files.items():
        with open(path, "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
