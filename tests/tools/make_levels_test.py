#!/usr/bin/env python3
"""Cases for the level generator's clearance rules (tools/make_levels.py): every shipped level passes them, and a
prop or crate put on the soldier's route, on an enemy's run or in a line of fire is refused with a line naming it."""

import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_levels  # noqa: E402
from scene_parts import obj  # noqa: E402


def refusal(level_index, spec):
    try:
        make_levels.build_level(level_index, spec)
    except SystemExit as e:
        return str(e)
    return None


def with_prop(spec, prop):
    """The level with `prop` among its theme's props."""
    spec = copy.deepcopy(spec)
    theme = make_levels.THEMES[spec["theme"]]
    spec["theme"] = "test prop"
    make_levels.THEMES["test prop"] = lambda: theme() + [prop]
    return spec


class Clearance(unittest.TestCase):
    def tearDown(self):
        make_levels.THEMES.pop("test prop", None)

    def test_every_shipped_level_is_clear(self):
        for li, spec in enumerate(make_levels.LEVELS):
            with self.subTest(level=li):
                self.assertIsNone(refusal(li, spec))

    def test_a_prop_in_the_way_is_refused(self):
        spec = make_levels.LEVELS[0]
        p0, p1 = spec["points"][0], spec["points"][1]
        start = (p0["x"], p0["z"] - 10)
        # The peek side's enemy of the first point, seen from where the soldier peeks.
        side = 1.0 if p0["kind"] == "right" else -1.0
        at = make_levels.frame(p0["x"], p0["z"], p0["yaw"])
        _, along, ahead, _ = next(e for e in p0["enemies"] if e[1] > 0)
        enemy, peek = at(side * along, ahead), at(side * make_levels.PEEK_STEP, 0)
        post = lambda name, x, z: make_levels.prop(name, [x, 0.8, z], [0.4, 1.6, 0.4], [1, 1, 1, 1])
        # (the prop, what the refusal names): a sandbag half-way along the run to the first point, one between the
        # first two points, and a post (as tall as a man's chest) between the peeking soldier and that enemy.
        cases = [
            (make_levels.sandbags("Stray Sandbag", (start[0] + p0["x"]) / 2, (start[1] + p0["z"]) / 2), "route to point 0"),
            (make_levels.sandbags("Stray Sandbag", (p0["x"] + p1["x"]) / 2, (p0["z"] + p1["z"]) / 2), "route to point 1"),
            (post("Stray Post", (peek[0] + enemy[0]) / 2, (peek[2] + enemy[2]) / 2), "line of fire"),
        ]
        for prop, named in cases:
            with self.subTest(named=named):
                why = refusal(0, with_prop(spec, prop))
                self.assertIsNotNone(why)
                self.assertIn(prop["name"], why)
                self.assertIn(named, why)

    def test_a_prop_off_the_route_and_low_or_high_is_accepted(self):
        spec = make_levels.LEVELS[0]
        p0 = spec["points"][0]
        # Far to the side; and a roof high over the route, which a running man passes under.
        for prop in (make_levels.sandbags("Side Sandbag", 14.0, p0["z"]),
                     make_levels.prop("Roof", [p0["x"], 4.5, p0["z"] - 5], [3, 0.2, 3], [1, 1, 1, 1])):
            with self.subTest(prop=prop["name"]):
                self.assertIsNone(refusal(0, with_prop(spec, prop)))

    def test_an_enemy_run_through_a_prop_is_refused(self):
        spec = make_levels.LEVELS[0]
        p0 = spec["points"][0]
        kind, along, ahead, _ = p0["enemies"][1]
        at = make_levels.frame(p0["x"], p0["z"], p0["yaw"])
        r = along * (1.0 if p0["kind"] == "right" else -1.0)
        spot, spawn = at(r, ahead), at(r, ahead + 4.0)
        mid = obj("Barrel Wall", [{"type": "MeshRenderer", "mesh": "Box"}, {"type": "BoxCollider", "size": [1, 1, 1]}],
                  pos=[spot[0], 0.5, (spot[2] + spawn[2]) / 2], scale=[1.0, 1.0, 0.6])
        why = refusal(0, with_prop(spec, mid))
        self.assertIsNotNone(why)
        self.assertIn("Barrel Wall", why)
        self.assertIn("the run of point 0", why)

    def test_footprints_of_tipped_props_cover_their_length(self):
        # A pipe lying along x (turned 90 degrees about z) is as long on the ground as it was tall.
        (cx, cz, w, d, yaw), (bottom, top) = make_levels.footprint(
            make_levels.prop("Pipe", [0, 0.35, 0], [0.7, 3.0, 0.7], [1, 1, 1, 1], mesh="Cylinder", rot=[0, 0, 90]))
        self.assertAlmostEqual(w, 6.0, places=3)
        self.assertAlmostEqual(d, 0.7, places=3)
        self.assertAlmostEqual(bottom, 0.0, places=3)
        self.assertIsNone(make_levels.footprint(
            make_levels.prop("Runway", [0, 0.01, 0], [8, 0.02, 90], [1, 1, 1, 1], solid=False)))


if __name__ == "__main__":
    unittest.main()
