#!/usr/bin/env python3
"""Writes the skeletons of the five hero cats, assets/player/catNN/catNN.json and .atlas, of
the six companion lights, assets/light/lightN/lightN.json and .atlas, of the two figures of the
level's dialogues: the guide cat of the help panels (assets/player/catguide) and the finger of
the hints (assets/light/finger), of every enemy, assets/npc/KEY/KEY.json and .atlas, and of the
talking NPC, assets/npc/n06/n06.json and .atlas.

They are stand-ins made of a few boxes, but they carry every animation the hero plays, with the
lengths the hero's timing expects: the body animations key the body, head and legs (track 0), the
arm animations key only the arm (track 1), so an arm animation plays over any body animation.
A light is one orb on the bone "bone", which its looping animation "light" moves up and down, so
the glow that follows the bone visibly floats with it. The guide cat talks ("talk") and may hold
its spell pose ("magic") on a second track; the finger's tip is the bone "bone", which each of its
strokes ("candle", "fire", "seed", "star", "cat") moves, so the sparkle that follows it moves too.
An enemy is one box standing on its origin; each of its animations bobs the box over the
animation's length and fires the enemy's events at fixed times within it.
The NPC is a body and a head; "stand" breathes with the body, "talk" nods the head.

Usage, from the repository root:
    python3 tools/hero_skeleton/make_hero_skeletons.py          # writes the files
    python3 tools/hero_skeleton/make_hero_skeletons.py --check  # fails when a written file differs
"""

import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT_DIR = os.path.join(ROOT, "assets", "player")
LIGHT_OUTPUT_DIR = os.path.join(ROOT, "assets", "light")
ATLAS_PAGE_SIZE = 1024
REGION_GAP = 2

# Per cat type 1 to 5: body width and height in pixels; the bigger cats have more hit points.
CAT_SIZES = [(120, 150), (125, 155), (135, 165), (130, 160), (140, 170)]
HEAD = 90
LEG = (30, 60)
ARM = (24, 70)

# Body track: name, seconds, loop-shaped keys of (time, body rotation, body y, leg rotation).
BODY_ANIMATIONS = [
    ("stand", 1.2, [(0, 0, 0, 0), (0.6, 0, 4, 0), (1.2, 0, 0, 0)]),
    ("walk_new", 0.6, [(0, 0, 0, 25), (0.3, 0, 6, -25), (0.6, 0, 0, 25)]),
    # The loading scene's cat walks along its bar with this one.
    ("walk", 0.6, [(0, 0, 0, 25), (0.3, 0, 6, -25), (0.6, 0, 0, 25)]),
    ("run", 0.4, [(0, -8, 0, 40), (0.2, -8, 10, -40), (0.4, -8, 0, 40)]),
    ("runcry", 0.5, [(0, -8, 0, 10), (0.25, 10, 0, -10), (0.5, -8, 0, 10)]),
    ("runfire", 0.3, [(0, -8, 0, 30), (0.3, -4, 0, -30)]),
    ("cry", 0.5, [(0, 0, 0, 0), (0.25, 12, -6, 0), (0.5, 0, 0, 0)]),
    ("jump", 0.6, [(0, 0, 0, 0), (0.2, -10, 0, 30), (0.6, 0, 0, 10)]),
    # The dark cat, the hero's double, plays the played cat's skeleton under these names.
    ("walk", 0.6, [(0, 0, 0, 25), (0.3, 0, 6, -25), (0.6, 0, 0, 25)]),
    ("fire1", 0.5, [(0, 0, 0, 0), (0.2, -12, 0, 0), (0.5, 0, 0, 0)]),
    ("fire2", 0.8, [(0, 0, 0, 0), (0.4, -20, 8, 0), (0.8, 0, 0, 0)]),
]
# Arm track: name, keys of (time, arm rotation).
ARM_ANIMATIONS = [
    ("walk_hand", [(0, 30), (0.3, -30), (0.6, 30)]),
    ("fire1_new", [(0, 0), (0.1, 90), (0.3, 0)]),
    ("fire2_new", [(0, 0), (0.2, 150), (0.5, 0)]),
]


# Per light kind 1 to 6: the orb's width and height in pixels.
LIGHT_SIZES = [(60, 60), (64, 64), (64, 64), (68, 68), (60, 72), (72, 72)]
LIGHT_ANIMATION = "light"
LIGHT_BONE = "bone"
# The float: keys of (time, bone y) over one loop.
LIGHT_FLOAT = [(0, 0), (0.6, 12), (1.2, 0)]


NPC_NAME = "n06"
NPC_BODY = (110, 180)
NPC_HEAD = 80
# Name, keys of (time, body y, head rotation) over one loop.
NPC_ANIMATIONS = [
    ("stand", [(0, 0, 0), (0.8, 4, 0), (1.6, 0, 0)]),
    ("talk", [(0, 0, 0), (0.2, 2, 12), (0.4, 0, -6), (0.6, 0, 0)]),
]


def bone(name, parent, x=0.0, y=0.0, length=0.0):
    entry = {"name": name, "length": length, "x": x, "y": y, "rotation": 0.0, "scaleX": 1.0, "scaleY": 1.0}
    if parent:
        entry["parent"] = parent
    return entry


def skeleton(cat_type):
    width, height = CAT_SIZES[cat_type - 1]
    regions = [("body", width, height), ("head", HEAD, HEAD), ("leg", LEG[0], LEG[1]), ("arm", ARM[0], ARM[1])]
    bones = [
        bone("root", ""),
        bone("legs", "root", y=LEG[1] / 2),
        bone("body", "root", y=LEG[1] + height / 2.0),
        bone("head", "body", y=height / 2.0 + HEAD / 2.0 - 10),
        bone("arm", "body", x=width / 4.0, y=height / 6.0, length=ARM[1]),
    ]
    slots = [
        {"name": "leg", "bone": "legs", "attachment": "leg"},
        {"name": "body", "bone": "body", "attachment": "body"},
        {"name": "head", "bone": "head", "attachment": "head"},
        {"name": "arm", "bone": "arm", "attachment": "arm"},
    ]
    skin = {name: {name: {"x": 0.0, "y": 0.0, "rotation": 0.0, "width": float(w), "height": float(h)}}
            for name, w, h in regions}
    animations = {}
    for name, _, keys in BODY_ANIMATIONS:
        animations[name] = {"bones": {
            "body": {
                "rotate": [{"time": t, "angle": float(r)} for t, r, _, _ in keys],
                "translate": [{"time": t, "x": 0.0, "y": float(y)} for t, _, y, _ in keys],
            },
            "legs": {"rotate": [{"time": t, "angle": float(leg)} for t, _, _, leg in keys]},
        }}
    for name, keys in ARM_ANIMATIONS:
        animations[name] = {"bones": {"arm": {"rotate": [{"time": t, "angle": float(r)} for t, r in keys]}}}
    document = {
        "skeleton": {"hash": "hero%02d" % cat_type, "spine": "3.6.53", "width": float(width),
                     "height": float(LEG[1] + height + HEAD)},
        "bones": bones,
        "slots": slots,
        "skins": {"default": skin},
        "events": {},
        "animations": animations,
    }
    return json.dumps(document, indent=1) + "\n", atlas("cat%02d.png" % cat_type, regions)


def light_skeleton(kind):
    width, height = LIGHT_SIZES[kind - 1]
    regions = [("orb", width, height)]
    document = {
        "skeleton": {"hash": "light%d" % kind, "spine": "3.6.53", "width": float(width), "height": float(height)},
        "bones": [bone("root", ""), bone(LIGHT_BONE, "root")],
        "slots": [{"name": "orb", "bone": LIGHT_BONE, "attachment": "orb"}],
        "skins": {"default": {"orb": {"orb": {"x": 0.0, "y": 0.0, "rotation": 0.0, "width": float(width),
                                              "height": float(height)}}}},
        "events": {},
        "animations": {LIGHT_ANIMATION: {"bones": {LIGHT_BONE: {
            "translate": [{"time": t, "x": 0.0, "y": float(y)} for t, y in LIGHT_FLOAT]}}}},
    }
    return json.dumps(document, indent=1) + "\n", atlas("light%d.png" % kind, regions)


# The guide cat's size, and per animation its keys of (time, body rotation, arm rotation).
GUIDE_SIZE = (220, 260)
GUIDE_ANIMATIONS = [
    ("talk", [(0, 0, 0), (0.4, 6, 0), (0.8, 0, 0)]),
    ("magic", [(0, 0, 0), (0.5, 0, 40), (1.0, 0, 0)]),
]
# The finger: its size, and per stroke the keys of (time, x, y) that the tip passes; the last
# key's time is the stroke's length.
FINGER_SIZE = (60, 90)
FINGER_BONE = "bone"
FINGER_STROKES = [
    ("candle", [(0, 0, 0), (0.6, 0, 80), (1.2, 0, 0)]),
    ("fire", [(0, 0, 0), (0.5, 200, 0), (1.0, 0, 0)]),
    ("seed", [(0, 0, 0), (0.75, 120, -160), (1.5, 240, 0)]),
    ("star", [(0, 0, 0), (0.5, 100, 200), (1.0, 200, 0), (1.5, 0, 120), (2.0, 0, 0)]),
    ("cat", [(0, 0, 0), (0.7, 60, 180), (1.4, 180, 180), (2.0, 240, 0)]),
]


def guide_skeleton():
    width, height = GUIDE_SIZE
    regions = [("guide_body", width, height), ("guide_arm", 40, 100)]
    animations = {}
    for name, keys in GUIDE_ANIMATIONS:
        animations[name] = {"bones": {
            "body": {"rotate": [{"time": t, "angle": float(head)} for t, head, _ in keys]},
            "arm": {"rotate": [{"time": t, "angle": float(arm)} for t, _, arm in keys]}}}
    document = {
        "skeleton": {"hash": "catguide", "spine": "3.6.53", "width": float(width), "height": float(height)},
        "bones": [bone("root", ""), bone("body", "root", 0, height / 2), bone("arm", "body", width / 3, 0)],
        "slots": [{"name": "body", "bone": "body", "attachment": "guide_body"},
                  {"name": "arm", "bone": "arm", "attachment": "guide_arm"}],
        "skins": {"default": {
            "body": {"guide_body": {"x": 0.0, "y": 0.0, "rotation": 0.0, "width": float(width),
                                    "height": float(height)}},
            "arm": {"guide_arm": {"x": 0.0, "y": 0.0, "rotation": 0.0, "width": 40.0, "height": 100.0}}}},
        "events": {},
        "animations": animations,
    }
    return json.dumps(document, indent=1) + "\n", atlas("catguide.png", regions)


def finger_skeleton():
    width, height = FINGER_SIZE
    animations = {}
    for name, keys in FINGER_STROKES:
        animations[name] = {"bones": {FINGER_BONE: {"translate": [
            {"time": float(t), "x": float(x), "y": float(y)} for t, x, y in keys]}}}
    document = {
        "skeleton": {"hash": "finger", "spine": "3.6.53", "width": float(width), "height": float(height)},
        "bones": [bone("root", ""), bone(FINGER_BONE, "root")],
        "slots": [{"name": "finger", "bone": FINGER_BONE, "attachment": "finger"}],
        "skins": {"default": {"finger": {"finger": {"x": 0.0, "y": -height / 2, "rotation": 0.0,
                                                    "width": float(width), "height": float(height)}}}},
        "events": {},
        "animations": animations,
    }
    return json.dumps(document, indent=1) + "\n", atlas("finger.png", [("finger", width, height)])


def npc_skeleton():
    width, height = NPC_BODY
    regions = [("body", width, height), ("head", NPC_HEAD, NPC_HEAD)]
    animations = {}
    for name, keys in NPC_ANIMATIONS:
        animations[name] = {"bones": {
            "body": {"translate": [{"time": t, "x": 0.0, "y": float(y)} for t, y, _ in keys]},
            "head": {"rotate": [{"time": t, "angle": float(r)} for t, _, r in keys]},
        }}
    document = {
        "skeleton": {"hash": NPC_NAME, "spine": "3.6.53", "width": float(width), "height": float(height + NPC_HEAD)},
        "bones": [bone("root", ""), bone("body", "root", y=height / 2.0),
                  bone("head", "body", y=height / 2.0 + NPC_HEAD / 2.0 - 10)],
        "slots": [{"name": "body", "bone": "body", "attachment": "body"},
                  {"name": "head", "bone": "head", "attachment": "head"}],
        "skins": {"default": {name: {name: {"x": 0.0, "y": 0.0, "rotation": 0.0, "width": float(w),
                                            "height": float(h)}} for name, w, h in regions}},
        "events": {},
        "animations": animations,
    }
    return json.dumps(document, indent=1) + "\n", atlas(NPC_NAME + ".png", regions)


def atlas(page, regions):
    lines = ["", page, "size: %d,%d" % (ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE), "format: RGBA8888",
             "filter: Linear,Linear", "repeat: none"]
    x = REGION_GAP
    for name, width, height in regions:
        lines += [name, "  rotate: false", "  xy: %d, %d" % (x, REGION_GAP), "  size: %d, %d" % (width, height),
                  "  orig: %d, %d" % (width, height), "  offset: 0, 0", "  index: -1"]
        x += width + REGION_GAP
    return "\n".join(lines) + "\n"


def cat_files():
    for cat_type in range(1, len(CAT_SIZES) + 1):
        yield os.path.join(OUTPUT_DIR, "cat%02d" % cat_type, "cat%02d" % cat_type), skeleton(cat_type)


def light_files():
    for kind in range(1, len(LIGHT_SIZES) + 1):
        yield os.path.join(LIGHT_OUTPUT_DIR, "light%d" % kind, "light%d" % kind), light_skeleton(kind)


def dialogue_files():
    yield os.path.join(OUTPUT_DIR, "catguide", "catguide"), guide_skeleton()
    yield os.path.join(LIGHT_OUTPUT_DIR, "finger", "finger"), finger_skeleton()


ENEMY_OUTPUT_DIR = os.path.join(ROOT, "assets", "npc")

# Per enemy kind: the skeleton keys of its types, its box (width, height) and its animations as
# (name, seconds, rise of the box at mid-time, [(event, time), ...]).
ENEMY_SKELETONS = [
    (["n01", "n0166", "n0177"], (140, 160), [
        ("jump stay back", 0.8, 60, [("s055", 0.4)]),
        ("jump left", 0.8, 60, [("s055", 0.4)]),
        ("jump right", 0.8, 60, [("s055", 0.4)]),
    ]),
    (["n02", "n0266"], (276, 300), [("fly", 1.0, 20, [])]),
    (["n03", "n0366"], (360, 200), [("fly", 1.0, 10, [("fire", 0.5)])]),
    (["n04", "n0466", "n0477"], (180, 250), [
        ("walk", 1.0, 5, []),
        ("fire", 0.8, 0, [("s058", 0.5)]),
        ("tears", 0.6, 0, [("s049", 0.1)]),
    ]),
    (["n05"], (500, 700), [
        ("stand", 2.0, 5, []),
        ("hand", 1.2, 0, [("hand", 0.6)]),
        ("fire1", 1.0, 0, [("fire1", 0.5)]),
        ("fire2", 1.0, 0, [("fire2", 0.5)]),
    ]),
    (["n07", "n0766", "n0777", "n0788"], (167, 264), [
        ("walk", 1.0, 10, []),
        ("fire", 0.8, 0, [("s017", 0.4)]),
        ("aida", 0.4, 0, [("s051", 0.1)]),
    ]),
    (["n08"], (500, 500), [
        ("stand", 1.5, 5, []),
        ("walk", 1.0, 5, []),
        ("jingzhi", 1.0, 0, []),
        ("xiumiandoudong1", 1.5, 5, []),
        ("xiumiandoudong2", 1.5, 5, []),
        ("shenzhan", 1.5, 20, [("s075", 0.3)]),
        ("dazhao", 2.0, 80, [("s014", 1.2)]),
        ("pengzhuang", 1.5, 0, [("s015", 0.8)]),
    ]),
    (["n09", "n0966"], (190, 325), [
        ("walk", 0.5, 5, [("s048", 0.25)]),
        ("jump", 0.6, 200, []),
    ]),
    (["n10", "n1066"], (200, 200), [
        ("move1", 0.5, 0, []),
        ("change-back", 0.4, 0, []),
        ("fire", 0.5, 0, [("s035", 0.25)]),
        ("change", 0.4, 0, []),
    ]),
    (["n11", "n1166"], (220, 300), [
        ("walk", 1.0, 5, []),
        ("fire", 0.8, 0, [("s031", 0.4)]),
        ("aida", 0.4, 0, [("s052", 0.1)]),
    ]),
    (["n12", "n1266"], (250, 400), [
        ("stand", 1.5, 5, []),
        ("walk", 1.0, 5, []),
        ("fire1", 1.2, 0, [("s066", 0.6)]),
        ("fire2", 1.2, 0, [("s065", 0.4)]),
    ]),
    (["n13", "n1366", "n1377", "n1388"], (200, 150), [
        ("fly", 0.6, 15, []),
        ("fire", 0.8, 0, []),
    ]),
    (["n14", "n1466"], (260, 180), [
        ("walk", 0.6, 5, []),
        ("fire", 0.6, 0, [("s042", 0.3)]),
    ]),
    (["n15", "n1566"], (200, 330), [
        ("walk", 1.2, 5, []),
        ("fire", 1.0, 0, []),
    ]),
    (["n16", "n1666"], (250, 200), [
        ("fly", 0.8, 15, []),
        ("fire", 0.8, 0, [("s030", 0.4)]),
    ]),
    (["n17", "n1766"], (220, 200), [
        ("stand", 1.0, 0, []),
        ("fire", 1.6, 0, [("s002", 0.3), ("s002", 0.6), ("s002", 0.9), ("s002", 1.2)]),
    ]),
    (["n18", "n1866"], (700, 600), [
        ("stand", 1.5, 5, []),
        ("speak", 1.5, 0, []),
        ("standfire", 1.5, 0, [("s008", 0.7)]),
        ("standfire2", 1.5, 0, [("s016", 0.7)]),
        ("jump", 1.0, 300, [("s020", 0.5)]),
        ("flystand", 1.2, 10, []),
        ("flyup", 1.0, 100, []),
        ("flyfire", 1.5, 0, [("s005", 0.5), ("s005", 0.8), ("s005", 1.1)]),
        ("flydown", 1.0, 0, []),
        ("flygo", 1.5, 400, []),
    ]),
    (["n19", "n1966"], (400, 500), [
        ("stand", 1.5, 5, []),
        ("fire1", 1.5, 0, [("s009", 0.7)]),
        ("fire2", 1.5, 0, [("s016", 0.7)]),
        ("fire3walk", 1.2, 0, [("s020", 0.2)]),
        ("door1", 1.0, 0, [("s012", 0.3)]),
        ("door2", 1.0, 0, []),
    ]),
    (["n00z1", "n00z2"], (120, 150), [
        ("stand", 1.0, 5, []),
        ("fire", 0.6, 10, []),
    ]),
]


def enemy_skeleton(key, size, animations):
    width, height = size
    skin = {"body": {"body": {"x": 0.0, "y": height / 2.0, "rotation": 0.0, "width": float(width),
                              "height": float(height)}}}
    events = {}
    timelines = {}
    for name, seconds, rise, cues in animations:
        keys = [(0.0, 0.0), (seconds / 2.0, float(rise)), (seconds, 0.0)]
        timeline = {"bones": {"body": {"translate": [{"time": t, "x": 0.0, "y": y} for t, y in keys]}}}
        if cues:
            timeline["events"] = [{"time": t, "name": event} for event, t in cues]
            for event, _ in cues:
                events[event] = {}
        timelines[name] = timeline
    document = {
        "skeleton": {"hash": key, "spine": "3.6.53", "width": float(width), "height": float(height)},
        "bones": [bone("root", ""), bone("body", "root")],
        "slots": [{"name": "body", "bone": "body", "attachment": "body"}],
        "skins": {"default": skin},
        "events": events,
        "animations": timelines,
    }
    return json.dumps(document, indent=1) + "\n", atlas("%s.png" % key, [("body", width, height)])


def enemy_files():
    for keys, size, animations in ENEMY_SKELETONS:
        for key in keys:
            yield os.path.join(ENEMY_OUTPUT_DIR, key, key), enemy_skeleton(key, size, animations)


# Each yields (path without extension, (json text, atlas text)).
def npc_files():
    yield os.path.join(ENEMY_OUTPUT_DIR, NPC_NAME, NPC_NAME), npc_skeleton()


SKELETON_SETS = [cat_files, light_files, dialogue_files, enemy_files, npc_files]


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for files in SKELETON_SETS:
        for stem, texts in files():
            for extension, text in zip((".json", ".atlas"), texts):
                path = stem + extension
                if check:
                    if not os.path.exists(path) or open(path).read() != text:
                        stale.append(path)
                    continue
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as out:
                    out.write(text)
    if stale:
        print("out of date: " + ", ".join(os.path.relpath(p, ROOT) for p in stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
