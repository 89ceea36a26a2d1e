#!/usr/bin/env python3
"""Draws Vistrel's icon and pictures into resources/.

    python3 scripts/make-art.py

Standard library only, so any Python 3 can redraw them, and the output is the
same byte for byte on every run:
  vistrel.ico   32x32, 16 colours (4 bpp) with an AND mask, and the same
                drawing smooth at 16, 24 and 48 pixels (32 bpp) and 256 (PNG)
  picture1.bmp  80x98, 8 bpp, 256-colour palette
  about.bmp     320x213, 8 bpp, 256-colour palette
  picture1-120.bmp, -144, -192 and about-120.bmp, -144, -192: the pictures
                drawn again 1.25, 1.5 and 2 times as large, for those DPIs
  *.art         each of those pictures packed, as the program carries them
                (see pack_art); the .bmp files stay as the reference the tests
                hold the unpacked pictures against

    python3 scripts/make-art.py --pack   packs the .bmp files as they are, drawing nothing
The pictures are drawn supersampled in true colour, then reduced to 256
colours by median cut; the 32x32 icon is plain pixel art on a fixed 16-colour
palette.
"""

import math
import pathlib
import struct
import zlib
from array import array
from collections import Counter

RES = pathlib.Path(__file__).resolve().parent.parent / "resources"


def round_half_even(v):
    return int(round(v))  # Python rounds halves to the even neighbour, as the program does


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def clamp01(t):
    return 0.0 if t < 0 else 1.0 if t > 1 else t


# ---------------------------------------------------------------- canvas


class Canvas:
    """True-colour canvas drawn at SS x SS samples per pixel.

    Coordinates are in output pixels (floats); a colour is an (r, g, b) tuple
    or a function of (x, y) giving one, which makes gradients cheap to write.
    """

    def __init__(self, w, h, ss=4, background=(0, 0, 0), scale=1.0, snap=False):
        # Drawn in 96-DPI pixels; `scale` renders the same drawing larger, for a higher DPI. With `snap`,
        # rectangles keep their edges on whole output pixels, as small icons need to stay sharp.
        self.w, self.h, self.ss = round_half_even(w * scale), round_half_even(h * scale), ss
        self.snap = snap
        self.k = ss * scale                    # samples per 96-DPI pixel
        self.sw, self.sh = self.w * ss, self.h * ss
        n = self.sw * self.sh
        self.ch = [array("d", [c]) * n for c in background]

    def _span(self, lo, hi, limit):
        a = max(0, int(math.ceil(lo * self.k - 0.5)))
        b = min(limit, int(math.ceil(hi * self.k - 0.5)))
        return a, b

    def fill(self, inside, color, box, alpha=1.0):
        """Paints the samples inside box=(x0, y0, x1, y1) for which inside(x, y) holds."""
        r, g, b = self.ch
        k, sw = self.k, self.sw
        fn = color if callable(color) else None
        xa, xb = self._span(box[0], box[2], self.sw)
        ya, yb = self._span(box[1], box[3], self.sh)
        for sy in range(ya, yb):
            y = (sy + 0.5) / k
            row = sy * sw
            for sx in range(xa, xb):
                x = (sx + 0.5) / k
                if inside is not None and not inside(x, y):
                    continue
                c = fn(x, y) if fn else color
                i = row + sx
                if alpha >= 1.0:
                    r[i], g[i], b[i] = c
                else:
                    r[i] += (c[0] - r[i]) * alpha
                    g[i] += (c[1] - g[i]) * alpha
                    b[i] += (c[2] - b[i]) * alpha

    def rect(self, x0, y0, x1, y1, color, alpha=1.0):
        if self.snap:
            x0, y0, x1, y1 = (self._snap(v) for v in (x0, y0, x1, y1))
        self.fill(None, color, (x0, y0, x1, y1), alpha)

    def _snap(self, v):
        s = self.k / self.ss
        return round_half_even(v * s) / s

    def round_rect(self, x0, y0, x1, y1, rad, color, alpha=1.0):
        def inside(x, y):
            dx = max(x0 + rad - x, 0, x - (x1 - rad))
            dy = max(y0 + rad - y, 0, y - (y1 - rad))
            return dx * dx + dy * dy <= rad * rad

        self.fill(inside, color, (x0, y0, x1, y1), alpha)

    def circle(self, cx, cy, rad, color, alpha=1.0):
        r2 = rad * rad
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r2, color,
                  (cx - rad, cy - rad, cx + rad, cy + rad), alpha)

    def pixel(self, x, y, color, alpha=1.0):
        """One 96-DPI pixel, its edges on whole output pixels, so lines drawn with it stay crisp."""
        snap = self._snap
        self.fill(None, color, (snap(x), snap(y), snap(x + 1), snap(y + 1)), alpha)

    def pixels(self):
        """Averages the samples down to output pixels, as 0-255 tuples."""
        ss, sw, n = self.ss, self.sw, self.ss * self.ss
        out = []
        for y in range(self.h):
            for x in range(self.w):
                acc = [0.0, 0.0, 0.0]
                for sy in range(y * ss, y * ss + ss):
                    base = sy * sw + x * ss
                    for k in range(3):
                        acc[k] += sum(self.ch[k][base:base + ss])
                out.append(tuple(max(0, min(255, int(round(a / n)))) for a in acc))
        return out


# ------------------------------------------------------- 256-colour output


def median_cut(pixels, size=256):
    """Palette of at most `size` colours for `pixels`, and each pixel's index."""
    counts = Counter(pixels)
    boxes = [list(counts.items())]

    def spread(box):
        lo = [min(c[k] for c, _ in box) for k in range(3)]
        hi = [max(c[k] for c, _ in box) for k in range(3)]
        k = max(range(3), key=lambda j: hi[j] - lo[j])
        weight = sum(n for _, n in box)
        return (hi[k] - lo[k]) * math.sqrt(weight), k

    while len(boxes) < size:
        scored = [(spread(b), i) for i, b in enumerate(boxes) if len(b) > 1]
        if not scored:
            break
        (score, k), i = max(scored)
        if score == 0:
            break
        box = sorted(boxes.pop(i), key=lambda cn: (cn[0][k], cn[0]))
        half, run = sum(n for _, n in box) / 2, 0
        for cut, (_, n) in enumerate(box):
            run += n
            if run >= half:
                break
        cut = min(max(cut + 1, 1), len(box) - 1)
        boxes += [box[:cut], box[cut:]]

    palette = []
    for box in boxes:
        weight = sum(n for _, n in box)
        palette.append(tuple(int(round(sum(c[k] * n for c, n in box) / weight))
                             for k in range(3)))
    palette.sort()

    def nearest(c):
        return min(range(len(palette)),
                   key=lambda i: sum((palette[i][k] - c[k]) ** 2 for k in range(3)))

    index = {c: nearest(c) for c in counts}
    return palette, [index[p] for p in pixels]


def write_bmp8(path, w, h, pixels):
    """8 bpp BI_RGB bitmap: 40-byte header, 256-entry palette, rows bottom-up."""
    palette, indices = median_cut(pixels)
    palette += [(0, 0, 0)] * (256 - len(palette))
    stride = (w + 3) & ~3
    rows = bytearray()
    for y in range(h - 1, -1, -1):
        rows += bytes(indices[y * w:(y + 1) * w]) + bytes(stride - w)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(pal)
    data = (struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
            + struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(rows),
                          2835, 2835, 256, 0)
            + pal + rows)
    path.write_bytes(data)


# ------------------------------------------------------------ packed art
#
# The program carries its pictures packed, and platform/PackedArt.cpp unpacks them:
#   "VART", width, height and the number of colours (1 to 256), each a 16-bit little-endian number,
#   the colours as R, G, B bytes, then the pixels' colour indices, rows top-down, no padding, as a
#   stream of runs: a byte c below 0x80 is followed by c + 1 literal indices; a byte c of 0x80 or more
#   repeats (c & 0x7F) + 3 indices from a distance d back in the output (a 16-bit little-endian number
#   after c, 1 to 65535; the repeat may overlap what it writes).

ART_MIN, ART_MAX_MATCH, ART_MAX_LITERALS, ART_WINDOW = 3, 0x7F + 3, 0x80, 0xFFFF


def pack_indices(data):
    """Greedy LZ77 over hash chains of three-index prefixes; the same input always packs the same."""
    out, lit, head, prev = bytearray(), bytearray(), {}, [-1] * len(data)

    def flush():
        for k in range(0, len(lit), ART_MAX_LITERALS):
            part = lit[k:k + ART_MAX_LITERALS]
            out.append(len(part) - 1)
            out.extend(part)
        lit.clear()

    def insert(i):
        if i + ART_MIN <= len(data):
            key = data[i:i + ART_MIN]
            prev[i] = head.get(key, -1)
            head[key] = i

    i = 0
    while i < len(data):
        best, dist = 0, 0
        if i + ART_MIN <= len(data):
            j, chain, limit = head.get(data[i:i + ART_MIN], -1), 0, min(ART_MAX_MATCH, len(data) - i)
            while j >= 0 and i - j <= ART_WINDOW and chain < 256:
                n = 0
                while n < limit and data[j + n] == data[i + n]:
                    n += 1
                if n > best:
                    best, dist = n, i - j
                if n == limit:
                    break
                j, chain = prev[j], chain + 1
        if best >= ART_MIN:
            flush()
            out.append(0x80 | (best - ART_MIN))
            out += struct.pack("<H", dist)
            for k in range(best):
                insert(i + k)
            i += best
        else:
            insert(i)
            lit.append(data[i])
            i += 1
    flush()
    return bytes(out)


def unpack_indices(stream, size):
    out, p = bytearray(), 0
    while p < len(stream):
        c = stream[p]
        p += 1
        if c < 0x80:
            out += stream[p:p + c + 1]
            p += c + 1
        else:
            d = stream[p] | stream[p + 1] << 8
            p += 2
            for _ in range((c & 0x7F) + ART_MIN):
                out.append(out[-d])
    return bytes(out) if len(out) == size else None


def pack_art(bmp_path, art_path):
    """Packs an 8 bpp BI_RGB bitmap as write_bmp8 writes them, its pixels and colours unchanged."""
    d = bmp_path.read_bytes()
    offset, = struct.unpack_from("<I", d, 10)
    header, w, h, _, bpp, compression = struct.unpack_from("<IiiHHI", d, 14)
    colours = struct.unpack_from("<I", d, 14 + 32)[0] or 256
    assert bpp == 8 and compression == 0 and h > 0, bmp_path
    stride = (w + 3) & ~3
    rows = b"".join(d[offset + y * stride:offset + y * stride + w] for y in range(h - 1, -1, -1))
    used = max(rows) + 1
    assert used <= colours, bmp_path
    pal = bytearray()
    for k in range(used):
        b, g, r, _ = d[14 + header + 4 * k:14 + header + 4 * k + 4]
        pal += bytes((r, g, b))
    stream = pack_indices(rows)
    assert unpack_indices(stream, len(rows)) == rows, bmp_path
    art_path.write_bytes(b"VART" + struct.pack("<HHH", w, h, used) + bytes(pal) + stream)


# -------------------------------------------------------------- pixel font

# 5x7 letters, just the ones we draw.
FONT = {
    "V": ["X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."],
    "i": ["..X..", ".....", ".XX..", "..X..", "..X..", "..X..", ".XXX."],
    "s": [".....", ".....", ".XXXX", "X....", ".XXX.", "....X", "XXXX."],
    "t": [".X...", ".X...", "XXXX.", ".X...", ".X...", ".X..X", "..XX."],
    "r": [".....", ".....", "X.XX.", "XX..X", "X....", "X....", "X...."],
    "e": [".....", ".....", ".XXX.", "X...X", "XXXXX", "X....", ".XXX."],
    "l": [".XX..", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."],
    "S": [".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."],
    "C": [".XXX.", "X...X", "X....", "X....", "X....", "X...X", ".XXX."],
    "R": ["XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"],
    "E": ["XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"],
    "N": ["X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"],
    "A": [".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "P": ["XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."],
    "T": ["XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."],
    "U": ["X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    " ": ["....."] * 7,
}


def text_width(text, scale):
    return len(text) * 6 * scale - scale


def draw_text(cv, text, x, y, scale, color, shadow=None, offset=0):
    """Pixel-font text; each font pixel is a scale x scale block."""
    layers = [(shadow, offset)] if shadow else []
    layers.append((color, 0))
    for col, d in layers:
        for n, ch in enumerate(text):
            for row, bits in enumerate(FONT[ch]):
                for c, bit in enumerate(bits):
                    if bit == "X":
                        px = x + (n * 6 + c) * scale + d
                        py = y + row * scale + d
                        cv.rect(px, py, px + scale, py + scale, col)


# ------------------------------------------------------- shared decorations


def marching_ants(cv, x0, y0, x1, y1, dash, light, dark):
    """A one-pixel dotted selection frame, dashes alternating light and dark."""
    path = ([(x, y0) for x in range(x0, x1)] + [(x1, y) for y in range(y0, y1)]
            + [(x, y1) for x in range(x1, x0, -1)] + [(x0, y) for y in range(y1, y0, -1)])
    for n, (x, y) in enumerate(path):
        cv.pixel(x, y, light if (n // dash) % 2 == 0 else dark)


def handle(cv, cx, cy, half, light, dark):
    cv.rect(cx - half - 1, cy - half - 1, cx + half + 2, cy + half + 2, dark)
    cv.rect(cx - half, cy - half, cx + half + 1, cy + half + 1, light)


def brackets(cv, x0, y0, x1, y1, arm, thick, color, alpha=1.0):
    """Viewfinder corner marks."""
    for cx, sx in ((x0, 1), (x1, -1)):
        for cy, sy in ((y0, 1), (y1, -1)):
            xa, xb = sorted((cx, cx + sx * arm))
            ya, yb = sorted((cy, cy + sy * thick))
            cv.rect(xa, ya, xb, yb, color, alpha)
            xa, xb = sorted((cx, cx + sx * thick))
            ya, yb = sorted((cy, cy + sy * arm))
            cv.rect(xa, ya + (thick if sy > 0 else 0), xb, yb - (thick if sy < 0 else 0),
                    color, alpha)


def crosshair(cv, x, y, size, light, dark):
    """The capture cursor: a plus with a dark outline."""
    cv.rect(x - size - 1, y - 1, x + size + 2, y + 2, dark)
    cv.rect(x - 1, y - size - 1, x + 2, y + size + 2, dark)
    cv.rect(x - size, y, x + size + 1, y + 1, light)
    cv.rect(x, y - size, x + 1, y + size + 1, light)


# ------------------------------------------------------------ the pictures


def picture1(scale=1.0):
    """A camera inside a dotted selection frame, on a night-blue gradient."""
    w, h = 80, 98
    cv = Canvas(w, h, scale=scale)
    top, bottom = (44, 78, 150), (10, 20, 52)

    def sky(x, y):  # with a soft light behind the camera
        base = lerp(top, bottom, y / h)
        d = clamp01(math.hypot(x - 40, y - 58) / 42)
        return lerp(base, (90, 150, 215), 0.45 * (1 - d) ** 2)

    cv.rect(0, 0, w + 1, h + 1, sky)  # past the edge: a rendering may end in part of a pixel
    brackets(cv, 3, 3, w - 3, h - 3, 10, 2, (220, 235, 255), alpha=0.85)

    # Lens rays above the camera, like a flash going off.
    for k in range(5):
        a = math.radians(-150 + k * 30)
        for t in range(10, 19):
            cv.circle(40 + math.cos(a) * t, 30 + math.sin(a) * t * 0.8, 0.9,
                      (255, 236, 150), alpha=0.9 - (t - 10) * 0.08)

    body = lambda x, y: lerp((118, 124, 136), (42, 44, 52), (y - 40) / 40)
    cv.round_rect(28, 35, 52, 46, 3, body)           # finder hump
    cv.round_rect(10, 42, 70, 80, 5, body)           # body
    cv.rect(14, 43, 66, 44, (170, 176, 188))         # top highlight
    cv.round_rect(56, 38, 65, 44, 2, (214, 52, 48))  # shutter button
    cv.round_rect(14, 47, 24, 52, 1, (236, 240, 246))  # flash window
    cv.round_rect(10, 66, 70, 70, 0.5, (30, 31, 36))   # grip band

    cv.circle(40, 62, 15, (22, 22, 28))
    cv.circle(40, 62, 13, lambda x, y: lerp((200, 204, 214), (80, 84, 96), (y - 49) / 26))
    cv.circle(40, 62, 10, (16, 18, 26))

    def glass(x, y):
        d = math.hypot(x - 37, y - 59) / 12
        return lerp((96, 170, 236), (14, 34, 92), clamp01(d))

    cv.circle(40, 62, 8.5, glass)
    cv.circle(36.5, 58.5, 2.6, (240, 248, 255), alpha=0.9)
    cv.circle(43.5, 65.5, 1.2, (200, 230, 255), alpha=0.6)

    marching_ants(cv, 6, 26, 73, 87, 2, (255, 255, 255), (16, 20, 36))
    for hx, hy in ((6, 26), (73, 26), (6, 87), (73, 87)):
        handle(cv, hx, hy, 1, (255, 255, 255), (16, 20, 36))
    crosshair(cv, 68, 91, 3, (255, 255, 255), (10, 14, 30))
    return cv.w, cv.h, cv.pixels()


def about(scale=1.0):
    """The product name in pixel letters, selected with a dotted frame."""
    w, h = 320, 213
    cv = Canvas(w, h, scale=scale)
    tl, br = (12, 20, 54), (18, 112, 150)

    def sky(x, y):  # diagonal gradient, lit behind the name
        base = lerp(tl, br, clamp01((x / w + y / h) / 2))
        d = clamp01(math.hypot((x - 160) / 1.6, y - 92) / 100)
        return lerp(base, (70, 150, 210), 0.5 * (1 - d) ** 2)

    cv.rect(0, 0, w + 1, h + 1, sky)
    for gy in range(8, h, 16):                    # a faint screen grid
        for gx in range(8, w, 16):
            cv.pixel(gx, gy, (150, 200, 235), alpha=0.25)
    brackets(cv, 8, 8, w - 8, h - 8, 20, 3, (225, 240, 255), alpha=0.9)

    scale, title = 6, "Vistrel"
    tw, th = text_width(title, scale), 7 * scale
    tx, ty = (w - tw) // 2, 62
    face = lambda x, y: lerp((255, 255, 255), (170, 226, 250), (y - ty) / th)
    draw_text(cv, title, tx, ty, scale, face, shadow=(6, 12, 34), offset=3)

    fx0, fy0, fx1, fy1 = tx - 16, ty - 16, tx + tw + 16, ty + th + 16
    marching_ants(cv, fx0, fy0, fx1, fy1, 4, (255, 255, 255), (8, 14, 36))
    for hx in (fx0, (fx0 + fx1) // 2, fx1):
        for hy in (fy0, (fy0 + fy1) // 2, fy1):
            if (hx, hy) != ((fx0 + fx1) // 2, (fy0 + fy1) // 2):
                handle(cv, hx, hy, 2, (255, 255, 255), (8, 14, 36))
    crosshair(cv, fx1 + 14, fy1 + 12, 6, (255, 255, 255), (8, 14, 36))

    sub, s2 = "SCREEN CAPTURE", 2
    draw_text(cv, sub, (w - text_width(sub, s2)) // 2, fy1 + 26, s2,
              (176, 214, 238), shadow=(8, 20, 44), offset=1)
    return cv.w, cv.h, cv.pixels()


# ----------------------------------------------------------------- the icon

ICON_PALETTE = [
    (0, 0, 0), (10, 22, 58), (22, 62, 140), (36, 98, 196),
    (78, 146, 230), (150, 200, 246), (255, 255, 255), (250, 206, 64),
    (222, 56, 48), (64, 64, 72), (128, 128, 136), (196, 196, 204),
    (32, 160, 168), (120, 40, 30), (40, 130, 60), (200, 120, 200),
]


def icon_pixels():
    """32x32 indices into ICON_PALETTE, None where transparent."""
    n = 32
    px = [[None] * n for _ in range(n)]

    # Rounded tile, shaded in bands from light to dark blue.
    for y in range(1, 31):
        for x in range(1, 31):
            dx = max(4 - x, 0, x - 27)
            dy = max(4 - y, 0, y - 27)
            if dx * dx + dy * dy <= 10:
                px[y][x] = 4 if y < 8 else 3 if y < 18 else 2
    for y in range(n):                         # dark rim
        for x in range(n):
            if px[y][x] is not None and any(
                    not (0 <= x + a < n and 0 <= y + b < n) or px[y + b][x + a] is None
                    for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                px[y][x] = 1

    # White viewfinder brackets.
    for (cx, sx) in ((5, 1), (26, -1)):
        for (cy, sy) in ((5, 1), (26, -1)):
            for t in range(6):
                for k in range(2):
                    px[cy + sy * k][cx + sx * t] = 6
                    px[cy + sy * t][cx + sx * k] = 6

    # Dotted selection rectangle: dashes of two, yellow and near-black.
    x0, y0, x1, y1 = 9, 10, 22, 21
    path = ([(x, y0) for x in range(x0, x1)] + [(x1, y) for y in range(y0, y1)]
            + [(x, y1) for x in range(x1, x0, -1)] + [(x0, y) for y in range(y1, y0, -1)])
    for i, (x, y) in enumerate(path):
        px[y][x] = 7 if (i // 2) % 2 == 0 else 1
    for y in range(y0 + 1, y1):                # lighter inside: the selected area
        for x in range(x0 + 1, x1):
            px[y][x] = 5

    # Red capture dot in the middle, with a highlight.
    for y in range(12, 20):
        for x in range(12, 20):
            if (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 10:
                px[y][x] = 8
    px[14][14] = 6
    return px


def icon_drawing(size):
    """The icon drawn smoothly at `size` pixels: (r, g, b, a) tuples, row by row."""
    k = size / 32
    ss = 2 if size > 64 else 4
    cv = Canvas(32, 32, ss=ss, scale=k, snap=True)
    band = lambda x, y: ICON_PALETTE[4] if y < 8 else ICON_PALETTE[3] if y < 18 else ICON_PALETTE[2]
    cv.round_rect(1, 1, 31, 31, 4, ICON_PALETTE[1])     # dark rim
    cv.round_rect(2, 2, 30, 30, 3, band)                # the tile, in bands
    brackets(cv, 5, 5, 27, 27, 6, 2, ICON_PALETTE[6])   # viewfinder
    cv.rect(10, 11, 22, 21, ICON_PALETTE[5])            # the selected area
    marching_ants(cv, 9, 10, 22, 21, 2, ICON_PALETTE[7], ICON_PALETTE[1])
    cv.circle(16, 16, 3.2, ICON_PALETTE[8])             # capture dot
    cv.circle(14.5, 14.5, 0.8, ICON_PALETTE[6])
    cover = Canvas(32, 32, ss=ss, scale=k)
    cover.round_rect(1, 1, 31, 31, 4, (255, 255, 255))
    out = []
    for (r, g, b), (a, _, _) in zip(cv.pixels(), cover.pixels()):
        # The colours were blended over black at the tile's edge; take that back out.
        f = 255 / a if a else 0
        out.append(tuple(min(255, int(round(c * f))) for c in (r, g, b)) + (a,))
    return out


def dib32(size, rgba):
    """A 32 bpp icon image with alpha: BITMAPINFOHEADER, XOR rows bottom-up, AND mask."""
    xor, mask = bytearray(), bytearray()
    stride = ((size + 31) // 32) * 4
    for y in range(size - 1, -1, -1):
        bits = 0
        for x in range(size):
            r, g, b, a = rgba[y * size + x]
            xor += bytes((b, g, r, a))
            bits = (bits << 1) | (1 if a == 0 else 0)
        mask += (bits << (stride * 8 - size)).to_bytes(stride, "big")
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def png(size, rgba):
    """An RGBA PNG, as large icon images are stored."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw += bytes(rgba[y * size + x])
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def icon16colours():
    """The 32x32 pixel-art image: BITMAPINFOHEADER, 16-colour palette, XOR then AND mask."""
    px = icon_pixels()
    n = 32
    xor = bytearray()
    mask = bytearray()
    for y in range(n - 1, -1, -1):             # bottom-up, like a DIB
        row = [0 if p is None else p for p in px[y]]
        xor += bytes((row[x] << 4) | row[x + 1] for x in range(0, n, 2))
        bits = 0
        for x in range(n):
            bits = (bits << 1) | (1 if px[y][x] is None else 0)
        mask += bits.to_bytes(4, "big")
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in ICON_PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, n, n * 2, 1, 4, 0, len(xor) + len(mask),
                         0, 0, 16, 0)
    return header + pal + xor + mask


def write_ico(path):
    """The 32x32 16-colour image, and smooth 32 bpp ones at 16, 24 and 48 pixels and a 256-pixel PNG,
    so that every DPI finds its sizes (16 and 32 at 96 DPI, 24 and 48 at 144, 32 and 64 at 192)."""
    images = [(16, 0, 32, dib32(16, icon_drawing(16))),
              (24, 0, 32, dib32(24, icon_drawing(24))),
              (32, 16, 4, icon16colours()),
              (48, 0, 32, dib32(48, icon_drawing(48))),
              (256, 0, 32, png(256, icon_drawing(256)))]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, colours, bpp, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bpp, len(data), offset)
        offset += len(data)
    path.write_bytes(directory + b"".join(data for _, _, _, data in images))


# Renderings of the pictures for higher DPIs, beside the 96-DPI ones.
RENDERINGS = ((120, 1.25), (144, 1.5), (192, 2.0))


def main(pack_only=False):
    RES.mkdir(exist_ok=True)
    if not pack_only:
        write_ico(RES / "vistrel.ico")
        print(RES / "vistrel.ico")
    for name, draw in (("picture1", picture1), ("about", about)):
        for dpi, scale in ((96, 1.0),) + RENDERINGS:
            path = RES / (f"{name}.bmp" if dpi == 96 else f"{name}-{dpi}.bmp")
            if not pack_only:
                w, h, pixels = draw(scale)
                write_bmp8(path, w, h, pixels)
                print(path, f"{w}x{h}")
            pack_art(path, path.with_suffix(".art"))
            print(path.with_suffix(".art"), path.with_suffix(".art").stat().st_size, "bytes")


if __name__ == "__main__":
    import sys
    main(pack_only="--pack" in sys.argv[1:])
