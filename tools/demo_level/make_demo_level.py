#!/usr/bin/env python3
"""Writes the demo level of map 1 and the small pictures, sheets, particles and hero skeleton
it needs into assets/. Every picture is a flat colour block; the outputs are meant to be
committed, and running the script again rewrites them byte for byte."""

import json
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

TILE = 100
COLUMNS = 80
ROWS = 16
MAP_HEIGHT = ROWS * TILE

# Columns of the two-row ground that are open (gaps to jump), and the raised step.
GAPS = [range(18, 20), range(34, 36), range(60, 62)]
STEP_COLUMNS = range(44, 51)
STEP_ROWS = (12, 13)
GROUND_ROWS = (14, 15)

FLOOR_FIRST_GID = 1  # ten solid kinds of the forest world
TRAP_FIRST_GID = 11
TREE_FIRST_GID = 13

# A little above the ground: a hero standing exactly on a tile's top edge has its feet probes
# inside that tile and cannot walk off, so it is dropped onto the ground instead.
BIRTH_POINT = (400, 260)
END_X = 7400
TIPS = [(1, 600), (2, 1700), (3, 4300)]


def png(width, height, rgba):
    """A PNG of one colour with a one-pixel darker frame, so tiles can be told apart."""
    dark = tuple(max(0, c - 60) for c in rgba[:3]) + (rgba[3],)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            edge = x in (0, width - 1) or y in (0, height - 1)
            rows.extend(dark if edge else rgba)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(full, mode) as out:
        out.write(data)


def is_ground(column):
    return not any(column in gap for gap in GAPS)


def floor_rows():
    rows = [[0] * COLUMNS for _ in range(ROWS)]
    for column in range(COLUMNS):
        if is_ground(column):
            rows[GROUND_ROWS[0]][column] = FLOOR_FIRST_GID + column % 5
            rows[GROUND_ROWS[1]][column] = FLOOR_FIRST_GID + 5 + column % 5
    for column in STEP_COLUMNS:
        rows[STEP_ROWS[0]][column] = FLOOR_FIRST_GID + column % 5
        rows[STEP_ROWS[1]][column] = FLOOR_FIRST_GID + 5 + column % 5
    return rows


def trap_rows():
    rows = [[0] * COLUMNS for _ in range(ROWS)]
    for gap in GAPS:
        for column in gap:
            rows[ROWS - 1][column] = TRAP_FIRST_GID + column % 2
    return rows


def backdrop_rows(row, every, offset):
    rows = [[0] * COLUMNS for _ in range(ROWS)]
    for column in range(offset, COLUMNS, every):
        rows[ROWS - 1 - row][column] = TREE_FIRST_GID + column % 8
    return rows


def csv(rows):
    return ",\n".join(",".join(str(gid) for gid in row) for row in rows)


def ground_spans():
    spans, start = [], None
    for column in range(COLUMNS + 1):
        solid = column < COLUMNS and is_ground(column)
        if solid and start is None:
            start = column
        elif not solid and start is not None:
            spans.append((start, column))
            start = None
    return spans


class Objects:
    """Object groups after the tile layers; Tiled counts layer and group ids together."""

    def __init__(self, first_layer_id):
        self.next_id = 1
        self.next_layer_id = first_layer_id
        self.lines = []

    def group(self, name, objects):
        self.lines.append(' <objectgroup id="%d" name="%s">' % (self.next_layer_id, name))
        self.next_layer_id += 1
        for attributes, inner in objects:
            text = " ".join('%s="%s"' % pair for pair in [("id", self.next_id)] + attributes)
            self.next_id += 1
            if inner:
                self.lines.append("  <object %s>" % text)
                self.lines.append("   " + inner)
                self.lines.append("  </object>")
            else:
                self.lines.append("  <object %s/>" % text)
        self.lines.append(" </objectgroup>")


def file_y(y, height=0):
    """Tiled keeps an object's top edge, measured down from the top of the map."""
    return MAP_HEIGHT - y - height


def tmx():
    layers = [
        ("bg4", backdrop_rows(2, 7, 3)),
        ("bg3", backdrop_rows(2, 5, 1)),
        ("bg2", backdrop_rows(2, 4, 0)),
        ("trap", trap_rows()),
        ("floor", floor_rows()),
    ]
    groups = Objects(len(layers) + 1)
    groups.group("objects", [([("name", "birthPoint"), ("x", BIRTH_POINT[0]), ("y", file_y(BIRTH_POINT[1]))],
                               '<point/>')])
    groups.group("items", [([("name", "end"), ("type", "endPos"), ("x", END_X), ("y", file_y(200))], '<point/>')])
    groups.group("tip", [([("name", tip), ("x", x), ("y", file_y(300))], '<point/>') for tip, x in TIPS])
    groups.group("bridge", [])
    groups.group("door", [])
    floors = []
    for start, end in ground_spans():
        width = (end - start) * TILE
        floors.append(([("type", "box"), ("x", start * TILE), ("y", file_y(0, 200)), ("width", width),
                        ("height", 200)], None))
    step_left, step_right = STEP_COLUMNS[0] * TILE, (STEP_COLUMNS[-1] + 1) * TILE
    floors.append(([("type", "polyline"), ("x", step_left), ("y", file_y(200))],
                   '<polyline points="0,0 0,-200 %d,-200 %d,0"/>' % (step_right - step_left, step_right - step_left)))
    groups.group("physics", floors)

    tile_sets = [
        (FLOOR_FIRST_GID, "floor1", "floor1.png", 500, 200, 10),
        (TRAP_FIRST_GID, "trap1", "trap1.png", 200, 100, 2),
        (TREE_FIRST_GID, "tree11", "tree11.png", 400, 200, 8),
    ]
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
           'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="%d" nextobjectid="%d">'
           % (COLUMNS, ROWS, TILE, TILE, groups.next_layer_id, groups.next_id)]
    for first_gid, name, image, width, height, count in tile_sets:
        out.append(' <tileset firstgid="%d" name="%s" tilewidth="%d" tileheight="%d" tilecount="%d" columns="%d">'
                   % (first_gid, name, TILE, TILE, count, width // TILE))
        out.append('  <image source="%s" width="%d" height="%d"/>' % (image, width, height))
        out.append(" </tileset>")
    for index, (name, rows) in enumerate(layers):
        out.append(' <layer id="%d" name="%s" width="%d" height="%d">' % (index + 1, name, COLUMNS, ROWS))
        out.append('  <data encoding="csv">')
        out.append(csv(rows))
        out.append("</data>")
        out.append(" </layer>")
    out.extend(groups.lines)
    out.append("</map>")
    return "\n".join(out) + "\n"


def plist(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + body + "</plist>\n")


def sheet(texture, frames):
    entries = []
    for name, (x, y, w, h) in frames:
        entries.append("    <key>%s</key>\n    <dict>\n"
                       "      <key>frame</key>\n      <string>{{%d,%d},{%d,%d}}</string>\n"
                       "      <key>offset</key>\n      <string>{0,0}</string>\n"
                       "      <key>rotated</key>\n      <false/>\n"
                       "      <key>sourceSize</key>\n      <string>{%d,%d}</string>\n    </dict>\n"
                       % (name, x, y, w, h, w, h))
    return plist("<dict>\n  <key>frames</key>\n  <dict>\n" + "".join(entries) + "  </dict>\n"
                 "  <key>metadata</key>\n  <dict>\n    <key>format</key>\n    <integer>2</integer>\n"
                 "    <key>textureFileName</key>\n    <string>%s</string>\n  </dict>\n</dict>\n" % texture)


def particles(texture, duration, count):
    return plist("<dict>\n  <key>duration</key>\n  <real>%g</real>\n  <key>maxParticles</key>\n"
                 "  <integer>%d</integer>\n  <key>textureFileName</key>\n  <string>%s</string>\n</dict>\n"
                 % (duration, count, texture))


CAT_ANIMATIONS = ["stand", "walk_new", "run", "runcry", "runfire", "cry", "jump", "walk_hand", "fire1_new",
                  "fire2_new"]


def skeleton():
    def bone(name, parent, x, y, length=0):
        entry = {"name": name, "length": float(length), "x": float(x), "y": float(y), "rotation": 0.0,
                 "scaleX": 1.0, "scaleY": 1.0, "shearX": 0.0, "shearY": 0.0}
        if parent:
            entry["parent"] = parent
        return entry

    def swing(bone_name, angle, seconds):
        return {"bones": {bone_name: {"rotate": [{"time": 0.0, "angle": 0.0},
                                                  {"time": seconds / 2, "angle": float(angle)},
                                                  {"time": seconds, "angle": 0.0}]}}}

    animations = {}
    for name in CAT_ANIMATIONS:
        arm = name in ("walk_hand", "fire1_new", "fire2_new")
        seconds = 0.3 if name.startswith("fire") else 0.5 if name in ("cry", "jump", "runcry", "runfire") else 0.8
        animations[name] = swing("arm" if arm else "body", 30 if arm else 6, seconds)
    data = {
        "skeleton": {"hash": "lumivar-demo", "spine": "3.6.53", "width": 140.0, "height": 240.0},
        "bones": [bone("root", "", 0, 0), bone("body", "root", 0, 120, 100), bone("arm", "body", 30, 20, 60)],
        "slots": [{"name": "body", "bone": "body", "attachment": "cat_body"},
                  {"name": "arm", "bone": "arm", "attachment": "cat_arm"}],
        "skins": {"default": {
            "body": {"cat_body": {"x": 0.0, "y": 0.0, "rotation": 0.0, "width": 140.0, "height": 240.0}},
            "arm": {"cat_arm": {"x": 20.0, "y": 0.0, "rotation": 0.0, "width": 60.0, "height": 24.0}},
        }},
        "events": {},
        "animations": animations,
    }
    return json.dumps(data, separators=(",", ":")) + "\n"


def atlas(page, size, regions):
    out = ["", page, "size: %d,%d" % size, "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
    for name, (x, y, w, h) in regions:
        out += [name, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    return "\n".join(out) + "\n"


def main():
    write("map/map01/s101.tmx", tmx())
    write("map/map01/floor1.png", png(500, 200, (122, 86, 52, 255)))
    write("map/map01/trap1.png", png(200, 100, (150, 30, 30, 255)))
    write("map/map01/tree11.png", png(400, 200, (40, 110, 60, 255)))

    level_frames = [
        ("m0000.png", (0, 0, 128, 96)),
        ("m0900.png", (128, 0, 128, 96)),
        ("m0034.png", (0, 96, 64, 64)),
        ("m0035.png", (64, 96, 64, 64)),
        ("missionpg.png", (128, 96, 120, 16)),
        ("u0206.png", (128, 112, 100, 14)),
        ("u0207.png", (128, 126, 96, 10)),
        ("u3047.png", (0, 160, 96, 40)),
    ]
    write("m101_res.plist", sheet("m101_res.png", level_frames))
    write("m101_res.png", png(256, 200, (90, 140, 210, 255)))

    write("Effect/particle_dot.png", png(8, 8, (255, 250, 200, 255)))
    write("Effect/010.plist", particles("particle_dot.png", -1, 40))
    write("Effect/012.plist", particles("particle_dot.png", -1, 60))

    write("player/cat01/cat01.json", skeleton())
    write("player/cat01/cat01.atlas", atlas("cat01.png", (256, 256),
                                            [("cat_body", (2, 2, 140, 240)), ("cat_arm", (146, 2, 60, 24))]))
    write("player/cat01/cat01.png", png(256, 256, (240, 200, 120, 255)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
