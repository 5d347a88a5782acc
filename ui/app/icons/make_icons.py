#!/usr/bin/env python3
"""Draws Pelinor's icon: a small green board with a chip and a network jack.

Writes pelinor-32.png and pelinor-16.png (4-bit palette PNGs, 16 colours,
index 0 transparent) next to this script. The PNGs are committed; run this
again only after changing the pictures. Standard library only.

    python3 ui/app/icons/make_icons.py [--preview DIR]

--preview also writes 8x enlarged copies for looking at the pixels.
"""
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
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
