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
from ui_style import (BOX_COLOUR, HUD_AMBER, HUD_SLATE, MIN_BUTTON, PANEL_SHADE, SAFE_BOTTOM, button, fade_canvas,
                      hud_components, screen_canvas, style_button, text)

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")
LEFT,RIGHT,CENTRE,TOP_RIGHT=(0,0.5),(1,0.5),(0.5,0.5),(1,1)
SIDE=(240,MIN_BUTTON)
def make_menu():
    # The menu scene, on a canvas 720 units high and as wide as the screen (960 to 1600): the title at the top,
    # PLAY large in the middle with the Shop under it, the demo entries down the left edge, settings and the store
    # pages down the right edge, Quit in the top-right corner; the banner's strip at the bottom stays free, but for
    # the note that shows where a store page is opening.
    return {"settings":{},"objects":[
  obj("AdsManager",[{"type":"AdsManager","AppSdkKey":"local-test-sdk-key","AppOpenKey":"app-open-test",
      "use_banner":True,"BannerPosition":"BottomCenter","bannerAdUnitId":"banner-test",
      "use_rec_banner":False,"mrec_BannerPosition":"TopRight","mrec_bannerAdUnitId":"mrec-test",
      "use_interstitial":True,"InterstitialAdUnitId":"interstitial-test",
      "use_rewarded_video":True,"RewardedAdUnitId":"rewarded-test"}]),
  obj("Analytics",[{"type":"AnalyticsInitialize"}]),
  obj("MenuManager",[{"type":"menuManager","exitUI":"Canvas/ExitPanel","storeNote":"Canvas/StoreNote","storeNoteText":"Canvas/StoreNote/Label"}]),
  settings_object(),
  obj("Main Camera",[{"type":"Camera","fieldOfView":60}],pos=[0,2,-6],tag="MainCamera"),
  obj("Sun",[{"type":"Light","intensity":1.0}],rot=[50,-30,0]),
  obj("Canvas",[screen_canvas(),rect((0,0),(1,1),(0,0))],[
    # The title on a plate of its own, readable over any sky.
    obj("TitlePlate",[rect((0.5,1),(0.5,1),(520,110),(0,-78)),{"type":"Image","sprite":"ui_button","color":HUD_SLATE,"raycastTarget":False}],[
      text("Title","PEEKSHOT",(0,0),size=(500,100),fs=64)]),
    button("Play","PLAY","MenuManager","PlayBtnClick",(0,60),size=(400,140)),
    at(make_shop.shop_button(),CENTRE,(0,-90),(300,MIN_BUTTON)),
    at(make_ai_range.menu_button(),LEFT,(150,100),SIDE),
    at(make_time_trial.menu_button(),LEFT,(150,-12),SIDE),
    button("SettingsButton","SETTINGS","Settings","OpenSettingsBtn",(-150,100),size=SIDE,amin=RIGHT,amax=RIGHT),
    button("RateUs","RATE US","MenuManager","RateUsBtnClick",(-150,-12),size=SIDE,amin=RIGHT,amax=RIGHT),
    button("MoreGames","MORE GAMES","MenuManager","MoreGamesBtnClick",(-150,-124),size=SIDE,amin=RIGHT,amax=RIGHT),
    button("Quit","QUIT","MenuManager","ExitGamePanel",(-110,-64),size=(180,MIN_BUTTON),amin=TOP_RIGHT,amax=TOP_RIGHT),
    # The store page being opened, and where (RATE US, MORE GAMES): shown for a few seconds by the menu.
    obj("StoreNote",[rect((0.5,0),(0.5,0),(640,54),(0,SAFE_BOTTOM+32)),{"type":"Image","color":BOX_COLOUR,"raycastTarget":False}],[
      obj("Label",[rect((0,0),(1,1),(-20,0)),{"type":"Text","text":"","fontSize":20,"alignment":"MiddleCenter","color":[1,1,1,1]}])],active=False),
    obj("ExitPanel",[rect((0,0),(1,1),(0,0)),{"type":"Image","color":PANEL_SHADE},{"type":"ModalLayer"}],[
      obj("Box",[rect((0.5,0.5),(0.5,0.5),(560,300),(0,SAFE_BOTTOM/2)),{"type":"Image","color":BOX_COLOUR}],[
        text("Question","Quit the game?",(0,70),fs=34),
        button("Yes","YES","MenuManager","Yes",(-130,-60),size=(220,MIN_BUTTON)),
        button("No","NO","MenuManager","No",(130,-60),size=(220,MIN_BUTTON))])],active=False),
    settings_panel()]),
  make_shop.shop_screen(),
  fade_canvas(1)]}
def at(o,anchor,pos,size):
    # Places a menu entry made elsewhere in this menu's layout: anchored at a point of the screen, at a size.
    for c in o["components"]:
        if c["type"]=="RectTransform":
            c["anchorMin"]=c["anchorMax"]=list(anchor); c["pivot"]=[0.5,0.5]
            c["anchoredPosition"]=list(pos); c["sizeDelta"]=list(size)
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
                    # PLAY is the one bright button, the first thing to press; the rest take the HUD's slate.
                    if c["name"]=="Play": style_button(c, colour=HUD_AMBER, font=44)
                    else: style_button(c, colour=HUD_SLATE, font=26, min_width=180)
    objs[2:2]=backdrop
def write(backdrop, atmosphere):
    menu=make_menu()
    dress_menu(menu, backdrop, atmosphere)
    json.dump(menu,open(os.path.join(SCENES, "menu.json"), "w"),indent=1)
