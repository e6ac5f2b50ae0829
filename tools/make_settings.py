#!/usr/bin/env python3
# The settings panel (opened from the menu and from the pause panel) and the "Settings" object that runs it.
from scene_parts import obj, rect
from ui_style import button, text

def slider(name,pos,lo,hi,whole,value,extra=None,size=(300,28)):
    p="Canvas/SettingsPanel/Box/"+name
    return obj(name,[rect((0.5,0.5),(0.5,0.5),size,pos),{"type":"Image","color":[0.25,0.25,0.3,1]},
                     {"type":"Slider","minValue":lo,"maxValue":hi,"wholeNumbers":whole,"value":value,
                      "fillRect":p+"/Fill","handleRect":p+"/Handle"}]+(extra or []),[
        obj("Fill",[rect((0,0),(0,1),(0,0),pivot=(0,0.5)),{"type":"Image","color":[0.35,0.6,0.9,1],"raycastTarget":False}]),
        obj("Handle",[rect((0,0.5),(0,0.5),(18,40)),{"type":"Image","color":[0.95,0.95,0.95,1],"raycastTarget":False}]),
        obj("value",[rect((1,0.5),(1,0.5),(90,40),(60,0)),{"type":"Text","text":"","fontSize":24,"alignment":"MiddleCenter","color":[1,1,1,1]}])])
SETTINGS_BOX="Canvas/SettingsPanel/Box/"
def settings_panel():
    # Opened by a Settings button (menu, pause panel) through the "Settings" object's SettingsPanel.
    def label(name,t,pos): return obj(name,[rect((0.5,0.5),(0.5,0.5),(280,40),pos),{"type":"Text","text":t,"fontSize":24,"alignment":"MiddleLeft","color":[1,1,1,1]}])
    return obj("SettingsPanel",[rect((0,0),(1,1),(0,0)),{"type":"Image","color":[0,0,0,0.7]},{"type":"ModalLayer"}],[
        obj("Box",[rect((0.5,0.5),(0.5,0.5),(760,560)),{"type":"Image","color":[0.1,0.1,0.13,0.97]}],[
            text("Title","SETTINGS",(0,225),fs=40),
            label("SensitivityLabel","Aiming sensitivity",(-200,145)),
            slider("Sensitivity",(110,145),10,150,True,60,[{"type":"SliderHandler"}]),
            button("AimAssist","Aim assist: Default","Settings","AimAssistBtn",(0,70),size=(420,56)),
            button("PeekMode","Peek: Hold","Settings","PeekModeBtn",(0,0),size=(420,56)),
            button("LeftHanded","Left-handed: Off","Settings","LeftHandedBtn",(0,-70),size=(420,56)),
            label("VolumeLabel","Master volume",(-200,-145)),
            slider("Volume",(110,-145),0,1,False,1),
            button("Close","CLOSE","Settings","CloseSettingsBtn",(0,-225))])],active=False)
def settings_object():
    return obj("Settings",[{"type":"SettingsPanel","panel":"Canvas/SettingsPanel",
        "aimAssistText":SETTINGS_BOX+"AimAssist/Label","peekModeText":SETTINGS_BOX+"PeekMode/Label",
        "leftHandedText":SETTINGS_BOX+"LeftHanded/Label","volumeSlider":SETTINGS_BOX+"Volume","volumeText":SETTINGS_BOX+"Volume/value"}])
