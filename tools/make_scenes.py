#!/usr/bin/env python3
# Writes content/scenes/sablo1.json and content/scenes/menu.json: the gameplay scene (three levels in lanes,
# cover points, panels, HUD, soldier, camera) and the menu. Run from the repository root after editing.
import json
import os

import make_ai_range
import make_menu
import make_shop
import make_time_trial
from make_hud import hud_canvas, pickup_prompt
from make_settings import settings_object
from scene_parts import obj, rect
from ui_style import fade_canvas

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
def dress_weapons(items):
    """The soldier's weapons show gun models; held along the hand's -Y they point ahead when the arm is raised."""
    for it in items:
        w=next(c for c in it["components"] if c["type"]=="InteractiveWeapon")
        short=w["fields"]["type"]=="SHORT"
        w["rightHandPosition"]=[0,-0.07,0.02]; w["relativeRotation"]=[90,0,0]
        body=it["children"][0]
        body["components"][0]={"type":"MeshRenderer","model":"models/pistol.gltf" if short else "models/rifle.gltf","color":[1,1,1,1]}
        # The collider keeps the box the item had, now along the model.
        body["scale"]=[1,1,1]; body["components"][1]["size"]=[0.06,0.12,0.25 if short else 0.9]
        body["components"][1]["center"]=[0,0,0.06 if short else 0.12]
        muzzle=it["children"][1]; muzzle["position"]=[0,0.04,0.2 if short else 0.68]
    return items

GM="GameController"
KINDS=["right","left","simple"]
lanes=[-12.0,0.0,12.0]
objectives=["Clear the checkpoint: take out the sentries at every cover.",
            "Push through the depot: clear each cover point.",
            "Hold the yard: clear every cover point to finish."]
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
        ch.append(obj(f"Enemies {pi}",children=members,active=False))
        ch.append(obj(f"Enemy Cover {pi}",children=spots))
        pts.append(f"Mode 0/Level {li}/{pname}")
        covers.append(f"Mode 0/Level {li}/Cover {pi}")
        groups.append(f"Mode 0/Level {li}/Enemies {pi}")
    lmc={"type":"LevelManager","player_pos":f"Mode 0/Level {li}/Start","player_cover_pos":pts,"player_covers":covers,
         "objective":objectives[li],"enemies":groups,"enemies_arr_count":[enemy_quota(g) for g in ENEMY_PLAN[li]]}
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

# --- the soldier's weapons -------------------------------------------------------------------------------------
# Three authored items that the soldier's ShootBehaviour brings alive one after the other at the start of a level;
# each lands in the next slot and the last one is in hand. They wait inactive under the soldier, where their pickup
# triggers reach it. Stats: (label, type, mode, burst, fireRate s, damage, recoil deg, mag, reserve, shot clip,
# icon, barrel length m, colour).
WEAPONS=[("Pistol","SHORT","SEMI",1,0.35,25,1.5,12,48,"sounds/pistol_shot.wav","icon_pistol",0.25,[0.15,0.15,0.17,1]),
         ("Burst Rifle","LONG","BURST",3,0.08,20,1.0,24,96,"sounds/burst_shot.wav","icon_burst",0.6,[0.22,0.2,0.14,1]),
         ("Assault Rifle","LONG","AUTO",1,0.1,15,0.8,30,120,"sounds/rifle_shot.wav","icon_rifle",0.7,[0.1,0.1,0.1,1])]
PLAYER_LAYER="Player"
# Shots pass the soldier (and what ignores rays) and hit everything else; living bodies take no sparks.
SHOT_MASK=0xFFFFFFFF & ~((1<<2)|(1<<9))
ORGANIC_MASK=(1<<9)|(1<<10)
def weapon_item(label,kind,mode,burst,rate,damage,recoil,mag,reserve,clip,icon,length,colour,i):
    comps=[{"type":"Rigidbody","mass":2,"isKinematic":True,"useGravity":True},
           {"type":"InteractiveWeapon","label":label,"shotSound":clip,"reloadSound":"sounds/reload.wav",
            "pickSound":"sounds/pick.wav","dropSound":"sounds/drop.wav","noBulletSound":"sounds/no_bullet.wav",
            "sprite":icon,"rightHandPosition":[0.0,-0.06,0.1+length/2],"relativeRotation":[0,0,0],"fireRate":rate,
            "bulletDamage":damage,"recoilAngle":recoil,"fields":{"type":kind},"mode":mode,"burstSize":burst,"mag":mag,
            "totalBullets":reserve}]
    body=obj("Body",[{"type":"MeshRenderer","mesh":"Box","color":colour},{"type":"BoxCollider","size":[1,1,1]}],
             scale=[0.06,0.12 if kind=="SHORT" else 0.1,length])
    muzzle=obj("muzzle",pos=[0,0.02,length/2+0.02])
    return obj(label,comps,[body,muzzle],pos=[0.3,1.0,0.3+0.05*i],active=False)
def weapon_items():
    return [weapon_item(*w,i) for i,w in enumerate(WEAPONS)]
def shot_effects():
    """The flash moved to the muzzle for every shot, and the trail and sparks cloned per shot (they remove
    themselves once played)."""
    flash=json.load(open(os.path.join(SCENES,"..","templates","muzzle_flash.json")))
    flash["name"]="MuzzleFlash"; flash["active"]=False
    trail=obj("ShotTrail",[{"type":"ParticleEffect","burstCount":10,"startLifetime":0.08,"startSpeed":240,"startSize":0.05,
                            "spread":0,"gravity":0,"color":[1.0,0.9,0.55,1.0]},{"type":"ParticleSystemAutoDestroy"}],active=False)
    sparks=obj("Sparks",[{"type":"ParticleEffect","burstCount":14,"startLifetime":0.35,"startSpeed":4,"startSize":0.05,
                          "spread":80,"gravity":1.0,"color":[1.0,0.7,0.25,1.0]},{"type":"ParticleSystemAutoDestroy"}],active=False)
    return obj("Effects",children=[flash,trail,sparks])
def shoot_behaviour():
    return {"type":"ShootBehaviour","enabled":False,"aimCrosshair":"crosshair","shootCrosshair":"crosshair_shoot",
            "muzzleFlash":"Effects/MuzzleFlash","shot":"Effects/ShotTrail","sparks":"Effects/Sparks",
            "shotMask":SHOT_MASK,"organicMask":ORGANIC_MASK,"enable_weapons":["Player/"+w[0] for w in WEAPONS],
            "custom_enemy":True}

def frame_camera(camera):
    """Over the right shoulder: the soldier stands left of the middle, which is left to the target."""
    cam=next(c for c in camera["components"] if c["type"]=="ThirdPersonOrbitCam")
    cam.setdefault("pivotOffset",[0,1.75,0]); cam.setdefault("camOffset",[0.85,0,-2.5])
def dress_shot_effects(effects):
    """Tracers as thin bright streaks, sparks as hot specks that cool and shrink as they fall."""
    for o in effects["children"]:
        fx=next((c for c in o.get("components",[]) if c["type"]=="ParticleEffect"),None)
        if not fx: continue
        if o["name"]=="ShotTrail": fx.update({"startSize":0.035,"color":[1.0,0.95,0.7,1.0],"endColor":[1.0,0.7,0.3,1.0]})
        if o["name"]=="Sparks": fx.update({"burstCount":16,"startLifetime":0.3,"startSpeed":5.5,"startSize":0.045,
                                           "color":[1.0,0.92,0.6,1.0],"endColor":[1.0,0.4,0.1,1.0],"sizeOverLife":0.3,"gravity":1.6})
    return effects
def menu_backdrop():
    """What stands behind the menu: sky, ground, cover and the soldier waiting at ease."""
    soldier=obj("Soldier",[{"type":"Animator","controller":"anim/soldier.json","skeleton":"skeletons/humanoid.json","model":"models/soldier.gltf"},
                           character_components("models/soldier.gltf")],
                [bone_chain(HAND_PATH,[held_gun()])],pos=[-3.3,0,2.5],rot=[0,155,0])
    backdrop=obj("Backdrop",children=[
        textured(obj("Ground",[{"type":"MeshRenderer","mesh":"Box","color":[0.75,0.72,0.62,1]}],pos=[0,-0.1,10],scale=[80,0.2,80]),"ground",None,3.0),
        sandbags("Sandbags",3.6,3.5,rot=-20),sandbags("Sandbags Top",3.55,3.5,length=2.0,rot=-22),
        *crate_stack("Crates",-5.2,5.5,2),barrel("Barrel",4.8,6.5),barrel("Barrel 2",5.4,7.2,(0.45,0.15,0.1)),
        container("Container",-2,16,[0.25,0.4,0.55,1],rot=90),container("Container 2",5,17,[0.6,0.25,0.15,1],rot=80),
        *tower("Tower",9,22)])
    for o in backdrop["children"]:
        if o["name"]=="Sandbags Top": o["position"][1]=1.2
    return [backdrop,soldier]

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
ATMOSPHERE={"type":"Atmosphere","skyTop":[0.22,0.42,0.72,1],"skyHorizon":[0.78,0.8,0.8,1],"ground":[0.45,0.4,0.33,1],
            "fogStart":30,"fogEnd":110}
dress_levels(levels, arena)

player=obj("Player",[
    {"type":"Rigidbody","mass":70,"isKinematic":True,"useGravity":False,"constraints":["FreezeRotation","FreezePositionY"]},
    {"type":"NavMeshAgent","speed":3.5,"stoppingDistance":0.3,"radius":0.35,"height":1.8},
    {"type":"CapsuleCollider","radius":0.35,"height":1.8,"center":[0,0.9,0]},
    # Root motion carries the soldier's step out of cover when it peeks.
    {"type":"Animator","controller":"anim/soldier.json","skeleton":"skeletons/humanoid.json","applyRootMotion":True,
     "model":"models/soldier.gltf"},
    character_components("models/soldier.gltf"),
    {"type":"BasicBehaviour","playerCamera":"Main Camera","enabled":False},
    {"type":"MoveBehaviour","enabled":False},
    {"type":"CoverBehaviour","coverSearchDistance":1.5,"coverHeight":0.8,"for_manually_cover":True,"enabled":False},
    {"type":"AimBehaviour","enabled":False,"crosshair":"crosshair"},
    shoot_behaviour(),
    {"type":"PointToPointCover","runSpeed":3.5,"followSpeed":5,"enabled":False},
    {"type":"PlayerHealth","health":100,"criticalHealth":30,"healthHUD":"Canvas/HealthHUD","deathClip":"sounds/death.wav",
     "hitClips":["sounds/hit1.wav","sounds/hit2.wav","sounds/hit3.wav"],"hurtTemplate":"templates/hurt_indicator.json","decayFactor":0.8},
    {"type":"Footsteps","stepClips":[f"sounds/footstep{i}.wav" for i in range(1,5)]},
], [
    # What the player sees of the soldier is its skinned model; the weapon in hand hangs from the right hand
    # (the animator builds the skeleton's bones).
]+dress_weapons(weapon_items()), pos=[0,0,-20], tag="Player", layer=PLAYER_LAYER, active=False)

camera=obj("Main Camera",[{"type":"Camera","fieldOfView":60,"nearClipPlane":0.1,"farClipPlane":200},
    {"type":"ThirdPersonOrbitCam","player":"Player"}],pos=[0,2,-23],tag="MainCamera")
light=obj("Sun",[{"type":"Light","color":[1,0.95,0.85,1],"intensity":1.15,"ambientIntensity":0.4,"shadowDistance":45},
                 ATMOSPHERE],rot=[48,-35,0])

canvas=hud_canvas()
frame_camera(camera)
# ChangeWeaponButton is bound to the on-screen controls, not to the level flow.
gc=obj("GameController",[
    # Driven by the critical-health frame (BlinkHUD): saturation, brightness and bloom start neutral.
    {"type":"PostProcessVolume","isGlobal":True,"weight":1,"profile":{"colorGrading":{"saturation":0,"brightness":0},"bloom":{"intensity":0}}},
    {"type":"GamePlayManager","modes":["Mode 0"],"objective_popup":"Canvas/ObjectivePanel","objective_txt":"Canvas/ObjectivePanel/ObjectiveText",
     "playerobj":"Player","orbitCam":"Main Camera","start_count_downtime":"Canvas/Countdown","pausepanel":"Canvas/PausePanel",
     "complete_panel":"Canvas/CompletePanel","fail_panel":"Canvas/FailPanel","loading_panel":"Canvas/LoadingPanel",
     "healthhud":"Canvas/HealthHUD","pausebtn":"Canvas/PauseButton","changeweapon_btn":"Canvas/ChangeWeaponButton","weaponhud":"Canvas/WeaponHUD"},
    {"type":"DemoSceneManagement","shootBehaviour":"Player","aimBehaviour":"Player","fire_btn":"Canvas/FireButton","orbitCam":"Main Camera",
     "pointToPoint":"Player","headshot_marker":"Canvas/HeadShot",
     "handedControls":["Canvas/FireButton","Canvas/ChangeWeaponButton","Canvas/NextPointButton"]}],[pickup_prompt()],tag="GameController")
scene={"settings":{"navigation":{"agentRadius":0.35,"agentHeight":1.8,"agentClimb":0.3,"agentSlope":45,"cellSize":0.2,"cellHeight":0.1}},"objects":[gc,camera,light,arena,mode,player,dress_shot_effects(shot_effects()),canvas,settings_object(),fade_canvas(0)]}
scene["objects"].append(make_shop.loadout({"Pistol":"Player/Pistol","Rifle":"Player/Assault Rifle",
                                            "Sniper":"Player/Burst Rifle","Shotgun":"Player/Burst Rifle"}))
json.dump(scene,open(os.path.join(SCENES, "sablo1.json"), "w"),indent=1)
make_menu.write(menu_backdrop(), ATMOSPHERE)
make_shop.main()
make_time_trial.main()
make_ai_range.main()
