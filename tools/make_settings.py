#!/usr/bin/env python3
# The settings panel (opened from the menu and from the pause panel) and the "Settings" object that runs it.
# Nine rows in three columns, each a thumb-sized control: controls (sensitivity, aim assist, peeking),
# handedness, sound and the graphics preset, and the three graphics choices (shadows, render scale, effects).
from scene_parts import obj, rect
from ui_style import BOX_COLOUR, MIN_BUTTON, SAFE_BOTTOM, button, text

BOX="Canvas/SettingsPanel/Box/"
ROW_W=300; COLUMNS=(-320,0,320); ROWS=(93,-15,-123)  # row centres in the box (canvas units)

def slider(name,caption,pos,lo,hi,whole,value,extra=None):
    """A row that is one slider: its caption and value above a track; the whole row takes the finger."""
    p=BOX+name
    return obj(name,[rect((0.5,0.5),(0.5,0.5),(ROW_W,MIN_BUTTON),pos),{"type":"Image","color":[0.16,0.18,0.23,1]},
                     {"type":"Slider","minValue":lo,"maxValue":hi,"wholeNumbers":whole,"value":value,
                      "fillRect":p+"/Track/Fill","handleRect":p+"/Track/Handle"}]+(extra or []),[
        obj("Caption",[rect((0,1),(0,1),(200,40),(112,-26)),{"type":"Text","text":caption,"fontSize":22,"alignment":"MiddleLeft","color":[1,1,1,1]}]),
        obj("value",[rect((1,1),(1,1),(90,40),(-55,-26)),{"type":"Text","text":"","fontSize":22,"alignment":"MiddleRight","color":[1,1,1,1]}]),
        obj("Track",[rect((0,0),(1,0),(-28,12),(0,26)),{"type":"Image","color":[0.32,0.34,0.4,1],"raycastTarget":False}],[
            obj("Fill",[rect((0,0),(0,1),(0,0),pivot=(0,0.5)),{"type":"Image","color":[0.4,0.68,1.0,1],"raycastTarget":False}]),
            obj("Handle",[rect((0,0.5),(0,0.5),(22,40)),{"type":"Image","color":[0.95,0.95,0.95,1],"raycastTarget":False}])])])
def row_button(name,label,method,pos):
    return button(name,label,"Settings",method,pos,size=(ROW_W,MIN_BUTTON))
def settings_panel():
    # Opened by a Settings button (menu, pause panel) through the "Settings" object's SettingsPanel. The box stands
    # in the part of the screen the banner leaves free.
    c1,c2,c3=COLUMNS; r1,r2,r3=ROWS
    return obj("SettingsPanel",[rect((0,0),(1,1),(0,0)),{"type":"Image","color":[0,0,0,0.8]},{"type":"ModalLayer"}],[
        obj("Box",[rect((0.5,0.5),(0.5,0.5),(960,500),(0,SAFE_BOTTOM/2)),{"type":"Image","color":BOX_COLOUR}],[
            text("Title","SETTINGS",(-150,197),size=(600,70),fs=40),
            button("Close","CLOSE","Settings","CloseSettingsBtn",(375,197),size=(190,MIN_BUTTON)),
            slider("Sensitivity","Aiming sensitivity",(c1,r1),10,150,True,60,[{"type":"SliderHandler"}]),
            row_button("AimAssist","Aim assist: Default","AimAssistBtn",(c1,r2)),
            row_button("PeekMode","Peek: Hold","PeekModeBtn",(c1,r3)),
            row_button("LeftHanded","Left-handed: Off","LeftHandedBtn",(c2,r1)),
            slider("Volume","Master volume",(c2,r2),0,1,False,1),
            row_button("Quality","Graphics: High","GraphicsQualityBtn",(c2,r3)),
            row_button("Shadows","Shadows: High","ShadowQualityBtn",(c3,r1)),
            slider("RenderScale","Render scale",(c3,r2),50,100,True,100),
            row_button("Effects","Effects: On","EffectsBtn",(c3,r3))])],active=False)
def settings_object():
    return obj("Settings",[{"type":"SettingsPanel","panel":"Canvas/SettingsPanel",
        "aimAssistText":BOX+"AimAssist/Label","peekModeText":BOX+"PeekMode/Label",
        "leftHandedText":BOX+"LeftHanded/Label","volumeSlider":BOX+"Volume","volumeText":BOX+"Volume/value",
        "qualityText":BOX+"Quality/Label","shadowText":BOX+"Shadows/Label","renderScaleSlider":BOX+"RenderScale",
        "renderScaleText":BOX+"RenderScale/value","effectsText":BOX+"Effects/Label"}])
