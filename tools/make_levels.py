#!/usr/bin/env python3
# The levels of "Sablo 1": the arena, and for each level its cover points, the walls the soldier takes cover
# behind, the enemy groups with their crates and the props that make it a place. make_scenes.py puts what
# build() returns into the gameplay scene; make_time_trial.py builds its course's covers and enemies here too.
import json
import math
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

# --- the places: each level's props along the arena's sides and a landmark at its far end -----------------------
# Props stand along the arena's sides and carry no navigation source (the soldier's and the enemies' paths run
# straight over the floor); they are solid to shots. check_clear refuses a level whose props or crates stand on a
# route, on an enemy's run or in a line of fire.
def shed(name,x,z,texture="brick",w=3.0,d=5.0,h=3.2,roof=(0.3,0.3,0.32,1)):
    return [prop(name,[x,h/2,z],[w,h,d],[1,1,1,1],texture,tiling=2.5),
            prop(name+" Roof",[x,h+0.1,z],[w+0.4,0.2,d+0.4],list(roof),"corrugated",tiling=1.0)]
def tank(name,x,z,r=2.2,h=4.0,color=(0.75,0.75,0.72)):
    return [prop(name,[x,h/2,z],[2*r,h/2,2*r],list(color)+[1],"corrugated",mesh="Cylinder",tiling=1.5)]
def wagon(name,x,z,color):
    return [prop(name,[x,1.5,z],[2.6,2.4,9.0],color,"corrugated",tiling=1.0),
            prop(name+" Rail",[x,0.05,z],[2.0,0.1,14.0],[0.35,0.3,0.28,1],"planks",tiling=1.0)]
def ruin(name,x,z,h,rot=0):
    return [prop(name,[x,h/2,z],[4.0,h,0.6],[1,1,1,1],"brick",rot=[0,rot,0],tiling=2.0)]
def stall(name,x,z,color):
    return [prop(name+" Counter",[x,0.5,z],[2.4,1.0,1.2],[1,1,1,1],"planks",tiling=1.0),
            prop(name+" Awning",[x,2.3,z],[2.8,0.12,1.8],color,"cloth",tiling=1.0)]+\
           [prop(f"{name} Post {i}",[x+dx,1.15,z-0.8],[0.1,1.15,0.1],[0.4,0.3,0.2,1],mesh="Cylinder") for i,dx in enumerate((-1.3,1.3))]
def scaffold(name,x,z):
    return [prop(f"{name} Pole {i}",[x+dx,2.5,z+dz],[0.12,2.5,0.12],[0.6,0.6,0.62,1],mesh="Cylinder")
            for i,(dx,dz) in enumerate([(-1.5,-1),(1.5,-1),(-1.5,1),(1.5,1)])]+\
           [prop(f"{name} Deck {k}",[x,1.8+k*1.8,z],[3.2,0.1,2.2],[1,1,1,1],"planks",tiling=1.0) for k in range(2)]
def hay(name,x,z):
    return [prop(name,[x,0.6,z],[1.2,0.8,1.2],[0.85,0.72,0.35,1],"cloth",mesh="Cylinder",rot=[90,0,0],tiling=0.8)]
def pipes(name,x,z):
    return [prop(f"{name} {i}",[x,0.35+0.7*(i//2),z+0.75*(i%2)],[0.7,3.0,0.7],[0.5,0.45,0.4,1],"concrete",mesh="Cylinder",rot=[0,0,90])
            for i in range(3)]
def hangar(name,x,z):
    return [prop(name,[x,3.0,z],[12.0,6.0,8.0],[0.7,0.72,0.74,1],"corrugated",tiling=2.0),
            prop(name+" Door",[x,2.2,z-4.05],[8.0,4.4,0.1],[0.3,0.32,0.35,1],"corrugated",tiling=1.0)]
def sides(items):
    """Lays the makers of `items` in slots along both sides of the arena, alternating sides."""
    out=[]
    for k,make in enumerate(items):
        x=(12.5+1.5*(k%3))*(1 if k%2==0 else -1); z=-36+8.5*k
        out+=make(f"Prop {k}",x,z)
    return out
C=lambda c:(lambda n,x,z:[container(n,x,z,c,rot=0)])
B=lambda n,x,z:[barrel(n,x,z),barrel(n+" B",x+0.7,z+0.5,(0.45,0.15,0.1))]
K=lambda n,x,z:crate_stack(n,x,z,2)
SB=lambda n,x,z:[sandbags(n,x,z,rot=90)]
TW=lambda n,x,z:tower(n,x,z)
THEMES={
    "checkpoint":lambda:sides([lambda n,x,z:shed(n,x,z,"concrete",2.4,2.4,2.6,(0.6,0.2,0.15,1)),SB,B,SB,K,TW,SB,B,TW,SB])+
        [prop("Boom",[-3.5,1.0,-36],[4.0,0.12,0.12],[0.9,0.85,0.2,1])],
    "depot":lambda:sides([C([0.25,0.4,0.55,1]),C([0.6,0.25,0.15,1]),K,B,C([0.3,0.45,0.25,1]),K,C([0.75,0.55,0.2,1]),B,K,C([0.45,0.45,0.48,1])]),
    "yard":lambda:sides([shed,lambda n,x,z:[prop(n,[x,1.0,z],[0.1,2.0,8.0],[0.55,0.55,0.58,1],"corrugated",tiling=1.0)],
                         pipes,B,shed,pipes,lambda n,x,z:[prop(n,[x,0.2,z],[0.9,0.2,0.9],[0.12,0.12,0.12,1],mesh="Cylinder")],K,shed,B]),
    "harbour":lambda:sides([C([0.2,0.35,0.6,1]),C([0.7,0.3,0.15,1]),C([0.25,0.5,0.35,1]),K,C([0.8,0.6,0.2,1]),C([0.5,0.5,0.55,1]),
                            K,C([0.2,0.35,0.6,1]),B,C([0.7,0.3,0.15,1])])+
        [prop("Quay",[0,0.3,52],[40,0.6,3],[0.6,0.6,0.58,1],"concrete")],
    "farm":lambda:sides([lambda n,x,z:shed(n,x,z,"planks",6.0,8.0,4.5,(0.55,0.15,0.1)),hay,hay,
                         lambda n,x,z:tank(n,x,z,1.8,7.0,(0.8,0.8,0.78)),hay,K,hay,
                         lambda n,x,z:[prop(n,[x,0.6,z],[0.15,1.2,8.0],[0.5,0.38,0.25,1],"planks",tiling=1.0)],hay,B]),
    "market":lambda:sides([lambda n,x,z:stall(n,x,z,[0.8,0.2,0.2,1]),lambda n,x,z:stall(n,x,z,[0.2,0.5,0.8,1]),K,
                           lambda n,x,z:stall(n,x,z,[0.9,0.7,0.2,1]),shed,lambda n,x,z:stall(n,x,z,[0.3,0.7,0.3,1]),B,
                           lambda n,x,z:stall(n,x,z,[0.7,0.3,0.7,1]),shed,K]),
    "rail":lambda:sides([lambda n,x,z:wagon(n,x,z,[0.55,0.25,0.15,1]),lambda n,x,z:wagon(n,x,z,[0.3,0.35,0.45,1]),
                         lambda n,x,z:shed(n,x,z,"brick",2.5,2.5,4.0),B,lambda n,x,z:wagon(n,x,z,[0.35,0.4,0.25,1]),
                         lambda n,x,z:wagon(n,x,z,[0.6,0.5,0.3,1]),K,lambda n,x,z:wagon(n,x,z,[0.55,0.25,0.15,1])]),
    "site":lambda:sides([scaffold,pipes,K,scaffold,lambda n,x,z:[prop(n,[x,0.5,z],[2.0,1.0,1.0],[0.8,0.8,0.78,1],"concrete")],
                         pipes,scaffold,B,K,scaffold])+
        [prop("Crane Mast",[14,9,48],[1.2,18,1.2],[0.9,0.7,0.1,1]),prop("Crane Jib",[8,17.5,48],[14,0.8,0.8],[0.9,0.7,0.1,1])],
    "fuel":lambda:sides([tank,tank,B,lambda n,x,z:tank(n,x,z,1.5,3.0,(0.8,0.3,0.2)),pipes,tank,B,tank,pipes,tank]),
    "ruins":lambda:sides([lambda n,x,z:ruin(n,x,z,3.5,10),lambda n,x,z:ruin(n,x,z,2.0,-20),K,lambda n,x,z:ruin(n,x,z,4.5,5),
                          lambda n,x,z:ruin(n,x,z,1.5,30),B,lambda n,x,z:ruin(n,x,z,3.0,-10),lambda n,x,z:ruin(n,x,z,2.5,15),K,
                          lambda n,x,z:ruin(n,x,z,4.0,-5)]),
    "airfield":lambda:sides([B,K,TW,B,SB,K,B,TW])+hangar("Hangar",0,49)+
        [prop("Runway",[0,0.01,5],[8,0.02,90],[0.25,0.25,0.27,1],"concrete",tiling=4.0,solid=False)],
    "compound":lambda:sides([TW,SB,lambda n,x,z:shed(n,x,z,"concrete",4,4,3),SB,TW,K,SB,TW,B,SB])+
        [prop("Gatehouse",[0,2.5,50],[10,5,3],[1,1,1,1],"concrete",tiling=2.5)],
}

# --- the campaign: twelve levels of mode 0 ---------------------------------------------------------------------
# Every level is its own place over the one arena floor (only the chosen level object is active): its route of
# cover points, the walls the soldier hides behind, the enemy groups with their crates and the props around.
#
# The rules every cover point obeys (checked by check_point below, so a new level cannot break them):
# - a point is a "right" or "left" peek behind a wall taller than a standing man; the wall's edge on the peek side
#   stands PEEK_EDGE to that side of the point, and the peek's side step (PEEK_STEP) takes the soldier past it.
# - hidden, the soldier is covered: every enemy's line of fire to him (a 0.3 m sphere aimed at 1.5 m above his
#   feet) meets the wall.
# - peeking, he is exposed: the lines from every enemy reach him clear of the wall, and so does the camera's view
#   through the screen's centre (the peek camera stands behind and outside the soldier).
# "simple" points (aiming over a low cover without a peek) are not used in the campaign: there the soldier aims
# from where he hides, and one cover height cannot both stop the enemies' shots while he hides and let them
# reach him while he aims.
S,N="StandAndShoot","NormalCoverCycle"
PEEK_EDGE=0.5        # metres from the point to the wall's edge on the peek side
PEEK_STEP=1.5        # metres the peek steps to the side (the soldier's root motion)
WALL_NEAR,WALL_FAR=0.7,1.1   # metres ahead of the point: the wall's two faces
WALL_HEIGHT=2.3      # metres: above the enemies' aim at 1.5 m plus their 0.3 m sphere
SHOT_RADIUS=0.3      # the enemies' sphere test, metres
FIRE_HEIGHT=1.4      # metres: a standing enemy's fire point
PEEK_CAMERA=(0.24,1.7)  # the peek camera's offset: outside the soldier, behind him (metres)

def check_point(level,point,side,width,enemies):
    """Fails the generator when a point breaks the cover rules above; enemies are (along, ahead) in the point's
    frame, `along` measured toward the peek side."""
    where=f"level {level} point {point}"
    for along,ahead in enemies:
        if ahead<6.0: raise SystemExit(f"make_levels: {where}: an enemy {ahead} m ahead is too close")
        # hidden: the line at the wall's near face passes within the wall (plus the sphere's radius)
        lat=along*WALL_NEAR/ahead
        if not (PEEK_EDGE-width-SHOT_RADIUS+0.1 <= lat <= PEEK_EDGE+SHOT_RADIUS-0.1):
            raise SystemExit(f"make_levels: {where}: the enemy at ({along}, {ahead}) sees past the wall while the soldier hides")
        # peeking: the line from the stepped-out soldier clears the wall's edge by the sphere's radius
        for a in (WALL_NEAR,WALL_FAR):
            lat=PEEK_STEP+(along-PEEK_STEP)*a/ahead
            if lat-SHOT_RADIUS<PEEK_EDGE+0.05:
                raise SystemExit(f"make_levels: {where}: the enemy at ({along}, {ahead}) cannot reach the peeking soldier")
            cam=PEEK_STEP+PEEK_CAMERA[0]
            lat=cam+(along-cam)*(a+PEEK_CAMERA[1])/(ahead+PEEK_CAMERA[1])
            if lat<PEEK_EDGE+0.1:
                raise SystemExit(f"make_levels: {where}: the peek view toward ({along}, {ahead}) runs into the wall")

def crosses(seg,rect,margin=0.3):
    """Whether the 2D segment ((x0,z0),(x1,z1)) passes within `margin` of the wall `rect` (centre x, z, width,
    depth, yaw degrees)."""
    (x0,z0),(x1,z1)=seg; cx,cz,w,d,yaw=rect
    y=math.radians(yaw); c,s_=math.cos(y),math.sin(y)
    def local(x,z): dx,dz=x-cx,z-cz; return (dx*c-dz*s_,dx*s_+dz*c)
    (a0,b0),(a1,b1)=local(x0,z0),local(x1,z1)
    t0,t1=0.0,1.0
    for p_,q in ((-(a1-a0),a0+w/2+margin),(a1-a0,w/2+margin-a0),(-(b1-b0),b0+d/2+margin),(b1-b0,d/2+margin-b0)):
        if p_==0:
            if q<0: return False
            continue
        t=q/p_
        if p_<0: t0=max(t0,t)
        else: t1=min(t1,t)
        if t0>t1: return False
    return True

def check_level(level,walls,lines):
    """Fails the generator when another point's wall stands between a point (hidden or peeking) and one of its
    enemies: every fight of a level is fought across open ground."""
    for pi,seg in lines:
        for pj,rect in enumerate(walls):
            if pj!=pi and crosses(seg,rect):
                raise SystemExit(f"make_levels: level {level} point {pi}: the wall of point {pj} stands in a line of fire")

def footprint(o):
    """The ground footprint of a solid prop or crate, as a wall rect (centre x, z, width, depth, yaw degrees), and
    its height span (bottom, top); None for what nothing collides with. Boxes are unit cubes and cylinders are
    2 units tall and 1 across before scaling; a prop tipped over (pipes, bales) gets the world box around it."""
    comps={c["type"]:c for c in o.get("components",[])}
    if "BoxCollider" not in comps and "CapsuleCollider" not in comps: return None
    sx,sy,sz=o.get("scale",[1,1,1]); x,y,z=o.get("position",[0,0,0]); rx,ry,rz=(o.get("rotation") or [0,0,0])
    half=(sx/2,sy/2,sz/2) if "BoxCollider" in comps else (sx/2,sy,sz/2)
    if rx==0 and rz==0:
        return (x,z,2*half[0],2*half[2],ry),(y-half[1],y+half[1])
    def rot(v,axis,deg):
        c,s_=math.cos(math.radians(deg)),math.sin(math.radians(deg)); a,b,cc=v
        if axis=="x": return (a,b*c-cc*s_,b*s_+cc*c)
        if axis=="y": return (a*c+cc*s_,b,-a*s_+cc*c)
        return (a*c-b*s_,a*s_+b*c,cc)
    corners=[rot(rot(rot((i*half[0],j*half[1],k*half[2]),"z",rz),"x",rx),"y",ry)
             for i in (-1,1) for j in (-1,1) for k in (-1,1)]
    lo=[min(c[n] for c in corners) for n in range(3)]; hi=[max(c[n] for c in corners) for n in range(3)]
    return (x+(lo[0]+hi[0])/2,z+(lo[2]+hi[2])/2,hi[0]-lo[0],hi[2]-lo[2],0),(y+lo[1],y+hi[1])

def solid_parts(o):
    """Every object under `o` (itself included) that has a footprint, with its name."""
    out=[]
    f=footprint(o)
    if f: out.append((o["name"],)+f)
    for c in o.get("children",[]): out+=solid_parts(c)
    return out

MAN_HEIGHT=1.9   # metres: what stands lower than this is in a running man's way
FIRE_SPAN=(1.0,1.9)  # metres: the heights the lines of fire pass at (fire points, aim at 1.5 m)
def check_clear(level,props,runs,lines,margin=0.5):
    """Fails the generator when a prop stands on a run (the soldier's route from the start through every point, an
    enemy's run from its spawn to its spot) or in a line of fire between a point and one of its enemies."""
    faults=[]
    for name,rect,(bottom,top) in props:
        faults+=[f"level {level}: \"{name}\" stands on {what}" for what,seg in runs
                 if bottom<MAN_HEIGHT and crosses(seg,rect,margin=margin)]
        faults+=[f"level {level} point {pi}: \"{name}\" stands in a line of fire" for pi,seg in lines
                 if bottom<FIRE_SPAN[1] and top>FIRE_SPAN[0] and crosses(seg,rect,margin=0.3)]
    if faults: raise SystemExit("make_levels: "+"\nmake_levels: ".join(dict.fromkeys(faults)))

# Threat tiers: the enemies' timing and toughness rise through the campaign; tier 0 is the enemy's own defaults, and
# the recruits of the first level are slower to fire and to reload. (shootInterval s, timeInCover s, timeStanding s,
# maxHealth, reloadTime s, maxAmmo). The last levels (tier 6, and the eleventh's last point of tier 7) are tuned so
# that the soldier's own rifle loses them now and then and the shop's bought and upgraded gun (its larger magazine:
# fewer reloads in the open) hardly ever; tools/balance.py measures both. Tier 7's 225 health is for a point where
# that magazine tells: at a first point, before any reload, it only made the stand-and-shoot enemy live long enough
# to cost the soldier most of his health whatever gun he carried.
TIERS={"recruit":(2.0,3.0,2.0,100,3.0,3),0:(1.5,3.0,2.0,100,2.0,5),1:(2.2,3.5,1.6,100,2.6,4),2:(1.9,3.0,2.0,100,2.4,5),3:(1.6,2.6,2.2,100,2.0,5),
       4:(1.5,2.4,2.2,125,1.9,5),5:(1.4,2.2,2.4,125,1.8,6),
       6:(1.6,2.4,2.2,150,1.9,5),7:(1.3,2.2,2.6,225,1.8,6)}

def E(kind,along,ahead,follow=None):
    return (kind,along,ahead,follow)
def P(x,z,kind,enemies,yaw=0,width=2.0,style="concrete",tier=None):
    """A cover point; `tier` sets its enemies' threat tier when it is not the level's."""
    return dict(x=x,z=z,kind=kind,enemies=enemies,yaw=yaw,width=width,style=style,tier=tier)
def L(objective,theme,tier,points,soldiers=None,start=None):
    return dict(objective=objective,theme=theme,tier=tier,points=points,soldiers=soldiers or {},start=start)

LEVELS=[
    # The first level is the one a new player meets, to be cleared at the first or second try: two enemies a point,
    # one of each kind (the time trial takes its enemies from the first point), and past the first point the recruit
    # tier, slow to fire and to reload; the last point's pair are of the fourth tier (125 health), so that its
    # stand-and-shoot enemy lives to fire. The route runs straight up the middle, between the enemies' crates.
    L("Clear the checkpoint: take out the sentries at every cover.","checkpoint","recruit",[
        P(-1,-10,"right",[E(S,-2.0,8.0),E(N,2.0,9.5)],tier=0),
        P(-0.5,0,"left",[E(N,2.0,8.0),E(N,-2.0,9.5,S)],style="sandbags"),
        P(-1,10,"right",[E(N,-2.0,8.0),E(S,2.0,9.5)],tier=4)]),
    L("Push through the depot: clear each cover point.","depot",1,[
        P(0,-34,"right",[E(N,0.5,9.0),E(S,3.5,10.0)],style="container",width=2.4),
        P(3,-20,"left",[E(S,1.0,9.5),E(N,3.5,10.5)]),
        P(-3.5,-6,"right",[E(N,0.5,9.0,N),E(S,3.5,10.5)],style="container",width=2.4)]),
    L("Hold the yard: clear every cover point to finish.","yard",2,[
        P(-2,-34,"left",[E(S,0.5,9.0),E(N,3.0,10.0)],style="brick"),
        P(2,-20,"right",[E(N,0.0,9.5,S),E(N,3.5,10.0)]),
        P(-1,-6,"left",[E(S,1.0,9.0),E(N,4.0,11.0)],style="brick")]),
    L("Take the harbour: the dockers' cover is the crates.","harbour",3,[
        P(0,-34,"right",[E(S,0.5,9.0),E(S,3.0,10.0),E(S,5.5,12.0)],style="container",width=2.4),
        P(8.25,-20,"left",[E(S,1.0,9.5),E(S,4.0,11.0)],yaw=-20),
        P(-1,-6,"right",[E(S,0.0,9.0),E(N,3.0,10.5)],style="container",width=2.4)],soldiers={2:(1,1)}),
    L("Clear the farm: barn to silo.","farm",3,[
        P(-3,-34,"left",[E(S,1.0,9.0),E(N,3.5,10.0)],style="planks",width=1.8),
        P(1,-20,"right",[E(N,0.5,9.5,S),E(S,3.5,11.0)],yaw=15),
        P(-2,-6,"left",[E(S,0.5,9.0),E(N,3.0,10.0),E(N,5.5,12.0)],style="planks"),
        P(2,8,"right",[E(S,1.0,10.0),E(N,4.0,11.5)])],soldiers={3:(1,1)}),
    L("Sweep the market: stall by stall.","market",3,[
        P(0,-34,"right",[E(N,0.5,9.0),E(S,3.0,10.0),E(N,5.5,11.5)],style="brick"),
        P(-1.25,-20,"left",[E(S,1.0,9.5,N),E(S,4.0,11.0)],yaw=-15),
        P(-2,-6,"right",[E(N,0.0,9.0,S),E(S,3.5,10.5)],style="brick",width=2.4)],soldiers={2:(1,2)}),
    L("Hold the rail yard: wagons and signal boxes.","rail",3,[
        P(0,-34,"left",[E(S,0.5,9.0),E(S,3.0,10.5)],style="container",width=2.6),
        P(1.25,-20,"right",[E(N,0.5,9.0),E(S,3.0,10.0),E(N,5.0,12.0,S)]),
        P(0,-6,"left",[E(S,1.0,9.5),E(N,3.5,11.0,N)],style="container",width=2.6),
        P(2,8,"right",[E(S,0.0,9.0),E(S,3.5,10.5)],yaw=10)],soldiers={2:(1,2)}),
    L("Break into the building site: scaffolds and pipes.","site",3,[
        P(2,-34,"right",[E(S,0.5,9.0,S),E(N,3.5,10.5)],style="concrete",width=2.6),
        P(-2,-20,"left",[E(S,1.0,9.0),E(S,3.5,10.5),E(N,6.0,12.5)],yaw=20),
        P(4.5,-6,"right",[E(N,0.0,9.0,S),E(S,3.0,10.5)],style="planks"),
        P(-2,8,"left",[E(S,1.0,9.5),E(S,4.0,11.0)])],soldiers={3:(1,2)}),
    L("Seize the fuel depot: mind the tanks.","fuel",4,[
        P(0,-34,"left",[E(S,0.5,9.0),E(S,3.0,10.0),E(N,5.5,12.0)],style="container",width=2.4),
        P(3,-20,"right",[E(S,0.5,9.5,S),E(N,3.5,11.0,S)]),
        P(-1,-6,"left",[E(S,1.0,9.0),E(S,3.5,10.5)],style="container",width=2.4),
        P(2,8,"right",[E(N,0.0,9.0,S),E(S,3.0,10.5),E(S,5.5,12.0)],yaw=-10)],soldiers={2:(1,2)}),
    L("Cross the ruins: what is left of the old town.","ruins",4,[
        P(-2,-34,"right",[E(S,0.5,9.0),E(N,3.0,10.0),E(N,5.5,12.0)],style="brick",width=2.6),
        P(6.25,-20,"left",[E(S,1.0,9.0),E(N,3.5,10.5)],yaw=-15,style="brick"),
        P(-8.25,-6,"right",[E(N,0.5,9.0),E(N,3.0,10.5,S),E(S,5.5,12.0)]),
        P(1,8,"left",[E(S,1.0,9.5),E(N,4.0,11.0)],style="brick"),
        P(-2.5,22,"right",[E(S,0.0,9.0),E(N,3.0,10.5)])],soldiers={1:(1,2),4:(1,2)}),
    # The airfield: of the sixth tier like the compound, but its last point (three enemies, a follow-up and a sentry)
    # of the seventh, the long fight the upgraded gun's magazine wins.
    L("Take the airfield: hangar to tower.","airfield",6,[
        P(0,-34,"left",[E(S,0.5,9.0),E(N,3.0,10.0),E(N,5.5,12.0)],style="container",width=2.6),
        P(1.25,-20,"right",[E(S,0.5,9.0),E(N,3.0,10.5,S),E(N,5.5,12.0)],yaw=15),
        P(2,-6,"left",[E(S,1.0,9.0,S),E(N,3.5,10.5)],style="concrete"),
        P(4,8,"right",[E(N,0.0,9.5,S),E(S,3.0,10.5),E(N,5.5,12.0)],style="container",width=2.6,tier=7)],soldiers={2:(1,2),3:(1,2)}),
    L("Storm the compound: the last stand.","compound",6,[
        P(0,-34,"right",[E(S,0.5,9.0),E(N,3.0,10.0),E(N,5.5,12.0)],style="concrete",width=2.6),
        P(-1.25,-20,"left",[E(S,1.0,9.0),E(N,3.5,10.5,S)],yaw=-10,style="sandbags"),
        P(-2,-6,"right",[E(N,0.5,9.0),E(S,3.0,10.5),E(N,5.5,12.0)]),
        P(6.25,8,"left",[E(S,1.0,9.5),E(N,4.0,11.0)],style="sandbags"),
        P(-0.75,22,"right",[E(S,0.0,9.0),E(N,3.0,10.0),E(N,5.5,11.5)],style="concrete",width=2.6)],soldiers={2:(1,2),4:(1,2)}),
]


COVER_LOOK={"concrete":("concrete",[0.85,0.83,0.78,1],1.5),"sandbags":("cloth",[0.95,0.9,0.8,1],1.2),
            "brick":("brick",[1,1,1,1],2.0),"planks":("planks",[1,1,1,1],1.0),
            "container":("corrugated",[0.35,0.5,0.62,1],1.0)}
# The state-machine soldiers beside the cover-cycle enemies, from the fourth level on: (level, point) -> (count,
# toughness), as the levels' plans name them.
SOLDIER_PLAN={(li,pi):plan for li,spec in enumerate(LEVELS) for pi,plan in spec["soldiers"].items()}
ENEMY_LAYER="Enemy"; COVER_MASK=1<<11  # the "Cover" layer
# The two variants differ a little in shade (multiplying the enemy model's colours).
def enemy_tint(kind): return [1,1,1,1] if kind==S else [0.8,0.85,1.0,1]

def frame(x,z,yaw):
    """Point-frame to world: (right, ahead) metres from the point facing `yaw` degrees (0 looks along +z)."""
    y=math.radians(yaw); fwd=(math.sin(y),math.cos(y)); right=(math.cos(y),-math.sin(y))
    return lambda r,a:[round(x+r*right[0]+a*fwd[0],3),0.0,round(z+r*right[1]+a*fwd[1],3)]

def flash_template():
    flash=json.load(open(os.path.join(SCENES,"..","templates","muzzle_flash.json")))
    flash["name"]="MuzzleFlash"
    return flash

def enemy(base,name,kind,spawn,spot_path,tier,next_path=None,active=None,yaw=0):
    # The rifle lies along the pivot's -X: aiming turns the pivot's forward at the player and then 90 degrees
    # about its own vertical, which brings the barrel onto the player. At rest the pivot is turned so it points ahead.
    path=f"{base}/{name}"
    pivot=obj("WeaponPivot",children=[
        obj("FirePoint",children=[flash_template()],pos=[-0.7,0,0],rot=[0,-90,0])],pos=[0.18,0.42,0.12],rot=[0,90,0])
    # The visible body is the skinned model; the pivot only aims the shots (its rifle is the one in the hand).
    hips=bone_chain(HAND_PATH,[held_gun()],extra_top=[pivot])
    hips["position"]=[0,0.95,0]
    bar=obj("HealthBar",[{"type":"Canvas","renderMode":"WorldSpace"},rect((0.5,0.5),(0.5,0.5),(100,12))],[
        obj("Back",[rect((0,0),(1,1),(0,0)),{"type":"Image","color":[0.1,0.1,0.1,0.8],"raycastTarget":False}]),
        obj("Fill",[rect((0,0),(1,1),(-4,-4)),{"type":"Image","color":[0.9,0.15,0.1,1],"imageType":"Filled","raycastTarget":False}])],
        pos=[0,2.15,0],scale=[0.01,0.01,0.01])
    interval,hide,stand,health,reload,ammo=TIERS[tier]
    e={"type":"Enemy","enemyType":kind,"coverMask":COVER_MASK,"cover_pos":spot_path,"firePoint":path+"/Hips/WeaponPivot/FirePoint",
       "muzzleFlashObject":path+"/Hips/WeaponPivot/FirePoint/MuzzleFlash","spineOrWeapon":path+"/Hips/WeaponPivot",
       "health_filler":path+"/HealthBar/Fill","bloodHitEffect":"templates/blood_hit.json","next_enemy":next_path,
       "shootInterval":interval,"timeInCover":hide,"timeStanding":stand,"maxHealth":health,"reloadTime":reload,"maxAmmo":ammo}
    return obj(name,[{"type":"NavMeshAgent","speed":3.0,"stoppingDistance":0.1,"radius":0.3,"height":1.8},
                     {"type":"CapsuleCollider","radius":0.3,"height":1.8,"center":[0,0.9,0]},
                     {"type":"Animator","controller":"anim/cover_enemy.json","skeleton":"skeletons/humanoid.json","model":"models/enemy.gltf"},
                     dict(character_components("models/enemy.gltf"),tint=enemy_tint(kind)),e],
               [hips,bar],pos=spawn,rot=[0,(yaw+180)%360,0],tag="Enemy",layer=ENEMY_LAYER,active=active)

def enemy_group(root,pi,at,side,yaw,plan,tier):
    """The point's enemies and their crates. Each enemy starts 4 m beyond its spot, runs to it and fights from behind
    a low crate (layer "Cover") turned toward the point; a follow-up waits inactive in the group and wakes when its
    leader dies, so it counts in the quota."""
    members=[];spots=[]
    base=f"{root}/Enemies {pi}"
    for ei,(kind,along,ahead,follow) in enumerate(plan):
        r=side*along
        spot=f"{root}/Enemy Cover {pi}/Spot {ei}"
        face=(math.degrees(math.atan2(-r,-ahead))+yaw)%360  # the crate turned toward the point
        spots.append(obj(f"Spot {ei}",pos=at(r,ahead)))
        crate=at(r*(ahead-0.8)/ahead,ahead-0.8); crate[1]=0.45
        spots.append(textured(obj(f"Crate {ei}",box([1,1,1],[0.4,0.33,0.22,1]),pos=crate,rot=[0,round(face,2),0],
                                  scale=[1.3,0.9,0.5],layer="Cover"),"planks",[1,1,1,1],1.0))
        nxt=None
        if follow:
            nxt=f"{base}/Enemy {ei} Follow-up"
            members.append(enemy(base,f"Enemy {ei} Follow-up",follow,at(r+1.5,ahead+5.0),spot,tier,active=False,yaw=yaw))
        members.append(enemy(base,f"Enemy {ei}",kind,at(r,ahead+4.0),spot,tier,next_path=nxt,yaw=yaw))
    return members,spots

def cover_wall(name,at,side,yaw,width,style):
    """The wall of a peek point: its edge on the peek side PEEK_EDGE from the point, reaching `width` the other way."""
    pos=at(side*(PEEK_EDGE-width/2),(WALL_NEAR+WALL_FAR)/2); pos[1]=WALL_HEIGHT/2
    tex,colour,tiling=COVER_LOOK[style]
    return textured(obj(name,box([1,1,1],colour),pos=pos,rot=[0,yaw,0] if yaw else None,
                        scale=[width,WALL_HEIGHT,WALL_FAR-WALL_NEAR]),tex,colour,tiling)

def low_cover(name,at,yaw):
    """The cover of a "simple" point (aiming over it): chest high, so that it stops the shots of enemies on the
    ground while the soldier stays down behind it."""
    pos=at(0,1.0); pos[1]=0.7
    tex,colour,tiling=COVER_LOOK["sandbags"]
    return textured(obj(name,box([1,1,1],colour),pos=pos,rot=[0,yaw,0] if yaw else None,scale=[1.6,1.4,0.9]),tex,colour,tiling)

def build_level(li,spec):
    root=f"Mode 0/Level {li}"
    first=spec["points"][0]
    sx,sz=spec["start"] or (first["x"],first["z"]-10)
    ch=[obj("Start",pos=[sx,0,sz])]
    pts=[];covers=[];groups=[];quotas=[];walls=[];lines=[];runs=[];route=[(sx,sz)];crates=[]
    for pi,p in enumerate(spec["points"]):
        side=1.0 if p["kind"]=="right" else -1.0
        check_point(li,pi,side,p["width"],[(a,b) for _,a,b,_ in p["enemies"]])
        at=frame(p["x"],p["z"],p["yaw"])
        wall=at(side*(PEEK_EDGE-p["width"]/2),(WALL_NEAR+WALL_FAR)/2)
        walls.append((wall[0],wall[2],p["width"],WALL_FAR-WALL_NEAR,p["yaw"]))
        for _,along,ahead,_ in p["enemies"]:
            spot=at(side*along,ahead)
            for r in (0.0,side*PEEK_STEP):
                here=at(r,0)
                lines.append((pi,((here[0],here[2]),(spot[0],spot[2]))))
        here=at(0,0); route.append((here[0],here[2]))
        pname=f"CoverPoint {pi} {p['kind']}"
        ch.append(obj(pname,pos=at(0,0),rot=[0,p["yaw"],0] if p["yaw"] else None))
        ch.append(cover_wall(f"Cover {pi}",at,side,p["yaw"],p["width"],p["style"]))
        members,spots=enemy_group(root,pi,at,side,p["yaw"],p["enemies"],spec["tier"] if p["tier"] is None else p["tier"])
        spot_at={o["name"]:o["position"] for o in spots if o["name"].startswith("Spot ")}
        for m in members:
            e=next(c for c in m["components"] if c["type"]=="Enemy")
            goal=spot_at[e["cover_pos"].rsplit("/",1)[1]]
            runs.append((f"the run of point {pi}'s {m['name']}",((m["position"][0],m["position"][2]),(goal[0],goal[2]))))
        crates+=[(f"Enemy Cover {pi}/"+n,r,h) for n,r,h in solid_parts(obj("",children=[o for o in spots if o["name"].startswith("Crate ")]))]
        quota=sum(1+(f is not None) for _,_,_,f in p["enemies"])
        soldiers=spec["soldiers"].get(pi)
        if soldiers:
            count,toughness=soldiers
            others=[(q["x"],q["z"]) for qi,q in enumerate(spec["points"]) if qi!=pi]
            extra,scenery=level_soldiers.soldier_group(li,pi,at(0,0),p["yaw"],count,toughness,keep_clear=others)
            members+=extra; quota+=count; ch.append(scenery)
            crates+=[(f"{scenery['name']}/"+n,r,h) for n,r,h in solid_parts(scenery)]
        ch.append(obj(f"Enemies {pi}",children=members,active=False))
        ch.append(obj(f"Enemy Cover {pi}",children=spots))
        pts.append(f"{root}/{pname}"); covers.append(f"{root}/Cover {pi}"); groups.append(f"{root}/Enemies {pi}")
        quotas.append(quota)
    check_level(li,walls,lines)
    props=THEMES[spec["theme"]]()
    runs+=[(f"the soldier's route to point {i}",(a,b)) for i,(a,b) in enumerate(zip(route,route[1:]))]
    check_clear(li,[x for p_ in props for x in solid_parts(p_)],runs,lines)
    # The enemies' own crates stand in their own lines of fire by design; only the soldier's route must pass them.
    check_clear(li,crates,[r for r in runs if r[0].startswith("the soldier's route")],[],margin=0.4)
    ch.append(obj("Props",children=props))
    lmc={"type":"LevelManager","player_pos":f"{root}/Start","player_cover_pos":pts,"player_covers":covers,
         "objective":spec["objective"],"enemies":groups,"enemies_arr_count":quotas}
    return obj(f"Level {li}",[lmc],ch,active=False)

ARENA=(44.0,106.0,6.0)  # floor width and length, metres, and the length's centre along z
def arena():
    w,l,zc=ARENA
    def wall(name,pos,size):
        return textured(obj(name,box([1,1,1],[0.45,0.45,0.5,1]),pos=pos,scale=size),"concrete",[0.78,0.76,0.72,1],3.0)
    floor=obj("Floor",[{"type":"MeshRenderer","mesh":"Box","color":[0.35,0.38,0.33,1]},{"type":"BoxCollider","size":[1,1,1]},
                       {"type":"NavMeshSource","walkable":True}],pos=[0,-0.1,zc],scale=[w,0.2,l])
    textured(floor,"ground",[0.75,0.72,0.62,1],3.0)
    return obj("Arena",children=[floor,
        wall("Wall North",[0,1.5,zc+l/2],[w,3,0.5]),wall("Wall South",[0,1.5,zc-l/2],[w,3,0.5]),
        wall("Wall East",[w/2,1.5,zc],[0.5,3,l]),wall("Wall West",[-w/2,1.5,zc],[0.5,3,l])])

def build():
    """The mode object holding the levels, and the arena they share."""
    return obj("Mode 0",children=[build_level(li,spec) for li,spec in enumerate(LEVELS)]),arena()
