#!/usr/bin/env python3
# Writes content/scenes/sablo1.json and content/scenes/menu.json: the gameplay scene (three levels in lanes,
# cover points, panels, HUD, soldier, camera) and the menu. Run from the repository root after editing.
import json
import os

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")
def obj(name, comps=None, children=None, pos=None, rot=None, scale=None, active=None, tag=None, layer=None):
    o={"name":name}
    if tag: o["tag"]=tag
    if layer is not None: o["layer"]=layer
    if active is not None: o["active"]=active
    if pos: o["position"]=pos
    if rot: o["rotation"]=rot
    if scale: o["scale"]=scale
    if comps: o["components"]=comps
    if children: o["children"]=children
    return o
def box(size, color):
    # Props block agents; only the floor is walkable.
    return [{"type":"MeshRenderer","mesh":"Box","color":color},{"type":"BoxCollider","size":size},
            {"type":"NavMeshSource","walkable":False}]
def rect(amin,amax,size,pos=(0,0),pivot=(0.5,0.5)):
    return {"type":"RectTransform","anchorMin":list(amin),"anchorMax":list(amax),"pivot":list(pivot),"sizeDelta":list(size),"anchoredPosition":list(pos)}
def button(name,label,target,method,pos,size=(220,60),amin=(0.5,0.5),amax=(0.5,0.5),active=None):
    return obj(name,[rect(amin,amax,size,pos),{"type":"Image","color":[0.2,0.2,0.25,0.9]},
                     {"type":"Button","onClick":[{"target":target,"method":method}]}],
               [obj("Label",[rect((0,0),(1,1),(0,0)),{"type":"Text","text":label,"fontSize":26,"alignment":"MiddleCenter","color":[1,1,1,1]}])],active=active)
def text(name,t,pos,size=(600,60),fs=28,active=None,amin=(0.5,0.5),amax=(0.5,0.5)):
    return obj(name,[rect(amin,amax,size,pos),{"type":"Text","text":t,"fontSize":fs,"alignment":"MiddleCenter","color":[1,1,1,1]}],active=active)
def panel(name,children,active=False):
    return obj(name,[rect((0,0),(1,1),(0,0)),{"type":"Image","color":[0,0,0,0.6]}],children,active=active)

GM="GameController"
KINDS=["right","left","simple"]
lanes=[-12.0,0.0,12.0]
objectives=["Clear the checkpoint: take out the sentries at every cover.",
            "Push through the depot: clear each cover point.",
            "Hold the yard: clear every cover point to finish."]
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
            ch.append(obj(f"Cover {pi}",box([2.0,2.2,0.4],[0.5,0.5,0.55,1]),pos=[px,1.1,pz+0.9]))
        targets=[obj(f"Target {t}",box([0.6,1.8,0.6],[0.8,0.2,0.2,1]),pos=[px-1.5+1.5*t,0.9,pz+7.0],tag="Enemy") for t in range(2+ (pi%2))]
        ch.append(obj(f"Enemies {pi}",children=targets,active=False))
        pts.append(f"Mode 0/Level {li}/{pname}")
        covers.append(f"Mode 0/Level {li}/Cover {pi}")
        groups.append(f"Mode 0/Level {li}/Enemies {pi}")
    lmc={"type":"LevelManager","player_pos":f"Mode 0/Level {li}/Start","player_cover_pos":pts,"player_covers":covers,
         "objective":objectives[li],"enemies":groups,"enemies_arr_count":[2,3,2] if li!=1 else [2,2,3]}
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
        if c["name"].startswith("Enemies"):
            for t in c["children"]:
                sz=t["components"][1]["size"]; t["scale"]=sz; t["components"][1]["size"]=[1,1,1]

player=obj("Player",[
    {"type":"Rigidbody","mass":70,"isKinematic":True,"useGravity":False,"constraints":["FreezeRotation","FreezePositionY"]},
    {"type":"NavMeshAgent","speed":3.5,"stoppingDistance":0.3,"radius":0.35,"height":1.8},
    {"type":"CapsuleCollider","radius":0.35,"height":1.8,"center":[0,0.9,0]},
    {"type":"Animator","controller":"anim/soldier.json","skeleton":"skeletons/humanoid.json"},
    {"type":"BasicBehaviour","playerCamera":"Main Camera","enabled":False},
    {"type":"MoveBehaviour","enabled":False},
    {"type":"CoverBehaviour","coverSearchDistance":1.5,"coverHeight":0.8,"for_manually_cover":True,"enabled":False},
    {"type":"AimBehaviour","enabled":False},
    {"type":"ShootBehaviour","enabled":False},
    {"type":"PointToPointCover","runSpeed":3.5,"followSpeed":5,"enabled":False},
], pos=[0,0,-20], tag="Player", active=False)

camera=obj("Main Camera",[{"type":"Camera","fieldOfView":60,"nearClipPlane":0.1,"farClipPlane":200},
    {"type":"ThirdPersonOrbitCam","player":"Player","enabled":False}],pos=[0,2,-23],tag="MainCamera")
light=obj("Sun",[{"type":"Light","color":[1,0.96,0.9,1],"intensity":1.1,"ambientIntensity":0.35}],rot=[50,-30,0])

canvas=obj("Canvas",[{"type":"Canvas","referenceResolution":[1280,720],"scaleWithScreenSize":True},rect((0,0),(1,1),(0,0))],[
    panel("ObjectivePanel",[
        text("Title","OBJECTIVE",(0,150),fs=40),
        text("ObjectiveText","",(0,40),size=(900,140),active=False),
        button("OK","OK",GM,"OkObjectiveBtn",(0,-120))]),
    panel("PausePanel",[text("Title","PAUSED",(0,150),fs=40),
        button("Resume","Resume",GM,"ResumeBtnClick",(0,40)),
        button("Replay","Replay",GM,"ReplayBtnClick",(0,-40)),
        button("Menu","Menu",GM,"MainMenuBtnClick",(0,-120))]),
    panel("CompletePanel",[text("Title","LEVEL COMPLETE",(0,150),fs=40),
        button("Next","Next",GM,"NextBtnClick",(0,0)),
        button("Menu","Menu",GM,"MainMenuBtnClick",(0,-90))]),
    panel("FailPanel",[text("Title","MISSION FAILED",(0,150),fs=40),
        button("Replay","Replay",GM,"ReplayBtnClick",(0,0)),
        button("Menu","Menu",GM,"MainMenuBtnClick",(0,-90))]),
    panel("LoadingPanel",[text("Title","Loading...",(0,0),fs=36)]),
    obj("HealthHUD",[rect((0,1),(0,1),(300,30),(170,-40)),{"type":"Image","color":[0.1,0.1,0.1,0.7]}],
        [obj("Fill",[rect((0,0),(1,1),(0,0)),{"type":"Image","color":[0.2,0.85,0.3,1]}])]),
    obj("WeaponHUD",[rect((1,0),(1,0),(260,80),(-150,60)),{"type":"CanvasGroup","alpha":0},{"type":"Image","color":[0.1,0.1,0.1,0.6]}],
        [text("WeaponName","Rifle",(0,12),size=(240,30),fs=22),text("Ammo","30 / 90",(0,-18),size=(240,30),fs=22)]),
    button("PauseButton","II",GM,"PauseBtnClick",(-50,-40),size=(60,60),amin=(1,1),amax=(1,1)),
    button("ChangeWeaponButton","Swap",GM,"Changeweapon",(-150,170),size=(120,60),amin=(1,0),amax=(1,0)),
    button("NextPointButton","Next point",GM,"PointToPointCover",(110,40),size=(180,50),amin=(0,0),amax=(0,0),active=False),
    # Fire acts while held: the press starts holding the trigger, the release lets go.
    obj("FireButton",[rect((1,0),(1,0),(140,140),(-120,250)),{"type":"Image","color":[0.8,0.2,0.2,0.6]},
        {"type":"Button","onPress":[{"target":GM,"method":"ShootButtonDownClick","arg":True}],
         "onRelease":[{"target":GM,"method":"ShootButtonDownClick","arg":False}]}],
        [obj("Label",[rect((0,0),(1,1),(0,0)),{"type":"Text","text":"FIRE","fontSize":28,"alignment":"MiddleCenter","color":[1,1,1,1]}])]),
    obj("HeadShot",[rect((0.5,0.5),(0.5,0.5),(300,60),(0,120)),{"type":"Text","text":"HEADSHOT","fontSize":36,"alignment":"MiddleCenter","color":[1,0.8,0.1,1]}],active=False),
    obj("Countdown",[rect((0.5,0.5),(0.5,0.5),(200,120),(0,200)),{"type":"Text","text":"","fontSize":64,"alignment":"MiddleCenter","color":[1,1,1,1]},
        {"type":"StartCountdown","countdown":"Canvas/Countdown","timeToStart":3.0,"countdownTick":"sounds/countdown_tick.wav","startTick":"sounds/start.wav","player":"Player","enabled":False}]),
])
# ChangeWeaponButton is bound to the on-screen controls, not to the level flow.
gc=obj("GameController",[
    {"type":"GamePlayManager","modes":["Mode 0"],"objective_popup":"Canvas/ObjectivePanel","objective_txt":"Canvas/ObjectivePanel/ObjectiveText",
     "playerobj":"Player","orbitCam":"Main Camera","start_count_downtime":"Canvas/Countdown","pausepanel":"Canvas/PausePanel",
     "complete_panel":"Canvas/CompletePanel","fail_panel":"Canvas/FailPanel","loading_panel":"Canvas/LoadingPanel",
     "healthhud":"Canvas/HealthHUD","pausebtn":"Canvas/PauseButton","changeweapon_btn":"Canvas/ChangeWeaponButton","weaponhud":"Canvas/WeaponHUD"},
    {"type":"DemoSceneManagement","shootBehaviour":"Player","aimBehaviour":"Player","fire_btn":"Canvas/FireButton","orbitCam":"Main Camera",
     "pointToPoint":"Player","headshot_marker":"Canvas/HeadShot"}],tag="GameController")
scene={"settings":{"navigation":{"agentRadius":0.35,"agentHeight":1.8,"agentClimb":0.3,"agentSlope":45,"cellSize":0.2,"cellHeight":0.1}},"objects":[gc,camera,light,arena,mode,player,canvas]}
json.dump(scene,open(os.path.join(SCENES, "sablo1.json"), "w"),indent=1)
menu={"settings":{},"objects":[
  obj("AdsManager",[{"type":"AdsManager"}]),
  obj("MenuManager",[{"type":"menuManager","exitUI":"Canvas/ExitPanel"}]),
  obj("Main Camera",[{"type":"Camera","fieldOfView":60}],pos=[0,2,-6],tag="MainCamera"),
  obj("Sun",[{"type":"Light","intensity":1.0}],rot=[50,-30,0]),
  obj("Canvas",[{"type":"Canvas","referenceResolution":[1280,720],"scaleWithScreenSize":True},rect((0,0),(1,1),(0,0))],[
    text("Title","PEEKSHOT",(0,160),fs=64),
    button("Play","PLAY","MenuManager","PlayBtnClick",(0,-20),size=(260,80)),
    button("RateUs","RATE US","MenuManager","RateUsBtnClick",(-280,-140)),
    button("MoreGames","MORE GAMES","MenuManager","MoreGamesBtnClick",(0,-140)),
    button("Quit","QUIT","MenuManager","ExitGamePanel",(280,-140)),
    obj("ExitPanel",[rect((0.5,0.5),(0.5,0.5),(520,260)),{"type":"Image","color":[0.08,0.08,0.1,0.95]}],[
      text("Question","Quit the game?",(0,60),fs=34),
      button("Yes","YES","MenuManager","Yes",(-120,-50)),
      button("No","NO","MenuManager","No",(120,-50))],active=False)])]}
json.dump(menu,open(os.path.join(SCENES, "menu.json"), "w"),indent=1)
