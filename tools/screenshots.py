#!/usr/bin/env python3
# Regenerates the pictures in docs/screenshots/ from a clean build: builds the release preset, then plays four
# scenario scripts through the real executable with the offscreen renderer (no display needed) and writes
# menu.png, level_start.png, fight.png and level_complete.png. The fight is played through input only (the
# objective's OK, then the fire button held as a player would), and the level is cleared by the autoplay bot.
# Run from anywhere: python3 tools/screenshots.py [--no-build]
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "docs", "screenshots")
GAME = os.path.join(ROOT, "build", "release", "peekshot")
FRAME = 0.05  # seconds per frame: coarse, so that the software renderer gets through a level quickly

def shot(name):
    return {"do": "screenshot", "file": os.path.join(OUT, name + ".png")}

SCRIPTS = {
    "menu": {"scene": "menu", "steps": [{"do": "frames", "count": 20}, shot("menu")]},
    "level_start": {"scene": "Sablo 1", "steps": [{"do": "frames", "count": 20}, shot("level_start")]},
    # At the first cover point, the soldier peeks and fires while an enemy stands up to shoot back.
    "fight": {"scene": "Sablo 1", "steps": [
        {"do": "frames", "count": 3}, {"do": "press", "button": "Canvas/ObjectivePanel/OK"},
        {"do": "until", "object": "Player", "component": "CoverBehaviour", "field": "incover", "equals": True, "timeout": 30},
        {"do": "seconds", "value": 2.0}, {"do": "pointer_down", "button": "Canvas/FireButton"},
        {"do": "until", "object": "Canvas", "component": "ThreatWarning", "field": "showing", "at_least": 1, "timeout": 10},
        {"do": "seconds", "value": 0.3}, shot("fight")]},
}

def level_complete():
    """The level-complete panel of level 1, reached by play: the autoplay bot clears the level through input
    (a finger on the view, one on the fire button), and stops once the panel shows."""
    return {"scene": "Sablo 1", "steps": [
        {"do": "autoplay", "on": True},
        {"do": "until", "object": "Canvas/CompletePanel", "active": True, "timeout": 180},
        {"do": "autoplay", "on": False},
        {"do": "seconds", "value": 0.5}, shot("level_complete")]}

def main():
    if "--no-build" not in sys.argv:
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "-j8", "--target", "peekshot"], cwd=ROOT, check=True)
    os.makedirs(OUT, exist_ok=True)
    scripts = dict(SCRIPTS, level_complete=level_complete())
    failed = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, script in scripts.items():
            script["frame_time"] = FRAME
            path = os.path.join(tmp, name + ".json")
            with open(path, "w") as f:
                json.dump(script, f)
            # --screenshot asks for the offscreen renderer; the file it writes after the run is not kept.
            run = subprocess.run([GAME, "--prefs", ":memory:", "--seed", "7", "--script", path,
                                  "--report", os.path.join(tmp, name + ".report.json"),
                                  "--screenshot", os.path.join(tmp, name + ".last.png")],
                                 cwd=ROOT, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            picture = os.path.join(OUT, name + ".png")
            ok = run.returncode == 0 and os.path.exists(picture)
            print(f"screenshots: {name}.png {'written' if ok else 'FAILED (exit ' + str(run.returncode) + ')'}")
            if not ok:
                failed.append(name)
                sys.stderr.write(run.stderr[-2000:])
    return 1 if failed else 0

if __name__ == "__main__":
    sys.exit(main())
