#!/usr/bin/env python3
"""Writes icon resource 128 for the Windows build: an .ico file of the 32 x 32
and 16 x 16 pictures in 16 colours, from the 4-bit palette PNGs beside this
script (index 0 is transparent, as make_icons.py draws them).

    python3 make_ico.py OUT.ico pelinor-32.png pelinor-16.png

Standard library only.
"""
import struct
import sys
import zlib


def read_palette_png(path):
    """(width, height, palette [(r, g, b)], transparent indices, rows of indices)."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'{path}: not a PNG file')
    pos, idat, palette, transparent = 8, b'', [], set()
    while pos < len(data):
        length, kind = struct.unpack_from('>I4s', data, pos)
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 4 or colour != 3 or interlace != 0:
                raise SystemExit(f'{path}: want a non-interlaced 4-bit palette PNG')
        elif kind == b'PLTE':
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'tRNS':
            transparent = {i for i, alpha in enumerate(body) if alpha == 0}
        elif kind == b'IDAT':
            idat += body
    raw = zlib.decompress(idat)
    stride = (width + 1) // 2
    rows, previous, at = [], bytes(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - 1] if i > 0 else 0
            up = previous[i]
            corner = previous[i - 1] if i > 0 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        previous = bytes(line)
        rows.append([(line[x // 2] >> (4 if x % 2 == 0 else 0)) & 0x0F for x in range(width)])
    return width, height, palette, transparent, rows


def icon_image(path):
    """One picture as an icon directory's image: a 4-bit DIB and its AND mask."""
    width, height, palette, transparent, rows = read_palette_png(path)
    palette = (palette + [(0, 0, 0)] * 16)[:16]
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    colours = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    xor_stride = ((width * 4 + 31) // 32) * 4
    and_stride = ((width + 31) // 32) * 4
    xor, mask = b'', b''
    for row in reversed(rows):  # a DIB runs bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, index in enumerate(row):
            if index in transparent:
                bits[x // 8] |= 0x80 >> (x % 8)
                index = 0  # black under the mask, as the screen expects
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        xor += bytes(line)
        mask += bytes(bits)
    return width, height, header + colours + xor + mask


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    images = [icon_image(path) for path in sys.argv[2:]]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for width, height, image in images:
        out += struct.pack('<BBBBHHII', width % 256, height % 256, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    out += b''.join(image for _, _, image in images)
    with open(sys.argv[1], 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
