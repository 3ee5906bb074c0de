#!/usr/bin/env python3
"""Draws the pictures of the scene demo and writes them as PNG files.

    make_demo_pictures.py OUTPUT_FOLDER

Writes OUTPUT_FOLDER/images/demo/{meadow,flower,beetle}.png (8-bit RGBA),
using only the standard library (zlib for the compression). The pictures are
computed, not random, so every run writes the same bytes. A stale scrambled
copy ("<name>e") of a picture is removed, so that the program makes a new one.
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); rows filtered with filter type 0."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)
    if os.path.exists(path + "e"):
        os.remove(path + "e")


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def meadow(x, y):
    """800 x 600: a sky, two rows of hills and a striped lawn."""
    far = 250 + 30 * math.sin(x / 90.0) + 12 * math.sin(x / 31.0 + 1.0)
    near = 330 + 40 * math.sin(x / 140.0 + 2.0) + 10 * math.sin(x / 47.0)
    if y < far:
        c = mix((120, 170, 235), (215, 230, 245), y / far)
    elif y < near:
        c = mix((110, 160, 120), (90, 140, 90), (y - far) / 120.0)
    else:
        stripe = 10 if ((x + y // 2) // 40) % 2 else 0
        c = mix((90, 165, 70), (50, 115, 40), (y - near) / (600 - near))
        c = (c[0], min(255, c[1] + stripe), c[2])
    return (c[0], c[1], c[2], 255)


PETALS = [(235, 80, 120), (250, 190, 60), (150, 110, 230), (245, 245, 245)]


def flower(x, y):
    """Four cels of 64 x 64: five petals around a yellow heart."""
    cel, lx = divmod(x, 64)
    dx, dy = lx - 31.5, y - 31.5
    if dx * dx + dy * dy < 9 * 9:
        return (250, 215, 40, 255)
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        px, py = 16 * math.cos(a), 16 * math.sin(a)
        if (dx - px) ** 2 + (dy - py) ** 2 < 12.5 ** 2:
            r, g, b = PETALS[cel]
            shade = 0.8 + 0.2 * ((dx - px) * -0.05 + 1.0)
            return (min(255, int(r * shade)), min(255, int(g * shade)), min(255, int(b * shade)), 255)
    return (0, 0, 0, 0)


def beetle(x, y):
    """56 x 56: a red beetle seen from above, head up, with spots and legs."""
    cx, cy = x - 27.5, y - 30.5
    if (cx / 17.0) ** 2 + (cy / 21.0) ** 2 < 1.0:
        for sx, sy in ((-8, -6), (8, -6), (-7, 8), (7, 8), (0, 14)):
            if (cx - sx) ** 2 + (cy - sy) ** 2 < 16:
                return (25, 20, 20, 255)
        if abs(cx) < 0.8:
            return (60, 15, 15, 255)
        return (205, 40, 35, 255)
    if (cx / 10.0) ** 2 + ((cy + 24) / 7.0) ** 2 < 1.0:
        return (30, 25, 25, 255)
    for side in (-1, 1):
        for ly in (-10, 2, 14):
            if 14 < side * cx < 25 and abs(cy - ly - (side * cx - 14) * 0.4) < 1.3:
                return (30, 25, 25, 255)
    return (0, 0, 0, 0)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = os.path.join(sys.argv[1], "images", "demo")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "meadow.png"), 800, 600, meadow)
    write_png(os.path.join(folder, "flower.png"), 256, 64, flower)
    write_png(os.path.join(folder, "beetle.png"), 56, 56, beetle)
    return 0


if __name__ == "__main__":
    sys.exit(main())
