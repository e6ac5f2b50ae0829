#!/usr/bin/env python3
# The balance table of "Sablo 1": the autoplay bot plays every level headless, from the menu through input only
# (the stored unlock and selection pick the level, as the menu's PLAY does for a player), over several seeds, at
# aim-assist strength off and as designed, at two frame times, in parallel processes; a second bot that never peeks
# stays hidden at every cover point to show what cover protects. Writes docs/balance.md, or with --check tests the
# envelope the campaign is tuned to and exits 1 when it does not hold.
#
#   python3 tools/balance.py                      # the whole table (12 levels x 10 seeds x 2 strengths x 2 frames)
#   python3 tools/balance.py --check --levels 0,11 --seeds 3 --frame-times 30   # the CTest's envelope subset
import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "sablo1.json")
DESIGNED, OFF = 2, 0          # the stored "aimAssistStrength": as designed, and off
PLAY_SECONDS = 420            # game seconds a run may take before it counts as not won
RESULT = re.compile(r"autoplay: result level (\d+) of mode 0 (won|lost) after ([\d.]+) s game time, "
                    r"health lost (\d+), (\d+) shots, (\d+) kills")
HIDDEN = re.compile(r"autoplay: hidden at point (\d+) of level (\d+) for \d+ s, health lost (\d+)")


def levels_of_scene():
    """Per level of mode 0: for each cover point, whether its group holds only cover-cycle enemies."""
    scene = json.load(open(SCENE))
    mode = next(o for o in scene["objects"] if o["name"] == "Mode 0")
    out = []
    for level in mode["children"]:
        groups = [c for c in level.get("children", []) if c["name"].startswith("Enemies ")]
        def only_cover_cycle(g):
            kinds = {c["type"] for m in g.get("children", []) for c in m.get("components", [])}
            return "Enemy" in kinds and not any(k.startswith("EnemyAI") or k == "StateController" for k in kinds)
        out.append([only_cover_cycle(g) for g in sorted(groups, key=lambda g: int(g["name"].split()[1]))])
    return out


# What the shop has left in the store before the run: nothing (a fresh store, the soldier's own weapons), or a gun
# bought, selected and upgraded, written under the keys the shop writes them (ownership under the record's asset
# name, the upgrade level and the selection under its gun name).
LOADOUTS = {
    "none": [],
    "upgraded": [{"do": "set_pref", "key": "rifle_bruteWeapon_purchased", "int": 1},
                 {"do": "set_pref", "key": "Brute LMG_upgradeLevel", "int": 3},
                 {"do": "set_pref", "key": "SelectedGun", "string": "Brute LMG"}],
}
UPGRADED_GUN = "the Brute LMG bought and upgraded to level 3 (magazine 67), selected"


def script(level, strength, peek, loadout="none"):
    steps = LOADOUTS[loadout] + [{"do": "set_pref", "key": "ModeSelection", "int": 0},
             {"do": "set_pref", "key": "0UnLockLevel", "int": level},
             {"do": "set_pref", "key": "LevelSelection", "int": level},
             {"do": "set_pref", "key": "aimAssistStrength", "int": strength},
             {"do": "load", "scene": "menu"},
             {"do": "autoplay", "on": True, "peek": peek},
             {"do": "until", "log": "autoplay: result level" if peek else "autoplay: hidden through every point",
              "timeout": PLAY_SECONDS}]
    return {"steps": steps}


def run(binary, level, seed, strength, frame, peek, loadout="none"):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "run.json")
        json.dump(script(level, strength, peek, loadout), open(path, "w"))
        cmd = [binary, "--headless", "--script", path, "--seed", str(seed), "--frame-time", repr(1.0 / frame),
               "--prefs", os.path.join(tmp, "prefs.db"), "--report", os.path.join(tmp, "report.json")]
        done = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    text = done.stdout + done.stderr
    rec = {"level": level, "seed": seed, "strength": strength, "frame": frame, "peek": peek, "loadout": loadout,
           "errors": [l for l in text.splitlines() if l.startswith("error") and "scenario step" not in l]}
    if peek:
        m = RESULT.search(text)
        rec.update(won=bool(m) and m.group(2) == "won", died=bool(m) and m.group(2) == "lost",
                   time=float(m.group(3)) if m else None, lost=int(m.group(4)) if m else None,
                   shots=int(m.group(5)) if m else 0, kills=int(m.group(6)) if m else 0, finished=bool(m))
    else:
        rec["hidden"] = {int(p): int(h) for p, lv, h in HIDDEN.findall(text) if int(lv) == level}
        rec["finished"] = "autoplay: hidden through every point" in text
    return rec


def play_all(binary, levels, seeds, strengths, frames, jobs):
    tasks = [(binary, lv, seed, st, fr, True) for lv in levels for seed in seeds for st in strengths for fr in frames]
    tasks += [(binary, lv, seed, DESIGNED, max(frames, key=lambda f: -f), False) for lv in levels for seed in seeds]
    tasks += [(binary, lv, seed, DESIGNED, fr, True, "upgraded") for lv in levels for seed in seeds for fr in frames]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda t: run(*t), tasks))


def summary(recs):
    won = [r for r in recs if r["won"]]
    times = [r["time"] for r in won]
    lost = [r["lost"] for r in recs if r["lost"] is not None]
    kills = sum(r["kills"] for r in recs)
    return {"runs": len(recs), "share": len(won) / len(recs) if recs else 0.0,
            "median": statistics.median(times) if times else None,
            "lost": statistics.mean(lost) if lost else None, "lost_max": max(lost) if lost else None,
            "spk": sum(r["shots"] for r in recs) / kills if kills else None,
            "deaths": sum(r["died"] for r in recs), "unfinished": sum(not r["finished"] for r in recs),
            "won_unhurt": sum(1 for r in won if r["lost"] == 0)}


def check(recs, levels, all_levels, cover_cycle):
    """The envelope at strength as designed and 1/30 s frames; returns the broken rules, naming levels as the
    table numbers them (from 1)."""
    broken = []
    n = len(all_levels)
    def runs(lv, strength, frame=30, loadout="none"):
        return [r for r in recs if r["peek"] and r["level"] == lv and r["strength"] == strength and r["frame"] == frame
                and r["loadout"] == loadout]
    for lv in levels:
        s = summary(runs(lv, DESIGNED))
        if lv < 3 and (s["share"] < 0.95 or (s["lost"] or 0) > 40):
            broken.append(f"level {lv + 1}: won {s['share']:.0%} with {fmt(s['lost'], '.0f')} health lost on average (first three: >= 95 %, <= 40)")
        if lv >= n - 3 and not 0.40 <= s["share"] <= 0.90:
            broken.append(f"level {lv + 1}: won {s['share']:.0%} (last three: 40-90 %)")
        up = summary(runs(lv, DESIGNED, loadout="upgraded"))
        if lv >= n - 3 and up["runs"] and (up["share"] < 0.90 or up["share"] <= s["share"]):
            broken.append(f"level {lv + 1}: won {up['share']:.0%} with the shop's upgrades against {s['share']:.0%} without "
                          "(last three: at least 90 % and more than without)")
        if s["unfinished"]:
            broken.append(f"level {lv + 1}: {s['unfinished']} runs neither won nor lost in {PLAY_SECONDS} s")
        if s["runs"] and s["won_unhurt"] == s["runs"]:
            broken.append(f"level {lv + 1}: won with no health lost in every seed (no threat)")
        off = summary(runs(lv, OFF))
        if off["runs"] and off["share"] == 0:
            broken.append(f"level {lv + 1}: never won with the aim assist off")
        for r in recs:
            if r["peek"] or r["level"] != lv: continue
            for p, h in r["hidden"].items():
                if h > 0 and cover_cycle[lv][p]:
                    broken.append(f"level {lv + 1} point {p}: the hidden soldier lost {h} health (seed {r['seed']})")
            if not r["finished"]:
                broken.append(f"level {lv + 1}: the never-peeking bot did not get through every point (seed {r['seed']})")
    for r in recs:
        for e in r["errors"]: broken.append(f"level {r['level'] + 1} seed {r['seed']}: {e}")
    return broken


def fmt(v, spec):
    return "-" if v is None else format(v, spec)


def write_table(recs, levels, seeds, strengths, frames, out, cover_cycle):
    lines = ["# Balance of \"Sablo 1\"", "",
             "Written by `python3 tools/balance.py` (do not edit by hand). The autoplay bot plays each level of mode 0",
             "headless from the menu, through input only, once per seed; a run ends when the level is won or the",
             f"soldier dies ({PLAY_SECONDS} s of game time at most). Columns: the share of seeds won, the median game time",
             "of a won run (seconds, from the level's start), the health lost on average (of 100; the most in one run),",
             "the shots fired per kill, and the deaths. The bot plays with a fresh store (no shop upgrades: the soldier's",
             "own weapons), except in the tables with the shop's upgrades.",
             f"Seeds: {', '.join(map(str, seeds))}.", ""]
    for strength in strengths:
        for frame in frames:
            name = "as designed" if strength == DESIGNED else "off" if strength == OFF else str(strength)
            lines += [f"## Aim assist {name} (stored strength {strength}), frames of 1/{frame} s", "",
                      "| level | won | median time s | health lost (max) | shots per kill | deaths |",
                      "|---:|---:|---:|---:|---:|---:|"]
            for lv in levels:
                s = summary([r for r in recs if r["peek"] and r["level"] == lv and r["strength"] == strength and r["frame"] == frame
                             and r["loadout"] == "none"])
                lines.append(f"| {lv + 1} | {s['share']:.0%} | {fmt(s['median'], '.1f')} | {fmt(s['lost'], '.1f')} ({fmt(s['lost_max'], 'd')}) "
                             f"| {fmt(s['spk'], '.2f')} | {s['deaths']} |")
            lines.append("")
    for frame in frames:
        lines += [f"## With the shop's upgrades, aim assist as designed, frames of 1/{frame} s", "",
                  f"Before the run the store holds what the shop writes for {UPGRADED_GUN}: the same keys a",
                  "player's purchase, upgrades and selection leave. Beside it, the share won without them (the table above).", "",
                  "| level | won | without | median time s | health lost (max) | shots per kill | deaths |",
                  "|---:|---:|---:|---:|---:|---:|---:|"]
        for lv in levels:
            pick = lambda lo: [r for r in recs if r["peek"] and r["level"] == lv and r["strength"] == DESIGNED
                               and r["frame"] == frame and r["loadout"] == lo]
            s, bare = summary(pick("upgraded")), summary(pick("none"))
            lines.append(f"| {lv + 1} | {s['share']:.0%} | {bare['share']:.0%} | {fmt(s['median'], '.1f')} "
                         f"| {fmt(s['lost'], '.1f')} ({fmt(s['lost_max'], 'd')}) | {fmt(s['spk'], '.2f')} | {s['deaths']} |")
        lines.append("")
    lines += ["## The never-peeking bot", "",
              "It never touches the view or the fire button: at each cover point it stays hidden for 20 s, then moves on",
              "with the developer key N. Health lost while hidden, over all seeds (aim assist as designed, 1/30 s frames):",
              "", "| level | points | health lost while hidden (most in one seed) | points with state-machine soldiers |",
              "|---:|---:|---:|---:|"]
    for lv in levels:
        hid = [r for r in recs if not r["peek"] and r["level"] == lv]
        worst = max((sum(r["hidden"].values()) for r in hid), default=0)
        total = sum(sum(r["hidden"].values()) for r in hid)
        lines.append(f"| {lv + 1} | {len(cover_cycle[lv])} | {total} ({worst}) | {sum(not c for c in cover_cycle[lv])} |")
    broken = check(recs, levels, cover_cycle, cover_cycle)
    lines += ["", "## Envelope", "",
              "At strength as designed and 1/30 s frames: the first three levels won in at least 95 % of seeds with at most",
              "40 health lost on average; the last three won in 40-90 %; no level won with no health lost in every seed; at",
              "strength off every level won at least once; the never-peeking bot loses no health at points held by",
              "cover-cycle enemies; with the shop's upgrades the last three are won in at least 90 %, more often than",
              "without.", ""]
    lines += [f"- broken: {b}" for b in broken] or ["- holds."]
    open(out, "w").write("\n".join(lines) + "\n")
    return broken


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "peekshot"))
    ap.add_argument("--levels", help="comma-separated level indices, from 0 (default: every level)")
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--frame-times", default="60,30", help="frames per second of the headless runs, comma-separated")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance.md"))
    ap.add_argument("--check", action="store_true", help="test the envelope, write nothing")
    a = ap.parse_args()
    if not os.access(a.binary, os.X_OK):
        sys.exit(f"balance: no game at {a.binary} (build it first, or pass --binary)")
    cover_cycle = levels_of_scene()
    levels = [int(x) for x in a.levels.split(",")] if a.levels else list(range(len(cover_cycle)))
    if any(not 0 <= lv < len(cover_cycle) for lv in levels):
        sys.exit(f"balance: levels must be 0..{len(cover_cycle) - 1}")
    if a.seeds < 1: sys.exit("balance: --seeds must be at least 1")
    frames = [int(x) for x in a.frame_times.split(",")]
    if 30 not in frames: sys.exit("balance: the envelope is measured at 1/30 s frames; include 30 in --frame-times")
    seeds = list(range(1, a.seeds + 1))
    recs = play_all(a.binary, levels, seeds, [DESIGNED, OFF], frames, a.jobs)
    if a.check:
        broken = check(recs, levels, cover_cycle, cover_cycle)
        for b in broken: print("balance: " + b)
        print("balance: envelope " + ("broken" if broken else "holds") +
              f" over levels {', '.join(str(lv + 1) for lv in levels)}, seeds {seeds}")
        return 1 if broken else 0
    broken = write_table(recs, levels, seeds, [DESIGNED, OFF], frames, a.out, cover_cycle)
    print(f"balance: wrote {a.out}; envelope " + ("broken: " + "; ".join(broken) if broken else "holds"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
