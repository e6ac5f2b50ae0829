#!/usr/bin/env python3
# The gun shop's content: one record per gun under content/guns/, a procedural icon per gun under
# content/textures/guns/, the gun card template, and the shop screen that make_scenes.py puts in the menu.
# Run it (or make_scenes.py, which runs it) from anywhere after editing.
import json
import os
import struct
import zlib

from scene_parts import obj, rect
from ui_style import DARK_TEXT, MIN_BUTTON, SAFE_BOTTOM, screen_canvas, text_on

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# The record's file name (its asset name, the prefix of its ownership key) differs from gunName on purpose:
# both prefixes are part of the stored format. The rifles come first: on a fresh store the first owned gun of the
# list becomes the selection, so a new player goes in with a rifle.
# asset, gunName, category, gunId, shots per second, magazine, price (coins), upgrade price (gold), max level,
# icon shape, body colour
GUNS = [
    ("rifle_ar7", "AR-7 Ranger", "Rifle", 4, 8.0, 30, 0, 3, 3, "rifle", (0.25, 0.27, 0.22)),
    ("rifle_kestrel", "Kestrel M4", "Rifle", 5, 9.5, 32, 450, 3, 3, "rifle", (0.50, 0.42, 0.28)),
    ("rifle_brute", "Brute LMG", "Rifle", 6, 7.0, 60, 900, 4, 3, "lmg", (0.28, 0.30, 0.34)),
    ("pistol_p9", "P9 Viper", "Pistol", 1, 3.0, 12, 0, 2, 3, "pistol", (0.30, 0.32, 0.36)),
    ("pistol_hawk", "Hawk .45", "Pistol", 2, 2.4, 8, 350, 2, 3, "pistol", (0.55, 0.45, 0.30)),
    ("pistol_stinger", "MK-22 Stinger", "Pistol", 3, 4.2, 17, 600, 3, 3, "pistol", (0.20, 0.40, 0.30)),
    ("sniper_owl", "Owl SR", "Sniper", 7, 0.8, 5, 0, 4, 3, "sniper", (0.32, 0.36, 0.26)),
    ("sniper_longbow", "Longbow .338", "Sniper", 8, 0.6, 7, 800, 4, 5, "sniper", (0.45, 0.38, 0.30)),
    ("shotgun_mule", "Mule 12", "Shotgun", 9, 1.2, 6, 0, 3, 3, "shotgun", (0.42, 0.30, 0.22)),
    ("shotgun_thunder", "Thunder Auto", "Shotgun", 10, 2.0, 8, 700, 3, 3, "shotgun", (0.22, 0.24, 0.28)),
]
GUN_PATHS = [f"guns/{g[0]}.json" for g in GUNS]


# --- icons ----------------------------------------------------------------------------------------------------
def png(width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def rect(self, x0, y0, x1, y1, rgb, a=255):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                i = (y * self.w + x) * 4
                self.px[i:i + 4] = bytes((int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255), a))

    def slant(self, x0, y0, x1, y1, shift, rgb):
        # A parallelogram: each row moves `shift` pixels to the right from top to bottom (grips, stocks).
        rows = max(1, int(y1) - int(y0))
        for r in range(rows):
            dx = shift * r / rows
            self.rect(x0 + dx, y0 + r, x1 + dx, y0 + r + 1, rgb)


def shade(rgb, f):
    return tuple(min(1.0, c * f) for c in rgb)


def icon(shape, body):
    # 256 x 128, drawn side-on facing right, with a dark outline made by drawing each part twice.
    c = Canvas(256, 128)
    dark, metal = shade(body, 0.55), (0.62, 0.64, 0.66)
    parts = []
    if shape == "pistol":
        parts = [("r", 70, 40, 190, 62, metal), ("r", 70, 58, 170, 70, body), ("s", 80, 66, 108, 112, -14, body),
                 ("r", 120, 66, 136, 84, dark)]
    elif shape == "rifle":
        parts = [("r", 90, 48, 236, 56, metal), ("r", 60, 44, 170, 70, body), ("s", 14, 50, 64, 82, 0, dark),
                 ("s", 110, 68, 128, 108, 10, dark), ("s", 78, 68, 94, 98, -8, body), ("r", 120, 36, 150, 44, dark)]
    elif shape == "lmg":
        parts = [("r", 96, 50, 244, 58, metal), ("r", 56, 42, 176, 72, body), ("s", 10, 50, 60, 84, 0, dark),
                 ("r", 110, 72, 150, 104, dark), ("s", 76, 70, 92, 100, -8, body), ("r", 200, 58, 204, 96, metal),
                 ("r", 216, 58, 220, 96, metal)]
    elif shape == "sniper":
        parts = [("r", 100, 52, 250, 58, metal), ("r", 50, 46, 160, 68, body), ("s", 6, 50, 56, 86, 0, dark),
                 ("r", 84, 28, 156, 40, dark), ("r", 96, 40, 104, 46, metal), ("r", 136, 40, 144, 46, metal),
                 ("s", 70, 66, 86, 96, -8, body), ("r", 112, 66, 124, 82, dark)]
    elif shape == "shotgun":
        parts = [("r", 96, 46, 240, 56, metal), ("r", 110, 56, 200, 64, dark), ("r", 60, 44, 150, 66, body),
                 ("s", 10, 50, 64, 84, 0, shade(body, 1.3)), ("s", 74, 64, 90, 96, -8, body)]
    for outline in (True, False):
        for p in parts:
            grow = 3 if outline else 0
            rgb = (0.05, 0.05, 0.06) if outline else p[-1]
            if p[0] == "r":
                c.rect(p[1] - grow, p[2] - grow, p[3] + grow, p[4] + grow, rgb)
            else:
                c.slant(p[1] - grow, p[2] - grow, p[3] + grow, p[4] + grow, p[5], rgb)
    return png(c.w, c.h, c.px)


# --- records --------------------------------------------------------------------------------------------------
def write_records():
    os.makedirs(os.path.join(ROOT, "guns"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "textures", "guns"), exist_ok=True)
    for asset, name, cat, gid, rate, mag, cost, upcost, maxlv, shape, body in GUNS:
        rec = {"type": "GunData", "gunName": name, "gunIcon": "guns/" + asset, "category": cat, "gunId": gid,
               "baseFireRate": rate, "baseMagazineSize": mag, "cost": cost, "maxUpgradeLevel": maxlv,
               "upgradeCost": upcost}
        with open(os.path.join(ROOT, "guns", asset + ".json"), "w") as f:
            json.dump(rec, f, indent=1)
            f.write("\n")
        with open(os.path.join(ROOT, "textures", "guns", asset + ".png"), "wb") as f:
            f.write(icon(shape, body))


# --- interface ------------------------------------------------------------------------------------------------
def label(name, text, pos, size, fs, color=(1, 1, 1, 1), align="MiddleCenter", amin=(0.5, 0.5), amax=(0.5, 0.5)):
    return obj(name, [rect(amin, amax, size, pos),
                      {"type": "Text", "text": text, "fontSize": fs, "alignment": align, "color": list(color)}])


def button(name, text, pos, size, color, bindings=None, fs=24, amin=(0.5, 0.5), amax=(0.5, 0.5)):
    b = {"type": "Button"}
    if bindings:
        b["onClick"] = bindings
    return obj(name, [rect(amin, amax, size, pos), {"type": "Image", "color": list(color)}, b],
               [label("Label", text, (0, 0), (0, 0), fs, text_on(color), amin=(0, 0), amax=(1, 1))])


# Three cards side by side fit the narrowest screen (960 units at 4:3); a card's buttons are thumb-sized.
CARD_W, CARD_H, CARD_STEP = 300, 400, 320


def card_template():
    c = "GunCard"
    item = {"type": "GunItem", "icon": c + "/Icon", "gunNameText": c + "/Name", "fireRateText": c + "/FireRate",
            "magSizeText": c + "/Mag", "costText": c + "/Price/Cost", "selected_gun": c + "/Selected",
            "purchase_btn": c + "/Buy", "select_btn": c + "/Select", "upgrade_btn": c + "/Upgrade",
            "upgradeLevelText": c + "/Level", "gunHolderTransform": c + "/Icon"}
    return obj(c, [rect((0.5, 0.5), (0.5, 0.5), (CARD_W, CARD_H)), {"type": "Image", "color": [0.13, 0.15, 0.19, 0.96]},
                   item], [
        # The selection marker: a green frame behind the card's face and a badge.
        obj("Selected", [rect((0, 0), (1, 1), (0, 0)), {"type": "Image", "color": [0.2, 0.75, 0.3, 1], "raycastTarget": False}], [
            obj("Face", [rect((0, 0), (1, 1), (-10, -10)), {"type": "Image", "color": [0.13, 0.15, 0.19, 1], "raycastTarget": False}]),
            obj("Badge", [rect((0.5, 1), (0.5, 1), (150, 34), (0, -4), pivot=(0.5, 1)),
                          {"type": "Image", "color": [0.2, 0.75, 0.3, 1], "raycastTarget": False}],
                [label("Label", "EQUIPPED", (0, 0), (0, 0), 20, DARK_TEXT, amin=(0, 0), amax=(1, 1))])]),
        obj("Icon", [rect((0.5, 1), (0.5, 1), (200, 100), (0, -28), pivot=(0.5, 1)),
                     {"type": "Image", "raycastTarget": False}]),
        label("Name", "", (0, 50), (280, 36), 28),
        label("FireRate", "", (0, 20), (280, 26), 22, (0.85, 0.88, 0.92, 1)),
        label("Mag", "", (0, -6), (280, 26), 22, (0.85, 0.88, 0.92, 1)),
        label("Level", "", (0, -32), (280, 26), 22, (0.6, 0.85, 1.0, 1)),
        obj("Price", [rect((0.5, 0.5), (0.5, 0.5), (280, 28), (0, -62))],
            [label("Cost", "", (0, 0), (0, 0), 24, (1.0, 0.82, 0.25, 1), amin=(0, 0), amax=(1, 1))]),
        button("Buy", "BUY", (0, -148), (268, MIN_BUTTON), (0.85, 0.6, 0.1, 1), fs=26),
        button("Select", "SELECT", (-68, -148), (132, MIN_BUTTON), (0.2, 0.45, 0.75, 1)),
        button("Upgrade", "UPGRADE", (68, -148), (132, MIN_BUTTON), (0.45, 0.3, 0.7, 1)),
    ])


def write_card_template():
    os.makedirs(os.path.join(ROOT, "templates"), exist_ok=True)
    with open(os.path.join(ROOT, "templates", "gun_card.json"), "w") as f:
        json.dump(card_template(), f, indent=1)
        f.write("\n")


def shop_screen():
    """The shop over the menu: a root object that opens and closes it, and its own canvas drawn on top."""
    root = "ShopScreen"
    cv = root + "/ShopCanvas"
    def cat(name, x):
        b = button(name, name.upper(), (x, -154), (200, MIN_BUTTON), (0.22, 0.25, 0.32, 1),
                   [{"target": cv, "method": "OnCategoryButtonClicked", "arg": name}], amin=(0.5, 1), amax=(0.5, 1))
        # The chosen tab in deep blue: its white label keeps a contrast of 6:1.
        b["components"].append({"type": "CategoryTab", "shop": cv, "category": name, "activeColor": [0.12, 0.36, 0.72, 1]})
        return b
    canvas = obj("ShopCanvas", [
        screen_canvas(10),
        rect((0, 0), (1, 1), (0, 0)),
        {"type": "Image", "color": [0.06, 0.07, 0.09, 1]},
        {"type": "ModalLayer"},  # the menu below takes no touch while the shop is open
        {"type": "GunShopUI", "gunItemParent": cv + "/Cards", "gunItemTemplate": "templates/gun_card.json",
         "allGuns": GUN_PATHS, "currencyText": cv + "/Coins", "currentCategory": 0, "cardStep": [CARD_STEP, 0]},
        {"type": "ShopMessage", "box": cv + "/Message", "label": cv + "/Message/Label", "seconds": 2.5}], [
        label("Title", "GUN SHOP", (0, -54), (360, 60), 44, amin=(0.5, 1), amax=(0.5, 1)),
        button("Back", "< BACK", (106, -54), (180, MIN_BUTTON), (0.3, 0.3, 0.36, 1),
               [{"target": root, "method": "BackBtnClick"}], amin=(0, 1), amax=(0, 1)),
        label("Coins", "", (-140, -36), (240, 36), 28, (1.0, 0.82, 0.25, 1), "MiddleRight", amin=(1, 1), amax=(1, 1)),
        obj("Gold", [rect((1, 1), (1, 1), (240, 32), (-140, -72)),
                     {"type": "Text", "text": "", "fontSize": 24, "alignment": "MiddleRight", "color": [0.95, 0.9, 0.55, 1]},
                     {"type": "GoldBalanceText", "label": cv + "/Gold"}]),
        cat("Pistol", -330), cat("Rifle", -110), cat("Sniper", 110), cat("Shotgun", 330),
        # Cards are laid out in a row centred here, above the banner's strip.
        obj("Cards", [rect((0.5, 0), (0.5, 0), (CARD_STEP * 3, CARD_H), (0, SAFE_BOTTOM + 4 + CARD_H / 2))]),
        # What a tap changed or could not change ("Not enough coins ..."), over the cards for a moment.
        obj("Message", [rect((0.5, 0.5), (0.5, 0.5), (720, 70), (0, 0)),
                        {"type": "Image", "color": [0.05, 0.05, 0.07, 0.94], "raycastTarget": False}],
            [label("Label", "", (0, 0), (-20, 0), 28, (1.0, 0.86, 0.4, 1), amin=(0, 0), amax=(1, 1))], active=False),
    ], active=False)
    return obj(root, [{"type": "ShopScreen", "screen": cv}], [canvas])


def shop_button():
    """The menu's Shop button (the menu canvas is the caller's)."""
    return button("Shop", "SHOP", (0, -250), (260, 70), (0.85, 0.6, 0.1, 0.95), [{"target": "ShopScreen", "method": "ShopBtnClick"}], fs=28)


def add_level_reward(canvas):
    """Adds the level pay-out and its line to the gameplay canvas's level-complete panel."""
    for child in canvas["children"]:
        if child["name"] == "CompletePanel":
            child["components"].append({"type": "LevelReward", "coins": 250, "gold": 2,
                                        "rewardText": "Canvas/CompletePanel/Reward"})
            child["children"].append(label("Reward", "", (0, 112), (700, 50), 32, (1.0, 0.82, 0.25, 1)))
            return
    raise SystemExit("make_shop: the gameplay canvas has no CompletePanel")


def loadout(weapons):
    """The gameplay scene's loadout: the selected gun takes the place of the soldier's weapon of its category.
    `weapons` maps a category to the object path of the authored weapon it replaces."""
    cats = ["Pistol", "Rifle", "Sniper", "Shotgun"]
    return obj("ShopLoadout", [{"type": "ShopLoadout", "allGuns": GUN_PATHS, "shootBehaviour": "Player",
                                "categoryWeapons": [weapons[c] for c in cats],
                                "categoryModes": ["SEMI", "AUTO", "SEMI", "SEMI"], "reserveMagazines": 4}])


def main():
    write_records()
    write_card_template()


if __name__ == "__main__":
    main()
