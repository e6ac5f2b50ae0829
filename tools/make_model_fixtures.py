#!/usr/bin/env python3
# Writes the small glTF files under tests/model/fixtures/ that exercise what the game's own models do not:
# triangle strips and fans, a line primitive, missing normals, vertex colours, a primitive without material,
# a node placed by a matrix, several top nodes, more than four weights per vertex, and clips with
# rotation-only, translation-only, step and cubic-spline channels. The importer test holds the importer
# to recorded summaries of these files beside those of content/models/.
# Run from the repository root after editing: python3 tools/make_model_fixtures.py
import base64
import json
import math
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "tests", "model", "fixtures")

FLOAT, UBYTE, USHORT = 5126, 5121, 5123
SIZES = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


class Doc:
    """A glTF document with one embedded buffer, built accessor by accessor."""

    def __init__(self):
        self.bin = bytearray()
        self.gltf = {"asset": {"version": "2.0", "generator": "make_model_fixtures.py"}, "scene": 0,
                     "accessors": [], "bufferViews": [], "nodes": [], "meshes": []}

    def accessor(self, values, kind, comp=FLOAT, with_bounds=False):
        while len(self.bin) % 4:
            self.bin.append(0)
        fmt = {FLOAT: "f", UBYTE: "B", USHORT: "H"}[comp]
        flat = [x for v in values for x in (v if isinstance(v, (list, tuple)) else [v])]
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        self.gltf["bufferViews"].append({"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)})
        self.bin += data
        acc = {"bufferView": len(self.gltf["bufferViews"]) - 1, "componentType": comp, "count": len(values),
               "type": kind}
        if with_bounds:
            n = SIZES[kind]
            rows = [v if isinstance(v, (list, tuple)) else [v] for v in values]
            acc["min"] = [min(r[i] for r in rows) for i in range(n)]
            acc["max"] = [max(r[i] for r in rows) for i in range(n)]
        self.gltf["accessors"].append(acc)
        return len(self.gltf["accessors"]) - 1

    def write(self, name):
        while len(self.bin) % 4:
            self.bin.append(0)
        uri = "data:application/octet-stream;base64," + base64.b64encode(bytes(self.bin)).decode()
        self.gltf["buffers"] = [{"byteLength": len(self.bin), "uri": uri}]
        with open(os.path.join(OUT, name), "w") as f:
            json.dump(self.gltf, f, indent=1)
            f.write("\n")


def qaxis(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return [axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h)]


def primitives_fixture():
    """Strip, fan, lines and an unindexed list without normals; three top nodes, one placed by a matrix."""
    d = Doc()
    g = d.gltf
    g["materials"] = [{"name": "red", "pbrMetallicRoughness": {"baseColorFactor": [0.8, 0.1, 0.1, 1.0]}},
                      {"name": "blue", "pbrMetallicRoughness": {"baseColorFactor": [0.1, 0.2, 0.9, 0.5]}}]
    # An unindexed list without normals or material, with vertex colours: two triangles at an angle.
    tri_pos = [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 0], [0, 0, 1], [1, 0.5, 0]]
    tri_col = [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1], [1, 1, 0, 1], [0, 1, 1, 0.5], [1, 1, 1, 1]]
    listed = {"attributes": {"POSITION": d.accessor(tri_pos, "VEC3", with_bounds=True),
                             "COLOR_0": d.accessor(tri_col, "VEC4")}, "mode": 4}
    # A strip of four triangles, indexed with unsigned shorts.
    strip_pos = [[x * 0.5, y, 0.2] for x in range(3) for y in (0, 1)]
    strip_nrm = [[0, 0.6, 0.8]] * len(strip_pos)
    strip = {"attributes": {"POSITION": d.accessor(strip_pos, "VEC3", with_bounds=True),
                            "NORMAL": d.accessor(strip_nrm, "VEC3")},
             "indices": d.accessor([0, 1, 2, 3, 4, 5], "SCALAR", USHORT), "mode": 5, "material": 0}
    # A fan of four triangles around the origin.
    fan_pos = [[0, 0, -1]] + [[math.cos(a), math.sin(a), -1] for a in (0, 0.7, 1.4, 2.1, 2.8)]
    fan = {"attributes": {"POSITION": d.accessor(fan_pos, "VEC3", with_bounds=True),
                          "NORMAL": d.accessor([[0, 0, 1]] * len(fan_pos), "VEC3")}, "mode": 6, "material": 1}
    lines = {"attributes": {"POSITION": d.accessor([[0, 0, 0], [0, 3, 0]], "VEC3", with_bounds=True)}, "mode": 1}
    g["meshes"] = [{"name": "shapes", "primitives": [listed, strip, fan, lines]}]
    c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
    g["nodes"] = [
        {"name": "Shapes", "mesh": 0, "translation": [0.5, 0, 0]},
        {"name": "Turned", "matrix": [c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 1, 2, 3, 1], "children": [2]},
        {"name": "Child", "translation": [0, 0.25, 0], "rotation": qaxis((1, 0, 0), 20), "scale": [1, 1, 1]},
        {"name": "Marker", "translation": [-2, 0, 0]},
    ]
    g["scenes"] = [{"nodes": [0, 1, 3]}]
    d.write("primitives.gltf")


def weights_fixture():
    """A chain of six joints, a strip of vertices with up to six influences each, and four kinds of channel."""
    d = Doc()
    g = d.gltf
    names = ["Root", "A", "B", "C", "D", "E"]
    g["nodes"] = [{"name": n, "translation": [0, 0.3 if i else 1.0, 0], "children": [i + 1] if i < 5 else []}
                  for i, n in enumerate(names)]
    for n in g["nodes"]:
        if not n["children"]:
            del n["children"]
    g["nodes"][2]["rotation"] = qaxis((0, 0, 1), 10)
    positions, normals, j0, w0, j1, w1 = [], [], [], [], [], []
    for k in range(8):
        y = 1.0 + 0.2 * k
        for x in (-0.1, 0.1):
            positions.append([x, y, 0])
            normals.append([0, 0, 1])
            raw = [max(0.0, 1.0 - abs(k * 0.7 - j)) + 0.05 * ((k + j) % 3) for j in range(6)]
            if k == 3:
                raw = [0, 0, 0, 0, 0, 0]  # no influence at all: stays on the top joint
            j0.append([0, 1, 2, 3])
            w0.append(raw[:4])
            j1.append([4, 5, 0, 0])
            w1.append([raw[4], raw[5], 0, 0])
    indices = []
    for k in range(7):
        a = 2 * k
        indices += [a, a + 1, a + 2, a + 1, a + 3, a + 2]
    g["meshes"] = [{"name": "ribbon", "primitives": [{
        "attributes": {"POSITION": d.accessor(positions, "VEC3", with_bounds=True),
                       "NORMAL": d.accessor(normals, "VEC3"),
                       "JOINTS_0": d.accessor(j0, "VEC4", UBYTE), "WEIGHTS_0": d.accessor(w0, "VEC4"),
                       "JOINTS_1": d.accessor(j1, "VEC4", UBYTE), "WEIGHTS_1": d.accessor(w1, "VEC4")},
        "indices": d.accessor(indices, "SCALAR", USHORT)}]}]
    g["nodes"].append({"name": "Ribbon", "mesh": 0, "skin": 0})
    bind = []
    height = 0.0
    for i in range(6):
        height += 1.0 if i == 0 else 0.3
        bind.append([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -height, 0, 1])
    g["skins"] = [{"joints": list(range(6)), "inverseBindMatrices": d.accessor(bind, "MAT4"), "skeleton": 0}]
    g["scenes"] = [{"nodes": [0, 6]}]
    times = d.accessor([0.0, 0.4, 1.2], "SCALAR", with_bounds=True)
    turns = d.accessor([qaxis((0, 1, 0), a) for a in (0, 40, -30)], "VEC4")
    moves = d.accessor([[0, 1, 0], [0.2, 1.1, 0], [0, 0.9, 0.1]], "VEC3")
    steps = d.accessor([qaxis((1, 0, 0), a) for a in (0, 15, 30)], "VEC4")
    # Cubic spline: in-tangent, value, out-tangent for each key.
    spline = []
    for a in (0, 25, 50):
        spline += [[0, 0, 0, 0], qaxis((0, 0, 1), a), [0, 0, 0, 0]]
    splined = d.accessor(spline, "VEC4")
    g["animations"] = [
        {"name": "sway", "samplers": [{"input": times, "output": turns}, {"input": times, "output": moves}],
         "channels": [{"sampler": 0, "target": {"node": 3, "path": "rotation"}},
                      {"sampler": 1, "target": {"node": 0, "path": "translation"}}]},
        {"name": "", "samplers": [{"input": times, "output": steps, "interpolation": "STEP"},
                                  {"input": times, "output": splined, "interpolation": "CUBICSPLINE"}],
         "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}},
                      {"sampler": 1, "target": {"node": 5, "path": "rotation"}}]},
    ]
    d.write("weights.gltf")


def main():
    os.makedirs(OUT, exist_ok=True)
    primitives_fixture()
    weights_fixture()


if __name__ == "__main__":
    main()
