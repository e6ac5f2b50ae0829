#!/usr/bin/env python3
# The frame rate of the game window at the graphics settings' "Low" and "High" choices, measured the same way in
# one run: for each choice a preference store is written with it, then the window plays "Sablo 1" with the
# autoplay bot for a short and a long number of frames; the difference of the two wall-clock times over the
# difference of the frame counts is the frame rate of play, without start-up and loading. Needs a display
# (run it under xvfb-run for software GL) and a release build.
# Usage: xvfb-run -a -s "-screen 0 1280x720x24" python3 bench/window_fps.py [--short 40] [--long 140] [--width 1280 --height 720]
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
GAME = os.path.join(ROOT, "build", "release", "peekshot")
CHOICES = {"Low": {"shadowQuality": 0, "renderScale": 50, "effects": 0},
           "High": {"shadowQuality": 2, "renderScale": 100, "effects": 1}}


def write_store(path, choice):
    steps = [{"do": "set_pref", "key": k, "int": v} for k, v in choice.items()]
    script = os.path.join(os.path.dirname(path), "prefs.json")
    with open(script, "w") as f:
        json.dump({"scene": "menu", "steps": steps + [{"do": "frames", "count": 1}]}, f)
    subprocess.run([GAME, "--headless", "--prefs", path, "--script", script], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def timed(prefs, frames, width, height):
    start = time.monotonic()
    subprocess.run([GAME, "--scene", "Sablo 1", "--prefs", prefs, "--autoplay", "--seed", "7", "--frames", str(frames),
                    "--width", str(width), "--height", str(height)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--short", type=int, default=40)
    p.add_argument("--long", type=int, default=140)
    p.add_argument("--width", type=int, default=1280)
    p.add_argument("--height", type=int, default=720)
    a = p.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.stderr.write("window_fps: no display (run it under xvfb-run)\n")
        return 2
    with tempfile.TemporaryDirectory() as tmp:
        for name, choice in CHOICES.items():
            prefs = os.path.join(tmp, name + ".db")
            write_store(prefs, choice)
            short, long_ = timed(prefs, a.short, a.width, a.height), timed(prefs, a.long, a.width, a.height)
            fps = (a.long - a.short) / max(long_ - short, 1e-6)
            print(f"window_fps: {name:4} {choice}  {fps:6.2f} frames/s  ({a.long - a.short} frames in "
                  f"{long_ - short:.2f} s, {a.width}x{a.height})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
