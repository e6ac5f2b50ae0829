#!/usr/bin/env python3
# Writes the characters and props of content/models/ as glTF 2.0 files (a .gltf description beside a .bin
# buffer): the low-poly soldier and enemy skinned to the humanoid skeleton, with their animation clips, and
# the static gun and prop meshes. An artist's export with the same joint names can replace any of them.
# Run from the repository root after editing: python3 tools/make_models.py
import base64
import json
import math
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
MODELS = os.path.join(ROOT, "content", "models")

# --- small maths ------------------------------------------------------------------------------------------
def qmul(a, b):
    ax, ay, az, aw = a; bx, by, bz, bw = b
    return (aw*bx + ax*bw + ay*bz - az*by, aw*by - ax*bz + ay*bw + az*bx,
            aw*bz + ax*by - ay*bx + az*bw, aw*bw - ax*bx - ay*by - az*bz)
def qaxis(axis, deg):
    h = math.radians(deg) / 2; s = math.sin(h)
    return (axis[0]*s, axis[1]*s, axis[2]*s, math.cos(h))
def euler(x=0.0, y=0.0, z=0.0):
    # The engine's order: Z first, then X, then Y.
    return qmul(qaxis((0, 1, 0), y), qmul(qaxis((1, 0, 0), x), qaxis((0, 0, 1), z)))

# --- skeleton ---------------------------------------------------------------------------------------------
# Joint name, parent, rest position relative to the parent (metres). Names are the humanoid skeleton's
# object names (content/skeletons/humanoid.json); the proportions are the model's own and the animator
# places the bones where the model has them.
JOINTS = [
    ("Hips", None, (0, 0.95, 0)),
    ("Spine", "Hips", (0, 0.10, 0)),
    ("Chest", "Spine", (0, 0.15, 0)),
    ("Neck", "Chest", (0, 0.22, 0)),
    ("Head", "Neck", (0, 0.08, 0)),
    ("LeftUpperArm", "Chest", (-0.215, 0.18, 0)),
    ("LeftLowerArm", "LeftUpperArm", (0, -0.28, 0)),
    ("LeftHand", "LeftLowerArm", (0, -0.25, 0)),
    ("RightUpperArm", "Chest", (0.215, 0.18, 0)),
    ("RightLowerArm", "RightUpperArm", (0, -0.28, 0)),
    ("RightHand", "RightLowerArm", (0, -0.25, 0)),
    ("LeftUpperLeg", "Hips", (-0.1, -0.05, 0)),
    ("LeftLowerLeg", "LeftUpperLeg", (0, -0.42, 0)),
    ("LeftFoot", "LeftLowerLeg", (0, -0.42, 0)),
    ("RightUpperLeg", "Hips", (0.1, -0.05, 0)),
    ("RightLowerLeg", "RightUpperLeg", (0, -0.42, 0)),
    ("RightFoot", "RightLowerLeg", (0, -0.42, 0)),
]
JI = {n: i for i, (n, _, _) in enumerate(JOINTS)}
def world_pos(name):
    p = (0.0, 0.0, 0.0)
    while name:
        _, parent, off = JOINTS[JI[name]]
        p = (p[0] + off[0], p[1] + off[1], p[2] + off[2])
        name = parent
    return p

# --- meshes -----------------------------------------------------------------------------------------------
class Mesh:
    """Flat-shaded triangles grouped by material; each vertex with up to two joint weights."""
    def __init__(self):
        self.groups = {}  # material -> (positions, normals, joints, weights)
    def tri(self, mat, a, b, c, wa, wb, wc):
        g = self.groups.setdefault(mat, ([], [], [], []))
        ux, uy, uz = b[0]-a[0], b[1]-a[1], b[2]-a[2]
        vx, vy, vz = c[0]-a[0], c[1]-a[1], c[2]-a[2]
        n = (uy*vz - uz*vy, uz*vx - ux*vz, ux*vy - uy*vx)
        l = math.sqrt(n[0]**2 + n[1]**2 + n[2]**2) or 1.0
        n = (n[0]/l, n[1]/l, n[2]/l)
        for p, w in ((a, wa), (b, wb), (c, wc)):
            g[0].append(p); g[1].append(n)
            js = [JI[j] for j, _ in w] + [0] * (4 - len(w))
            ws = [x for _, x in w] + [0.0] * (4 - len(w))
            g[2].append(js); g[3].append(ws)
    def quad(self, mat, a, b, c, d, wa, wb, wc, wd):
        # Counter-clockwise seen from outside.
        self.tri(mat, a, b, c, wa, wb, wc); self.tri(mat, a, c, d, wa, wc, wd)

def box(m, mat, centre, size, joint, taper=1.0):
    """An axis-aligned box on one joint; taper < 1 narrows its top face (x and z)."""
    cx, cy, cz = centre; hx, hy, hz = size[0]/2, size[1]/2, size[2]/2
    def v(sx, sy, sz):
        k = taper if sy > 0 else 1.0
        return (cx + sx*hx*k, cy + sy*hy, cz + sz*hz*k)
    w = [(joint, 1.0)]
    faces = [((-1,-1, 1),( 1,-1, 1),( 1, 1, 1),(-1, 1, 1)),  # front +z
             (( 1,-1,-1),(-1,-1,-1),(-1, 1,-1),( 1, 1,-1)),  # back
             (( 1,-1, 1),( 1,-1,-1),( 1, 1,-1),( 1, 1, 1)),  # +x
             ((-1,-1,-1),(-1,-1, 1),(-1, 1, 1),(-1, 1,-1)),  # -x
             ((-1, 1, 1),( 1, 1, 1),( 1, 1,-1),(-1, 1,-1)),  # top
             ((-1,-1,-1),( 1,-1,-1),( 1,-1, 1),(-1,-1, 1))]  # bottom
    for f in faces:
        m.quad(mat, *[v(*c) for c in f], w, w, w, w)

def limb(m, mat, top, bottom, r_top, r_bottom, joint, upper=None, lower=None, sides=6):
    """A tube from top to bottom along -Y on `joint`. The ring at an end shared with another joint is
    weighted half to that joint, so elbows and knees bend without a gap."""
    rings = []
    for (p, r, other) in ((top, r_top, upper), (bottom, r_bottom, lower)):
        pts = [(p[0] + r*math.cos(2*math.pi*k/sides + math.pi/sides), p[1],
                p[2] + r*math.sin(2*math.pi*k/sides + math.pi/sides)) for k in range(sides)]
        w = [(joint, 0.5), (other, 0.5)] if other else [(joint, 1.0)]
        rings.append((pts, w))
    (tp, tw), (bp, bw) = rings
    for k in range(sides):
        k2 = (k + 1) % sides
        m.quad(mat, bp[k2], bp[k], tp[k], tp[k2], bw, bw, tw, tw)
    for k in range(1, sides - 1):
        m.tri(mat, tp[0], tp[k + 1], tp[k], tw, tw, tw)
        m.tri(mat, bp[0], bp[k], bp[k + 1], bw, bw, bw)

def humanoid(scheme):
    m = Mesh()
    P = world_pos
    # Legs and boots.
    for side, s in (("Left", -1), ("Right", 1)):
        up, lo, ft = P(side + "UpperLeg"), P(side + "LowerLeg"), P(side + "Foot")
        limb(m, "trousers", (up[0], up[1] + 0.02, 0), lo, 0.085, 0.07, side + "UpperLeg", lower=side + "LowerLeg")
        limb(m, "trousers", lo, (ft[0], ft[1] + 0.04, 0), 0.07, 0.058, side + "LowerLeg", upper=side + "UpperLeg")
        box(m, "boots", (ft[0], 0.06, 0.04), (0.11, 0.12, 0.26), side + "Foot")
        box(m, "pads", (lo[0], lo[1] + 0.02, 0.06), (0.1, 0.1, 0.04), side + "LowerLeg")  # knee pad
    # Pelvis, belly, vest and pouches.
    hips = P("Hips")
    box(m, "trousers", (0, hips[1] - 0.02, 0), (0.32, 0.18, 0.21), "Hips")
    box(m, "belt", (0, hips[1] + 0.07, 0), (0.33, 0.05, 0.22), "Hips")
    box(m, "shirt", (0, P("Spine")[1] + 0.07, 0), (0.29, 0.16, 0.19), "Spine")
    ch = P("Chest")
    box(m, "vest", (0, ch[1] + 0.11, 0), (0.38, 0.28, 0.25), "Chest", taper=0.92)
    for x in (-0.11, 0.0, 0.11):
        box(m, "pouch", (x, ch[1] + 0.04, 0.14), (0.09, 0.1, 0.05), "Chest")
    box(m, "pouch", (0, ch[1] + 0.12, -0.14), (0.24, 0.2, 0.05), "Chest")  # back pack
    box(m, "skin", (0, P("Neck")[1] + 0.02, 0), (0.09, 0.09, 0.09), "Neck")
    # Head, helmet and goggles.
    hd = P("Head")
    box(m, "skin", (0, hd[1] + 0.1, 0.005), (0.17, 0.2, 0.19), "Head")
    box(m, "helmet", (0, hd[1] + 0.2, -0.005), (0.23, 0.11, 0.25), "Head", taper=0.8)
    box(m, "helmet", (0, hd[1] + 0.15, 0.0), (0.24, 0.03, 0.27), "Head")  # brim
    box(m, "goggles", (0, hd[1] + 0.12, 0.1), (0.15, 0.045, 0.02), "Head")
    # Arms, shoulder pads and gloves.
    for side in ("Left", "Right"):
        ua, la, hand = P(side + "UpperArm"), P(side + "LowerArm"), P(side + "Hand")
        limb(m, "shirt", (ua[0], ua[1] + 0.02, 0), la, 0.062, 0.052, side + "UpperArm", lower=side + "LowerArm")
        limb(m, "shirt", la, (hand[0], hand[1] + 0.02, 0), 0.052, 0.045, side + "LowerArm", upper=side + "UpperArm")
        box(m, "vest", (ua[0], ua[1] - 0.02, 0), (0.13, 0.1, 0.14), side + "UpperArm")
        box(m, "gloves", (hand[0], hand[1] - 0.05, 0.0), (0.07, 0.1, 0.085), side + "Hand")
    return m

def rifle():
    """A rifle along +Z (barrel forward), grip at the origin, for a hand-held static mesh."""
    m = Mesh(); w = "Hips"  # static meshes carry no skin; the joint column is unused
    box(m, "metal", (0, 0.03, 0.12), (0.05, 0.08, 0.42), w)          # receiver
    box(m, "metal", (0, 0.05, 0.48), (0.025, 0.025, 0.36), w)        # barrel
    box(m, "wood", (0, 0.0, -0.22), (0.045, 0.1, 0.28), w, taper=0.8)  # stock
    box(m, "metal", (0, -0.06, 0.02), (0.035, 0.1, 0.05), w)         # grip
    box(m, "metal", (0, -0.07, 0.18), (0.035, 0.13, 0.06), w)        # magazine
    box(m, "wood", (0, 0.02, 0.3), (0.055, 0.06, 0.16), w)           # fore-end
    box(m, "metal", (0, 0.1, 0.1), (0.02, 0.03, 0.1), w)             # sight
    return m

def pistol():
    m = Mesh(); w = "Hips"
    box(m, "metal", (0, 0.03, 0.06), (0.035, 0.045, 0.18), w)
    box(m, "metal", (0, -0.04, 0.0), (0.03, 0.1, 0.045), w)
    return m

# --- clips ------------------------------------------------------------------------------------------------
# A clip is a function t in [0, 1] -> {joint: euler offset}, plus the hips height offset; it is sampled into
# keyframes. Angles are degrees on top of the rest pose: limbs hang along -Y, so a negative x swings a limb
# forward. Upper-body clips name only the bones they move, so they layer over the legs.
TAU = 2 * math.pi
def idle(t):
    b = math.sin(TAU * t)
    return {"Spine": (1.5*b, 0, 0), "Chest": (1.5*b, 0, 0), "Head": (-1.0*b, 2*b, 0),
            "LeftUpperArm": (-6, 0, -7 - 2*b), "RightUpperArm": (-6, 0, 7 + 2*b),
            "LeftLowerArm": (-14, 0, 0), "RightLowerArm": (-14, 0, 0),
            "LeftUpperLeg": (0, 0, -2), "RightUpperLeg": (0, 0, 2), "Hips": (0, 0, 0)}, -0.005 * (1 + b)
def stride(t, swing, knee, arm, lean, bob):
    s = math.sin(TAU * t); c = math.cos(TAU * t)
    pose = {"Hips": (0, 4*s, 0), "Spine": (lean, 6*s, 0), "Chest": (lean*0.5, -10*s, 0), "Head": (-lean*0.8, 4*s, 0),
            "LeftUpperLeg": (-swing*s - 8, 0, -2), "RightUpperLeg": (swing*s - 8, 0, 2),
            "LeftLowerLeg": (knee*max(0.0, s) + knee*0.25, 0, 0), "RightLowerLeg": (knee*max(0.0, -s) + knee*0.25, 0, 0),
            "LeftFoot": (-12*s, 0, 0), "RightFoot": (12*s, 0, 0),
            "LeftUpperArm": (arm*s - 10, 0, -8), "RightUpperArm": (-arm*s - 10, 0, 8),
            "LeftLowerArm": (-60 - 0.4*arm*s, 0, 0), "RightLowerArm": (-60 + 0.4*arm*s, 0, 0)}
    return pose, -bob * abs(c)
def run(t): return stride(t, 40, 75, 38, 14, 0.05)
def walk(t): return stride(t, 22, 35, 16, 4, 0.02)
def crouch(t, lean=15.0):
    b = math.sin(TAU * t)
    return {"Hips": (0, 0, 0), "Spine": (lean + b, 0, 0), "Chest": (lean*0.5, 0, 0), "Head": (-lean, 0, 0),
            "LeftUpperLeg": (-85, 0, -8), "RightUpperLeg": (-30, 0, 8),
            "LeftLowerLeg": (105, 0, 0), "RightLowerLeg": (110, 0, 0),
            "LeftFoot": (-20, 0, 0), "RightFoot": (25, 0, 0),
            "LeftUpperArm": (-35, 0, -10), "RightUpperArm": (-35, 0, 10),
            "LeftLowerArm": (-70, 0, 0), "RightLowerArm": (-70, 0, 0)}, -0.40
def cover(t):
    # Crouched low behind cover with the gun held ready at the chest.
    pose, drop = crouch(t, 26.0)
    pose.update({"LeftUpperArm": (-45, 30, 0), "LeftLowerArm": (-70, 0, 0),
                 "RightUpperArm": (-30, -10, 0), "RightLowerArm": (-60, 0, 0)})
    return pose, drop
def aim_pose(kick):
    # Right hand on the grip in front of the right shoulder, left hand forward under the barrel.
    return {"Chest": (-3*kick, 0, 0), "Head": (3, 0, 0),
            "RightUpperArm": (-78 + 8*kick, -18, 0), "RightLowerArm": (-12 - 10*kick, 0, 0),
            "RightHand": (-6*kick, 0, 0),
            "LeftUpperArm": (-72 + 5*kick, 42, 0), "LeftLowerArm": (-38, 0, 0), "LeftHand": (0, 0, 0)}
def aim(t): return aim_pose(0.0), None
def lowered(t):
    # The gun held ready but pointed down (the aim is blocked, or the soldier waits): upper body only.
    b = math.sin(TAU * t)
    return {"Chest": (4 + b, 0, 0), "Head": (2, 0, 0),
            "RightUpperArm": (-30, -12, 0), "RightLowerArm": (-55, 0, 0), "RightHand": (25, 0, 0),
            "LeftUpperArm": (-40, 32, 0), "LeftLowerArm": (-75, 0, 0), "LeftHand": (0, 0, 0)}, None
def fire(t):
    # The kick is strongest at the shot and settles within the clip.
    return aim_pose(math.exp(-7.0 * t) * min(1.0, t * 12 + 0.4)), None
def reload(t):
    r = math.sin(math.pi * t)
    return {"Chest": (6*r, 0, 0), "Head": (14*r, 0, 0),
            "RightUpperArm": (-50, -20, 0), "RightLowerArm": (-55, 0, 0), "RightHand": (0, 0, 0),
            "LeftUpperArm": (-45 + 35*r, 30 - 10*r, 0), "LeftLowerArm": (-70 - 35*r, 0, 0),
            "LeftHand": (25*r, 0, 0)}, None
def hit(t):
    f = math.sin(math.pi * min(1.0, t * 1.3))
    return {"Spine": (-14*f, 0, 5*f), "Chest": (-10*f, 6*f, 0), "Head": (-20*f, 0, 0)}, None
def death(t):
    u = min(1.0, t * 1.15); fall = u * u
    knees = math.sin(math.pi * min(1.0, u * 1.4))
    return {"Hips": (-82*fall, 0, 0), "Spine": (-12*fall, 0, 0), "Chest": (-8*fall, 0, 0), "Head": (-25*fall, 20*fall, 0),
            "LeftUpperArm": (-40*fall, 0, -70*fall), "RightUpperArm": (-25*fall, 0, 75*fall),
            "LeftLowerArm": (-20*fall, 0, 0), "RightLowerArm": (-30*fall, 0, 0),
            "LeftUpperLeg": (-35*knees - 10*fall, 0, 0), "RightUpperLeg": (-15*knees, 0, 0),
            "LeftLowerLeg": (60*knees + 10*fall, 0, 0), "RightLowerLeg": (30*knees, 0, 0)}, -0.78 * fall

# name, function, seconds, keys, looping (a looping clip's last key equals its first)
CLIPS = [("idle", idle, 2.5, 20, True), ("walk", walk, 1.0, 16, True), ("run", run, 0.7, 16, True),
         ("crouch", crouch, 2.0, 12, True), ("cover", cover, 2.0, 12, True), ("aim", aim, 1.0, 2, True), ("lowered", lowered, 2.0, 9, True),
         ("fire", fire, 0.25, 10, False), ("reload", reload, 1.6, 16, False), ("hit", hit, 0.45, 10, False),
         ("death", death, 1.2, 16, False)]

# --- glTF writing -----------------------------------------------------------------------------------------
# glTF models face +Z with their right side toward -X; this game's +X is the character's right. Everything
# is built in the game's frame and mirrored across X as it is written; the loader mirrors it back.
def mx(p): return (-p[0], p[1], p[2])
def mq(q): return (q[0], -q[1], -q[2], q[3])

class Gltf:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "peekshot tools/make_models.py"},
                    "buffers": [], "bufferViews": [], "accessors": [], "meshes": [], "materials": [],
                    "nodes": [], "scenes": [{"nodes": []}], "scene": 0}
    def accessor(self, fmt, comp, kind, rows, target=None, minmax=False):
        while len(self.bin) % 4: self.bin.append(0)
        off = len(self.bin)
        for r in rows: self.bin += struct.pack("<" + fmt, *(r if isinstance(r, (list, tuple)) else [r]))
        view = {"buffer": 0, "byteOffset": off, "byteLength": len(self.bin) - off}
        if target: view["target"] = target
        self.doc["bufferViews"].append(view)
        a = {"bufferView": len(self.doc["bufferViews"]) - 1, "componentType": comp, "count": len(rows), "type": kind}
        if minmax:
            n = len(rows[0]) if isinstance(rows[0], (list, tuple)) else 1
            cols = [[(r if n == 1 else r[i]) for r in rows] for i in range(n)]
            a["min"] = [min(c) for c in cols]; a["max"] = [max(c) for c in cols]
        self.doc["accessors"].append(a)
        return len(self.doc["accessors"]) - 1
    def mesh(self, name, m, colours, skinned):
        prims = []
        for mat, (pos, nrm, js, ws) in sorted(m.groups.items()):
            self.doc["materials"].append({"name": mat, "pbrMetallicRoughness": {
                "baseColorFactor": colours[mat], "metallicFactor": 0.0, "roughnessFactor": 0.9}})
            attrs = {"POSITION": self.accessor("3f", 5126, "VEC3", [mx(p) for p in pos], 34962, minmax=True),
                     "NORMAL": self.accessor("3f", 5126, "VEC3", [mx(n) for n in nrm], 34962)}
            if skinned:
                attrs["JOINTS_0"] = self.accessor("4B", 5121, "VEC4", js, 34962)
                attrs["WEIGHTS_0"] = self.accessor("4f", 5126, "VEC4", ws, 34962)
            # The mirror turns the winding around; swapping two corners keeps faces counter-clockwise outside.
            order = [i + (1 if i % 3 == 1 else -1 if i % 3 == 2 else 0) for i in range(len(pos))]
            idx = self.accessor("H", 5123, "SCALAR", order, 34963)
            prims.append({"attributes": attrs, "indices": idx, "material": len(self.doc["materials"]) - 1})
        self.doc["meshes"].append({"name": name, "primitives": prims})
        return len(self.doc["meshes"]) - 1
    def node(self, n):
        self.doc["nodes"].append(n)
        return len(self.doc["nodes"]) - 1
    def write(self, stem):
        self.doc["buffers"] = [{"byteLength": len(self.bin), "uri": stem + ".bin"}]
        os.makedirs(MODELS, exist_ok=True)
        with open(os.path.join(MODELS, stem + ".bin"), "wb") as f: f.write(self.bin)
        with open(os.path.join(MODELS, stem + ".gltf"), "w") as f: json.dump(self.doc, f, indent=1)

def character(stem, colours, joints=JOINTS, clips=CLIPS):
    g = Gltf()
    # Joint nodes first, parents before children.
    index = {}
    for name, parent, off in joints:
        index[name] = g.node({"name": name, "translation": list(mx(off))})
        if parent: g.doc["nodes"][index[parent]].setdefault("children", []).append(index[name])
    mesh = g.mesh(stem, humanoid(colours), colours, True)
    # Inverse bind matrices: the joints have no rest rotation, so each is a translation by -world position.
    ibm = []
    for name, _, _ in joints:
        p = world_pos(name)
        ibm.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, p[0], -p[1], -p[2], 1))  # mirrored: -(-x)
    g.doc["skins"] = [{"name": "humanoid", "joints": [index[n] for n, _, _ in joints], "skeleton": index["Hips"],
                       "inverseBindMatrices": g.accessor("16f", 5126, "MAT4", ibm)}]
    body = g.node({"name": "Body", "mesh": mesh, "skin": 0})
    g.doc["scenes"][0]["nodes"] = [index["Hips"], body]
    anims = []
    for name, fn, seconds, keys, loop in clips:
        times = [seconds * k / (keys - 1) for k in range(keys)]
        samples = [fn((k / (keys - 1)) % 1.0 if loop and k == keys - 1 else k / (keys - 1)) for k in range(keys)]
        tin = g.accessor("f", 5126, "SCALAR", times, minmax=True)
        channels, samplers = [], []
        moved = sorted({j for pose, _ in samples for j in pose}, key=lambda j: JI[j])
        for j in moved:
            rots = [mq(euler(*pose.get(j, (0, 0, 0)))) for pose, _ in samples]
            samplers.append({"input": tin, "output": g.accessor("4f", 5126, "VEC4", rots), "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": index[j], "path": "rotation"}})
        if samples[0][1] is not None:
            rest = JOINTS[JI["Hips"]][2]
            pos = [mx((rest[0], rest[1] + drop, rest[2])) for _, drop in samples]
            samplers.append({"input": tin, "output": g.accessor("3f", 5126, "VEC3", pos), "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": index["Hips"], "path": "translation"}})
        anims.append({"name": name, "channels": channels, "samplers": samplers})
    g.doc["animations"] = anims
    g.write(stem)

def static(stem, m, colours):
    g = Gltf()
    mesh = g.mesh(stem, m, colours, False)
    g.doc["scenes"][0]["nodes"] = [g.node({"name": stem, "mesh": mesh})]
    g.write(stem)

# Colour schemes (linear RGBA): the player's soldier in olive and sand, the enemies in dark red and grey
# with a black helmet, so that friend and foe differ in value as well as hue.
SOLDIER = {"trousers": [0.28, 0.3, 0.18, 1], "boots": [0.12, 0.1, 0.08, 1], "pads": [0.2, 0.2, 0.15, 1],
           "belt": [0.15, 0.13, 0.1, 1], "shirt": [0.36, 0.38, 0.24, 1], "vest": [0.55, 0.48, 0.32, 1],
           "pouch": [0.42, 0.37, 0.25, 1], "skin": [0.78, 0.6, 0.46, 1], "helmet": [0.32, 0.36, 0.22, 1],
           "goggles": [0.08, 0.1, 0.12, 1], "gloves": [0.15, 0.13, 0.1, 1]}
ENEMY = {"trousers": [0.22, 0.22, 0.24, 1], "boots": [0.06, 0.06, 0.06, 1], "pads": [0.1, 0.1, 0.1, 1],
         "belt": [0.08, 0.08, 0.08, 1], "shirt": [0.5, 0.12, 0.1, 1], "vest": [0.2, 0.2, 0.22, 1],
         "pouch": [0.14, 0.14, 0.15, 1], "skin": [0.62, 0.46, 0.36, 1], "helmet": [0.07, 0.07, 0.08, 1],
         "goggles": [0.9, 0.55, 0.1, 1], "gloves": [0.06, 0.06, 0.06, 1]}
GUN = {"metal": [0.09, 0.09, 0.1, 1], "wood": [0.35, 0.22, 0.12, 1]}

if __name__ == "__main__":
    character("soldier", SOLDIER)
    character("enemy", ENEMY)
    static("rifle", rifle(), GUN)
    static("pistol", pistol(), GUN)
