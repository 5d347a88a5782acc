#!/usr/bin/env python3
"""Draws Pelinor's icon: a small green board with a chip and a network jack.

Writes next to this script:
  pelinor-32.png, pelinor-16.png   4-bit palette PNGs, 16 colours, index 0
                                   transparent, laid out pixel by pixel
  pelinor-48.png ... pelinor-256.png  RGBA PNGs, antialiased
  pelinor.svg                      the scalable icon

The larger sizes and the SVG come from one vector drawing (VECTOR below) that
traces the 32-pixel picture on the same 32-unit grid, so every size shows the
same board; only 16 and 32 pixels are laid out by hand, where antialiasing
would blur them. The files are committed; run this again only after changing
the pictures. Standard library only.

    python3 ui/app/icons/make_icons.py [--preview DIR]

--preview also writes 8x enlarged copies of the pixel pictures.
"""
import math
import os
import struct
import sys
import zlib

# The classic 16-colour palette, with the slot of magenta given to transparency.
PALETTE = [
    (0, 0, 0),        # 0 transparent
    (0, 0, 0),        # 1 black
    (128, 0, 0),      # 2 maroon
    (0, 128, 0),      # 3 green
    (128, 128, 0),    # 4 olive
    (0, 0, 128),      # 5 navy
    (0, 128, 128),    # 6 teal
    (192, 192, 192),  # 7 silver
    (128, 128, 128),  # 8 grey
    (255, 0, 0),      # 9 red
    (0, 255, 0),      # 10 lime
    (255, 255, 0),    # 11 yellow
    (0, 0, 255),      # 12 blue
    (64, 64, 64),     # 13 dark grey
    (0, 255, 255),    # 14 aqua
    (255, 255, 255),  # 15 white
]
T, K, MAROON, GREEN, OLIVE, NAVY, TEAL, SILVER, GREY, RED, LIME, YELLOW, BLUE, DARK, AQUA, WHITE = range(16)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[T] * size for _ in range(size)]

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the inclusive rectangle."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.pixels[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.pixels[y0][x] = colour
            self.pixels[y1][x] = colour
        for y in range(y0, y1 + 1):
            self.pixels[y][x0] = colour
            self.pixels[y][x1] = colour

    def dot(self, x, y, colour):
        self.pixels[y][x] = colour


def draw32():
    c = Canvas(32)
    # The board, with a darker edge and four mounting holes.
    c.rect(1, 5, 24, 28, GREEN)
    c.frame(1, 5, 24, 28, K)
    for x, y in ((3, 7), (22, 7), (3, 26), (22, 26)):
        c.dot(x, y, SILVER)
    # Copper traces from the chip to the jack.
    for y in (12, 15, 18, 21):
        c.rect(15, y, 21, y, YELLOW)
    c.rect(5, 24, 19, 24, YELLOW)
    c.rect(19, 21, 19, 24, YELLOW)
    # The chip and its pins.
    c.rect(5, 10, 13, 22, K)
    c.dot(6, 11, DARK)
    for y in range(11, 22, 2):
        c.dot(4, y, SILVER)
        c.dot(14, y, SILVER)
    # The network jack hanging over the board's right edge.
    c.rect(20, 9, 30, 24, SILVER)
    c.frame(20, 9, 30, 24, K)
    c.rect(22, 13, 29, 21, K)
    c.rect(24, 21, 27, 22, K)  # the latch notch
    for x in (23, 25, 27, 29):
        c.dot(x, 14, YELLOW)
    # Link and activity lights.
    c.rect(21, 10, 22, 11, LIME)
    c.rect(28, 10, 29, 11, YELLOW)
    # Two arcs of signal above the jack.
    for x, y in ((24, 6), (25, 5), (26, 5), (27, 6)):
        c.dot(x, y, BLUE)
    for x, y in ((22, 5), (23, 3), (24, 2), (25, 2), (26, 2), (27, 2), (28, 3), (29, 5)):
        c.dot(x, y, BLUE)
    c.dot(22, 4, BLUE)
    c.dot(29, 4, BLUE)
    return c


def draw16():
    c = Canvas(16)
    c.rect(0, 3, 11, 14, GREEN)
    c.frame(0, 3, 11, 14, K)
    c.rect(2, 6, 6, 11, K)
    for y in (7, 9):
        c.rect(7, y, 9, y, YELLOW)
    c.rect(9, 5, 15, 12, SILVER)
    c.frame(9, 5, 15, 12, K)
    c.rect(11, 7, 14, 10, K)
    c.dot(12, 11, K)
    c.dot(13, 11, K)
    c.dot(12, 7, YELLOW)
    c.dot(14, 7, YELLOW)
    c.dot(10, 6, LIME)
    for x, y in ((11, 2), (12, 1), (13, 1), (14, 2)):
        c.dot(x, y, BLUE)
    return c


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(canvas, scale=1):
    size = canvas.size * scale
    rows = []
    for y in range(size):
        line = [canvas.pixels[y // scale][x // scale] for x in range(size)]
        packed = bytearray([0])  # filter type: none
        for i in range(0, size, 2):
            packed.append((line[i] << 4) | line[i + 1])
        rows.append(bytes(packed))
    header = struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0)
    palette = b"".join(bytes(rgb) for rgb in PALETTE)
    alpha = bytes([0] + [255] * 15)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"tRNS", alpha) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
            chunk(b"IEND", b""))


def rgba_png_bytes(size, pixels):
    """pixels: size*size (r, g, b, a) tuples of 0..255, row by row."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for r, g, b, a in pixels[y * size:(y + 1) * size]:
            rows += bytes((r, g, b, a))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


# The vector drawing, in the units of the 32-pixel grid (a pixel cell (x, y)
# covers x..x+1, y..y+1), painted in order. Shapes:
#   ("rect", x0, y0, x1, y1, corner radius, colour)
#   ("circle", cx, cy, r, colour)
#   ("arc", cx, cy, r, from degrees, to degrees, stroke width, colour)
#     degrees clockwise from the positive x axis on the screen (y down);
#     round ends
OUTLINE = 0.8


def framed(x0, y0, x1, y1, radius, fill):
    return [("rect", x0, y0, x1, y1, radius, K),
            ("rect", x0 + OUTLINE, y0 + OUTLINE, x1 - OUTLINE, y1 - OUTLINE,
             max(radius - OUTLINE, 0), fill)]


VECTOR = (
    # The board, with a dark edge and four mounting holes.
    framed(1, 5, 25, 29, 1.5, GREEN) +
    [("circle", x + 0.5, y + 0.5, 0.7, SILVER) for x, y in ((3, 7), (22, 7), (3, 26), (22, 26))] +
    # Copper traces from the chip to the jack.
    [("rect", 14, y + 0.15, 22, y + 0.85, 0, YELLOW) for y in (12, 15, 18, 21)] +
    [("rect", 5, 24.15, 20, 24.85, 0, YELLOW), ("rect", 19.15, 21, 19.85, 24.85, 0, YELLOW)] +
    # The chip and its pins.
    [("rect", 4.4, y + 0.2, 14.6, y + 0.8, 0, SILVER) for y in range(11, 22, 2)] +
    [("rect", 5, 10, 14, 23, 0.5, K), ("circle", 6.6, 11.6, 0.45, DARK)] +
    # The network jack hanging over the board's right edge: its socket, the
    # latch notch, the contacts, and the link and activity lights.
    framed(20, 9, 31, 25, 0.6, SILVER) +
    [("rect", 22, 13, 30, 22, 0, K), ("rect", 24, 21, 28, 23, 0, K)] +
    [("rect", x + 0.15, 14, x + 0.85, 15.2, 0, YELLOW) for x in (23, 25, 27, 29)] +
    [("rect", 21.2, 10.2, 22.8, 11.8, 0.4, LIME), ("rect", 28.2, 10.2, 29.8, 11.8, 0.4, YELLOW)] +
    # Two arcs of signal above the jack.
    [("arc", 26, 7.6, 1.9, 215, 325, 0.9, BLUE), ("arc", 26, 7.6, 4.8, 205, 335, 0.9, BLUE)]
)


def svg_text():
    def colour(index):
        return "#%02x%02x%02x" % PALETTE[index]

    def num(value):
        return ("%.3f" % value).rstrip("0").rstrip(".")

    parts = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
             '  <title>Pelinor</title>']
    for shape in VECTOR:
        kind = shape[0]
        if kind == "rect":
            _, x0, y0, x1, y1, radius, fill = shape
            corner = ' rx="%s"' % num(radius) if radius else ""
            parts.append('  <rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"/>' %
                         (num(x0), num(y0), num(x1 - x0), num(y1 - y0), corner, colour(fill)))
        elif kind == "circle":
            _, cx, cy, r, fill = shape
            parts.append('  <circle cx="%s" cy="%s" r="%s" fill="%s"/>' %
                         (num(cx), num(cy), num(r), colour(fill)))
        else:
            _, cx, cy, r, start, end, width, stroke = shape
            sx, sy = cx + r * math.cos(math.radians(start)), cy + r * math.sin(math.radians(start))
            ex, ey = cx + r * math.cos(math.radians(end)), cy + r * math.sin(math.radians(end))
            large = 1 if (end - start) % 360 > 180 else 0
            parts.append('  <path d="M %s %s A %s %s 0 %d 1 %s %s" fill="none" stroke="%s" '
                         'stroke-width="%s" stroke-linecap="round"/>' %
                         (num(sx), num(sy), num(r), num(r), large, num(ex), num(ey),
                          colour(stroke), num(width)))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def inside(shape, x, y):
    kind = shape[0]
    if kind == "rect":
        _, x0, y0, x1, y1, radius, _ = shape
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        if radius <= 0:
            return True
        dx = max(x0 + radius - x, 0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0, y - (y1 - radius))
        return dx * dx + dy * dy <= radius * radius
    if kind == "circle":
        _, cx, cy, r, _ = shape
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    _, cx, cy, r, start, end, width, _ = shape
    half = width / 2
    for angle in (start, end):  # the round ends
        ex, ey = cx + r * math.cos(math.radians(angle)), cy + r * math.sin(math.radians(angle))
        if (x - ex) ** 2 + (y - ey) ** 2 <= half * half:
            return True
    distance = math.hypot(x - cx, y - cy)
    if abs(distance - r) > half:
        return False
    angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
    return start <= angle <= end or start <= angle + 360 <= end


def bounds(shape):
    kind = shape[0]
    if kind == "rect":
        return shape[1:5]
    if kind == "circle":
        _, cx, cy, r, _ = shape
        return cx - r, cy - r, cx + r, cy + r
    _, cx, cy, r, _, _, width, _ = shape
    reach = r + width
    return cx - reach, cy - reach, cx + reach, cy + reach


def rasterise(size, samples=4):
    """The vector drawing at size x size pixels, each pixel the mean of
    samples x samples points, composed in premultiplied alpha."""
    unit = 32.0 / size
    premultiplied = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
    offsets = [(i + 0.5) / samples for i in range(samples)]
    for shape in VECTOR:
        colour = PALETTE[shape[-1]]
        x0, y0, x1, y1 = bounds(shape)
        for py in range(max(int(y0 / unit), 0), min(int(math.ceil(y1 / unit)), size)):
            for px in range(max(int(x0 / unit), 0), min(int(math.ceil(x1 / unit)), size)):
                hits = sum(1 for oy in offsets for ox in offsets
                           if inside(shape, (px + ox) * unit, (py + oy) * unit))
                if hits == 0:
                    continue
                cover = hits / (samples * samples)
                pixel = premultiplied[py * size + px]
                for channel in range(3):
                    pixel[channel] = colour[channel] * cover + pixel[channel] * (1 - cover)
                pixel[3] = cover + pixel[3] * (1 - cover)
    out = []
    for r, g, b, a in premultiplied:
        if a <= 0:
            out.append((0, 0, 0, 0))
        else:
            out.append(tuple(min(255, int(round(c / a))) for c in (r, g, b)) + (int(round(a * 255)),))
    return out


VECTOR_SIZES = (48, 64, 128, 256)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    preview = argv[argv.index("--preview") + 1] if "--preview" in argv else None
    for canvas in (draw32(), draw16()):
        name = "pelinor-%d.png" % canvas.size
        with open(os.path.join(here, name), "wb") as out:
            out.write(png_bytes(canvas))
        if preview:
            os.makedirs(preview, exist_ok=True)
            with open(os.path.join(preview, name), "wb") as out:
                out.write(png_bytes(canvas, 8))
    for size in VECTOR_SIZES:
        with open(os.path.join(here, "pelinor-%d.png" % size), "wb") as out:
            out.write(rgba_png_bytes(size, rasterise(size)))
    with open(os.path.join(here, "pelinor.svg"), "w", encoding="utf-8") as out:
        out.write(svg_text())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
