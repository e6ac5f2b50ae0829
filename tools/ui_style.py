#!/usr/bin/env python3
# The interface's building blocks and its one look: buttons, texts and panels, the style every panel, bar and
# button takes (thumb-sized controls), and the full-screen scene fade. Used by the HUD, menu and settings builders.
from scene_parts import obj, rect

# Every screen canvas is laid out in units of a 720-line screen: the height always holds 720 units and the width
# is what the screen's shape gives (960 at 4:3, 1280 at 16:9, 1560 at 19.5:9), so edge-anchored controls use a
# wide screen's width and nothing shrinks on it.
def screen_canvas(sorting=None):
    c={"type":"Canvas","referenceResolution":[1280,720],"scaleWithScreenSize":True,"matchWidthOrHeight":1}
    if sorting is not None: c["sortingOrder"]=sorting
    return c
# The banner is docked at the bottom from the menu on, in every scene: the strip it may take is kept free of
# controls in every layout (its 50 points are at most 89 of these units high).
SAFE_BOTTOM=100
MIN_BUTTON=96
BOX_COLOUR=[0.1,0.11,0.14,1]  # a panel's box: opaque, nothing behind it reads through
def button(name,label,target,method,pos,size=(220,60),amin=(0.5,0.5),amax=(0.5,0.5),active=None):
    return obj(name,[rect(amin,amax,size,pos),{"type":"Image","color":[0.2,0.22,0.27,1]},
                     {"type":"Button","onClick":[{"target":target,"method":method}]}],
               [obj("Label",[rect((0,0),(1,1),(0,0)),{"type":"Text","text":label,"fontSize":26,"alignment":"MiddleCenter","color":[1,1,1,1]}])],active=active)
def text(name,t,pos,size=(600,60),fs=28,active=None,amin=(0.5,0.5),amax=(0.5,0.5)):
    return obj(name,[rect(amin,amax,size,pos),{"type":"Text","text":t,"fontSize":fs,"alignment":"MiddleCenter","color":[1,1,1,1]}],active=active)
def panel(name,children,active=False):
    # A panel in front of the game: drawn over every mark of the view, and the only thing that takes touches.
    return obj(name,[rect((0,0),(1,1),(0,0)),{"type":"Image","color":[0,0,0,0.6]},{"type":"ModalLayer"}],children,active=active)
# --- the HUD's style: one look for every panel, bar and button; thumb-sized controls ------------------------------
# The canvas is laid out for 1280x720 and scales with the screen's height, so 96 units are 144 pixels on a phone's
# 1080 lines: about 9 mm at the density of a 6.5-inch phone. Every button is at least that tall.
HUD_SLATE=[0.09,0.11,0.14,0.82]; HUD_AMBER=[1.0,0.72,0.2,1]
# The shade of a panel over the game: dark enough that nothing behind it reads, light enough to show where
# the player is.
PANEL_SHADE=[0.03,0.04,0.06,0.88]
PANEL_BUTTON=[0.16,0.19,0.24,1]
def luminance(c):
    def lin(v): return v/12.92 if v<=0.04045 else ((v+0.055)/1.055)**2.4
    return 0.2126*lin(c[0])+0.7152*lin(c[1])+0.0722*lin(c[2])
DARK_TEXT=[0.05,0.05,0.06,1]; LIGHT_TEXT=[1,1,1,1]
def text_on(colour):
    # White on dark faces, near-black on bright ones: either keeps a contrast of at least 4.5:1.
    return DARK_TEXT if luminance(colour)>0.18 else LIGHT_TEXT
def hud_components(o):
    return {c["type"]:c for c in o.get("components",[])}
def style_button(o, colour=HUD_SLATE, sprite="ui_button", font=28, min_width=150):
    comps=hud_components(o)
    comps["Image"]["sprite"]=sprite; comps["Image"]["color"]=colour
    rt=comps["RectTransform"]; w,h=rt["sizeDelta"]
    rt["sizeDelta"]=[max(w,min_width),max(h,MIN_BUTTON)]
    if sprite=="ui_round": rt["sizeDelta"]=[max(rt["sizeDelta"])]*2
    for k in o.get("children",[]):
        t=hud_components(k).get("Text")
        if t: t["fontSize"]=max(t.get("fontSize",font),font); t["color"]=text_on(colour)
def style_panel(p):
    buttons=[c for c in p.get("children",[]) if "Button" in hud_components(c)]
    for b in buttons: style_button(b, PANEL_BUTTON)  # opaque: nothing of the view reads through a panel's button
    # Re-space the panel's buttons so that taller ones keep a gap, from the first one down.
    buttons.sort(key=lambda b:-hud_components(b)["RectTransform"]["anchoredPosition"][1])
    for i,b in enumerate(buttons[1:],1):
        prev=hud_components(buttons[i-1])["RectTransform"]["anchoredPosition"][1]
        rt=hud_components(b)["RectTransform"]; x,y=rt["anchoredPosition"]
        rt["anchoredPosition"]=[x,min(y,prev-(MIN_BUTTON+16))]
    for c in p.get("children",[]):
        t=hud_components(c).get("Text")
        if t and c["name"]=="Title": t["fontSize"]=48; t["color"]=HUD_AMBER
# --- scene fade (both scenes) ---------------------------------------------------------------------------------
def fade_canvas(next_level):
    # The full-screen fade on a canvas of its own above the scene's interface (the ad overlay stays above it).
    return obj("Fade",[screen_canvas(1000),rect((0,0),(1,1),(0,0))],[
        obj("FadeImage",[rect((0,0),(1,1),(0,0)),{"type":"Image","color":[0,0,0,1],"raycastTarget":False},
                         {"type":"SceneFadeInOut","fadeSpeed":1.5,"nextLevel":next_level}])])
