#!/usr/bin/env python3
# The levels of "Sablo 1": their arena, cover points, cover objects, enemy groups with their cover spots and the
# props that make each level a place. make_scenes.py puts what build() returns into the gameplay scene.
import json
import os

import level_soldiers
from scene_parts import obj, rect

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")
def box(size, color):
    # Props block agents; only the floor is walkable.
    return [{"type":"MeshRenderer","mesh":"Box","color":color},{"type":"BoxCollider","size":size},
            {"type":"NavMeshSource","walkable":False}]

# --- characters: skinned models over the humanoid bones, guns held in the right hand -------------------------
HAND_PATH="Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand"
def held_gun(model="models/rifle.gltf"):
    # Bones hang along -Y at rest; the gun lies along the hand's -Y so that it points ahead when the arm is raised.
    return obj("Gun",[{"type":"MeshRenderer","model":model,"color":[1,1,1,1]}],pos=[0,-0.07,0.02],rot=[90,0,0])
def bone_chain(path, leaf_children, extra_top=None):
    """The bone objects along `path` (only those; the animator builds the rest), the leaf holding leaf_children."""
    names=path.split("/"); node=None
    for i,n in reversed(list(enumerate(names))):
        kids=leaf_children if node is None else [node]
        if i==0 and extra_top: kids=kids+extra_top
        node=obj(n,children=kids)
    return node
def character_components(model):
    return {"type":"SkinnedMeshRenderer","model":model}

KINDS=["right","left","simple"]
lanes=[-12.0,0.0,12.0]
# --- enemies -------------------------------------------------------------------------------------------------
# Each cover point's group: enemies that wake on the player's arrival, start 4 m behind their cover spot, run to
# it and fight from behind a low crate (layer "Cover") facing the route. An entry is (variant, follow-up variant
# or None); a follow-up waits inactive in the group and wakes when its leader dies, so it counts in the quota.
S,N="StandAndShoot","NormalCoverCycle"
ENEMY_PLAN=[
    [[(S,None),(N,None)], [(N,None),(N,S)], [(S,None),(N,None)]],
    [[(N,None),(S,None)], [(S,None),(N,None)], [(N,N),(S,None)]],
    [[(S,None),(N,None)], [(N,S),(N,None)], [(S,None),(N,None)]],
]
def enemy_quota(group): return sum(1+(f is not None) for _,f in group)
# State-machine soldiers beside the cover-cycle enemies: (level, point) -> (count, toughness).
SOLDIER_PLAN={(2,1):(2,1)}
ENEMY_LAYER="Enemy"; COVER_MASK=1<<11  # the "Cover" layer
# The two variants differ a little in shade (multiplying the enemy model's colours).
def enemy_tint(kind): return [1,1,1,1] if kind==S else [0.8,0.85,1.0,1]
def enemy(li,pi,name,kind,spawn,spot_path,next_path=None,active=None):
    base=f"Mode 0/Level {li}/Enemies {pi}/{name}"
    flash=json.load(open(os.path.join(SCENES,"..","templates","muzzle_flash.json")))
    flash["name"]="MuzzleFlash"
    # The rifle lies along the pivot's -X: aiming turns the pivot's forward at the player and then 90 degrees
    # about its own vertical, which brings the barrel onto the player. At rest the pivot is turned so it points ahead.
    pivot=obj("WeaponPivot",children=[
        obj("FirePoint",children=[flash],pos=[-0.7,0,0],rot=[0,-90,0])],pos=[0.18,0.42,0.12],rot=[0,90,0])
    # The visible body is the skinned model; the pivot only aims the shots (its rifle is the one in the hand).
    hips=bone_chain(HAND_PATH,[held_gun()],extra_top=[pivot])
    hips["position"]=[0,0.95,0]
    bar=obj("HealthBar",[{"type":"Canvas","renderMode":"WorldSpace"},rect((0.5,0.5),(0.5,0.5),(100,12))],[
        obj("Back",[rect((0,0),(1,1),(0,0)),{"type":"Image","color":[0.1,0.1,0.1,0.8],"raycastTarget":False}]),
        obj("Fill",[rect((0,0),(1,1),(-4,-4)),{"type":"Image","color":[0.9,0.15,0.1,1],"imageType":"Filled","raycastTarget":False}])],
        pos=[0,2.15,0],scale=[0.01,0.01,0.01])
    e={"type":"Enemy","enemyType":kind,"coverMask":COVER_MASK,"cover_pos":spot_path,"firePoint":base+"/Hips/WeaponPivot/FirePoint",
       "muzzleFlashObject":base+"/Hips/WeaponPivot/FirePoint/MuzzleFlash","spineOrWeapon":base+"/Hips/WeaponPivot",
       "health_filler":base+"/HealthBar/Fill","bloodHitEffect":"templates/blood_hit.json","next_enemy":next_path}
    return obj(name,[{"type":"NavMeshAgent","speed":3.0,"stoppingDistance":0.1,"radius":0.3,"height":1.8},
                     {"type":"CapsuleCollider","radius":0.3,"height":1.8,"center":[0,0.9,0]},
                     {"type":"Animator","controller":"anim/cover_enemy.json","skeleton":"skeletons/humanoid.json","model":"models/enemy.gltf"},
                     dict(character_components("models/enemy.gltf"),tint=enemy_tint(kind)),e],
               [hips,bar],pos=spawn,rot=[0,180,0],tag="Enemy",layer=ENEMY_LAYER,active=active)
def enemy_group(li,pi,px,pz,plan):
    members=[];spots=[]
    n=len(plan)
    for ei,(kind,follow) in enumerate(plan):
        ex=px+(ei-(n-1)/2.0)*4.0; ez=pz+8.0+(ei%2)*1.5
        spot=f"Mode 0/Level {li}/Enemy Cover {pi}/Spot {ei}"
        spots.append(obj(f"Spot {ei}",pos=[ex,0,ez]))
        spots.append(obj(f"Crate {ei}",box([1.3,0.9,0.5],[0.4,0.33,0.22,1]),pos=[ex,0.45,ez-0.8],layer="Cover"))
        nxt=None
        if follow:
            nxt=f"Mode 0/Level {li}/Enemies {pi}/Enemy {ei} Follow-up"
            members.append(enemy(li,pi,f"Enemy {ei} Follow-up",follow,[ex+1.5,0,ez+5.0],spot,active=False))
        members.append(enemy(li,pi,f"Enemy {ei}",kind,[ex,0,ez+4.0],spot,next_path=nxt))
    return members,spots

objectives=["Clear the checkpoint: take out the sentries at every cover.",
            "Push through the depot: clear each cover point.",
            "Hold the yard: clear every cover point to finish."]

# --- the look of "Sablo 1": materials of the arena and the covers, props that make each level a place ---------
# Textures (content/textures/, tools/make_textures.py) are laid over surfaces in world space, `tiling` metres
# per repeat, and multiplied by the colour. Props are visual and solid to shots; they carry no navigation
# source and stand off the soldier's route and the enemies' lanes.
def textured(o, texture, color=None, tiling=2.0):
    for c in o.get("components",[]):
        if c["type"]=="MeshRenderer":
            c["texture"]=texture; c["tiling"]=tiling
            if color: c["color"]=color
    return o
def prop(name, pos, scale, color, texture=None, mesh="Box", rot=None, tiling=2.0, solid=True):
    comps=[{"type":"MeshRenderer","mesh":mesh,"color":color}]
    if texture: comps[0].update({"texture":texture,"tiling":tiling})
    if solid: comps.append({"type":"BoxCollider","size":[1,1,1]} if mesh=="Box" else {"type":"CapsuleCollider","radius":0.5,"height":2})
    return obj(name,comps,pos=pos,rot=rot,scale=scale)
def barrel(name, x, z, color=(0.25,0.35,0.45)):
    return prop(name,[x,0.45,z],[0.6,0.45,0.6],list(color)+[1],"corrugated",mesh="Cylinder",tiling=0.5)
def container(name, x, z, color, rot=0, y=1.3):
    return prop(name,[x,y,z],[2.4,2.6,6.0],color,"corrugated",rot=[0,rot,0],tiling=1.0)
def sandbags(name, x, z, length=2.4, rot=0):
    return prop(name,[x,0.4,z],[length,0.8,0.6],[0.95,0.9,0.8,1],"cloth",rot=[0,rot,0],tiling=1.2)
def crate_stack(name, x, z, n=2):
    return [prop(f"{name} {i}",[x+(0.15 if i%2 else 0),0.5+i*1.0,z],[1.0,1.0,1.0],[1,1,1,1],"planks",rot=[0,i*17,0],tiling=1.0) for i in range(n)]
def tower(name, x, z):
    legs=[prop(f"{name} Leg {i}",[x+dx,2.0,z+dz],[0.18,2.0,0.18],[0.45,0.35,0.25,1],"planks",mesh="Cylinder",tiling=1.0)
          for i,(dx,dz) in enumerate([(-1,-1),(1,-1),(-1,1),(1,1)])]
    return legs+[prop(f"{name} Cabin",[x,4.6,z],[2.6,1.2,2.6],[1,1,1,1],"planks",tiling=1.0),
                 prop(f"{name} Roof",[x,5.5,z],[3.0,0.15,3.0],[0.35,0.3,0.28,1],"corrugated",tiling=1.0)]
def level_props(li, x):
    if li==0:  # a road checkpoint: barriers, sandbags, a booth and a watchtower
        return ([prop("Booth",[x-7,1.3,-14],[2.4,2.6,2.4],[0.9,0.88,0.82,1],"concrete"),
                 prop("Booth Roof",[x-7,2.7,-14],[2.9,0.2,2.9],[0.6,0.2,0.15,1],"corrugated",tiling=1.0),
                 prop("Boom",[x-4.8,1.0,-14],[3.0,0.12,0.12],[0.9,0.85,0.2,1]),
                 sandbags("Sandbags A",x+6.5,-6,rot=90),sandbags("Sandbags B",x-6.5,4,rot=80),
                 prop("Barrier A",[x+6,0.45,8],[2.0,0.9,0.5],[0.85,0.85,0.8,1],"concrete",rot=[0,20,0]),
                 prop("Barrier B",[x+6.5,0.45,16],[2.0,0.9,0.5],[0.85,0.85,0.8,1],"concrete",rot=[0,-15,0]),
                 barrel("Barrel A",x-6.3,-3),barrel("Barrel B",x-6.9,-2.2,(0.45,0.15,0.1)),barrel("Barrel C",x+7,12)]
                +tower("Tower",x+6,26)+[sandbags("Sandbags C",x-4,27),sandbags("Sandbags D",x+1,27.5)])
    if li==1:  # a supply depot: shipping containers, crates and barrels
        return ([container("Container A",x-7,-12,[0.25,0.4,0.55,1]),container("Container B",x-7,-4,[0.6,0.25,0.15,1]),
                 container("Container C",x+7.5,6,[0.3,0.45,0.25,1]),container("Container D",x+7.5,6,[0.75,0.55,0.2,1],y=3.9),
                 container("Container E",x-3,27,[0.45,0.45,0.48,1],rot=90),container("Container F",x+4,27,[0.25,0.4,0.55,1],rot=90),
                 barrel("Barrel A",x+6.5,-8),barrel("Barrel B",x+7.2,-7.3,(0.2,0.4,0.2)),barrel("Barrel C",x-6.5,14)]
                +crate_stack("Crates A",x-6.5,6,3)+crate_stack("Crates B",x+6.6,17,2)+crate_stack("Crates C",x-6.2,19,2))
    # a walled yard: brick sheds, fences, tyres and pipes
    return ([prop("Shed A",[x-7,1.6,-8],[3.0,3.2,5.0],[1,1,1,1],"brick",tiling=2.5),
             prop("Shed A Roof",[x-7,3.3,-8],[3.4,0.2,5.4],[0.3,0.3,0.32,1],"corrugated",tiling=1.0),
             prop("Shed B",[x+2,1.8,27],[8.0,3.6,3.0],[1,1,1,1],"brick",tiling=2.5),
             prop("Fence A",[x+6.8,1.0,-4],[0.1,2.0,8.0],[0.55,0.55,0.58,1],"corrugated",tiling=1.0),
             prop("Fence B",[x+6.8,1.0,10],[0.1,2.0,8.0],[0.55,0.55,0.58,1],"corrugated",tiling=1.0),
             prop("Pipe A",[x-6.5,0.35,12],[0.7,2.5,0.7],[0.5,0.45,0.4,1],"concrete",mesh="Cylinder",rot=[90,0,0]),
             prop("Pipe B",[x-6.3,0.35,15.5],[0.7,2.5,0.7],[0.5,0.45,0.4,1],"concrete",mesh="Cylinder",rot=[90,10,0]),
             prop("Tyre A",[x+5.5,0.2,18],[0.9,0.2,0.9],[0.12,0.12,0.12,1],mesh="Cylinder"),
             prop("Tyre B",[x+5.6,0.6,18.1],[0.9,0.2,0.9],[0.12,0.12,0.12,1],mesh="Cylinder"),
             barrel("Barrel A",x-6,22,(0.5,0.4,0.1)),barrel("Barrel B",x-5.4,23)])
def dress_levels(levels, arena):
    floor,*walls=arena["children"]
    textured(floor,"ground",[0.75,0.72,0.62,1],3.0)
    for w in walls: textured(w,"concrete",[0.78,0.76,0.72,1],3.0)
    for li,lv in enumerate(levels):
        for c in lv["children"]:
            if c["name"].startswith("Cover "):
                tall=c["scale"][1]>1.5
                textured(c,"concrete" if tall else "cloth",[0.85,0.83,0.78,1] if tall else [0.95,0.9,0.8,1],1.5)
            if c["name"].startswith("Enemy Cover"):
                for t in c["children"]:
                    if "components" in t: textured(t,"planks",[1,1,1,1],1.0)
        lv["children"].append(obj("Props",children=level_props(li,lanes[li])))

def build():
    """The mode object holding the levels, and the arena they share."""
    levels=[]
    for li,x in enumerate(lanes):
        ch=[obj("Start",pos=[x,0,-20])]
        pts=[];covers=[];groups=[]
        layout=[(x+0.0,-10.0),(x+2.5,0.0),(x-2.0,10.0)]
        order=[KINDS[(li+k)%3] for k in range(3)]
        for pi,((px,pz),kind) in enumerate(zip(layout,order)):
            pname=f"CoverPoint {pi} {kind}"
            ch.append(obj(pname,pos=[px,0,pz]))
            if kind=="simple":
                ch.append(obj(f"Cover {pi}",box([1.4,1.1,0.9],[0.55,0.4,0.25,1]),pos=[px,0.55,pz+1.0]))
            else:
                # A peek steps 1.5 m past the wall's edge on the point's side (the wall reaches 0.5 m that way), far
                # enough for the view to clear the wall toward every enemy of the group.
                side=1.0 if kind=="right" else -1.0
                ch.append(obj(f"Cover {pi}",box([2.0,2.2,0.4],[0.5,0.5,0.55,1]),pos=[px-0.5*side,1.1,pz+0.9]))
            members,spots=enemy_group(li,pi,px,pz,ENEMY_PLAN[li][pi])
            if (li,pi) in SOLDIER_PLAN:
                soldiers,scenery=level_soldiers.soldier_group(li,pi,[px,0,pz],0,*SOLDIER_PLAN[(li,pi)])
                members+=soldiers; ch.append(scenery)
            ch.append(obj(f"Enemies {pi}",children=members,active=False))
            ch.append(obj(f"Enemy Cover {pi}",children=spots))
            pts.append(f"Mode 0/Level {li}/{pname}")
            covers.append(f"Mode 0/Level {li}/Cover {pi}")
            groups.append(f"Mode 0/Level {li}/Enemies {pi}")
        lmc={"type":"LevelManager","player_pos":f"Mode 0/Level {li}/Start","player_cover_pos":pts,"player_covers":covers,
             "objective":objectives[li],"enemies":groups,"enemies_arr_count":[enemy_quota(g)+SOLDIER_PLAN.get((li,pi),(0,0))[0] for pi,g in enumerate(ENEMY_PLAN[li])]}
        levels.append(obj(f"Level {li}",[lmc],ch,active=False))
    mode=obj("Mode 0",children=levels)

    arena=obj("Arena",children=[
        obj("Floor",[{"type":"MeshRenderer","mesh":"Box","color":[0.35,0.38,0.33,1]},{"type":"BoxCollider","size":[40,0.2,60]},{"type":"NavMeshSource","walkable":True}],pos=[0,-0.1,0],scale=[1,1,1]),
        obj("Wall North",box([40,3,0.5],[0.45,0.45,0.5,1]),pos=[0,1.5,30]),
        obj("Wall South",box([40,3,0.5],[0.45,0.45,0.5,1]),pos=[0,1.5,-30]),
        obj("Wall East",box([0.5,3,60],[0.45,0.45,0.5,1]),pos=[20,1.5,0]),
        obj("Wall West",box([0.5,3,60],[0.45,0.45,0.5,1]),pos=[-20,1.5,0]),
    ], layer=None)
    # The floor's renderer box is 1x1x1 scaled by the object; give it the collider's size.
    arena["children"][0]["scale"]=[40,0.2,60]; arena["children"][0]["components"][1]["size"]=[1,1,1]
    for w in arena["children"][1:]:
        sz=w["components"][1]["size"]; w["scale"]=sz; w["components"][1]["size"]=[1,1,1]
    for lv in levels:
        for c in lv["children"]:
            if c["name"].startswith("Cover "):
                sz=c["components"][1]["size"]; c["scale"]=sz; c["components"][1]["size"]=[1,1,1]
            if c["name"].startswith("Enemy Cover"):
                for t in c["children"]:
                    if "components" in t:
                        sz=t["components"][1]["size"]; t["scale"]=sz; t["components"][1]["size"]=[1,1,1]
    dress_levels(levels, arena)
    return mode, arena
