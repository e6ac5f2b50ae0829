#!/usr/bin/env python3
# Writes content/scenes/sablo1.json and content/scenes/menu.json: the gameplay scene (the levels of
# make_levels.py, panels, HUD, soldier, camera) and the menu. Run from the repository root after editing.
import json
import os

import level_soldiers
import make_ai_range
import make_levels
import make_menu
import make_shop
import make_time_trial
import make_hud
from make_hud import hud_canvas, pickup_prompt
from make_levels import (HAND_PATH, barrel, bone_chain, character_components, container, crate_stack, held_gun,
                         sandbags, textured, tower)
from make_settings import settings_object
from scene_parts import obj, rect
from ui_style import fade_canvas

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")
# --- the soldier's guns: models held in the right hand ---------------------------------------------------------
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
            "custom_enemy":True,**ARM_CORRECTIONS}
# The soldier's arm corrections after the animation (local Euler degrees, checked on the soldier model in play):
# aiming a pistol the left upper arm turns in so that the left hand comes under the right; crouched in cover
# the right hand tips the gun up, clear of the cover; holding a rifle low the left arm comes forward toward it.
ARM_CORRECTIONS={"LeftArmShortAim":[0,22,0],"RightHandCover":[-75,0,0],"LeftArmLongGuard":[-20,20,0]}

def frame_camera(camera):
    """Over the right shoulder: the soldier stands left of the middle, which is left to the target. The pivot
    stands high (2.05 m over the soldier's feet): with the peek's close camera offsets (0.2 m above the pivot,
    1.7-2 m behind) the soldier's head then stays below the middle fifth of the screen, where the crosshair and
    the target are, whichever enemy of a point he aims at."""
    cam=next(c for c in camera["components"] if c["type"]=="ThirdPersonOrbitCam")
    cam.setdefault("pivotOffset",[0,2.05,0]); cam.setdefault("camOffset",[0.85,0,-2.5])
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

ATMOSPHERE={"type":"Atmosphere","skyTop":[0.22,0.42,0.72,1],"skyHorizon":[0.78,0.8,0.8,1],"ground":[0.45,0.4,0.33,1],
            "fogStart":30,"fogEnd":110}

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
]+dress_weapons(weapon_items())+[level_soldiers.player_aim_target()], pos=[0,0,-20], tag="Player", layer=PLAYER_LAYER, active=False)

# The orbit camera moves "Main Camera"; the lens is its child "View", which shakes a little on each of the
# soldier's shots (the shot ray leaves from "Main Camera", so the shake moves only the picture).
camera=obj("Main Camera",[{"type":"ThirdPersonOrbitCam","player":"Player"}],[
    obj("View",[{"type":"Camera","fieldOfView":60,"nearClipPlane":0.1,"farClipPlane":200},
                {"type":"PlayerRecoilShake","shakeDuration":0.12,"shakeMagnitude":0.035,"returnSpeed":12}])],
    pos=[0,2,-23],tag="MainCamera")
light=obj("Sun",[{"type":"Light","color":[1,0.95,0.85,1],"intensity":1.15,"ambientIntensity":0.4,"shadowDistance":45},
                 ATMOSPHERE],rot=[48,-35,0])

canvas=hud_canvas()
make_hud.write_assets(os.path.join(SCENES,".."))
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
     "handedControls":["Canvas/FireButton","Canvas/ChangeWeaponButton","Canvas/NextPointButton"]},
    level_soldiers.alert_relay()],[pickup_prompt()],tag="GameController")
mode,arena=make_levels.build()
scene={"settings":{"navigation":{"agentRadius":0.35,"agentHeight":1.8,"agentClimb":0.3,"agentSlope":45,"cellSize":0.2,"cellHeight":0.1}},"objects":[gc,camera,light,arena,mode,player,dress_shot_effects(shot_effects()),canvas,settings_object(),fade_canvas(0)]}
scene["objects"].append(make_shop.loadout({"Pistol":"Player/Pistol","Rifle":"Player/Assault Rifle",
                                            "Sniper":"Player/Burst Rifle","Shotgun":"Player/Burst Rifle"}))
# Compact: the scene is shipped to browsers too, and read at every level start.
json.dump(scene,open(os.path.join(SCENES, "sablo1.json"), "w"),separators=(",",":"))
make_menu.write(menu_backdrop(), ATMOSPHERE)
make_shop.main()
make_time_trial.main()
make_ai_range.main()
# The scenario that plays the first soldier group through input.
(sl,sp),(sc,_)=min(make_levels.SOLDIER_PLAN.items())
level_soldiers.write_fight_scenario(sl,sp,sc,sp==len(make_levels.LEVELS[sl]["points"])-1)
