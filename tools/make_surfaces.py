#!/usr/bin/env python3
# Writes the surface textures of content/textures/ (PNG, tileable): ground, concrete, planks, corrugated metal,
# sandbag cloth and brick. The renderer lays them over surfaces in world space and multiplies them by each
# mesh's colour, so they carry detail more than hue. Also the HUD's frames (a rounded button, a round button),
# white so that each element's colour tints them. Run from the repository root: python3 tools/make_surfaces.py
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures")
N = 128  # pixels along each side of a surface texture

def png(name, pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    h, w = len(pixels), len(pixels[0])
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(data)

class Noise:
    """Tileable value noise: a lattice of random values that wraps every `period` cells."""
    def __init__(self, seed, period):
        rnd = random.Random(seed)
        self.p = period
        self.v = [[rnd.random() for _ in range(period)] for _ in range(period)]
    def at(self, x, y):
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        p = self.p
        a, b = self.v[y0 % p][x0 % p], self.v[y0 % p][(x0 + 1) % p]
        c, d = self.v[(y0 + 1) % p][x0 % p], self.v[(y0 + 1) % p][(x0 + 1) % p]
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy

def fbm(seed, octaves=4, base=4):
    layers = [Noise(seed + i, base << i) for i in range(octaves)]
    def f(u, v):
        total, amp, norm = 0.0, 1.0, 0.0
        for i, n in enumerate(layers):
            total += amp * n.at(u * (base << i), v * (base << i)); norm += amp; amp *= 0.5
        return total / norm
    return f

def image(fn):
    return [[tuple(max(0, min(255, int(c * 255))) for c in fn(x / N, y / N)) + (255,) for x in range(N)] for y in range(N)]

def mix(a, b, t): return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))

def ground():
    n, grit = fbm(1, 5, 4), fbm(2, 2, 32)
    def px(u, v):
        k = n(u, v); g = grit(u, v)
        c = mix((0.62, 0.56, 0.47), (0.8, 0.74, 0.62), k)
        if g > 0.7: c = mix(c, (0.5, 0.47, 0.42), (g - 0.7) * 2.5)  # pebbles
        return c
    return image(px)

def concrete():
    n, spots = fbm(3, 5, 4), fbm(4, 2, 16)
    def px(u, v):
        k = 0.82 + 0.14 * (n(u, v) - 0.5) * 2
        if spots(u, v) > 0.72: k -= 0.12
        if (v * 2) % 1.0 < 0.012: k -= 0.18  # panel joints twice per tile
        return (k, k, k * 0.98)
    return image(px)

def planks():
    grain, n = fbm(5, 3, 4), fbm(6, 4, 4)
    def px(u, v):
        board = int(v * 4); w = (v * 4) % 1.0
        g = math.sin((u * 8 + grain(u, v + board * 0.25) * 6) * math.pi * 2) * 0.5 + 0.5
        k = 0.7 + 0.18 * g + 0.1 * (n(u, v) - 0.5)
        if w < 0.05 or w > 0.95: k *= 0.55  # gaps between boards
        c = mix((0.62, 0.45, 0.28), (0.82, 0.64, 0.42), k)
        return c
    return image(px)

def corrugated():
    n, rust = fbm(7, 4, 4), fbm(8, 4, 8)
    def px(u, v):
        ridge = 0.75 + 0.25 * math.cos(u * 16 * math.pi * 2)
        k = ridge * (0.85 + 0.15 * n(u, v))
        c = (k, k, k)
        r = rust(u, v)
        if r > 0.62: c = mix(c, (0.55, 0.33, 0.2), min(1.0, (r - 0.62) * 4))
        return c
    return image(px)

def cloth():
    n = fbm(9, 4, 8)
    def px(u, v):
        weave = 0.92 + 0.08 * ((int(u * 64) + int(v * 64)) % 2)
        bag = (v * 3) % 1.0
        seam = 0.65 if bag < 0.06 else 1.0
        k = weave * seam * (0.8 + 0.2 * n(u, v))
        return mix((0.6, 0.54, 0.4), (0.78, 0.72, 0.56), k)
    return image(px)

def brick():
    n = fbm(10, 4, 8)
    def px(u, v):
        row = int(v * 8); off = 0.5 if row % 2 else 0.0
        bu, bv = (u * 4 + off) % 1.0, (v * 8) % 1.0
        if bu < 0.05 or bv < 0.1: return (0.72, 0.7, 0.66)  # mortar
        k = 0.75 + 0.25 * n(u, v)
        return mix((0.5, 0.25, 0.18), (0.72, 0.38, 0.26), k)
    return image(px)

def frame(w, h, radius, border=3.0):
    """A rounded rectangle: a bright rim around a slightly dimmer face, edges smoothed over one pixel."""
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            cx = min(max(x + 0.5, radius), w - radius); cy = min(max(y + 0.5, radius), h - radius)
            d = radius - math.hypot(x + 0.5 - cx, y + 0.5 - cy)  # distance inside the edge
            a = max(0.0, min(1.0, d))
            k = 1.0 if d < border else 0.82 + 0.1 * (1 - y / h)  # the face is lit a little from above
            row.append((int(255 * k), int(255 * k), int(255 * k), int(255 * a)))
        rows.append(row)
    return rows

if __name__ == "__main__":
    png("ui_button", frame(192, 72, 18))
    png("ui_round", frame(160, 160, 80, border=5.0))
    for name, fn in [("ground", ground), ("concrete", concrete), ("planks", planks), ("corrugated", corrugated),
                     ("cloth", cloth), ("brick", brick)]:
        png(name, fn())
