#!/usr/bin/env python3
"""Synthesises the game's sound clips into content/sounds/ (mono, 22050 Hz, 16-bit PCM WAV).

Standard library only (wave, math, random with a fixed seed), so the clips are reproducible and ours.
Run from anywhere: python3 tools/make_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050  # frames per second
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 * 32767 / peak
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * scale)) for s in samples))


def frames(seconds):
    return range(int(seconds * RATE))


def envelope(t, attack, decay):
    """Linear attack (seconds), then exponential decay with time constant `decay` (seconds)."""
    return (t / attack) if t < attack else math.exp(-(t - attack) / decay)


def noise_burst(seconds, decay, low_pass, rng, tone=0.0, tone_hz=0.0):
    out, y = [], 0.0
    for i in frames(seconds):
        t = i / RATE
        y += low_pass * (rng.uniform(-1, 1) - y)  # one-pole low-pass: lower = duller
        s = y + tone * math.sin(2 * math.pi * tone_hz * t)
        out.append(s * envelope(t, 0.002, decay))
    return out


def tone(seconds, hz, decay, harmonics=(1.0,), sweep=0.0):
    out = []
    for i in frames(seconds):
        t = i / RATE
        f = hz * (1 + sweep * t)
        s = sum(a * math.sin(2 * math.pi * f * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(s * envelope(t, 0.004, decay))
    return out


def click(seconds, hz, rng):
    return [a + 0.3 * b for a, b in zip(tone(seconds, hz, 0.01), noise_burst(seconds, 0.005, 0.8, rng))]


def concat(*parts, gap=0.0):
    out = []
    for p in parts:
        out += p + [0.0] * int(gap * RATE)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(7)
    write("gunshot", noise_burst(0.35, 0.06, 0.6, rng, tone=0.5, tone_hz=90))
    write("rifle_shot", noise_burst(0.3, 0.045, 0.8, rng, tone=0.3, tone_hz=140))
    write("pistol_shot", noise_burst(0.25, 0.035, 0.7, rng, tone=0.3, tone_hz=180))
    write("reload", concat(click(0.05, 900, rng), click(0.06, 600, rng), click(0.05, 1200, rng), gap=0.12))
    write("no_bullet", click(0.06, 1500, rng))
    write("pick", tone(0.15, 660, 0.05, (1.0, 0.3), sweep=2.0))
    write("drop", noise_burst(0.2, 0.05, 0.15, rng, tone=0.6, tone_hz=120))
    for n in range(3):
        write("hit%d" % (n + 1), noise_burst(0.18, 0.04, 0.25 + 0.1 * n, rng, tone=0.8, tone_hz=110 + 30 * n))
    write("death", tone(0.6, 220, 0.25, (1.0, 0.5, 0.25), sweep=-0.8))
    for n in range(4):
        write("footstep%d" % (n + 1), noise_burst(0.12, 0.025, 0.12 + 0.03 * n, rng, tone=0.4, tone_hz=70 + 10 * n))
    write("countdown_tick", tone(0.12, 880, 0.04, (1.0, 0.2)))
    write("start", tone(0.4, 1320, 0.15, (1.0, 0.4, 0.1)))
    write("ui_click", click(0.04, 2000, rng))
    # Added after the others so that their clips stay the same.
    write("burst_shot", noise_burst(0.22, 0.03, 0.85, rng, tone=0.35, tone_hz=210))


if __name__ == "__main__":
    main()
