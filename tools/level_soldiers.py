#!/usr/bin/env python3
# State-machine soldiers for the gameplay levels: a level generator calls soldier_group() once per cover point
# that should have them, puts the soldiers in that point's enemy group (they wake with it and count in its
# quota) and the scenery beside the group in the level. The scene as a whole needs the alert relay on the
# "GameController" object (alert_relay()) and the aim target on the player (player_aim_target()).
import math

import make_ai_range
from scene_parts import obj

# The soldiers' state graph and stats (content/ai/), as in the AI Range, but for their class: the campaign's
# sentry is the AI Range's rifleman with a lighter round (3 a hit instead of 4). Behind real cover the soldiers
# hit hard enough that the last levels were lost at every seed without the shop's upgrades.
GENERAL_STATS = make_ai_range.GENERAL_STATS
CLASS_STATS = "ai/stats/Sentry.json"
INITIAL_STATE = make_ai_range.INITIAL_STATE
REMAIN_STATE = make_ai_range.REMAIN_STATE
ENEMY_LAYER, COVER_LAYER = make_ai_range.ENEMY, make_ai_range.COVER

AIM_TARGET = "Player/AimTarget"
AIM_TARGET_HEIGHT = 1.2   # metres above the player's feet: the chest of the soldier, over a low cover's top
VIEW_RADIUS = 22          # metres: the soldiers see (and pick cover spots) this far from the player
PERCEPTION_RADIUS = 8     # metres: they hear a moving player this close, and feel him near at half of it
ALERT_RADIUS = 30         # metres around each shot of the player's in which soldiers hear it

# Where a group stands, in the point's own frame: metres to the right of the point and ahead of it (toward the
# enemies). The soldiers come in deep, beyond the cover-cycle enemies' crates (8-10 m ahead); their own low
# crates stand on the flanks and in the middle, so that they can take cover, change cover and come round.
SPAWN_AHEAD = 16.0
SPAWN_SPACING = 3.0
PATROL_STEP = 2.0         # metres: each soldier walks between its spawn and a spot this far to its right
CRATES = [  # (right, ahead, width) of the soldiers' crates; width along the point's right axis
    (-5.0, 11.0, 1.4), (5.0, 12.0, 1.4), (-1.5, 14.0, 1.2), (2.5, 15.0, 1.2), (0.0, 10.0, 1.6)]
CRATE_HEIGHT, CRATE_DEPTH = 1.0, 0.5
# Metres a crate keeps from the level's other cover points: the player's peek steps 1.5 m aside there, and the
# navigation mesh keeps him 0.35 m off every crate, so a crate nearer than this would cut his peek short.
KEEP_CLEAR = 2.5

# Toughness 1..3: health and the longest burst grow with it; the class (accuracy, damage) stays the rifleman's.
TOUGHNESS = {1: (70, 5), 2: (100, 7), 3: (140, 9)}


def _frame(point_position, facing_degrees):
    yaw = math.radians(facing_degrees)
    fwd = (math.sin(yaw), math.cos(yaw))
    right = (math.cos(yaw), -math.sin(yaw))
    px, _, pz = point_position
    def at(r, a):
        return [round(px + r * right[0] + a * fwd[0], 3), 0.0, round(pz + r * right[1] + a * fwd[1], 3)]
    return at


def _footprint_distance(centre, facing_degrees, width, depth, point):
    # Metres from `point` ([x, z]) to a crate's footprint (its width along the right axis of `facing_degrees`).
    yaw = math.radians(facing_degrees)
    dx, dz = point[0] - centre[0], point[1] - centre[2]
    along_right = dx * math.cos(yaw) - dz * math.sin(yaw)
    along_fwd = dx * math.sin(yaw) + dz * math.cos(yaw)
    ox, oz = max(abs(along_right) - width / 2, 0.0), max(abs(along_fwd) - depth / 2, 0.0)
    return math.hypot(ox, oz)


def soldier_group(level_index, point_index, point_position, facing_degrees, count, toughness=1,
                  group_path=None, scenery_path=None, keep_clear=()):
    """The state-machine soldiers of one cover point, and the scenery they fight from.

    level_index, point_index: the level in mode 0 and its cover point (names and default paths use them).
    point_position: [x, y, z] of the player's cover point; facing_degrees: the yaw the player faces there
    (toward the enemies; 0 looks along +z). count: soldiers, 1..4. toughness: 1..3 (health 70/100/140, longest
    burst 5/7/9 rounds).
    group_path: where the soldiers are placed, the point's enemy group ("Mode 0/Level L/Enemies P" by default);
    scenery_path: where the returned scenery object goes ("Mode 0/Level L/Soldier Cover P" by default; its name is
    the last part of the path). References inside the objects are written for those paths.
    keep_clear: [x, z] of the level's other cover points; a crate nearer than KEEP_CLEAR to one is left out.

    Returns (soldiers, scenery): the soldier objects, to add as children of the group (each is one death for the
    point's quota: add `count` to it); and one object to add to the level beside the group, holding the soldiers'
    low crates (layer "Cover", which is where their cover finder looks; the enemies' other crates count too) and
    their patrol waypoints. The group needs about 18 m ahead of the point and 6 m to each side clear.
    """
    if not 1 <= count <= 4: raise ValueError(f"soldier_group: count {count} is not 1..4")
    if toughness not in TOUGHNESS: raise ValueError(f"soldier_group: toughness {toughness} is not 1..3")
    group_path = group_path or f"Mode 0/Level {level_index}/Enemies {point_index}"
    scenery_path = scenery_path or f"Mode 0/Level {level_index}/Soldier Cover {point_index}"
    scenery_name = scenery_path.rsplit("/", 1)[-1]
    at = _frame(point_position, facing_degrees)
    health, burst = TOUGHNESS[toughness]

    crates = []
    for k, (r, a, w) in enumerate(CRATES):
        c = at(r, a)
        if any(_footprint_distance(c, facing_degrees, w, CRATE_DEPTH, q) < KEEP_CLEAR for q in keep_clear):
            continue
        crates.append(obj(f"Crate {k}", [{"type": "MeshRenderer", "mesh": "Box", "color": [0.42, 0.36, 0.24, 1]},
                                         {"type": "BoxCollider", "size": [1, 1, 1]},
                                         {"type": "NavMeshSource", "walkable": False}],
                          pos=[c[0], CRATE_HEIGHT / 2, c[2]], rot=[0, facing_degrees, 0],
                          scale=[w, CRATE_HEIGHT, CRATE_DEPTH], layer=COVER_LAYER))
    routes, soldiers = [], []
    for i in range(count):
        name = f"Soldier {i}"
        lateral = (i - (count - 1) / 2.0) * SPAWN_SPACING
        route = [at(lateral, SPAWN_AHEAD + (i % 2) * 1.0), at(lateral + PATROL_STEP, SPAWN_AHEAD + 1.5)]
        routes.append(obj(f"{name} route", children=[obj(str(k), pos=p) for k, p in enumerate(route)]))
        waypoints = [f"{scenery_path}/Waypoints/{name} route/{k}" for k in range(len(route))]
        controller = {"type": "StateController", "generalStats": GENERAL_STATS, "classStats": CLASS_STATS,
                      "currentState": INITIAL_STATE, "remainState": REMAIN_STATE, "aimTarget": AIM_TARGET,
                      "patrolWayPoints": waypoints, "bullets": 12, "viewRadius": VIEW_RADIUS, "viewAngle": 120,
                      "perceptionRadius": PERCEPTION_RADIUS, "maximumBurst": burst, "blindEngageTime": 8}
        agent = {"type": "NavMeshAgent", "speed": 2, "acceleration": 12, "angularSpeed": 360, "stoppingDistance": 0.3,
                 "radius": 0.3, "height": 1.8}
        s = make_ai_range.soldier(name, route[0], [0, facing_degrees + 180, 0], [agent, controller],
                                  path=f"{group_path}/{name}", health=health)
        soldiers.append(s)
    scenery = obj(scenery_name, children=crates + [obj("Waypoints", children=routes)])
    return soldiers, scenery


def alert_relay():
    """The "GameController" object's alert relay: each shot of the player's reaches the soldiers within
    ALERT_RADIUS (the colliders of their bodies are on the enemy layer) once a second."""
    return {"type": "AlertManagement", "alertRadius": ALERT_RADIUS, "extraWaves": 0, "alertMask": 1 << ENEMY_LAYER}


def player_aim_target():
    """The child of the player the soldiers aim at and sense (their `aimTarget`)."""
    return obj("AimTarget", pos=[0, AIM_TARGET_HEIGHT, 0])


# --- the scenario that plays a soldier group through input (tests/scenarios/soldiers_in_level.json) -----------
def fight_scenario(level_index, point_index, count, last_point, group_path=None, seed=3):
    """The autoplay bot plays level `level_index` to the soldiers' point and through it: the soldiers leave their
    patrol when the fight starts, each dies, and the point clears only with their deaths counted in its quota."""
    group_path = group_path or f"Mode 0/Level {level_index}/Enemies {point_index}"
    soldiers = [f"{group_path}/Soldier {i}" for i in range(count)]
    steps = [{"do": "set_pref", "key": "LevelUnlock", "int": level_index},
             {"do": "set_pref", "key": "LevelSelection", "int": level_index},
             {"do": "load", "scene": "Sablo 1"},
             {"do": "autoplay", "on": True},
             {"do": "until", "object": "Player", "component": "PointToPointCover", "field": "currentPointIndex",
              "equals": point_index, "timeout": 120},
             {"do": "until", "object": group_path, "active": True, "timeout": 30}]
    steps += [{"do": "expect", "object": s, "component": "EnemyHealth", "field": "dead", "equals": False} for s in soldiers]
    steps += [{"do": "until", "object": soldiers[0], "component": "StateController", "field": "currentState",
               "differs_from": INITIAL_STATE, "timeout": 30}]
    steps += [{"do": "until", "object": s, "component": "EnemyHealth", "field": "dead", "equals": True, "timeout": 90}
              for s in soldiers]
    if last_point:
        steps.append({"do": "until", "log": "autoplay: cleared level", "timeout": 60})
    else:
        steps.append({"do": "until", "object": "Player", "component": "PointToPointCover", "field": "currentPointIndex",
                      "equals": point_index + 1, "timeout": 60})
    steps.append({"do": "expect", "object": "Player", "component": "PlayerHealth", "field": "dead", "equals": False})
    return {"seed": seed, "steps": steps}


def write_fight_scenario(*args, **kwargs):
    import json, os
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "scenarios", "soldiers_in_level.json")
    json.dump(fight_scenario(*args, **kwargs), open(path, "w"), indent=1)
