#!/usr/bin/env python3
# The menu scene (content/scenes/menu.json): the ad and analytics services, the menu manager, the title, PLAY,
# the shop and demo entries, the row of small buttons, the quit confirmation, the settings panel, the shop
# screen and the fade. make_scenes.py writes it with the backdrop it builds from the game's props.
import json
import os

import make_ai_range
import make_shop
import make_time_trial
from make_settings import settings_object, settings_panel
from scene_parts import obj, rect
from ui_style import HUD_SLATE, button, fade_canvas, hud_components, style_button, text

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")
def make_menu():
    # The menu scene. Layout (canvas units from the centre of a 1280 x 720 screen): title, Play, a free slot
    # below Play for the Shop button (0,-55), the row of secondary entries at -150 ("AI Range" at (-150,-150),
    # "Time Trial" at (150,-150)), the row of small buttons at -250, and the banner docked below it.
    return {"settings":{},"objects":[
  obj("AdsManager",[{"type":"AdsManager","AppSdkKey":"local-test-sdk-key","AppOpenKey":"app-open-test",
      "use_banner":True,"BannerPosition":"BottomCenter","bannerAdUnitId":"banner-test",
      "use_rec_banner":False,"mrec_BannerPosition":"TopRight","mrec_bannerAdUnitId":"mrec-test",
      "use_interstitial":True,"InterstitialAdUnitId":"interstitial-test",
      "use_rewarded_video":True,"RewardedAdUnitId":"rewarded-test"}]),
  obj("Analytics",[{"type":"AnalyticsInitialize"}]),
  obj("MenuManager",[{"type":"menuManager","exitUI":"Canvas/ExitPanel"}]),
  settings_object(),
  obj("Main Camera",[{"type":"Camera","fieldOfView":60}],pos=[0,2,-6],tag="MainCamera"),
  obj("Sun",[{"type":"Light","intensity":1.0}],rot=[50,-30,0]),
  obj("Canvas",[{"type":"Canvas","referenceResolution":[1280,720],"scaleWithScreenSize":True},rect((0,0),(1,1),(0,0))],[
    text("Title","PEEKSHOT",(0,220),fs=64),
    button("Play","PLAY","MenuManager","PlayBtnClick",(0,70),size=(300,90)),
    at(make_shop.shop_button(),(0,-55)),
    button("RateUs","RATE US","MenuManager","RateUsBtnClick",(-390,-250)),
    button("MoreGames","MORE GAMES","MenuManager","MoreGamesBtnClick",(-130,-250)),
    button("SettingsButton","SETTINGS","Settings","OpenSettingsBtn",(130,-250)),
    button("Quit","QUIT","MenuManager","ExitGamePanel",(390,-250)),
    at(make_ai_range.menu_button(),(-150,-150),centred=True),
    at(make_time_trial.menu_button(),(150,-150),centred=True),
    obj("ExitPanel",[rect((0.5,0.5),(0.5,0.5),(520,260)),{"type":"Image","color":[0.08,0.08,0.1,0.95]},{"type":"ModalLayer"}],[
      text("Question","Quit the game?",(0,60),fs=34),
      button("Yes","YES","MenuManager","Yes",(-120,-50)),
      button("No","NO","MenuManager","No",(120,-50))],active=False),
    settings_panel()]),
  make_shop.shop_screen(),
  fade_canvas(1)]}
def at(o,pos,centred=False):
    # Places a menu entry made elsewhere in this menu's layout (centred: measured from the screen's centre).
    for c in o["components"]:
        if c["type"]=="RectTransform":
            c["anchoredPosition"]=list(pos)
            if centred: c["anchorMin"]=c["anchorMax"]=c["pivot"]=[0.5,0.5]
    return o
def dress_menu(menu, backdrop, atmosphere):
    """The menu stands in front of a place of the game (`backdrop`: the objects put behind the menu, under the
    sky and fog of `atmosphere`)."""
    objs=menu["objects"]
    for o in objs:
        if o["name"]=="Sun":
            o["components"][0].update({"color":[1,0.95,0.85,1],"intensity":1.1,"ambientIntensity":0.4,"shadowDistance":30})
            o["components"].append(dict(atmosphere,fogStart=15,fogEnd=70))
        if o["name"]=="Main Camera": o["rotation"]=[8,0,0]
        if o["name"]=="Canvas":
            for c in o["children"]:
                comps=hud_components(c)
                if "Button" in comps and "Image" in comps:
                    # Accent buttons (the shop's) keep their colour; the rest take the HUD's slate.
                    col=comps["Image"].get("color",[0,0,0,1])
                    style_button(c, colour=col if col[0]>=0.5 else HUD_SLATE, font=26)
    objs[2:2]=backdrop
def write(backdrop, atmosphere):
    menu=make_menu()
    dress_menu(menu, backdrop, atmosphere)
    json.dump(menu,open(os.path.join(SCENES, "menu.json"), "w"),indent=1)
