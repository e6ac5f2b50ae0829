#!/usr/bin/env python3
# Writes content/scenes/time_trial.json: the "Time Trial" course. Three sections joined by gates, one cover
# point each, every enemy awake from the start so the trial counts them all. The soldier, camera, effects,
# interface and enemies are taken from "Sablo 1" (content/scenes/sablo1.json), so the course always plays
# with the gameplay scene's own soldier and enemies; make_scenes.py runs this after writing that scene.
import copy
import json
import os

import make_levels
from scene_parts import obj, rect

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")
SOURCE = os.path.join(SCENES, "sablo1.json")
TARGET = os.path.join(SCENES, "time_trial.json")
LEVEL = "Course/Level 0"
GHOST_TINT = [0.6, 0.9, 1.0, 0.45]
# What of the soldier the ghost keeps: how it looks, never what it does.
GHOST_KEEPS = {"MeshRenderer", "SkinnedMeshRenderer"}


def text(name, t, pos, size=(300, 40), fs=26, amin=(0.5, 1), amax=(0.5, 1), color=(1, 1, 1, 1), align="MiddleCenter"):
    return obj(name, [rect(amin, amax, size, pos), {"type": "Text", "text": t, "fontSize": fs, "alignment": align,
                                                    "color": list(color)}])


def button(name, label, target, method, pos, arg=None, size=(220, 60)):
    binding = {"target": target, "method": method}
    if arg is not None: binding["arg"] = arg
    return obj(name, [rect((0.5, 0.5), (0.5, 0.5), size, pos), {"type": "Image", "color": [0.2, 0.2, 0.25, 0.9]},
                      {"type": "Button", "onClick": [binding]}],
               [obj("Label", [rect((0, 0), (1, 1), (0, 0)), {"type": "Text", "text": label, "fontSize": 26,
                                                             "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}])])


def find(objects, path):
    names = path.split("/")
    level = objects
    found = None
    for n in names:
        found = next((o for o in level if o["name"] == n), None)
        if found is None: raise SystemExit(f"make_time_trial: {SOURCE} has no object {path}")
        level = found.get("children", [])
    return found


def rewrite_paths(node, old, new):
    """Copies a subtree, pointing every reference inside it from `old` to `new`."""
    if isinstance(node, dict): return {k: rewrite_paths(v, old, new) for k, v in node.items()}
    if isinstance(node, list): return [rewrite_paths(v, old, new) for v in node]
    if isinstance(node, str) and (node == old or node.startswith(old + "/")): return new + node[len(old):]
    return node


def ghost_of(player):
    """The soldier's looks, translucent, with its animation controller and the ghost player."""
    def strip(o):
        out = {k: v for k, v in o.items() if k not in ("components", "children", "tag", "layer")}
        comps = []
        for c in o.get("components", []):
            if c["type"] in GHOST_KEEPS:
                c = copy.deepcopy(c)
                c["tint" if c["type"] == "SkinnedMeshRenderer" else "color"] = GHOST_TINT
                c["castShadows"] = False
                comps.append(c)
        if comps: out["components"] = comps
        kids = [strip(k) for k in o.get("children", [])]
        kids = [k for k in kids if "components" in k or "children" in k]
        if kids: out["children"] = kids
        return out
    ghost = strip(player)
    ghost["name"] = "Ghost"
    anim = next(c for c in player["components"] if c["type"] == "Animator")
    ghost["components"] = [copy.deepcopy(anim), {"type": "GhostPlayer", "trial": "TimeTrial", "course": "Time Trial"}] + \
        ghost.get("components", [])
    ghost.pop("active", None)
    return ghost


# The look of the course's floor and walls: that of the gameplay scene's arena, when it has one.
FLOOR_LOOK = {"type": "MeshRenderer", "mesh": "Box", "color": [0.36, 0.37, 0.33, 1]}
WALL_LOOK = {"type": "MeshRenderer", "mesh": "Box", "color": [0.45, 0.45, 0.5, 1]}


def wall(name, x, z, width, depth=0.5, height=3.0, color=None):
    look = copy.deepcopy(WALL_LOOK)
    if color: look["color"] = list(color)
    return obj(name, [look, {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "NavMeshSource", "walkable": False}],
               pos=[x, height / 2, z], scale=[width, height, depth])


# Sections along +Z: (cover point x, cover point z, peek kind, enemy x offsets). Gates stand between them.
SECTIONS = [(0.0, -35.0, "right", [-2.0, 2.0]), (1.5, -12.0, "left", [-2.5, 2.5]), (-1.0, 11.0, "simple", [-2.0, 2.0])]
GATES_Z = [-21.0, 2.0]  # 14 m past a section's point: its enemies stand and start in front of the gate
HALF_WIDTH = 12.0
OPENING = 2.0  # half the width of a gate's opening, metres


def course(src_objects):
    # Point 0 of "Sablo 1" holds one enemy of each kind: the course alternates them.
    enemy_protos = [(find(src_objects, f"Mode 0/Level 0/Enemies 0/Enemy {k}"), f"Mode 0/Level 0/Enemies 0/Enemy {k}")
                    for k in (0, 1)]
    crate_proto = find(src_objects, "Mode 0/Level 0/Enemy Cover 0/Crate 0")
    children = [obj("Start", pos=[0.0, 0.0, -45.0])]
    points, covers, groups, quotas = [], [], [], []
    for pi, (px, pz, kind, offsets) in enumerate(SECTIONS):
        pname = f"CoverPoint {pi} {kind}"
        children.append(obj(pname, pos=[px, 0.0, pz]))
        # The covers the gameplay scene's levels are built with: a wall for a peek, a low cover to aim over.
        at = make_levels.frame(px, pz, 0)
        if kind == "simple": cover = make_levels.low_cover(f"Cover {pi}", at, 0)
        else: cover = make_levels.cover_wall(f"Cover {pi}", at, 1.0 if kind == "right" else -1.0, 0, 2.0, "concrete")
        children.append(cover)
        spots, members = [], []
        for ei, dx in enumerate(offsets):
            ex, ez = px + dx, pz + 8.0 + (ei % 2) * 1.5
            spot_path = f"{LEVEL}/Enemy Cover {pi}/Spot {ei}"
            spots.append(obj(f"Spot {ei}", pos=[ex, 0.0, ez]))
            crate = copy.deepcopy(crate_proto)
            crate["name"] = f"Crate {ei}"
            crate["position"] = [ex, crate["position"][1], ez - 0.8]
            crate.pop("rotation", None)  # facing the route along -z
            spots.append(crate)
            base = f"{LEVEL}/Enemies {pi}/Enemy {ei}"
            proto, proto_path = enemy_protos[ei % 2]
            e = rewrite_paths(proto, proto_path, base)
            e["name"] = f"Enemy {ei}"
            e["position"] = [ex, 0.0, ez + 2.5]
            e.pop("active", None)
            for c in e["components"]:
                if c["type"] == "Enemy":
                    c["cover_pos"] = spot_path
                    c.pop("next_enemy", None)
            members.append(e)
        children.append(obj(f"Enemies {pi}", children=members))  # awake from the start: the trial counts them
        children.append(obj(f"Enemy Cover {pi}", children=spots))
        points.append(f"{LEVEL}/{pname}")
        covers.append(f"{LEVEL}/Cover {pi}")
        groups.append(f"{LEVEL}/Enemies {pi}")
        quotas.append(len(offsets))
    lm = {"type": "LevelManager", "player_pos": f"{LEVEL}/Start", "player_cover_pos": points, "player_covers": covers,
          "objective": "Time trial: clear the three sections as fast as you can. Lose no health for a perfect time.",
          "enemies": groups, "enemies_arr_count": quotas}
    return obj("Course", children=[obj("Level 0", [lm], children, active=False)])


def arena():
    walls = [obj("Floor", [copy.deepcopy(FLOOR_LOOK),
                           {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "NavMeshSource", "walkable": True}],
                 pos=[0, -0.1, -8], scale=[2 * HALF_WIDTH, 0.2, 80]),
             wall("Wall East", HALF_WIDTH, -8, 0.5, 80), wall("Wall West", -HALF_WIDTH, -8, 0.5, 80),
             wall("Wall South", 0, -48, 2 * HALF_WIDTH), wall("Wall North", 0, 32, 2 * HALF_WIDTH)]
    gates = []
    side = HALF_WIDTH - OPENING
    for gi, gz in enumerate(GATES_Z):
        g = f"Gate {gi}"
        gates.append(obj(g, [{"type": "CourseGate", "door": f"{g}/Door", "hint": "Canvas/MoveOnHint",
                              "openDepth": 3.2, "openSeconds": 0.6}], [
            wall("Left", -OPENING - side / 2, gz, side, color=(0.5, 0.47, 0.42, 1)),
            wall("Right", OPENING + side / 2, gz, side, color=(0.5, 0.47, 0.42, 1)),
            # The door does not block the navigation mesh: the route runs through it once it sinks.
            obj("Door", [{"type": "MeshRenderer", "mesh": "Box", "color": [0.75, 0.55, 0.15, 1]},
                         {"type": "BoxCollider", "size": [1, 1, 1]}], pos=[0, 1.5, gz], scale=[2 * OPENING, 3.0, 0.3]),
            # On "Ignore Raycast", so that shots and sight lines pass through the volume.
            obj("Trigger", [{"type": "BoxCollider", "size": [2 * OPENING, 2.5, 2.0], "isTrigger": True},
                            {"type": "LevelTrigger"}], pos=[0, 1.25, gz - 1.5], layer="Ignore Raycast")]))
    return obj("Arena", children=walls), gates


def interface(canvas):
    canvas = copy.deepcopy(canvas)
    kids = canvas["children"]
    for panel in kids:
        if panel["name"] in ("PausePanel", "FailPanel", "CompletePanel"):
            for b in panel.get("children", []):
                for c in b.get("components", []):
                    if c["type"] != "Button": continue
                    for binding in c.get("onClick", []):
                        if binding["method"] in ("ReplayBtnClick", "MainMenuBtnClick"): binding["target"] = "TimeTrial"
        if panel["name"] == "CompletePanel":
            # The course has no next level: the panel offers another run instead.
            for b in panel["children"]:
                if b["name"] == "Next":  # keeps its name: it is what comes next, another run
                    for c in b["components"]:
                        if c["type"] == "Button": c["onClick"] = [{"target": "TimeTrial", "method": "ReplayBtnClick"}]
                    for lab in b.get("children", []):
                        for c in lab.get("components", []):
                            if c["type"] == "Text": c["text"] = "Replay"
                if b["name"] == "Title":
                    for c in b["components"]:
                        if c["type"] == "Text": c["text"] = "COURSE CLEAR"
    # The four trial labels, top centre, each under a caption.
    kids.append(obj("TrialHUD", [rect((0.5, 1), (0.5, 1), (760, 90), (0, -60)),
                                 {"type": "Image", "color": [0.05, 0.06, 0.08, 0.9], "raycastTarget": False}], [
        text("EnemiesInfo", "Enemies left: 0", (-240, -30), size=(260, 34), fs=24, amin=(0.5, 1), amax=(0.5, 1)),
        text("TimeCaption", "TIME", (-40, -20), size=(140, 24), fs=16, color=(0.8, 0.85, 0.9, 1)),
        text("CurrentInfo", "0.00", (-40, -52), size=(140, 34), fs=28),
        text("BestCaption", "BEST", (110, -20), size=(140, 24), fs=16, color=(0.8, 0.85, 0.9, 1)),
        text("BestInfo", "-", (110, -52), size=(140, 34), fs=28, color=(1, 0.85, 0.3, 1)),
        text("PerfectCaption", "PERFECT", (260, -20), size=(140, 24), fs=16, color=(0.8, 0.85, 0.9, 1)),
        text("PerfectInfo", "-", (260, -52), size=(140, 34), fs=28, color=(0.5, 1, 0.6, 1))]))
    kids.append(text("MoveOnHint", "GATE OPEN - MOVE ON", (0, 140), size=(520, 50), fs=34, amin=(0.5, 0.5), amax=(0.5, 0.5),
                     color=(1, 0.85, 0.3, 1)))
    return canvas


def menu_button():
    """The menu's small corner entry into the course, above the AI range's (the menu canvas is the caller's)."""
    return obj("TimeTrial", [rect((1, 0), (1, 0), (210, 44), (-125, 150)), {"type": "Image", "color": [0.15, 0.17, 0.2, 0.75]},
                             {"type": "Button", "onClick": [{"target": "Canvas/TimeTrial", "method": "OpenBtnClick"}]},
                             {"type": "DemoSceneLink", "sceneName": "Time Trial"}],
               [obj("Label", [rect((0, 0), (1, 1), (0, 0)), {"type": "Text", "text": "Time trial (demo)", "fontSize": 20,
                                                             "alignment": "MiddleCenter", "color": [0.85, 0.88, 0.9, 1]}])])


def main():
    src = json.load(open(SOURCE))
    objects = src["objects"]
    by_name = {o["name"]: o for o in objects}
    for look, name in ((FLOOR_LOOK, "Arena/Floor"), (WALL_LOOK, "Arena/Wall North")):
        renderer = next((c for c in find(objects, name).get("components", []) if c["type"] == "MeshRenderer"), None)
        if renderer: look.update(copy.deepcopy(renderer))
    gc = copy.deepcopy(by_name["GameController"])
    for c in gc["components"]:
        if c["type"] == "GamePlayManager":
            # The course is played as authored, whatever level of "Sablo 1" the store has selected.
            c.update({"modes": ["Course"], "istest": True, "mode_no": 0, "level_no": 0})
    arena_obj, gates = arena()
    trial = obj("TimeTrial", [
        {"type": "SabloTimeTrial", "enemiesInfo": "Canvas/TrialHUD/EnemiesInfo", "currentInfo": "Canvas/TrialHUD/CurrentInfo",
         "bestInfo": "Canvas/TrialHUD/BestInfo", "perfectInfo": "Canvas/TrialHUD/PerfectInfo"},
        {"type": "GhostRecorder", "trial": "TimeTrial", "course": "Time Trial", "sampleRate": 10},
        {"type": "DemoSceneButtons"}])
    player = copy.deepcopy(by_name["Player"])
    # Everything else of the gameplay scene comes along as it is (effects, the shop's loadout, the sky...),
    # but for its arena, its levels and whatever dresses them.
    rebuilt = {"GameController", "Arena", "Mode 0", "Player", "Canvas"}
    kept = [copy.deepcopy(o) for o in objects if o["name"] not in rebuilt and "Prop" not in o["name"]]
    scene = {"settings": src["settings"],
             "objects": [gc, *kept, arena_obj, *gates, course(objects), player, ghost_of(player), trial,
                         interface(by_name["Canvas"])]}
    json.dump(scene, open(TARGET, "w"), separators=(",", ":"))


if __name__ == "__main__":
    main()
