#!/usr/bin/env python3
# Regenerates the pictures in docs/screenshots/ from a clean build: builds the release preset, then plays scenario
# scripts through the real executable with the offscreen renderer (no display needed), each at 1280x720 and at a
# wide phone's 2340x1080: the menu, the shop, the settings panel, the level start, a fight, the pause panel, the
# level-complete panel and the mission-failed panel. Play goes through input only (the objective's OK, the fire
# button held, the autoplay bot clearing a level); the failed run only lowers the soldier's health first, so that
# the enemies' next hits end it while it peeks out. Pictures of 1280x720 are NAME.png, the wide ones NAME_2340x1080.png.
# Run from anywhere: python3 tools/screenshots.py [--no-build] [NAME ...]
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "docs", "screenshots")
GAME = os.path.join(ROOT, "build", "release", "peekshot")
FRAME = 0.05  # seconds per frame: coarse, so that the software renderer gets through a level quickly
SIZES = [(1280, 720), (2340, 1080)]


def shot(name):
    return {"do": "screenshot", "file": name}


def in_cover():
    return [{"do": "frames", "count": 3}, {"do": "press", "button": "Canvas/ObjectivePanel/OK"},
            {"do": "until", "object": "Player", "component": "CoverBehaviour", "field": "incover", "equals": True, "timeout": 30},
            {"do": "seconds", "value": 1.0}]


SCRIPTS = {
    "menu": {"scene": "menu", "steps": [{"do": "frames", "count": 20}, shot("menu")]},
    "shop": {"scene": "menu", "steps": [{"do": "frames", "count": 10}, {"do": "press", "button": "Canvas/Shop"},
                                        {"do": "frames", "count": 10}, shot("shop")]},
    "settings": {"scene": "menu", "steps": [{"do": "frames", "count": 10}, {"do": "press", "button": "Canvas/SettingsButton"},
                                            {"do": "frames", "count": 10}, shot("settings")]},
    "level_start": {"scene": "Sablo 1", "steps": [{"do": "frames", "count": 20}, shot("level_start")]},
    # At the first cover point, the soldier peeks and fires while an enemy stands up to shoot back.
    "fight": {"scene": "Sablo 1", "steps": in_cover() + [
        {"do": "seconds", "value": 1.0}, {"do": "pointer_down", "button": "Canvas/FireButton"},
        {"do": "until", "object": "Canvas", "component": "ThreatWarning", "field": "showing", "at_least": 1, "timeout": 10},
        {"do": "seconds", "value": 0.3}, shot("fight")]},
    "pause": {"scene": "Sablo 1", "steps": in_cover() + [
        {"do": "press", "button": "Canvas/PauseButton"}, {"do": "frames", "count": 5}, shot("pause")]},
    # The level-complete panel of level 1, reached by play: the autoplay bot clears the level through input
    # (a finger on the view, one on the fire button), and stops once the panel shows.
    "level_complete": {"scene": "Sablo 1", "steps": [
        {"do": "autoplay", "on": True},
        {"do": "until", "object": "Canvas/CompletePanel", "active": True, "timeout": 180},
        {"do": "autoplay", "on": False},
        {"do": "seconds", "value": 0.5}, shot("level_complete")]},
    "mission_failed": {"scene": "Sablo 1", "steps": in_cover() + [
        {"do": "set", "object": "Player", "component": "PlayerHealth", "field": "health", "value": 4},
        {"do": "pointer_down", "button": "Canvas/FireButton"},  # peeking out, the soldier can be hit
        {"do": "until", "object": "Canvas/FailPanel", "active": True, "timeout": 60},
        {"do": "frames", "count": 5}, shot("mission_failed")]},
}


def picture(name, size):
    return os.path.join(OUT, name + ("" if size == SIZES[0] else f"_{size[0]}x{size[1]}") + ".png")


def run(tmp, name, size):
    script = json.loads(json.dumps(SCRIPTS[name]))
    script["frame_time"] = FRAME
    for step in script["steps"]:
        if step["do"] == "screenshot": step["file"] = picture(step["file"], size)
    tag = f"{name}_{size[0]}x{size[1]}"
    path = os.path.join(tmp, tag + ".json")
    with open(path, "w") as f:
        json.dump(script, f)
    # --screenshot asks for the offscreen renderer; the file it writes after the run is not kept.
    done = subprocess.run([GAME, "--prefs", ":memory:", "--seed", "7", "--script", path, "--width", str(size[0]),
                           "--height", str(size[1]), "--report", os.path.join(tmp, tag + ".report.json"),
                           "--screenshot", os.path.join(tmp, tag + ".last.png")],
                          cwd=ROOT, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    ok = done.returncode == 0 and os.path.exists(picture(name, size))
    print(f"screenshots: {os.path.basename(picture(name, size))} {'written' if ok else 'FAILED (exit ' + str(done.returncode) + ')'}")
    return None if ok else (tag, done.stderr[-2000:])


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if "--no-build" not in sys.argv:
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "-j8", "--target", "peekshot"], cwd=ROOT, check=True)
    os.makedirs(OUT, exist_ok=True)
    names = args or list(SCRIPTS)
    unknown = [n for n in names if n not in SCRIPTS]
    if unknown:
        sys.stderr.write(f"screenshots: no picture named {', '.join(unknown)} (known: {', '.join(SCRIPTS)})\n")
        return 2
    with tempfile.TemporaryDirectory() as tmp, ThreadPoolExecutor(max_workers=4) as pool:
        failed = [f for f in pool.map(lambda job: run(tmp, *job), [(n, s) for n in names for s in SIZES]) if f]
    for tag, err in failed:
        sys.stderr.write(f"--- {tag}\n{err}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
