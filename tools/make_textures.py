#!/usr/bin/env python3
"""Draws the game's interface pictures into content/textures/ (RGBA PNG): the crosshairs and the weapon icons.

Standard library only (zlib, struct), so the pictures are reproducible and ours.
Run from anywhere: python3 tools/make_textures.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures")


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, y from the top."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(png)


def crosshair(size, gap, arm, thick, colour, ring=None):
    c = (size - 1) / 2.0

    def pixel(x, y):
        dx, dy = abs(x - c), abs(y - c)
        on = (dx <= thick / 2 and gap <= dy <= gap + arm) or (dy <= thick / 2 and gap <= dx <= gap + arm)
        if ring and abs(math.hypot(x - c, y - c) - ring) <= thick / 2:
            on = True
        if dx <= 1 and dy <= 1:
            on = True
        return colour if on else (0, 0, 0, 0)

    return pixel


def icon(parts, colour=(235, 235, 235, 255)):
    """parts: rectangles (x0, y0, x1, y1) in pixels of a 160 x 64 picture, from the top-left."""

    def pixel(x, y):
        return colour if any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in parts) else (0, 0, 0, 0)

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("crosshair", 64, 64, crosshair(64, 6, 14, 3, (255, 255, 255, 230)))
    write_png("crosshair_shoot", 64, 64, crosshair(64, 10, 14, 3, (255, 70, 50, 240), ring=22))
    # Side views, muzzle to the right.
    write_png("icon_pistol", 160, 64, icon([(40, 16, 120, 30), (44, 30, 64, 56), (64, 30, 76, 38)]))
    write_png("icon_rifle", 160, 64, icon([(6, 18, 44, 34), (44, 14, 132, 28), (132, 18, 156, 22),
                                           (70, 28, 82, 54), (96, 28, 106, 40), (60, 8, 90, 14)]))
    write_png("icon_burst", 160, 64, icon([(8, 20, 40, 36), (40, 16, 124, 30), (124, 20, 152, 25),
                                           (58, 30, 72, 56), (88, 30, 98, 46), (46, 10, 96, 16), (98, 10, 104, 16)]))


if __name__ == "__main__":
    main()
