#!/usr/bin/env python3
"""Draws the local test ad network's creatives into content/ads/ (RGBA PNG) and lists them in
content/ads/creatives.json. Standard library only (zlib, struct), so the pictures are reproducible and ours.
Run from anywhere: python3 tools/make_ads.py
"""
import json
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "ads")

# A 5 x 7 capital font: each glyph is seven rows of five bits.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10011 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10011 10101 10101 10101 11001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    " ": "00000 00000 00000 00000 00000 00000 00000", "!": "00100 00100 00100 00100 00100 00000 00100",
    "-": "00000 00000 00000 11111 00000 00000 00000", ".": "00000 00000 00000 00000 00000 00000 00100",
}


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            a = c[3] / 255.0
            for k in range(3):
                self.px[i + k] = int(self.px[i + k] * (1 - a) + c[k] * a)
            self.px[i + 3] = max(self.px[i + 3], c[3])

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)) + (255,)
            for x in range(self.w):
                i = (y * self.w + x) * 4
                self.px[i:i + 4] = bytes(c)

    def circle(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def text(self, s, cx, cy, scale, c):
        width = len(s) * 6 * scale - scale
        x0, y0 = int(cx - width / 2), int(cy - 7 * scale / 2)
        for n, ch in enumerate(s.upper()):
            rows = FONT.get(ch, FONT[" "]).split()
            for r, bits in enumerate(rows):
                for b, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x0 + (n * 6 + b) * scale, y0 + r * scale,
                                  x0 + (n * 6 + b + 1) * scale, y0 + (r + 1) * scale, c)

    def save(self, name):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png)
        return "ads/" + name


WHITE, YELLOW = (255, 255, 255, 255), (255, 220, 60, 255)


def banner(name, top, bottom, title, call):
    p = Picture(640, 100)
    p.gradient(top, bottom)
    p.circle(50, 50, 34, (255, 255, 255, 70))
    p.text(title, 300, 36, 4, WHITE)
    p.text(call, 300, 74, 3, YELLOW)
    p.rect(560, 30, 625, 70, (255, 255, 255, 60))
    p.text("GO", 592, 50, 3, WHITE)
    return p.save(name)


def full(name, top, bottom, title, sub, call, seed):
    p = Picture(960, 540)
    p.gradient(top, bottom)
    for k in range(9):
        a = seed + k * 0.7
        p.circle(480 + 380 * math.cos(a), 270 + 200 * math.sin(a * 1.3), 30 + 12 * (k % 4), (255, 255, 255, 40))
    p.text(title, 480, 170, 10, WHITE)
    p.text(sub, 480, 290, 5, YELLOW)
    p.rect(330, 370, 630, 450, (40, 200, 90, 255))
    p.text(call, 480, 410, 5, WHITE)
    return p.save(name)


def mrec(name):
    p = Picture(600, 500)
    p.gradient((20, 90, 60), (10, 40, 30))
    p.circle(300, 170, 100, (255, 255, 255, 50))
    p.text("CRATE KINGS", 300, 170, 6, WHITE)
    p.text("STACK AND WIN", 300, 320, 4, YELLOW)
    p.text("PLAY FREE", 300, 420, 5, WHITE)
    return p.save(name)


os.makedirs(OUT, exist_ok=True)
creatives = {
    "banner": [banner("banner_1", (40, 60, 160), (90, 30, 140), "ORBIT FARM", "GROW YOUR PLANET - FREE"),
               banner("banner_2", (200, 90, 20), (150, 40, 10), "CRATE KINGS", "STACK AND WIN TODAY")],
    "mrec": [mrec("mrec_1")],
    "interstitial": [full("interstitial_1", (30, 30, 80), (80, 20, 60), "ORBIT FARM", "GROW YOUR OWN PLANET", "PLAY NOW", 0.3),
                     full("interstitial_2", (10, 70, 90), (10, 30, 50), "CRATE KINGS", "STACK THE TALLEST TOWER", "INSTALL", 1.1)],
    "rewarded": [full("rewarded_1", (90, 60, 10), (50, 20, 10), "BONUS", "WATCH TO THE END FOR COINS", "CLAIM", 2.0)],
    "app-open": [full("appopen_1", (20, 20, 20), (60, 60, 70), "WELCOME BACK", "A QUICK WORD FROM A SPONSOR", "CONTINUE", 2.7)],
}
with open(os.path.join(OUT, "creatives.json"), "w") as f:
    json.dump(creatives, f, indent=1)
    f.write("\n")
