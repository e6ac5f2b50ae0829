#!/usr/bin/env python3
# The building blocks every scene generator writes scene objects with: an object with its optional keys in the
# order the scene files keep, and an interface rectangle.


def obj(name, comps=None, children=None, pos=None, rot=None, scale=None, active=None, tag=None, layer=None):
    o = {"name": name}
    if tag: o["tag"] = tag
    if layer is not None: o["layer"] = layer
    if active is not None: o["active"] = active
    if pos: o["position"] = pos
    if rot: o["rotation"] = rot
    if scale: o["scale"] = scale
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o


def rect(amin, amax, size, pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}
