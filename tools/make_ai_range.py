#!/usr/bin/env python3
# Writes the "AI Range" demonstration scene (content/scenes/ai_range.json) and the state-machine soldier's body
# template (content/templates/ai_soldier.json): a walled yard with cover objects, patrol routes, a few
# state-machine enemies and the demo player. Run from the repository root after editing.
import copy
import json
import os

from scene_parts import obj, rect
from ui_style import HUD_SLATE, MIN_BUTTON, PANEL_SHADE, SAFE_BOTTOM, screen_canvas, style_button

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# Layers (content/project.json) and the masks built from them.
DEFAULT, PLAYER, ENEMY, COVER = 0, 9, 10, 11
def mask(*layers): return sum(1 << l for l in layers)

# The enemies' state graph and stats (authored under content/ai/).
GENERAL_STATS = "ai/stats/GeneralStats.json"
CLASS_STATS = "ai/stats/Rifleman.json"
INITIAL_STATE = "ai/soldier/states/Patrol.json"
REMAIN_STATE = "ai/RemainInState.json"

def look(name, mesh, color, pos=None, scale=None, rot=None):
    return obj(name, [{"type": "MeshRenderer", "mesh": mesh, "color": color}], pos=pos, scale=scale, rot=rot)

def text(name, t, pos, size=(700, 60), fs=28):
    return obj(name, [rect((0.5, 0.5), (0.5, 0.5), size, pos),
                      {"type": "Text", "text": t, "fontSize": fs, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}])

def touch_controls():
    """A thumb stick bottom left and a fire button bottom right, above the banner's strip (DemoTouchControls)."""
    c = "Canvas/TouchControls/"
    return [obj("TouchControls", [rect((0, 0), (1, 1), (0, 0)),
                                  {"type": "DemoTouchControls", "stick": c + "Stick", "knob": c + "Stick/Knob", "fire": c + "Fire"}], [
        obj("Stick", [rect((0, 0), (0, 0), (220, 220), (170, SAFE_BOTTOM + 130)),
                      {"type": "Image", "sprite": "ui_round", "color": [0.1, 0.12, 0.15, 0.55], "raycastTarget": False}], [
            obj("Knob", [rect((0.5, 0.5), (0.5, 0.5), (96, 96)),
                         {"type": "Image", "sprite": "ui_round", "color": [0.9, 0.92, 0.95, 0.8], "raycastTarget": False}])]),
        obj("Fire", [rect((1, 0), (1, 0), (170, 170), (-150, SAFE_BOTTOM + 125)),
                     {"type": "Image", "sprite": "ui_round", "color": [0.75, 0.12, 0.08, 0.9], "raycastTarget": False}], [
            obj("Label", [rect((0, 0), (1, 1), (0, 0)), {"type": "Text", "text": "FIRE", "fontSize": 32,
                                                          "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}])])])]

def button(name, label, target, method, pos, size=(220, 60), anchor=(0.5, 0.5)):
    return obj(name, [rect(anchor, anchor, size, pos), {"type": "Image", "color": [0.2, 0.2, 0.25, 0.9]},
                      {"type": "Button", "onClick": [{"target": target, "method": method}]}],
               [obj("Label", [rect((0, 0), (1, 1), (0, 0)), {"type": "Text", "text": label, "fontSize": 26,
                                                             "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}])])

def solid(name, pos, size, color, layer, rot=None):
    # A box that blocks agents and shots; its renderer and collider are unit boxes scaled to the size.
    return obj(name, [{"type": "MeshRenderer", "mesh": "Box", "color": color}, {"type": "BoxCollider", "size": [1, 1, 1]},
                      {"type": "NavMeshSource", "walkable": False}], pos=pos, scale=size, rot=rot, layer=layer)

# --- the soldier's body ---------------------------------------------------------------------------------------
# What the player sees is the skinned enemy model (content/models/enemy.gltf, tools/make_models.py) with a rifle
# in the right hand; the animator takes its clips from the model and gives the bones its proportions. Bones
# follow the humanoid skeleton's paths; each limb carries a collider and a kinematic rigid body on the enemy
# layer (hits name the bone: head shots), linked to its parent bone's body by a joint. At death the bodies are
# let go, the joints hold the ragdoll together and the skin follows the bones down.
MODEL = "models/enemy.gltf"
RIFLE = "models/rifle.gltf"
# The model's colours, a little greener than the cover-cycle enemies': the state-machine soldiers are told apart.
TINT = [0.85, 1.0, 0.8, 1]

def bone(name, pos, comps=None, children=None):
    return obj(name, comps, children, pos=pos, layer=ENEMY)

def body(mass, collider, joint_to=None, swing=45, twist=20):
    comps = [{"type": "Rigidbody", "mass": mass, "isKinematic": True}, collider]
    if joint_to: comps.append({"type": "CharacterJoint", "connectedBody": joint_to, "swingLimit": swing, "twistLimit": twist})
    return comps

def capsule(length, radius):
    # Along the bone, which hangs down from its joint.
    return {"type": "CapsuleCollider", "radius": radius, "height": length, "center": [0, -length / 2, 0]}

def soldier_body(path):
    """The body template's object tree; `path` is where it will stand (references are paths from the root)."""
    b = path + "/Hips"
    chest = b + "/Spine/Chest"
    def arm(side, x):
        upper = f"{chest}/{side}UpperArm"
        lower = f"{upper}/{side}LowerArm"
        hand_children = []
        if side == "Right":
            # The gun lies along the hand (the hand's -Y) with its barrel forward; the muzzle is the barrel's end.
            hand_children.append(obj("Rifle", [{"type": "MeshRenderer", "model": RIFLE, "color": [1, 1, 1, 1]}],
                                     [obj("muzzle", pos=[0, 0.05, 0.66])], pos=[0, -0.07, 0.02], rot=[90, 0, 0]))
        return bone(f"{side}UpperArm", [x, 0.15, 0], body(2.5, capsule(0.28, 0.05), chest), [
            bone(f"{side}LowerArm", [0, -0.28, 0], body(2.0, capsule(0.3, 0.045), upper, swing=70), [
                bone(f"{side}Hand", [0, -0.25, 0], children=hand_children)])])
    def leg(side, x):
        upper = f"{b}/{side}UpperLeg"
        return bone(f"{side}UpperLeg", [x, -0.05, 0], body(7.0, capsule(0.42, 0.065), b, swing=50), [
            bone(f"{side}LowerLeg", [0, -0.42, 0], body(4.0, capsule(0.48, 0.055), upper, swing=60, twist=10), [
                bone(f"{side}Foot", [0, -0.42, 0])])])
    head = bone("Head", [0, 0.1, 0], body(4.0, {"type": "SphereCollider", "radius": 0.12, "center": [0, 0.1, 0]}, chest,
                                            swing=35))
    chest_bone = bone("Chest", [0, 0.15, 0],
                      body(14.0, {"type": "BoxCollider", "size": [0.34, 0.4, 0.22], "center": [0, 0.08, 0]}, b, swing=30),
                      [bone("Neck", [0, 0.2, 0], children=[head]), arm("Left", -0.22), arm("Right", 0.22)])
    hips = bone("Hips", [0, 0.95, 0], body(12.0, {"type": "BoxCollider", "size": [0.24, 0.2, 0.2]}),
                [bone("Spine", [0, 0.1, 0], children=[chest_bone]),
                 leg("Left", -0.1), leg("Right", 0.1)])
    return hips

def soldier(name, pos, rot, extra=None, path=None, health=100):
    """A soldier object; `path` is where it will stand in the scene (its name at the root by default)."""
    comps = [{"type": "Animator", "controller": "anim/ai_enemy.json", "skeleton": "skeletons/humanoid.json",
              "model": MODEL},
             {"type": "SkinnedMeshRenderer", "model": MODEL, "tint": TINT},
             {"type": "EnemyHealth", "health": health, "headshot": True, "healthHUD": "templates/enemy_health_bar.json",
              "bloodSample": "templates/blood_hit.json"}]
    if extra: comps += extra
    return obj(name, comps, [soldier_body(path or name)], pos=pos, rot=rot, tag="Enemy", layer=ENEMY)

health_bar = obj("HealthBar", [{"type": "Canvas", "renderMode": "WorldSpace"}, rect((0.5, 0.5), (0.5, 0.5), (100, 12)),
                               {"type": "HealthBillboardManager", "decayDuration": 2}], [
    obj("HUD", [rect((0, 0), (1, 1), (0, 0)), {"type": "Image", "color": [0.1, 0.1, 0.1, 0.8], "raycastTarget": False}]),
    obj("Bar", [rect((0, 0), (0, 1), (100, 0), pivot=(0, 0.5)), {"type": "Image", "color": [0.9, 0.15, 0.1, 1], "raycastTarget": False}])],
    pos=[0, 2.1, 0], scale=[0.01, 0.01, 0.01])

# --- the scene -------------------------------------------------------------------------------------------------
# The player starts at the south end; the enemies patrol the north half, beyond their view radius of the start
# and, but for Enemy C, within the alert radius of a shot fired from there.
ENEMIES = [  # name, facing (degrees), patrol route (the first waypoint is the start)
    ("Enemy A", 90, [[-7, 0, 9], [-3, 0, 12], [-3, 0, 7], [-7, 0, 7]]),
    ("Enemy B", 270, [[7, 0, 10], [10, 0, 6], [4, 0, 7]]),
    ("Enemy C", 180, [[0, 0, 16.5], [-6, 0, 16.5], [6, 0, 16.5]]),
]
COVERS = [  # name, centre, size, yaw
    ("Bunker", [0, 1.0, -6.5], [3.0, 2.0, 0.5], 0), ("Crate 1", [-6, 0.5, -1], [1.6, 1.0, 1.0], 0),
    ("Crate 2", [6, 0.5, -1], [1.2, 1.0, 1.2], 15), ("Wall 1", [-3.5, 0.6, 3.5], [3.0, 1.2, 0.5], 0),
    ("Wall 2", [4, 0.6, 3.5], [3.0, 1.2, 0.5], 0), ("Crate 3", [-10, 0.5, 10], [1.0, 1.0, 1.6], 0),
    ("Crate 4", [10, 0.5, 11], [1.4, 1.0, 1.0], -20), ("Wall 3", [0, 0.6, 11], [0.5, 1.2, 3.0], 0),
]
VIEW_RADIUS = 14     # metres: nobody sees the player's start
ALERT_RADIUS = 22    # metres: a shot from the start reaches Enemies A and B, never C

def enemy(name, yaw, route):
    waypoints = [f"Waypoints/{name} route/{i}" for i in range(len(route))]
    controller = {"type": "StateController", "generalStats": GENERAL_STATS, "classStats": CLASS_STATS,
                  "currentState": INITIAL_STATE, "remainState": REMAIN_STATE, "aimTarget": "Player/AimTarget",
                  "patrolWayPoints": waypoints, "bullets": 12, "viewRadius": VIEW_RADIUS, "viewAngle": 120,
                  "perceptionRadius": 8, "maximumBurst": 7, "blindEngageTime": 8}
    agent = {"type": "NavMeshAgent", "speed": 2, "acceleration": 12, "angularSpeed": 360, "stoppingDistance": 0.3,
             "radius": 0.3, "height": 1.8}
    return soldier(name, route[0], [0, yaw, 0], [agent, controller])

def build_scene():
    arena = obj("Yard", children=[
        obj("Floor", [{"type": "MeshRenderer", "mesh": "Box", "color": [0.36, 0.38, 0.33, 1]}, {"type": "BoxCollider", "size": [1, 1, 1]},
                      {"type": "NavMeshSource", "walkable": True}], pos=[0, -0.1, 4], scale=[30, 0.2, 28]),
        solid("Wall North", [0, 1.5, 18], [30, 3, 0.5], [0.46, 0.46, 0.5, 1], DEFAULT),
        solid("Wall South", [0, 0.6, -10], [30, 1.2, 0.5], [0.46, 0.46, 0.5, 1], DEFAULT),  # low: the camera looks over it
        solid("Wall East", [15, 1.5, 4], [0.5, 3, 28], [0.46, 0.46, 0.5, 1], DEFAULT),
        solid("Wall West", [-15, 1.5, 4], [0.5, 3, 28], [0.46, 0.46, 0.5, 1], DEFAULT),
    ])
    covers = obj("Covers", children=[solid(n, c, s, [0.55, 0.42, 0.26, 1], COVER, rot=[0, y, 0]) for n, c, s, y in COVERS])
    waypoints = obj("Waypoints", children=[obj(n + " route", children=[obj(str(i), pos=p) for i, p in enumerate(route)])
                                           for n, _, route in ENEMIES])
    enemies = [enemy(n, y, r) for n, y, r in ENEMIES]
    player = obj("Player", [
        {"type": "Rigidbody", "mass": 70, "constraints": ["FreezeRotation"], "drag": 4},
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "PlayerMovement"},
        {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "width": 0.04, "color": [1, 0.15, 0.1, 1]},
        {"type": "AudioSource", "clip": "sounds/rifle_shot.wav", "playOnAwake": False},
        {"type": "PlayerShooting", "shotOrigin": "Player/gun/muzzle", "drawShotOrigin": "Player/gun/muzzle",
         "shotMask": mask(DEFAULT, ENEMY, COVER), "weaponMode": "SEMI", "RPM": 600, "weaponRange": 100, "bulletDamage": 20},
        {"type": "SimplePlayerHealth", "health": 100, "canvas": "Canvas/HurtHUD", "hurtTemplate": "templates/hurt_indicator.json",
         "decayFactor": 0.8},
    ], [
        look("Body", "Capsule", [0.25, 0.4, 0.6, 1], pos=[0, 0.9, 0], scale=[0.8, 0.9, 0.8]),
        look("ball", "Sphere", [0.8, 0.65, 0.5, 1], pos=[0, 1.95, 0], scale=[0.3, 0.3, 0.3]),
        obj("gun", children=[look("Barrel", "Box", [0.1, 0.1, 0.1, 1], pos=[0, 0, 0.3], scale=[0.08, 0.08, 0.6]),
                             obj("muzzle", pos=[0, 0, 0.62])], pos=[0.3, 1.3, 0.2]),
        obj("AimTarget", pos=[0, 1.3, 0]),
    ], pos=[0, 0, -9], tag="Player", layer=PLAYER)
    camera = obj("Main Camera", [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 120,
                                  "backgroundColor": [0.42, 0.55, 0.7, 1]}, {"type": "AudioListener"},
                                 {"type": "DemoCameraFollow", "target": "Player", "offset": [0, 12, -8], "smoothing": 8}],
                 pos=[0, 12, -17], rot=[40, 0, 0], tag="MainCamera")
    light = obj("Sun", [{"type": "Light", "color": [1, 0.96, 0.9, 1], "intensity": 1.1, "ambientIntensity": 0.4}], rot=[55, -35, 0])
    gc = obj("GameController", [
        {"type": "AlertManagement", "alertRadius": ALERT_RADIUS, "extraWaves": 0, "alertMask": mask(ENEMY)},
        {"type": "RangeClearWatch", "clearPanel": "Canvas/ClearPanel"},
        {"type": "RangePause", "pausePanel": "Canvas/PausePanel", "pauseButton": "Canvas/PauseButton", "clearPanel": "Canvas/ClearPanel"},
    ], tag="GameController")
    canvas = obj("Canvas", [screen_canvas(), rect((0, 0), (1, 1), (0, 0))], [
        obj("HurtHUD", [rect((0, 0), (1, 1), (0, 0))]),
        obj("Help", [rect((0, 1), (0, 1), (760, 40), (400, -30)),
                     {"type": "Text", "text": "WASD or the stick moves, Shift runs, the mouse aims, left button or FIRE fires, Esc pauses", "fontSize": 20,
                      "alignment": "MiddleLeft", "color": [1, 1, 1, 0.85]}]),
        obj("ClearPanel", [rect((0, 0), (1, 1), (0, 0)), {"type": "Image", "color": [0, 0, 0, 0.6]}, {"type": "ModalLayer"}], [
            text("Title", "RANGE CLEAR", (0, 140), fs=44),
            text("Subtitle", "Every enemy is down.", (0, 70)),
            button("Replay", "Replay", "GameController", "ReplayBtnClick", (0, -10)),
            button("Menu", "Menu", "GameController", "MenuBtnClick", (0, -122))], active=False),
    ] + touch_controls() + [
        button("PauseButton", "II", "GameController", "PauseBtnClick", (-64, -60), size=(MIN_BUTTON, MIN_BUTTON), anchor=(1, 1)),
        obj("PausePanel", [rect((0, 0), (1, 1), (0, 0)), {"type": "Image", "color": PANEL_SHADE}, {"type": "ModalLayer"}], [
            text("Title", "PAUSED", (0, 200), fs=44),
            button("Resume", "Resume", "GameController", "ResumeBtnClick", (0, 70)),
            button("Menu", "Menu", "GameController", "MenuBtnClick", (0, -42))], active=False),
    ])
    for c in canvas["children"]:
        for b in [c] + c.get("children", []):
            if any(k["type"] == "Button" for k in b.get("components", [])): style_button(b, HUD_SLATE, min_width=MIN_BUTTON)
    return {"settings": {"navigation": {"agentRadius": 0.35, "agentHeight": 1.8, "agentClimb": 0.3, "agentSlope": 45,
                                        "cellSize": 0.2, "cellHeight": 0.1}},
            "objects": [gc, camera, light, arena, covers, waypoints, player] + enemies + [canvas]}

def menu_button():
    """The menu's small corner entry into the demonstration scene (the menu canvas is the caller's)."""
    return obj("AIRange", [rect((1, 0), (1, 0), (210, 44), (-125, 36)), {"type": "Image", "color": [0.15, 0.17, 0.2, 0.75]},
                           {"type": "Button", "onClick": [{"target": "Canvas/AIRange", "method": "OpenBtnClick"}]},
                           {"type": "DemoSceneLink", "sceneName": "AI Range"}],
               [obj("Label", [rect((0, 0), (1, 1), (0, 0)), {"type": "Text", "text": "AI range (demo)", "fontSize": 20,
                                                             "alignment": "MiddleCenter", "color": [0.85, 0.88, 0.9, 1]}])])

# --- the fight scenario (tests/scenarios/ai_range_fight.json) ----------------------------------------------------
# Played through input only: the player steps out past the bunker until Enemy A sees it, takes cover and hits it,
# hides behind the bunker until an enemy comes searching, shoots the two that come, walks up to find Enemy C and
# shoots it, and the clear panel's Replay starts the fight again.
FIGHT_STATES = "ai/soldier/states/"
HEAD = "/Hips/Spine/Chest/Neck/Head"

def _walk(key, seconds):
    return [{"do": "key", "key": key, "action": "press"}, {"do": "seconds", "value": seconds},
            {"do": "key", "key": key, "action": "release"}]

def _until_state(enemy, state, timeout):
    return {"do": "until", "object": enemy, "component": "StateController", "field": "currentState",
            "equals": FIGHT_STATES + state, "timeout": timeout}

def _volley(enemy, shots):
    # Aim at the head as it is now, let the player turn, fire, and wait out the single-shot lock (0.2 s).
    out = []
    for _ in range(shots):
        out += [{"do": "mouse", "object": enemy + HEAD}, {"do": "frames", "count": 2},
                {"do": "key", "key": "left ctrl", "action": "tap"}, {"do": "frames", "count": 11}]
    return out

def _dead(enemy, yes=True):
    return {"do": "expect", "object": enemy, "component": "EnemyHealth", "field": "dead", "equals": yes}

def fight_scenario():
    steps = _walk("d", 0.5) + _walk("w", 1.6) + [
        _until_state("Enemy A", "TakeCover.json", 15),
        {"do": "until", "object": "Player", "component": "SimplePlayerHealth", "field": "health", "at_most": 96,
         "timeout": 15},
    ] + _walk("s", 1.6) + _walk("a", 0.5) + [
        {"do": "expect", "object": "Player", "near": [0, 0, -9], "within": 1.0},
        _until_state("Enemy B", "Search.json", 20),
    ]
    steps += _volley("Enemy A", 20) + _volley("Enemy B", 20) + [_dead("Enemy A"), _dead("Enemy B"),
                                                                {"do": "expect", "object": "Canvas/ClearPanel", "active": False}]
    steps += _walk("d", 0.5) + _walk("w", 2.2) + _volley("Enemy C", 30) + [
        _dead("Enemy C"),
        {"do": "until", "object": "Canvas/ClearPanel", "active": True, "timeout": 2},
        {"do": "expect", "object": "Player", "component": "SimplePlayerHealth", "field": "dead", "equals": False},
        {"do": "expect_log", "contains": "Range clear: every enemy is down", "count": 1},
        {"do": "press", "button": "Canvas/ClearPanel/Replay"},
        {"do": "frames", "count": 2},
        {"do": "expect_scene", "name": "AI Range"},
        _dead("Enemy A", False), _dead("Enemy C", False),
        {"do": "expect", "object": "Canvas/ClearPanel", "active": False},
    ]
    return {"scene": "AI Range", "seed": 5, "steps": steps}

def main():
    json.dump(build_scene(), open(os.path.join(ROOT, "scenes", "ai_range.json"), "w"), indent=1)
    # The body alone (no agent, no controller): tests and benchmarks give it a brain of their own.
    json.dump(soldier("Soldier", [0, 0, 0], [0, 0, 0]), open(os.path.join(ROOT, "templates", "ai_soldier.json"), "w"), indent=1)
    json.dump(health_bar, open(os.path.join(ROOT, "templates", "enemy_health_bar.json"), "w"), indent=1)
    scenarios = os.path.join(ROOT, "..", "tests", "scenarios")
    json.dump(fight_scenario(), open(os.path.join(scenarios, "ai_range_fight.json"), "w"), indent=1)

if __name__ == "__main__":
    main()
