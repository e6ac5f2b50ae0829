#!/usr/bin/env python3
# The gameplay scene's interface: its canvas (objective, pause, complete, fail and loading panels, the health HUD,
# the weapon display, the touch controls, the countdown, the settings panel), the HUD's style and the world-space
# pickup prompt. make_scenes.py puts them in "Sablo 1"; the time trial takes them from there.
import json
import os

import make_shop
from make_settings import settings_panel
from scene_parts import obj, rect
from ui_style import (HUD_AMBER, HUD_SLATE, MIN_BUTTON, PANEL_SHADE, SAFE_BOTTOM, button, hud_components, panel,
                      screen_canvas, style_button, style_panel, text)

GM="GameController"
FIRE_RED=[0.75,0.12,0.08,0.9]  # white on it keeps 5:1 even over a white sky
MAG_ROUNDS=30  # round images on the magazine display: the largest magazine
def weapon_hud():
    """The weapon display (icon, one image per round, "mag/reserve"): a direct child of the canvas, beside the health
    HUD, so that the player's death hides it with the rest; its group is the level flow's weapon HUD, hidden during
    the briefing. The display's manager sits on "ScreenHUD" and is given the display's parts."""
    rounds=[obj(f"Round {k}",[rect((0,0.5),(0,0.5),(6,18),(4+k*8,0),pivot=(0,0.5)),{"type":"Image","color":[1,1,1,1],"raycastTarget":False}])
            for k in range(MAG_ROUNDS)]
    data=obj("Data",[rect((0,0),(1,0),(0,60),(0,30),pivot=(0.5,0.5))],[
        obj("Mag",[rect((0,0.5),(0,0.5),(MAG_ROUNDS*8,20),(10,6),pivot=(0,0.5))],rounds),
        obj("Label",[rect((1,0.5),(1,0.5),(120,30),(-64,6)),{"type":"Text","text":"0/0","fontSize":24,"alignment":"MiddleRight","color":[1,1,1,1]}])])
    # While a reload runs, "RELOADING" and a filling bar cover the rounds (ReloadCue, on the display itself).
    reloading=obj("Reloading",[rect((0,0),(1,0),(-16,56),(0,32)),{"type":"Image","color":[0.05,0.05,0.06,0.96],"raycastTarget":False}],[
        obj("Bar",[rect((0,0),(1,0),(-12,8),(0,6)),{"type":"Image","color":HUD_AMBER,"imageType":"Filled","raycastTarget":False}]),
        obj("Label",[rect((0,0),(1,1),(0,4)),{"type":"Text","text":"RELOADING","fontSize":26,"alignment":"MiddleCenter","color":HUD_AMBER}])],active=False)
    hud=obj("WeaponHUD",[rect((1,0),(1,0),(380,130),(-210,SAFE_BOTTOM+75)),{"type":"CanvasGroup","alpha":0},
                         {"type":"Image","color":[0.08,0.08,0.1,0.55]},
                         # A tap on the display reloads: a phone has no reload key.
                         {"type":"Button","onClick":[{"target":GM,"method":"ReloadBtnClick"}]},
                         {"type":"ReloadCue","soldier":"Player","cue":"Canvas/WeaponHUD/Reloading","bar":"Canvas/WeaponHUD/Reloading/Bar"}],[
        obj("Weapon",[rect((0.5,1),(0.5,1),(160,64),(0,-36)),{"type":"Image","color":[1,1,1,1],"raycastTarget":False}]),data,reloading])
    manager=obj("ScreenHUD",[rect((0,0),(1,1),(0,0)),{"type":"WeaponUIManager","weaponHud":"Canvas/WeaponHUD/Weapon",
        "bulletMag":"Canvas/WeaponHUD/Data/Mag","totalBulletsHud":"Canvas/WeaponHUD/Data/Label"}])
    return [hud,manager]
def pickup_prompt():
    return obj("PickupHUD",[{"type":"Canvas","renderMode":"WorldSpace"},rect((0.5,0.5),(0.5,0.5),(220,40))],[
        obj("Label",[rect((0,0),(1,1),(0,0)),{"type":"Text","text":"Pick","fontSize":26,"alignment":"MiddleCenter","color":[1,1,1,1]}])],
        scale=[0.01,0.01,0.01],active=False)
def style_hud(canvas):
    for c in canvas["children"]:
        comps=hud_components(c)
        if c["name"].endswith("Panel") and "Image" in comps:
            comps["Image"]["color"]=PANEL_SHADE; style_panel(c)
        elif c["name"]=="WeaponHUD": comps["Image"]["sprite"]="ui_button"; comps["Image"]["color"]=HUD_SLATE
        elif c["name"]=="FireButton": style_button(c,FIRE_RED,"ui_round",32)
        elif c["name"]=="PauseButton": style_button(c,min_width=MIN_BUTTON)
        elif "Button" in comps: style_button(c)
    # The fire button sits where a right thumb rests, above the weapon display, the swap button beside it; the
    # whole cluster keeps clear of the banner's strip.
    place={"FireButton":[-110,SAFE_BOTTOM+250],"ChangeWeaponButton":[-300,SAFE_BOTTOM+205],"PauseButton":[-64,-60],
           "NextPointButton":[140,SAFE_BOTTOM+70]}
    for c in canvas["children"]:
        if c["name"] in place: hud_components(c)["RectTransform"]["anchoredPosition"]=place[c["name"]]
    hud_components(next(c for c in canvas["children"] if c["name"]=="FireButton"))["RectTransform"]["sizeDelta"]=[160,160]
def add_feedback(canvas):
    """The threat warnings and the hit marker draw over the view from the canvas."""
    canvas["components"]+= [{"type":"ThreatWarning"},{"type":"HitMarker"}]
def hurt_indicator():
    """The hurt indicator: a red wedge at the screen's edge, turned and moved toward the shooter (HurtHUD)."""
    return obj("HurtIndicator",[rect((0.5,0.5),(0.5,0.5),(300,76)),
                                {"type":"Image","sprite":"hurt_wedge","color":[1.0,0.12,0.08,1.0],"raycastTarget":False}])
def wedge_png():
    # 256 x 64: an arc bowed toward the edge, thickest and brightest in the middle, with a point at its crest.
    w,h=256,64; px=bytearray(w*h*4)
    for y in range(h):
        for x in range(w):
            u=(x-127.5)/127.5; top=8+22*u*u; a=0.0
            if top<=y<=top+24: a=(1-abs(u)**3)*(1-0.55*(y-top)/24)
            if y<top and y>=2 and abs(x-127.5)<=(y-2)*1.6: a=max(a,0.95)
            i=(y*w+x)*4; px[i:i+4]=bytes((255,255,255,int(max(0,min(1,a))*255)))
    return make_shop.png(w,h,px)
def write_assets(root):
    with open(os.path.join(root,"templates","hurt_indicator.json"),"w") as f:
        json.dump(hurt_indicator(),f,indent=1); f.write("\n")
    with open(os.path.join(root,"textures","hurt_wedge.png"),"wb") as f: f.write(wedge_png())
def hud_canvas():
    # The panels come after the HUD: they draw over it (and, as modal layers, over the immediate-mode marks).
    canvas=obj("Canvas",[screen_canvas(),rect((0,0),(1,1),(0,0))],[
    # The soldier's health HUD (PlayerHealth): full screen so that the critical frame covers the view and hurt
    # indicators turn about its centre; the bar sits top left, the placeholder trailing behind the bar.
    obj("HealthHUD",[rect((0,0),(1,1),(0,0))],[
        obj("Bloodframe",[rect((0,0),(1,1),(0,0)),{"type":"Image","color":[0.75,0.0,0.0,0.35],"raycastTarget":False},
                          {"type":"BlinkHUD","blinkFadeStep":1.0}]),
        obj("HealthBar",[rect((0,1),(0,1),(300,30),(170,-40)),{"type":"Image","color":[0.1,0.1,0.1,0.7],"raycastTarget":False}],[
            obj("Placeholder",[rect((0,0),(0,1),(300,0),pivot=(0,0.5)),{"type":"Image","color":[0.95,0.85,0.3,1],"raycastTarget":False}]),
            obj("Bar",[rect((0,0),(0,1),(300,0),pivot=(0,0.5)),{"type":"Image","color":[0.2,0.85,0.3,1],"raycastTarget":False}]),
            obj("LabelBack",[rect((1,0),(1,1),(64,6),(38,0)),{"type":"Image","color":[0.05,0.05,0.06,0.92],"raycastTarget":False}]),
            obj("Label",[rect((1,0),(1,1),(64,6),(38,0)),{"type":"Text","text":"100","fontSize":22,"alignment":"MiddleCenter","color":[1,1,1,1]}])])]),
    *weapon_hud(),
    button("PauseButton","II",GM,"PauseBtnClick",(-50,-40),size=(60,60),amin=(1,1),amax=(1,1)),
    button("ChangeWeaponButton","Swap",GM,"Changeweapon",(-150,170),size=(120,60),amin=(1,0),amax=(1,0)),
    button("NextPointButton","Next point",GM,"PointToPointCover",(110,40),size=(180,50),amin=(0,0),amax=(0,0),active=False),
    # Fire acts while held: the press starts holding the trigger, the release lets go.
    obj("FireButton",[rect((1,0),(1,0),(140,140),(-120,300)),{"type":"Image","color":[0.8,0.2,0.2,0.6]},
        {"type":"Button","onPress":[{"target":GM,"method":"ShootButtonDownClick","arg":True}],
         "onRelease":[{"target":GM,"method":"ShootButtonDownClick","arg":False}]}],
        [obj("Label",[rect((0,0),(1,1),(0,0)),{"type":"Text","text":"FIRE","fontSize":28,"alignment":"MiddleCenter","color":[1,1,1,1]}])]),
    obj("HeadShot",[rect((0.5,0.5),(0.5,0.5),(300,60),(0,120)),{"type":"Text","text":"HEADSHOT","fontSize":36,"alignment":"MiddleCenter","color":[1,0.8,0.1,1]}],active=False),
    panel("ObjectivePanel",[
        text("Title","OBJECTIVE",(0,200),fs=40),
        text("ObjectiveText","",(0,90),size=(900,140),active=False),
        button("OK","OK",GM,"OkObjectiveBtn",(0,-60),size=(260,60))]),
    panel("PausePanel",[text("Title","PAUSED",(0,265),fs=40),
        button("Resume","Resume",GM,"ResumeBtnClick",(0,165),size=(300,60)),
        button("Replay","Replay",GM,"ReplayBtnClick",(0,53),size=(300,60)),
        button("Menu","Menu",GM,"MainMenuBtnClick",(0,-59),size=(300,60)),
        button("Settings","Settings","Settings","OpenSettingsBtn",(0,-171),size=(300,60))]),
    panel("CompletePanel",[text("Title","LEVEL COMPLETE",(0,200),fs=40),
        button("Next","Next",GM,"NextBtnClick",(0,20),size=(300,60)),
        button("Menu","Menu",GM,"MainMenuBtnClick",(0,-92),size=(300,60))]),
    panel("FailPanel",[text("Title","MISSION FAILED",(0,200),fs=40),
        button("Replay","Replay",GM,"ReplayBtnClick",(0,20),size=(300,60)),
        button("Menu","Menu",GM,"MainMenuBtnClick",(0,-92),size=(300,60))]),
    panel("LoadingPanel",[text("Title","Loading...",(0,0),fs=36)]),
    settings_panel(),
    # The start countdown's seconds, over the objective panel and the view alike (it takes no touch).
    obj("Countdown",[rect((0.5,0.5),(0.5,0.5),(240,130),(0,-180)),{"type":"Text","text":"","fontSize":96,"alignment":"MiddleCenter","color":HUD_AMBER},
        {"type":"ModalLayer","takesPointer":False},
        {"type":"StartCountdown","countdown":"Canvas/Countdown","timeToStart":3.0,"countdownTick":"sounds/countdown_tick.wav","startTick":"sounds/start.wav","player":"Player","enabled":False}]),
])
    make_shop.add_level_reward(canvas)
    style_hud(canvas)
    add_feedback(canvas)
    return canvas
