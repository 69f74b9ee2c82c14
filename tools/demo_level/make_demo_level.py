#!/usr/bin/env python3
"""Writes the demo levels of map 1 (level 1 to walk through, level 2 with enemies, level 4 with
its boss), of map 2 (level 1, the golem), of map 3 (level 3, and level 6 with the witch), of
map 4 (levels 1 and 4), of map 5 (level 6, the dark cat), of map 9 (level 5, the big dragon) and
of map 10 (level 8, the final boss) and the small pictures, sheets and particles their runs look
up, with those of the world map, the level choice and the loading scene on the way to a level,
into assets/ (the skeletons come from tools/hero_skeleton), and the numbered texts "tips.xml" from
the table in stand_in_texts.py. Every picture is a flat colour block; the outputs are meant to be
committed, and running the script again rewrites them byte for byte.

Usage, from the repository root:
    python3 tools/demo_level/make_demo_level.py          # writes the files
    python3 tools/demo_level/make_demo_level.py --check  # fails when a written file differs, or
                                                         # when the code names a text not in the table
"""

import glob
import os
import re
import struct
import sys
import zlib
from xml.sax.saxutils import escape

from stand_in_texts import TEXTS

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Classes")

TILE = 100
COLUMNS = 80
ROWS = 16
MAP_HEIGHT = ROWS * TILE

# Columns of the two-row ground that are open (gaps to jump), and the raised step, of level 1.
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
TIPS = [(1, 600), (2, 1700), (3, 2600)]
# The things of the "items" group besides the end: a torch on the way, a cat head in a tree that
# drops card 7, the NPC, and the stone of the jigsaw "p1".
TORCH_X = 1200
CAT_HEAD = (3000, 600)
CAT_CARD = 7
NPC_X = 3300
PUZZLE_STONE_X = 5200

# The jigsaw of map 1: a square board of four pieces, scattered over a 2 x 3 grid.
JIGSAW_PIECE = 150
JIGSAW_PIECES = ["j01%02d.png" % i for i in range(1, 5)]
JIGSAW_BOARD = {"name": "p1", "rows": 2, "columns": 3, "margins": (200.0, 100.0, 100.0, 100.0)}
CAT_MESSAGE = "The jigsaw is solved: a new cat joins you!"

# Level 2 is flat ground with enemies on the way: (name, x, y, properties). Rabbits patrol the
# ground, a small tree spirit behind the start walks after the hero and shoots it in the back, a
# bat near the end hunts low enough for the hero's bullets to burst it, a small dragon drifts in
# high up, a flower on the ground fires its seeds upwards, an egg jumps, a fly dragon blows its
# wind and a phantom hangs its lantern.
ENEMIES = [
    ("smallTreeSpirit", 200, 201, [("id", 0)]),
    ("rabbit", 2200, 201, [("id", 0)]),
    ("rabbit", 3600, 201, [("id", 1)]),
    ("dragon", 4600, 900, [("id", 0)]),
    ("chrysanthemum", 5600, 250, [("dir", "up")]),
    ("egg", 3000, 201, [("id", 0), ("jumpType", "random")]),
    ("bat", 6700, 300, [("id", 0)]),
    ("phantom", 6000, 700, [("id", 0), ("desTileX", 29), ("desTileY", 4)]),
    ("flyDragon", 4000, 700, [("id", 1)]),
]
# Level 4 holds the big tree spirit as its boss, standing on the ground, and an ice bird that
# patrols the 2000 px before it. The hero fights from a ledge two tiles high, reached by a step
# of one, and stops at the parapet at its end: the spirit's waves and its summoned spirits'
# straight shots pass below, and the ledge's side and the parapet stop their aimed shots, while
# the hero's own shots fly through. A gap behind the spirit turns the summoned spirits back
# towards the hero, who jumps the parapet once the boss is beaten; the end stands before the gap.
# On the way a phantom hangs its lantern high above the hero's path.
SPIRIT_ENEMIES = [
    ("bigTreeSpirit", 3400, 200, []),
    ("bird", 3000, 900, [("id", 0)]),
    ("phantom", 2000, 1200, [("id", 0), ("desTileX", 7), ("desTileY", 6)]),
]
SPIRIT_GAPS = [range(38, 39)]
SPIRIT_STEP = range(14, 18)
SPIRIT_LEDGE = range(18, 27)
SPIRIT_PARAPET_ROW = 11
SPIRIT_END_X = 3600


def png(width, height, rgba):
    """A PNG of one colour with a one-pixel darker frame, so tiles can be told apart."""
    dark = tuple(max(0, c - 60) for c in rgba[:3]) + (rgba[3],)
    edge_row = b"\0" + bytes(dark) * width
    inner_row = b"\0" + bytes(dark) + bytes(rgba) * (width - 2) + bytes(dark) if width > 1 else edge_row
    rows = edge_row + inner_row * (height - 2) + edge_row if height > 1 else edge_row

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


def is_ground(column, gaps):
    return not any(column in gap for gap in gaps)


def floor_rows(gaps, step_columns):
    rows = [[0] * COLUMNS for _ in range(ROWS)]
    for column in range(COLUMNS):
        if is_ground(column, gaps):
            rows[GROUND_ROWS[0]][column] = FLOOR_FIRST_GID + column % 5
            rows[GROUND_ROWS[1]][column] = FLOOR_FIRST_GID + 5 + column % 5
    for column in step_columns:
        rows[STEP_ROWS[0]][column] = FLOOR_FIRST_GID + column % 5
        rows[STEP_ROWS[1]][column] = FLOOR_FIRST_GID + 5 + column % 5
    return rows


def trap_rows(gaps):
    rows = [[0] * COLUMNS for _ in range(ROWS)]
    for gap in gaps:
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


def solid_spans(columns, is_solid):
    """The runs of solid columns, each as (first column, column after the last)."""
    spans, start = [], None
    for column in range(columns + 1):
        solid = column < columns and is_solid(column)
        if solid and start is None:
            start = column
        elif not solid and start is not None:
            spans.append((start, column))
            start = None
    return spans


def ground_spans(gaps):
    return solid_spans(COLUMNS, lambda column: is_ground(column, gaps))


def ground_boxes(spans):
    """The physics boxes of ground 200 px high over the given runs of columns."""
    return [physics_box(start * TILE, 0, (end - start) * TILE, 200) for start, end in spans]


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


def physics_box(x, bottom, width, height):
    """A solid box of a level's "physics" group, from its left x and its bottom y in the level."""
    return ([("type", "box"), ("x", x), ("y", file_y(bottom, height)), ("width", width), ("height", height)], None)


def enemy_object(name, x, y, properties):
    inner = property_xml(properties) + "<point/>"
    return [("name", name), ("type", "enemy"), ("x", x), ("y", file_y(y))], inner


def demo_items():
    """The first level's things besides its end."""
    return [
        point_object("torch", "fire", TORCH_X, 200),
        point_object("head", "catHead", CAT_HEAD[0], CAT_HEAD[1],
                     [("cardId", CAT_CARD), ("cardName", ""), ("fallType", "down"), ("selfType", "tree")]),
        point_object("npc", "greedy", NPC_X, 200),
        point_object(JIGSAW_BOARD["name"], "puzzle", PUZZLE_STONE_X, 200),
    ]


def tmx(gaps, step_columns, tips, enemies, items):
    layers = [
        ("bg4", backdrop_rows(2, 7, 3)),
        ("bg3", backdrop_rows(2, 5, 1)),
        ("bg2", backdrop_rows(2, 4, 0)),
        ("trap", trap_rows(gaps)),
        ("floor", floor_rows(gaps, step_columns)),
    ]
    groups = Objects(len(layers) + 1)
    groups.group("objects", [([("name", "birthPoint"), ("x", BIRTH_POINT[0]), ("y", file_y(BIRTH_POINT[1]))],
                               '<point/>')] + [enemy_object(*enemy) for enemy in enemies])
    groups.group("items", [point_object("end", "endPos", END_X, 200)] + items)
    groups.group("tip", [([("name", tip), ("x", x), ("y", file_y(300))], '<point/>') for tip, x in tips])
    groups.group("bridge", [])
    groups.group("door", [])
    floors = ground_boxes(ground_spans(gaps))
    if step_columns:
        step_left, step_right = step_columns[0] * TILE, (step_columns[-1] + 1) * TILE
        floors.append(([("type", "polyline"), ("x", step_left), ("y", file_y(200))],
                       '<polyline points="0,0 0,-200 %d,-200 %d,0"/>'
                       % (step_right - step_left, step_right - step_left)))
    groups.group("physics", floors)

    tile_sets = [
        (FLOOR_FIRST_GID, "floor1", "floor1.png", 500, 200, 10),
        (TRAP_FIRST_GID, "trap1", "trap1.png", 200, 100, 2),
        (TREE_FIRST_GID, "tree11", "tree11.png", 400, 200, 8),
    ]
    return map_xml(COLUMNS, tile_sets, layers, groups)


def spirit_floor_rows():
    rows = floor_rows(SPIRIT_GAPS, range(0))
    for column in SPIRIT_STEP:
        rows[STEP_ROWS[1]][column] = FLOOR_FIRST_GID + column % 5
    for column in SPIRIT_LEDGE:
        rows[STEP_ROWS[0]][column] = FLOOR_FIRST_GID + column % 5
        rows[STEP_ROWS[1]][column] = FLOOR_FIRST_GID + 5 + column % 5
    rows[SPIRIT_PARAPET_ROW][SPIRIT_LEDGE[-1]] = FLOOR_FIRST_GID + SPIRIT_LEDGE[-1] % 5
    return rows


def spirit_tmx():
    layers = [
        ("bg4", backdrop_rows(2, 7, 3)),
        ("bg3", backdrop_rows(2, 5, 1)),
        ("bg2", backdrop_rows(2, 4, 0)),
        ("trap", trap_rows(SPIRIT_GAPS)),
        ("floor", spirit_floor_rows()),
    ]
    groups = Objects(len(layers) + 1)
    groups.group("objects", [([("name", "birthPoint"), ("x", BIRTH_POINT[0]), ("y", file_y(BIRTH_POINT[1]))],
                               '<point/>')] + [enemy_object(*enemy) for enemy in SPIRIT_ENEMIES])
    groups.group("items", [point_object("end", "endPos", SPIRIT_END_X, 200)])
    for name in ["tip", "bridge", "door"]:
        groups.group(name, [])
    floors = ground_boxes(ground_spans(SPIRIT_GAPS))
    step = (SPIRIT_LEDGE[0] - SPIRIT_STEP[0]) * TILE
    parapet = (SPIRIT_LEDGE[-1] - SPIRIT_STEP[0]) * TILE
    width = parapet + TILE
    floors.append(([("type", "polyline"), ("x", SPIRIT_STEP[0] * TILE), ("y", file_y(200))],
                   '<polyline points="0,0 0,-100 %d,-100 %d,-200 %d,-200 %d,-300 %d,-300 %d,0"/>'
                   % (step, step, parapet, parapet, width, width)))
    groups.group("physics", floors)
    tile_sets = [
        (FLOOR_FIRST_GID, "floor1", "floor1.png", 500, 200, 10),
        (TRAP_FIRST_GID, "trap1", "trap1.png", 200, 100, 2),
        (TREE_FIRST_GID, "tree11", "tree11.png", 400, 200, 8),
    ]
    return map_xml(COLUMNS, tile_sets, layers, groups)


def map_xml(columns, tile_sets, layers, groups):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
           'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="%d" nextobjectid="%d">'
           % (columns, ROWS, TILE, TILE, groups.next_layer_id, groups.next_id)]
    for first_gid, name, image, width, height, count in tile_sets:
        out.append(' <tileset firstgid="%d" name="%s" tilewidth="%d" tileheight="%d" tilecount="%d" columns="%d">'
                   % (first_gid, name, TILE, TILE, count, width // TILE))
        out.append('  <image source="%s" width="%d" height="%d"/>' % (image, width, height))
        out.append(" </tileset>")
    for index, (name, rows) in enumerate(layers):
        out.append(' <layer id="%d" name="%s" width="%d" height="%d">' % (index + 1, name, columns, ROWS))
        out.append('  <data encoding="csv">')
        out.append(csv(rows))
        out.append("</data>")
        out.append(" </layer>")
    out.extend(groups.lines)
    out.append("</map>")
    return "\n".join(out) + "\n"


# The castle level of map 4: one of each moving floor, a pressure button sunk into the ground
# with the floor it raises, and a portal site whose pair leads through a wall. Walking right
# the hero rides the moving floor across the first pit, steps over the button and, once the
# door figure is drawn, passes the wall by the portals.
CASTLE_COLUMNS = 100
CASTLE_BIRTH_POINT = (400, 260)
CASTLE_END_X = 9200
CASTLE_PITS = [range(14, 18)]
# A wall only the portals pass, from the ground up to the top of the map.
CASTLE_WALL_COLUMNS = range(66, 70)
CASTLE_FLOOR_FIRST_GID = 1  # four solid kinds of the castle world


def property_xml(properties):
    return ("<properties>" + "".join('<property name="%s" value="%s"/>' % pair for pair in properties) +
            "</properties>")


def castle_is_ground(column):
    return not any(column in pit for pit in CASTLE_PITS)


def castle_floor_rows():
    rows = [[0] * CASTLE_COLUMNS for _ in range(ROWS)]
    for column in range(CASTLE_COLUMNS):
        if castle_is_ground(column):
            for row in GROUND_ROWS:
                rows[row][column] = CASTLE_FLOOR_FIRST_GID + column % 2 + 2 * (row - GROUND_ROWS[0])
    for column in CASTLE_WALL_COLUMNS:
        for row in range(GROUND_ROWS[0]):
            rows[row][column] = CASTLE_FLOOR_FIRST_GID + column % 2
    return rows


def point_object(name, kind, x, y, properties=()):
    inner = "<point/>" if not properties else property_xml(properties) + "\n   <point/>"
    return [("name", name), ("type", kind), ("x", x), ("y", file_y(y))], inner


def castle_tmx():
    layers = [("floor", castle_floor_rows())]
    groups = Objects(len(layers) + 1)
    groups.group("objects", [([("name", "birthPoint"), ("x", CASTLE_BIRTH_POINT[0]),
                               ("y", file_y(CASTLE_BIRTH_POINT[1]))], "<point/>")])
    groups.group("items", [point_object("end", "endPos", CASTLE_END_X, 200)])
    # The moving floor always covers the pit: its 600 px travel between centres 1500 and 1700.
    groups.group("moveFloor", [
        point_object("1", "floorInfo", 0, 0, [("startGidX", 0), ("endGidX", 40)]),
        point_object("1", "floor", 1200, 100, [("path", "map/map04/moveFloor.png"), ("randomSpeed", "false"),
                                               ("randomDir", "false"), ("floorWidth", 600),
                                          ("floorHeight", 100), ("moveType", "horizontal"), ("startX", 1500),
                                          ("endX", 1700)]),
    ])
    # Both pairs turn and sink high enough above the ground for the hero to walk beneath.
    groups.group("circleFloor", [
        point_object("1", "floorInfo", 0, 0, [("startGidX", 30), ("endGidX", 60), ("path", "map/map04/circleFloor.png"),
                                              ("floorWidth", 300), ("floorHeight", 60)]),
        point_object("1", "floor", 3600, 900),
        point_object("1", "floor", 4400, 900),
    ])
    groups.group("lineFloor", [
        point_object("1", "floorInfo", 0, 0, [("startGidX", 40), ("endGidX", 70), ("path", "map/map04/lineFloor.png"),
                                              ("floorWidth", 300), ("floorHeight", 60), ("startY", 600),
                                              ("endY", 1300), ("dir", "down")]),
        point_object("1", "floor", 5000, 800),
        point_object("1", "floor", 5400, 1200),
    ])
    # The button's base lies flush with the ground, so the hero walks onto its plate.
    groups.group("buttonFloor", [
        point_object("1", "button", 2600, 160, [("dir", "up"), ("isEffectByMoveFloor", "false")]),
        point_object("1", "floor", 0, 0, [("path", "map/map04/buttonFloor.png"), ("startX", 3200), ("startY", 500),
                                          ("endX", 3200), ("endY", 900), ("moveTime", 1), ("isDoorChange", "false")]),
    ])
    groups.group("door", [
        point_object("0", "left", 6200, 201),
        point_object("0", "right", 7400, 201),
    ])
    groups.group("physics", ground_boxes(solid_spans(CASTLE_COLUMNS, castle_is_ground)))
    tile_sets = [(CASTLE_FLOOR_FIRST_GID, "floor4", "floor4.png", 400, 100, 4)]
    return map_xml(CASTLE_COLUMNS, tile_sets, layers, groups)


# The vine level of map 4, level 4: a maze of two floor zones on the way, walked in its order,
# swaps the play floor from "floor1" to "floor"; a pit that only a vine grown by the seed
# spell crosses; and, for risk mode, a bell tree guarding a high bridge site and a music box.
VINE_COLUMNS = 90
VINE_BIRTH_POINT = (400, 260)
VINE_END_X = 8200
VINE_PIT = range(30, 36)
VINE_SITE = ((3000, 200), (3600, 200))
TREE_SITE = ((6200, 700), (6800, 700))
MAZE_ORDER = "12"
MAZE_FLOORS = [("1", 1000), ("2", 1600)]


def vine_is_ground(column):
    return column not in VINE_PIT


def vine_floor_rows():
    rows = [[0] * VINE_COLUMNS for _ in range(ROWS)]
    for column in range(VINE_COLUMNS):
        if vine_is_ground(column):
            for row in GROUND_ROWS:
                rows[row][column] = CASTLE_FLOOR_FIRST_GID + column % 2 + 2 * (row - GROUND_ROWS[0])
    return rows


def box_object(name, kind, x, y, width, height):
    return [("name", name), ("type", kind), ("x", x), ("y", file_y(y, height)), ("width", width),
            ("height", height)], None


def vine_tmx():
    layers = [("floor1", vine_floor_rows()), ("floor", vine_floor_rows())]
    groups = Objects(len(layers) + 1)
    groups.group("objects", [([("name", "birthPoint"), ("x", VINE_BIRTH_POINT[0]),
                               ("y", file_y(VINE_BIRTH_POINT[1]))], "<point/>")])
    groups.group("items", [
        point_object("end", "endPos", VINE_END_X, 200),
        point_object("tree", "musicTree", 5600, 200, [("musicOrder", "3142"), ("bridgeName", 1)]),
        point_object("box", "musicBox", 7400, 200, [("musicPath", "musictree/bgm0-0.mp3")]),
    ])
    sites = []
    for index, ((left, right), source) in enumerate([(VINE_SITE, "seed"), (TREE_SITE, "musicTree")]):
        sites.append(point_object(str(index), "left", left[0], left[1], [("source", source)]))
        sites.append(point_object(str(index), "right", right[0], right[1], [("source", source)]))
    groups.group("bridge", sites)
    maze = [point_object(MAZE_ORDER, "order", 0, 0)]
    for name, x in MAZE_FLOORS:
        maze.append(box_object(name, "floor", x, 150, 200, 100))
    groups.group("maze", maze)
    groups.group("physics", ground_boxes(solid_spans(VINE_COLUMNS, vine_is_ground)))
    tile_sets = [(CASTLE_FLOOR_FIRST_GID, "floor4", "floor4.png", 400, 100, 4)]
    return map_xml(VINE_COLUMNS, tile_sets, layers, groups)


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


def grid(names, size, columns):
    """Frames of one size laid out row by row from the sheet's top left corner."""
    w, h = size
    return [(name, ((i % columns) * w, (i // columns) * h, w, h)) for i, name in enumerate(names)]


def shelf(sizes, width):
    """Frames of their own sizes laid left to right in rows no wider than width."""
    frames, x, y, row_height = [], 0, 0, 0
    for name, (w, h) in sizes:
        if x + w > width:
            x, y, row_height = 0, y + row_height, 0
        frames.append((name, (x, y, w, h)))
        x, row_height = x + w, max(row_height, h)
    return frames


def sheet_size(frames):
    return (max(x + w for _, (x, _, w, _) in frames), max(y + h for _, (_, y, _, h) in frames))


def stacked(top, bottom):
    """The frames of top, then those of bottom moved down below them, for two sets on one sheet."""
    below = sheet_size(top)[1]
    return top + [(name, (x, y + below, w, h)) for name, (x, y, w, h) in bottom]


# Sheets the level finds in the sprite-frame cache: plist path, texture beside it, colour, frames.
LEVEL_SHEET_FRAMES = [
    ("m0000.png", (0, 0, 128, 96)),
    ("m0900.png", (128, 0, 128, 96)),
    ("m0034.png", (0, 96, 64, 64)),
    ("m0035.png", (64, 96, 64, 64)),
    ("u0206.png", (128, 112, 100, 14)),
    ("u0207.png", (128, 126, 96, 10)),
    ("u3047.png", (0, 160, 96, 40)),
    # The spell cooldowns: the dial every timer turns over, then the star, moon, lightning and
    # hourglass icons.
    ("u0060.png", (256, 0, 90, 90)),
    ("u0061.png", (256, 90, 90, 90)),
    ("u0062.png", (346, 0, 90, 90)),
    ("u0063.png", (346, 90, 90, 90)),
    ("u0064.png", (436, 0, 90, 90)),
    # The first and the fifth cat's bullets.
    ("cat0101.png", (256, 180, 60, 30)),
    ("cat0501.png", (316, 180, 60, 30)),
    # The companion light's homing bullet.
    ("light00.png", (376, 180, 50, 50)),
]
# What the demo level's items show: the tree head, the puzzle stone and the torch's fourteen
# flames; the card the tree head drops is on the start-up scene's card sheets.
ITEM_FRAMES = [
    ("m0042.png", (0, 200, 150, 150)),
    ("m0012.png", (350, 230, 120, 80)),
] + [(name, (x, y + 350, w, h)) for name, (x, y, w, h) in grid(["x02%02d.png" % i for i in range(14)], (40, 60), 7)]
# The castle's mechanisms: the pressure button's base and plate, and the portal's stencil, frame
# and swirl, whose sizes make the button's travel and the portal's hit strips. They share the
# mountain's sheet, one of the sheets loaded before every level.
CASTLE_SHEET_FRAMES = [
    ("m0342.png", (0, 0, 120, 40)),
    ("m0343.png", (0, 40, 120, 40)),
    ("m0036.png", (120, 0, 150, 250)),
    ("m0037.png", (270, 0, 170, 270)),
    ("m0038x2.png", (440, 0, 100, 160)),
    # The vine level's seed, its aura, the castle's vine piece, the bell tree with its four
    # bells and the music box.
    ("m0015.png", (0, 80, 60, 60)),
    ("m2000x4.png", (0, 140, 80, 80)),
    ("m2001x10.png", (80, 140, 40, 40)),
    ("m2002x10.png", (80, 180, 40, 40)),
    ("m0324.png", (0, 270, 200, 90)),
    ("m0920.png", (540, 0, 400, 600)),
    ("m0021.png", (200, 270, 60, 60)),
    ("m0022.png", (260, 270, 60, 60)),
    ("m0023.png", (320, 270, 60, 60)),
    ("m0024.png", (380, 270, 60, 60)),
    ("m0040.png", (0, 360, 200, 160)),
]
# The result panel of a won level: its captions, a ball, the corner ornament, the replay and
# next buttons, the double-reward video button and its caption, and the candle. Its dimmer, home
# button and the shared button highlight are the HUD sheet's, which the start-up scene loads too.
OVERLAY_SHEET_FRAMES = shelf([
    ("u0005.png", (260, 300)), ("u0205.png", (80, 80)), ("u0004.png", (120, 120)), ("u0111.png", (200, 200)),
    ("u0101.png", (200, 200)), ("video.png", (200, 160)), ("doublereward.png", (160, 50)), ("u1011.png", (120, 200)),
], 1100)
# The first cat's lightning bolt, six looks of the bolt's fixed 210 x 80 box.
LIGHTNING_BOLT_FRAMES = grid(["x090%d.png" % i for i in range(6)], (210, 80), 2)
# The burst of a bolt, eleven frames from x1500 to x1510.
LIGHTNING_BOOM_FRAMES = grid(["x15%02d.png" % i for i in range(11)], (64, 64), 4)
# The enemies' hit spark and the hero's, the small dragon's bolt, the flower's seed, the small
# tree spirit's shot, the bat's burst, the fly dragon's wind, the ice bird's ball, the big tree
# spirit's wave, the frog's shot and the witch's falling shot.
ENEMY_SHOT_FRAMES = [
    ("m2004.png", (0, 0, 64, 64)),
    ("m2003.png", (280, 64, 64, 64)),
    ("n0300.png", (64, 0, 80, 40)),
    ("n00z100.png", (144, 0, 40, 40)),
    ("n0400.png", (184, 0, 60, 40)),
    ("n1300.png", (0, 64, 100, 100)),
    ("x0300.png", (100, 64, 120, 80)),
    ("n1600.png", (220, 64, 60, 60)),
    ("n0501.png", (200, 164, 300, 200)),
    ("n1700.png", (500, 0, 60, 60)),
    ("n1200.png", (500, 64, 100, 100)),
    # The roller's shell and the two three-eyes' shots.
    ("n1000.png", (700, 0, 60, 60)),
    ("n1100.png", (700, 64, 60, 40)),
    ("n116600.png", (760, 64, 60, 40)),
]
# The HUD of a level and its panels: the walk, jump and pause controls (each with its pressed
# look), the magic book and walkthrough buttons, the gold icon, the shared button highlight,
# the help panel and the speech bubble, the dimmer, the close button and the pause panel's
# three buttons; the result panel takes its dimmer, highlight and home button from here too.
HUD_SHEET_FRAMES = shelf([
    ("u0007.png", (150, 150)), ("u0008.png", (150, 150)), ("u0009.png", (150, 150)), ("u0010.png", (150, 150)),
    ("u0011.png", (150, 150)), ("u0012.png", (150, 150)), ("u0051.png", (120, 140)), ("bookbtn.png", (200, 120)),
    ("u3008.png", (60, 60)), ("u0131.png", (110, 110)), ("u0151.png", (110, 110)), ("helptipbg.png", (64, 64)),
    ("u0100.png", (64, 64)), ("u0200.png", (32, 32)), ("u0052.png", (80, 80)), ("u0053.png", (80, 80)),
    ("u0103.png", (200, 200)), ("u0121.png", (200, 200)), ("u0141.png", (200, 200)),
], 900)
# The world map's paws, the level choice's lamp, buttons, balls and dots, the two loading
# scenes' bar and sign, and the toast's panel, which must outlive every level's and menu's own sheets. The screens'
# close button and backdrop are the HUD's.
WORLD_MAP_SHEET_FRAMES = [
    ("missionpg.png", (0, 530, 120, 16)),
    ("u0204.png", (0, 0, 100, 80)),
    ("strategylabel.png", (100, 0, 120, 40)),
    ("u1010.png", (0, 80, 200, 300)),
    ("u1011.png", (200, 80, 200, 300)),
    ("u0013.png", (0, 380, 150, 150)),
    ("u0014.png", (150, 380, 150, 150)),
    ("u0205.png", (300, 380, 40, 40)),
    ("u0015.png", (300, 420, 30, 30)),
    ("buystrategy.png", (340, 380, 60, 40)),
    ("send.png", (400, 220, 200, 60)),
    # The toast's panel, which any scene may show.
    ("u3047.png", (400, 280, 96, 40)),
]
# The cemetery world's sky, behind the thorn level.
CEMETERY_SHEET_FRAMES = [("m0200.png", (0, 0, 128, 96))]
# The mountain world's sky and the rock in its corner, behind the golem's level.
MOUNTAIN_SHEET_FRAMES = [("m0100.png", (0, 0, 128, 96)), ("m0126x4.png", (128, 0, 64, 64))]
# The dark cat's stone block, beside the forest's items.
DARK_CAT_STONE_FRAMES = [("m0922.png", (480, 200, 150, 150))]
# The seven spell cards, seed, star, hourglass, door, stone, moon and lightning; the golem drops
# the stone card and the dark cat the hourglass card.
MAGIC_CARD_FRAMES = grid(["m100%d.png" % i for i in range(7)], (100, 140), 4)
SHEETS = [
    ("m101_res.plist", "m101_res.png", (90, 140, 210, 255), LEVEL_SHEET_FRAMES + ITEM_FRAMES + DARK_CAT_STONE_FRAMES),
    ("jigsaw/jigsaw01.plist", "jigsaw01.png", (230, 170, 80, 255), grid(JIGSAW_PIECES, (JIGSAW_PIECE, JIGSAW_PIECE), 2)),
    # The HUD and the world map share a start-up sheet, so both are in the cache from the logo on.
    ("ui03.plist", "ui03.png", (230, 210, 160, 255), stacked(HUD_SHEET_FRAMES, WORLD_MAP_SHEET_FRAMES)),
    ("enemyBullet.plist", "enemyBullet.png", (230, 120, 60, 255), ENEMY_SHOT_FRAMES),
    # The other shared sheets the loading scene loads before every level: the skies of the
    # mountain and the cemetery worlds, and the spell cards.
    ("m201_res.plist", "m201_res.png", (120, 120, 120, 255), stacked(MOUNTAIN_SHEET_FRAMES, CASTLE_SHEET_FRAMES)),
    ("m301_res.plist", "m301_res.png", (120, 120, 120, 255), CEMETERY_SHEET_FRAMES),
    ("magicCard.plist", "magicCard.png", (200, 160, 230, 255), MAGIC_CARD_FRAMES),
    ("player/cat01/lightningBullet1.plist", "lightningBullet1.png", (120, 200, 255, 255), LIGHTNING_BOLT_FRAMES),
    ("player/lightning_boom.plist", "lightning_boom.png", (255, 240, 150, 255), LIGHTNING_BOOM_FRAMES),
    ("ui02.plist", "ui02.png", (240, 220, 180, 255), OVERLAY_SHEET_FRAMES),
]

# Particle systems: path, texture beside it, duration in seconds (-1 runs until removed), count.
PARTICLES = [
    ("Effect/010.plist", "particle_dot.png", -1, 40),
    ("Effect/012.plist", "particle_dot.png", -1, 60),
    # The companion light's glow.
    ("Effect/003.plist", "particle_dot.png", -1, 30),
    # The sparks that follow a drawing finger.
    ("Effect/TouchEffect.plist", "particle_dot.png", -1, 20),
    # The trail of the hero's bullet.
    ("Effect/star.plist", "particle_dot.png", -1, 20),
    # The phantom's glow and its lantern's.
    ("Effect/001.plist", "particle_dot.png", -1, 20),
    ("Effect/002.plist", "particle_dot.png", -1, 20),
    # The burst on a level button as a finger comes down on it.
    ("Effect/showClick.plist", "particle_dot.png", 0.5, 20),
    # The two flames of the result panel's candle, which are also the lit lamp's flame and glow.
    ("Effect/019.plist", "particle_dot.png", -1, 30),
    ("Effect/020.plist", "particle_dot.png", -1, 30),
    # The two sparks that fly to a portal pair's ends while it opens.
    ("Effect/022.plist", "particle_dot.png", -1, 20),
    # The two sparks that run along a growing vine, the bell tree's glow and the music box's notes.
    ("Effect/004.plist", "particle_dot.png", -1, 20),
    ("Effect/016.plist", "particle_dot.png", -1, 30),
    ("Effect/023.plist", "particle_dot.png", -1, 20),
    # Leaves blown from a tree head, the shine of its card, and the sparkles of a puzzle stone.
    ("Effect/000.plist", "particle_dot.png", 0.8, 30),
    ("Effect/007.plist", "particle_dot.png", 0.5, 30),
    ("Effect/005.plist", "particle_dot.png", -1, 20),
    ("Effect/006.plist", "particle_dot.png", -1, 20),
]

# Plain pictures: path, width, height, colour.
PICTURES = [
    ("map/map01/floor1.png", 500, 200, (122, 86, 52, 255)),
    ("map/map01/trap1.png", 200, 100, (150, 30, 30, 255)),
    ("map/map01/tree11.png", 400, 200, (40, 110, 60, 255)),
    ("Effect/particle_dot.png", 8, 8, (255, 250, 200, 255)),
    ("map/map04/floor4.png", 400, 100, (110, 110, 125, 255)),
    ("map/map04/moveFloor.png", 600, 100, (170, 120, 60, 255)),
    ("map/map04/circleFloor.png", 300, 60, (90, 160, 170, 255)),
    ("map/map04/lineFloor.png", 300, 60, (160, 90, 170, 255)),
    ("map/map04/buttonFloor.png", 300, 60, (200, 180, 60, 255)),
    # The trail a drawing finger leaves.
    ("Effect/steak.png", 16, 16, (255, 255, 255, 255)),
    # The rest of the forest's first pictures, which the loading scene loads for map 1's first levels.
    ("map/map01/m0005_1L_9.png", 64, 64, (60, 100, 60, 255)),
    ("map/map01/tree12.png", 64, 64, (40, 120, 60, 255)),
    ("map/map01/m0010x2_3L_18.png", 64, 64, (70, 90, 60, 255)),
    ("map/map01/m0011x2_4L_12.png", 64, 64, (80, 100, 70, 255)),
    ("map/map01/m0043.png", 64, 64, (90, 110, 80, 255)),
    # The world, the dark map of the level choice, and the turning rings of the loading scene.
    ("ui/u1002.png", 256, 192, (70, 120, 80, 255)),
    ("ui/u1005.png", 256, 192, (20, 20, 40, 255)),
    ("ui/u3000x2.png", 64, 64, (40, 40, 80, 255)),
    ("ui/u3001x2.png", 64, 64, (60, 60, 110, 255)),
    ("ui/u3002x2.png", 64, 64, (80, 80, 140, 255)),
    ("ui/u3003x2.png", 64, 64, (100, 100, 170, 255)),
    ("ui/u3004x2.png", 64, 64, (120, 120, 200, 255)),
    # The result panel's boards of the forest world and of the castle's, which are also the level
    # choice's lit maps.
    ("ui/u1006.png", 1500, 1100, (200, 170, 120, 255)),
    ("ui/u1009.png", 1500, 1100, (150, 140, 170, 255)),
]


# What the start-up scene preloads beyond the level's sheets: the menus' sheets (a single
# frame each until their scenes draw from them), the logo and health tip, and the sheets of the
# shared frame animations, each holding the frames its animations name.
def numbered(pattern, first, last):
    return [pattern % i for i in range(first, last + 1)]


def animation_sheet(path, texture, colour, names):
    return (path, texture, colour, grid(names, (64, 64), 4))


START_UP_MENU_SHEETS = [
    (name + ".plist", name + ".png", (200, 200, 220, 255), [(name + "_standin.png", (0, 0, 64, 64))])
    for name in ["start01"]
] + [("player/cat_normalBullet.plist", "cat_normalBullet.png", (255, 255, 255, 255),
      [("cat_normalBullet_standin.png", (0, 0, 64, 64))])]
START_UP_ANIMATION_SHEETS = [
    animation_sheet("player/cat01/moonEffect.plist", "moonEffect.png", (230, 230, 120, 255), numbered("x08%02d.png", 0, 3)),
    animation_sheet("player/cat02/lightningBullet2.plist", "lightningBullet2.png", (120, 200, 255, 255),
                    numbered("x10%02d.png", 0, 5)),
    animation_sheet("player/cat03/lightningBullet3.plist", "lightningBullet3.png", (120, 200, 255, 255),
                    numbered("x11%02d.png", 0, 5)),
    animation_sheet("player/cat04/lightningBullet4.plist", "lightningBullet4.png", (120, 200, 255, 255),
                    numbered("x12%02d.png", 0, 5)),
    animation_sheet("player/cat05/lightningBullet5.plist", "lightningBullet5.png", (120, 200, 255, 255),
                    numbered("x13%02d.png", 0, 5)),
    # The phantom's lantern is as large as its looks, whose box it hits with.
    ("npc/n02/guilder.plist", "guilder.png", (160, 120, 200, 255), grid(numbered("n02%02d.png", 2, 6), (200, 240), 5)),
    animation_sheet("npc/n03/boom.plist", "boom.png", (240, 140, 60, 255), numbered("n03%02d.png", 1, 6)),
    animation_sheet("npc/n07/n07_wind.plist", "n07_wind.png", (200, 240, 240, 255), numbered("x03%02d.png", 0, 7)),
    animation_sheet("npc/n15/n15_magic.plist", "n15_magic.png", (180, 90, 220, 255),
                    numbered("x05%02d.png", 0, 7) + numbered("x07%02d.png", 0, 4)),
    # The ice ball's burst, and the cage a ball locks the hero in.
    ("npc/n16/n16_bullet.plist", "n16_bullet.png", (90, 180, 120, 255),
     grid(numbered("x06%02d.png", 0, 4), (64, 64), 5) + [("n1601.png", (0, 64, 200, 260))]),
    animation_sheet("npc/n00z1/n00z1boom.plist", "n00z1boom.png", (250, 200, 60, 255),
                    numbered("n00z1%02d.png", 1, 6)),
    animation_sheet("map/map02/floorDisappear.plist", "floorDisappear.png", (150, 110, 70, 255),
                    numbered("x01%02d.png", 0, 14)),
    animation_sheet("map/map02/sand.plist", "sand.png", (220, 200, 140, 255), numbered("x04%02d.png", 0, 9)),
    animation_sheet("map/map04/map04_fire.plist", "map04_fire.png", (250, 120, 40, 255), numbered("x02%02d.png", 0, 13)),
    animation_sheet("npc/n18/n18_bullet.plist", "n18_bullet.png", (230, 80, 80, 255),
                    numbered("x16%02d.png", 0, 4) + numbered("x17%02d.png", 0, 5) + numbered("x18%02d.png", 0, 5)),
]
SHEETS += START_UP_MENU_SHEETS + START_UP_ANIMATION_SHEETS
PICTURES += [
    ("ui/logo.png", 600, 300, (240, 120, 60, 255)),
    ("ui/healthtip.png", 1200, 400, (60, 60, 60, 255)),
]


# The thorn level of map 3, level 3: flat ground under a ceiling of thorns that waits 400 px up,
# falls on the hero walking beneath it, rests half a second, rises and waits, while the hero is
# in its stretch. The ceiling's thorns hang low enough to touch a hero standing on the ground
# when it rests; its slab above them is out of the hero's reach.
THORN_COLUMNS = 60
THORN_BIRTH_POINT = (400, 260)
THORN_END_X = 5200
# The hero walks out of the stretch before the second fall reaches it.
THORN_STRETCH = (5, 17)  # trigger columns of 200 px
THORN_CEILING = (1000, 3400)
THORN_TILE_ROW = 12  # counted from the top: map y 300 to 400
THORN_SLAB = (600, 100)  # y and height of the ceiling's solid slab over the thorns
THORN_FLOOR_FIRST_GID = 1  # two solid kinds of the cemetery world
THORN_TILE_GID = 3
THORN_PICTURES = [
    ("map/map03/floor.png", 200, 100, (90, 80, 100, 255)),
    ("map/map03/thorn.png", 100, 100, (200, 200, 210, 255)),
    # The result panel's board of the cemetery world.
    ("ui/u1008.png", 1500, 1100, (120, 110, 140, 255)),
]
PICTURES += THORN_PICTURES


def thorn_floor_rows():
    rows = [[0] * THORN_COLUMNS for _ in range(ROWS)]
    for column in range(THORN_COLUMNS):
        for row in GROUND_ROWS:
            rows[row][column] = THORN_FLOOR_FIRST_GID + column % 2
    return rows


def thorn_ceiling_rows():
    rows = [[0] * THORN_COLUMNS for _ in range(ROWS)]
    for column in range(THORN_CEILING[0] // TILE, THORN_CEILING[1] // TILE):
        rows[THORN_TILE_ROW][column] = THORN_TILE_GID
    return rows


def thorn_box(kind, x, y, width, height):
    return [("name", "1"), ("type", kind), ("x", x), ("y", file_y(y, height)), ("width", width),
            ("height", height)], None


def thorn_tmx():
    layers = [("floor", thorn_floor_rows()), ("thorn", thorn_ceiling_rows())]
    groups = Objects(len(layers) + 1)
    groups.group("objects", [([("name", "birthPoint"), ("x", THORN_BIRTH_POINT[0]),
                               ("y", file_y(THORN_BIRTH_POINT[1]))], "<point/>")])
    groups.group("items", [point_object("end", "endPos", THORN_END_X, 200)])
    left, right = THORN_CEILING
    thorn_y = MAP_HEIGHT - (THORN_TILE_ROW + 1) * TILE
    groups.group("thornFloor", [
        point_object("1", "thornInfo", 0, 0, [("startGidX", THORN_STRETCH[0]), ("endGidX", THORN_STRETCH[1])]),
        thorn_box("thorn", left, thorn_y, right - left, TILE),
        thorn_box("floor", left, THORN_SLAB[0], right - left, THORN_SLAB[1]),
    ])
    groups.group("physics", [physics_box(0, 0, THORN_COLUMNS * TILE, 200)])
    tile_sets = [(THORN_FLOOR_FIRST_GID, "floor3", "floor.png", 200, 100, 2),
                 (THORN_TILE_GID, "thorn3", "thorn.png", 100, 100, 1)]
    return map_xml(THORN_COLUMNS, tile_sets, layers, groups)


# The golem's level of map 2, level 1: the stone golem sleeps behind a low wall that holds the
# hero back while it wakes under the hero's shots, stretches, slams the stone card down and walks
# off; over the golem a frog spits its ring from a ledge, which the hero passes beneath once it
# has jumped the wall.
GOLEM_COLUMNS = 70
GOLEM_BIRTH_POINT = (400, 260)
GOLEM_END_X = 6500
GOLEM_WALL_COLUMNS = range(24, 26)
# One row high: the hero's shots fly over it.
GOLEM_WALL_ROW = 13
GOLEM_WALL_HEIGHT = 100
GOLEM_STONE = (3300, 201)
# The ledge's one row, its top at y 800, out of the hero's reach; the frog's home and the columns
# of 200 px it lands between are on it.
GOLEM_LEDGE_COLUMNS = range(30, 36)
GOLEM_LEDGE_ROW = 8
GOLEM_LEDGE_TOP = 800
GOLEM_FROG = (3300, GOLEM_LEDGE_TOP + 1)
GOLEM_FROG_LANDING = (16, 17)
GOLEM_FLOOR_FIRST_GID = 1  # two solid kinds of the mountain world
GOLEM_PICTURES = [
    ("map/map02/floor.png", 200, 100, (120, 100, 80, 255)),
    # The result panel's board of the mountain world.
    ("ui/u1007.png", 1500, 1100, (150, 130, 110, 255)),
]
PICTURES += GOLEM_PICTURES


def golem_floor_rows():
    rows = [[0] * GOLEM_COLUMNS for _ in range(ROWS)]
    for column in range(GOLEM_COLUMNS):
        for row in GROUND_ROWS:
            rows[row][column] = GOLEM_FLOOR_FIRST_GID + column % 2
    for column in GOLEM_WALL_COLUMNS:
        rows[GOLEM_WALL_ROW][column] = GOLEM_FLOOR_FIRST_GID + column % 2
    for column in GOLEM_LEDGE_COLUMNS:
        rows[GOLEM_LEDGE_ROW][column] = GOLEM_FLOOR_FIRST_GID + column % 2
    return rows


def golem_tmx():
    layers = [("floor", golem_floor_rows())]
    groups = Objects(len(layers) + 1)
    stone = enemy_object("stone", GOLEM_STONE[0], GOLEM_STONE[1],
                         [("leftPosX", GOLEM_STONE[0] - 600), ("leftPosY", GOLEM_STONE[1])])
    frog = enemy_object("frog", GOLEM_FROG[0], GOLEM_FROG[1],
                        [("id", 0), ("startGidX", GOLEM_FROG_LANDING[0]), ("endGidX", GOLEM_FROG_LANDING[1]),
                         ("gidY", GOLEM_LEDGE_TOP // TILE)])
    groups.group("objects", [([("name", "birthPoint"), ("x", GOLEM_BIRTH_POINT[0]),
                               ("y", file_y(GOLEM_BIRTH_POINT[1]))], "<point/>"), stone, frog])
    groups.group("items", [point_object("end", "endPos", GOLEM_END_X, 200)])
    wall_left, wall_right = GOLEM_WALL_COLUMNS[0] * TILE, (GOLEM_WALL_COLUMNS[-1] + 1) * TILE
    groups.group("physics", [
        physics_box(0, 0, GOLEM_COLUMNS * TILE, 200),
        ([("type", "polyline"), ("x", wall_left), ("y", file_y(200))],
         '<polyline points="0,0 0,-%d %d,-%d %d,0"/>'
         % (GOLEM_WALL_HEIGHT, wall_right - wall_left, GOLEM_WALL_HEIGHT, wall_right - wall_left)),
        ([("type", "box"), ("x", GOLEM_LEDGE_COLUMNS[0] * TILE), ("y", file_y(GOLEM_LEDGE_TOP)),
          ("width", len(GOLEM_LEDGE_COLUMNS) * TILE), ("height", TILE)], None),
    ])
    tile_sets = [(GOLEM_FLOOR_FIRST_GID, "floor2", "floor.png", 200, 100, 2)]
    return map_xml(GOLEM_COLUMNS, tile_sets, layers, groups)


# The patrol level of map 2, level 2: over a flat path three ledges out of the hero's reach, on
# which a three-eye walks and shoots, a roller rolls and lobs its shells, and a dog patrols; the
# hero walks beneath them to the end.
PATROL_COLUMNS = 70
PATROL_BIRTH_POINT = (400, 260)
PATROL_END_X = 6500
PATROL_LEDGE_ROW = 8
PATROL_LEDGE_TOP = 800
PATROL_LEDGES = [range(18, 26), range(32, 40), range(46, 54)]
PATROL_ENEMIES = ["threeEye", "roller", "dog"]


def patrol_floor_rows():
    rows = [[0] * PATROL_COLUMNS for _ in range(ROWS)]
    for column in range(PATROL_COLUMNS):
        for row in GROUND_ROWS:
            rows[row][column] = GOLEM_FLOOR_FIRST_GID + column % 2
    for ledge in PATROL_LEDGES:
        for column in ledge:
            rows[PATROL_LEDGE_ROW][column] = GOLEM_FLOOR_FIRST_GID + column % 2
    return rows


def patrol_tmx():
    layers = [("floor", patrol_floor_rows())]
    groups = Objects(len(layers) + 1)
    enemies = [enemy_object(name, (ledge[0] + len(ledge) // 2) * TILE, PATROL_LEDGE_TOP + 1, [("id", 0)])
               for name, ledge in zip(PATROL_ENEMIES, PATROL_LEDGES)]
    groups.group("objects", [([("name", "birthPoint"), ("x", PATROL_BIRTH_POINT[0]),
                               ("y", file_y(PATROL_BIRTH_POINT[1]))], "<point/>")] + enemies)
    groups.group("items", [point_object("end", "endPos", PATROL_END_X, 200)])
    groups.group("physics", [physics_box(0, 0, PATROL_COLUMNS * TILE, 200)] +
                 [physics_box(ledge[0] * TILE, PATROL_LEDGE_TOP - TILE, len(ledge) * TILE, TILE)
                  for ledge in PATROL_LEDGES])
    tile_sets = [(GOLEM_FLOOR_FIRST_GID, "floor2", "floor.png", 200, 100, 2)]
    return map_xml(PATROL_COLUMNS, tile_sets, layers, groups)


# The witch's level of map 3, level 6: on ground 400 px high a low wall holds the hero back, close
# enough to the witch beyond it for her falling shots to pass over the hero, while the dogs she
# summons run between the wall and another one behind her. The level ends just before the wall,
# so it is won once she and her summons are beaten.
WITCH_COLUMNS = 60
WITCH_BIRTH_POINT = (400, 460)
WITCH_END_X = 1800
WITCH_GROUND_ROWS = range(12, 16)
WITCH_GROUND_TOP = 400
WITCH_WALL_ROW = 11
WITCH_WALLS = [range(20, 22), range(40, 42)]
# Her walk's two ends.
WITCH_LEFT_X = 2400
WITCH_RIGHT_X = 2500


def witch_floor_rows():
    rows = [[0] * WITCH_COLUMNS for _ in range(ROWS)]
    for column in range(WITCH_COLUMNS):
        for row in WITCH_GROUND_ROWS:
            rows[row][column] = THORN_FLOOR_FIRST_GID + column % 2
    for wall in WITCH_WALLS:
        for column in wall:
            rows[WITCH_WALL_ROW][column] = THORN_FLOOR_FIRST_GID + column % 2
    return rows


def witch_tmx():
    layers = [("floor", witch_floor_rows())]
    groups = Objects(len(layers) + 1)
    witch = enemy_object("witch", WITCH_RIGHT_X, WITCH_GROUND_TOP + 1,
                         [("id", 0), ("leftPosX", WITCH_LEFT_X), ("leftPosY", WITCH_GROUND_TOP + 1)])
    groups.group("objects", [([("name", "birthPoint"), ("x", WITCH_BIRTH_POINT[0]),
                               ("y", file_y(WITCH_BIRTH_POINT[1]))], "<point/>"), witch])
    groups.group("items", [point_object("end", "endPos", WITCH_END_X, WITCH_GROUND_TOP)])
    floors = [physics_box(0, 0, WITCH_COLUMNS * TILE, WITCH_GROUND_TOP)]
    for wall in WITCH_WALLS:
        floors.append(physics_box(wall[0] * TILE, WITCH_GROUND_TOP, len(wall) * TILE, TILE))
    groups.group("physics", floors)
    tile_sets = [(THORN_FLOOR_FIRST_GID, "floor3", "floor.png", 200, 100, 2)]
    return map_xml(WITCH_COLUMNS, tile_sets, layers, groups)


# The dark cat's level of map 5, level 6: flat forest ground, its top at y 400 where the dark cat
# lands when it jumps down from its stones, with the boss standing at home well ahead of the hero
# and its walks bounded on the left well short of where the hero stops to fight it.
DARK_CAT_COLUMNS = 60
DARK_CAT_GROUND_ROWS = range(12, 16)
DARK_CAT_BIRTH_POINT = (400, 460)
DARK_CAT_HOME = (3400, 400)
DARK_CAT_LEFT_GID_X = 13
DARK_CAT_END_X = 5600


def dark_cat_floor_rows():
    rows = [[0] * DARK_CAT_COLUMNS for _ in range(ROWS)]
    for column in range(DARK_CAT_COLUMNS):
        for row in DARK_CAT_GROUND_ROWS:
            rows[row][column] = FLOOR_FIRST_GID + column % 5 + (5 if row > DARK_CAT_GROUND_ROWS[0] else 0)
    return rows


def dark_cat_tmx():
    layers = [("floor", dark_cat_floor_rows())]
    groups = Objects(len(layers) + 1)
    ground_top = len(DARK_CAT_GROUND_ROWS) * TILE
    groups.group("objects", [
        ([("name", "birthPoint"), ("x", DARK_CAT_BIRTH_POINT[0]), ("y", file_y(DARK_CAT_BIRTH_POINT[1]))], "<point/>"),
        enemy_object("cat", DARK_CAT_HOME[0], DARK_CAT_HOME[1], [("leftGidX", DARK_CAT_LEFT_GID_X)]),
    ])
    groups.group("items", [point_object("end", "endPos", DARK_CAT_END_X, ground_top)])
    groups.group("physics", [physics_box(0, 0, DARK_CAT_COLUMNS * TILE, ground_top)])
    tile_sets = [(FLOOR_FIRST_GID, "floor1", "floor1.png", 500, 200, 10)]
    return map_xml(DARK_CAT_COLUMNS, tile_sets, layers, groups)


# The final boss's level of map 10, level 8, in the castle world: flat ground with the boss
# standing ahead of the hero. It has no end point: the level closes when the boss is beaten.
# The frames of the fight are the bats' bursts, one of them the boss's portal, below the other
# enemy shots; the bullet of the strongest cat, who fights it, is on the level sheet and the cage of
# the ice bird's ball is the ice bird's.
BOSS_COLUMNS = 60
BOSS_BIRTH_POINT = (400, 260)
BOSS_AT = (3000, 201)
BOSS_TYPE = 0
BOSS_FIGHT_FRAMES = grid(["n136600.png", "n137700.png", "n138800.png"], (100, 100), 4)
ENEMY_SHOT_FRAMES[:] = stacked(ENEMY_SHOT_FRAMES, BOSS_FIGHT_FRAMES)


def boss_floor_rows():
    rows = [[0] * BOSS_COLUMNS for _ in range(ROWS)]
    for column in range(BOSS_COLUMNS):
        for row in GROUND_ROWS:
            rows[row][column] = CASTLE_FLOOR_FIRST_GID + column % 2 + 2 * (row - GROUND_ROWS[0])
    return rows


def boss_tmx():
    layers = [("floor", boss_floor_rows())]
    groups = Objects(len(layers) + 1)
    groups.group("objects", [([("name", "birthPoint"), ("x", BOSS_BIRTH_POINT[0]),
                               ("y", file_y(BOSS_BIRTH_POINT[1]))], "<point/>"),
                             enemy_object("boss", BOSS_AT[0], BOSS_AT[1], [("id", BOSS_TYPE)])])
    groups.group("items", [])
    groups.group("physics", [physics_box(0, 0, BOSS_COLUMNS * TILE, 200)])
    tile_sets = [(CASTLE_FLOOR_FIRST_GID, "floor4", "floor4.png", 400, 100, 4)]
    return map_xml(BOSS_COLUMNS, tile_sets, layers, groups)


# The main menu and the popups it opens on the way to the world map draw from the menu sheets:
# start02 holds the menu's buttons and the nickname dialog, start03 the shop's cat page and
# start04 the play-mode chooser. Buttons are large enough to be tapped at their centres.
BUTTON = (200, 120)
MAIN_MENU_FRAMES = [
    ("u3047.png", (200, 200)), ("halo.png", (400, 400)), ("bookbtn.png", BUTTON), ("u3016.png", (100, 100)),
    ("u3015.png", (100, 100)), ("wxBtn.png", BUTTON), ("shopBtn.png", BUTTON), ("cardBtn.png", BUTTON),
    ("startBtn.png", (400, 160)), ("freediamond.png", BUTTON), ("surebtn.png", BUTTON), ("ranklistBtn.png", BUTTON),
    ("u3023_1660x108.png", (1660, 108)),
]
SHOP_FRAMES = [
    ("u3023_1660x108.png", (1660, 108)), ("u3040.png", (300, 400)), ("leftbtn.png", (100, 100)),
    ("rightbtn.png", (100, 100)), ("u3010.png", (100, 100)), ("u3009.png", (100, 100)), ("u3021.png", BUTTON),
    ("u3022.png", BUTTON), ("u3045.png", BUTTON), ("u3046.png", BUTTON), ("u3019.png", (300, 120)),
    ("u3020.png", (300, 120)), ("u3042.png", BUTTON), ("u3043.png", BUTTON), ("choosecat01.png", BUTTON),
    ("choosecat02.png", BUTTON), ("choosegold01.png", BUTTON), ("choosegold02.png", BUTTON),
    ("chooselight01.png", BUTTON), ("chooselight02.png", BUTTON),
]
# The shop's board, edge, cat pictures and currency icons, which the walkthrough, revive and
# not-enough panels show in a level too, after the menu has unloaded its sheets: they live on
# the start-up overlay sheet (the gold icon on the HUD's).
SHOP_SHARED_FRAMES = [
    ("u3024_1465x974.png", (1465, 974)), ("u3026.png", (300, 400)), ("u3007.png", (50, 50)),
    ("u3005.png", (50, 50)), ("u3006.png", (50, 50)),
] + [("u30%d.png" % picture, (250, 250)) for picture in range(27, 32)]
MODE_CHOOSER_FRAMES = [
    ("u0200.png", (200, 200)), ("u2002.png", (600, 300)), ("u2003.png", (80, 80)), ("u0052.png", (100, 100)),
    ("u0053.png", (100, 100)), ("mode01.png", (400, 200)), ("mode02.png", (400, 200)),
]
# The share panel: the friend, moments and favourites icons, the highlight under a pressed icon
# and the halo that turns over each; its board is the menu's dialog frame.
SHARE_PANEL_FRAMES = [("u3049.png", (200, 200)), ("u3048.png", (200, 200)), ("u3050.png", (200, 200)),
                      ("u3051.png", (240, 240)), ("u3052.png", (260, 260))]
SHEETS += [
    ("start02.plist", "start02.png", (200, 200, 220, 255), shelf(MAIN_MENU_FRAMES + SHARE_PANEL_FRAMES, 2048)),
    ("start03.plist", "start03.png", (210, 190, 230, 255), shelf(SHOP_FRAMES, 2048)),
    ("start04.plist", "start04.png", (190, 220, 200, 255), shelf(MODE_CHOOSER_FRAMES, 2048)),
]
PICTURES += [("ui/u2000.png", 2048, 1536, (40, 60, 110, 255))]
PARTICLES += [("Effect/024.plist", "particle_dot.png", -1, 30)]

# The collection book. Its three tabs and their highlight are on a start-up menu sheet. Every card
# is a picture on the card's base, all on the two cat-card sheets the start-up scene loads, so a
# book opened from the menu after a level, whose sheets are gone by then, still finds them. The
# open book is a board and a blank page, each drawn twice; a spell's picture and a diary page's
# are each cut over the two pages of a spread at the widths the book cuts them.
BOOK_TAB_FRAMES = [("u1020.png", (240, 150)), ("u1021.png", (220, 130)), ("u1022.png", (220, 130)),
                   ("u1023.png", (220, 130))]
CARD = (100, 140)
CARD_COUNT = 42
CARD_SHEET_SPLIT = 21
CARD_NAMES = ["c%03d.png" % card for card in range(CARD_COUNT + 1)]
SHEETS += [
    ("ui01.plist", "ui01.png", (220, 200, 170, 255), shelf(BOOK_TAB_FRAMES, 1024)),
    ("catCard01.plist", "catCard01.png", (240, 230, 200, 255), grid(CARD_NAMES[:CARD_SHEET_SPLIT + 1], CARD, 11)),
    ("catCard02.plist", "catCard02.png", (230, 220, 240, 255), grid(CARD_NAMES[CARD_SHEET_SPLIT + 1:], CARD, 11)),
]
BOOK_BOARD = (800, 1100)
BOOK_PAGE = (720, 1000)
SPELL_PICTURE = (645 + 719, 882)
DIARY_PICTURE = (699 + 699, 901)
SPELL_PICTURES = range(1012, 1019)
DIARY_PICTURES = range(1031, 1041)
PICTURES += [("magicBook/u1000.png", *BOOK_BOARD, (120, 70, 40, 255)),
             ("magicBook/u1001.png", *BOOK_PAGE, (245, 235, 205, 255))]
PICTURES += [("magicBook/u%d.png" % number, *SPELL_PICTURE, (90, 110, 200, 255)) for number in SPELL_PICTURES]
PICTURES += [("magicBook/u%d.png" % number, *DIARY_PICTURE, (200, 160, 110, 255)) for number in DIARY_PICTURES]


# The dragon level of map 9, level 5: a sorcerer on the ground on the way, then a raised stretch
# whose right end is the hero's stand 1000 px before the big dragon, under a short roof. From
# there the dragon's gust passes below the stand, its steeper fireballs burst on the stand's face
# and the flatter ones on the roof or over the hero's head, and its fire column falls short.
DRAGON_COLUMNS = 80
DRAGON_BIRTH_POINT = (400, 260)
DRAGON_END_X = 7400
DRAGON_STAND_COLUMNS = range(30, 41)  # on STEP_ROWS, its top at y 400
DRAGON_ROOF_COLUMNS = range(39, 44)
DRAGON_ROOF_ROW = 8  # counted from the top: map y 700 to 800
DRAGON_ENEMIES = [
    ("sorcerer", 2400, 201, [("id", 0)]),
    ("bigDragon", 5000, 201, [("id", 0)]),
]
# The big dragon's fireball, in the enemy shots' sheet.
ENEMY_SHOT_FRAMES += [("n1800.png", (600, 0, 80, 80))]


def dragon_floor_rows():
    rows = [[0] * DRAGON_COLUMNS for _ in range(ROWS)]
    for column in range(DRAGON_COLUMNS):
        for row in GROUND_ROWS:
            rows[row][column] = FLOOR_FIRST_GID + 5 * (row - GROUND_ROWS[0]) + column % 5
    for column in DRAGON_STAND_COLUMNS:
        for row in STEP_ROWS:
            rows[row][column] = FLOOR_FIRST_GID + 5 * (row - STEP_ROWS[0]) + column % 5
    for column in DRAGON_ROOF_COLUMNS:
        rows[DRAGON_ROOF_ROW][column] = FLOOR_FIRST_GID + column % 5
    return rows


def dragon_tmx():
    layers = [("bg2", backdrop_rows(2, 4, 0)), ("floor", dragon_floor_rows())]
    groups = Objects(len(layers) + 1)
    groups.group("objects", [([("name", "birthPoint"), ("x", DRAGON_BIRTH_POINT[0]),
                               ("y", file_y(DRAGON_BIRTH_POINT[1]))], "<point/>")] +
                 [enemy_object(*enemy) for enemy in DRAGON_ENEMIES])
    groups.group("items", [point_object("end", "endPos", DRAGON_END_X, 200)])
    stand_left, stand_right = DRAGON_STAND_COLUMNS[0] * TILE, (DRAGON_STAND_COLUMNS[-1] + 1) * TILE
    roof_left, roof_right = DRAGON_ROOF_COLUMNS[0] * TILE, (DRAGON_ROOF_COLUMNS[-1] + 1) * TILE
    roof_bottom = MAP_HEIGHT - (DRAGON_ROOF_ROW + 1) * TILE
    groups.group("physics", [
        physics_box(0, 0, DRAGON_COLUMNS * TILE, 200),
        ([("type", "polyline"), ("x", stand_left), ("y", file_y(200))],
         '<polyline points="0,0 0,-200 %d,-200 %d,0"/>' % (stand_right - stand_left, stand_right - stand_left)),
        physics_box(roof_left, roof_bottom, roof_right - roof_left, TILE),
    ])
    tile_sets = [
        (FLOOR_FIRST_GID, "floor1", "floor1.png", 500, 200, 10),
        (TREE_FIRST_GID, "tree11", "tree11.png", 400, 200, 8),
    ]
    return map_xml(DRAGON_COLUMNS, tile_sets, layers, groups)


# What the game can show that no demo run reaches: the level items, shots and spell looks of the
# other levels and cats, on the shared sheets the loading scene loads before every level (each
# world's on its own); the notices, the walkthrough and revive panels and the shared button's
# box on the start-up overlay sheet, which no scene unloads; the sound settings' and credits'
# buttons on the menu's sheet; and the pictures of the other worlds' levels, the music note, the
# digit maps and map 2's jigsaw sheet.
FOREST_ITEM_FRAMES = [
    ("m0014.png", (100, 100)), ("m0016.png", (150, 150)), ("m0019.png", (200, 300)), ("m0025.png", (100, 100)),
    ("m0026.png", (100, 100)), ("m0027x2.png", (100, 100)), ("m0039.png", (100, 100)), ("m0041.png", (150, 150)),
    ("m0918.png", (150, 150)), ("m0919.png", (100, 100)), ("m0921.png", (150, 150)), ("m1007.png", (100, 140)),
    ("m1008x2.png", (100, 100)), ("cat0201.png", (60, 30)), ("cat0301.png", (60, 30)), ("cat0401.png", (60, 30)),
    ("n1101x2.png", (60, 40)), ("n116601x2.png", (60, 40)), ("n176600.png", (60, 60)),
]
ROCK_ITEM_FRAMES = [("m0127.png", (100, 100)), ("m0128.png", (150, 150)), ("m0129.png", (100, 100)),
                    ("m0130.png", (150, 150)), ("m0341.png", (100, 100))]
CEMETERY_ITEM_FRAMES = [("m0241.png", (100, 100)), ("m0242.png", (150, 150)), ("m0244.png", (100, 100)),
                        ("m0245.png", (150, 150)), ("m0246.png", (200, 300))]
NOTICE_FRAMES = [
    ("lifebg.png", (64, 64)), ("exitgame.png", (600, 300)), ("exitgame01.png", (600, 300)),
    ("exitgame02.png", (600, 300)), ("exitgame03.png", (600, 300)), ("cancelbtn.png", BUTTON), ("box01.png", (64, 64)),
    ("buygiftbtn01.png", BUTTON), ("tendiamond.png", BUTTON), ("freesee.png", BUTTON), ("problem01.png", (600, 100)),
    ("problem02.png", (600, 100)), ("problem03.png", (600, 100)), ("guide01.png", (400, 300)), ("replay.png", BUTTON),
    ("bar01.png", (600, 60)), ("catdesc.png", (400, 100)), ("shopbtn.png", BUTTON), ("u0002.png", (200, 200)),
]
SOUND_SETTINGS_FRAMES = [("aboutbtn.png", BUTTON), ("exitbtn.png", BUTTON), ("u3057.png", (100, 100)),
                         ("u3058.png", (100, 100)), ("u3059.png", (100, 100)), ("u3060.png", (100, 100)),
                         ("u3044.png", (1200, 900))]
OTHER_WORLD_PICTURES = [
    "map/map01/floor2.png", "map/map01/trap2.png", "map/map01/m0905_1L_9.png", "map/map01/tree21.png",
    "map/map01/tree22.png", "map/map01/m0910x2_3L_18.png", "map/map01/m0911x2_4L_12.png", "map/map01/m0923.png",
    "map/map02/trap.png", "map/map02/stone1.png", "map/map02/stone2.png",
    "map/map02/stone3.png", "map/map02/stone4.png", "map/map02/m0119x2_5L_17.png", "map/map02/m0132.png",
    "map/map03/trap.png", "map/map03/cemetery1.png", "map/map03/cemetery2.png",
    "map/map03/cemetery3.png", "map/map03/cemetery4.png", "map/map03/m0221x2_4L_6.png", "map/map03/cemetery5.png",
    "map/map03/add5.png", "map/map04/floor.png", "map/map04/add1.png", "map/map04/brick1.png", "map/map04/brick2.png",
]
# Eleven glyphs from "0" of the level's counters, nine from "1" of the level buttons.
DIGIT_MAPS = [("number/u0000.png", 11 * 35, 50), ("number/u0001.png", 9 * 51, 68)]
PICTURES += [(path, 64, 64, (100, 110, 90, 255)) for path in OTHER_WORLD_PICTURES]
PICTURES += [(path, width, height, (250, 250, 250, 255)) for path, width, height in DIGIT_MAPS]
PICTURES += [("Effect/note.png", 64, 64, (250, 230, 120, 255))]
SHEETS += [("jigsaw/jigsaw02.plist", "jigsaw02.png", (170, 200, 90, 255),
            grid(["j02%02d.png" % i for i in range(1, 5)], (JIGSAW_PIECE, JIGSAW_PIECE), 2))]
EXTRA_FRAMES = {"m101_res.plist": FOREST_ITEM_FRAMES, "m201_res.plist": ROCK_ITEM_FRAMES,
                "m301_res.plist": CEMETERY_ITEM_FRAMES, "ui02.plist": NOTICE_FRAMES + SHOP_SHARED_FRAMES,
                "start02.plist": SOUND_SETTINGS_FRAMES}
SHEETS = [(path, texture, colour, stacked(frames, shelf(EXTRA_FRAMES[path], 1024)) if path in EXTRA_FRAMES else frames)
          for path, texture, colour, frames in SHEETS]

# The frame and picture names the code builds from a format, with the numbers it fills in.
NAME_FORMATS = {
    "u30%d.png": range(27, 32), "x%02d00.png": range(9, 14), "cat0%d01.png": range(1, 6),
    "magicBook/u10%d.png": range(31, 41), "c%03d.png": range(0, CARD_COUNT + 1), "c00%d.png": range(1, 10),
    "c0%d.png": range(10, CARD_COUNT + 1), "x080%d.png": range(0, 4), "x090%d.png": range(0, 6),
    "x100%d.png": range(0, 6), "x110%d.png": range(0, 6), "x120%d.png": range(0, 6), "x130%d.png": range(0, 6),
    "x150%d.png": range(0, 10), "x15%d.png": range(10, 11), "n030%d.png": range(1, 7), "x030%d.png": range(0, 8),
    "x050%d.png": range(0, 8), "x070%d.png": range(0, 5), "x060%d.png": range(0, 5), "n00z10%d.png": range(1, 7),
    "x010%d.png": range(5, 10), "x01%d.png": range(10, 15), "x040%d.png": range(0, 10), "x020%d.png": range(0, 10),
    "x02%d.png": range(10, 14), "x160%d.png": range(0, 5), "x180%d.png": range(0, 6), "x170%d.png": range(0, 6),
}
PICTURE_NAME = re.compile(r'"([^"]+\.png)"')


def code_picture_names():
    """Every picture or frame name the code spells out or builds from a format, each with the
    first file that names it; a format missing from NAME_FORMATS is named as it stands."""
    names = {}
    for path in sorted(glob.glob(os.path.join(SOURCES, "**", "*.[ch]*"), recursive=True)):
        with open(path) as source_file:
            found = PICTURE_NAME.findall(source_file.read())
        where = os.path.relpath(path, os.path.join(SOURCES, ".."))
        for name in found:
            if "%" not in name:
                names.setdefault(name, where)
            elif name in NAME_FORMATS:
                for number in NAME_FORMATS[name]:
                    names.setdefault(name % number, where)
            else:
                names.setdefault("the format " + name, where)
    return names


def missing_pictures(files):
    known = set(files) | {os.path.basename(path) for path in files if path.endswith(".png")}
    known |= {name for _, _, _, frames in SHEETS for name, _ in frames}
    return sorted((name, path) for name, path in code_picture_names().items() if name not in known)


def plist_string(text):
    return "<string>%s</string>" % text


def puzzle_boards():
    """The boards of "puzzle.xml": the pieces' places tile the board from its bottom left corner."""
    top, bottom, left, right = JIGSAW_BOARD["margins"]
    side = 2 * JIGSAW_PIECE
    pieces = []
    for index, name in enumerate(JIGSAW_PIECES):
        x = JIGSAW_PIECE / 2 + (index % 2) * JIGSAW_PIECE
        y = side - JIGSAW_PIECE / 2 - (index // 2) * JIGSAW_PIECE
        pieces.append("      <dict>\n        <key>name</key>\n        %s\n"
                      "        <key>target_x</key>\n        <real>%g</real>\n"
                      "        <key>target_y</key>\n        <real>%g</real>\n      </dict>\n"
                      % (plist_string(name), x, y))
    fields = [("name", plist_string(JIGSAW_BOARD["name"])), ("width", "<integer>%d</integer>" % side),
              ("height", "<integer>%d</integer>" % side), ("count", "<integer>%d</integer>" % len(pieces)),
              ("row", "<integer>%d</integer>" % JIGSAW_BOARD["rows"]),
              ("column", "<integer>%d</integer>" % JIGSAW_BOARD["columns"]),
              ("top", "<real>%g</real>" % top), ("bottom", "<real>%g</real>" % bottom),
              ("left", "<real>%g</real>" % left), ("right", "<real>%g</real>" % right)]
    body = "".join("    <key>%s</key>\n    %s\n" % pair for pair in fields)
    return plist("<array>\n  <dict>\n" + body + "    <key>pieces</key>\n    <array>\n" + "".join(pieces) +
                 "    </array>\n  </dict>\n</array>\n")


def puzzle_results():
    return plist("<array>\n  <dict>\n    <key>id</key>\n    %s\n    <key>content</key>\n    %s\n"
                 "  </dict>\n</array>\n" % (plist_string("card"), plist_string(CAT_MESSAGE)))


def tips():
    entries = "".join("    <dict>\n        <key>id</key>\n        <integer>%d</integer>\n"
                      "        <key>content</key>\n        <string>%s</string>\n    </dict>\n" % (key, escape(text))
                      for key, text in sorted(TEXTS.items()))
    return plist("<array>\n" + entries + "</array>\n")


# The calls that show a numbered text, with the place of the text id among their arguments.
TEXT_ID_ARGUMENTS = {"readXml": 0, "DialogLabel::create": 1, "ShowCardLayer::create": 1, "speak": 1,
                     "introduceWithin": 2, "addTip": 0, "askTipOnce": 0}
INT_CONSTANT = re.compile(r"\b(?:const|constexpr)\s+int\s+(k\w+)\s*=\s*(\d+)\s*;")
# Constants named for a text, whichever way the code reaches the call that shows it.
TEXT_CONSTANT = re.compile(r"^k\w*(Text|TextId|Tip|Hint|Intro|Defeat|Line)$")


def call_arguments(source, start):
    """The top-level arguments of the call whose opening parenthesis is at start."""
    depth, arguments, current = 0, [], ""
    for char in source[start:]:
        if char == "(":
            depth += 1
            if depth == 1:
                continue
        elif char == ")":
            depth -= 1
            if depth == 0:
                return arguments + [current]
        elif char == "," and depth == 1:
            arguments.append(current)
            current = ""
            continue
        current += char
    return arguments


def code_text_ids():
    """Every text id a call of the game names by a literal or a constant of its file, and every
    constant named for a text, each with the first file that names it."""
    ids = {}
    calls = re.compile(r"(?<!\w)(%s)\(" % "|".join(re.escape(name) for name in TEXT_ID_ARGUMENTS))
    paths = [path for pattern in ("*.cpp", "*.h")
             for path in glob.glob(os.path.join(SOURCES, "**", pattern), recursive=True)]
    for path in sorted(paths):
        with open(path) as source_file:
            source = source_file.read()
        where = os.path.relpath(path, os.path.join(SOURCES, ".."))
        constants = {name: int(value) for name, value in INT_CONSTANT.findall(source)}
        for name, value in constants.items():
            if TEXT_CONSTANT.match(name):
                ids.setdefault(value, where)
        for call in calls.finditer(source):
            arguments = call_arguments(source, call.end() - 1)
            place = TEXT_ID_ARGUMENTS[call.group(1)]
            if place >= len(arguments):
                continue
            for word in re.findall(r"\b\w+\b", arguments[place]):
                value = int(word) if word.isdigit() else constants.get(word)
                if value is not None:
                    ids.setdefault(value, where)
    return ids


def missing_texts():
    return sorted((key, path) for key, path in code_text_ids().items() if key not in TEXTS)


def outputs():
    files = {
        "tips.xml": tips(),
        "map/map01/s101.tmx": tmx(GAPS, STEP_COLUMNS, TIPS, [], demo_items()),
        "map/map01/s102.tmx": tmx([], range(0), [], ENEMIES, []),
        "map/map01/s104.tmx": spirit_tmx(),
        "map/map04/s401.tmx": castle_tmx(),
        "map/map04/s404.tmx": vine_tmx(),
        "map/map03/s303.tmx": thorn_tmx(),
        "map/map01/s905.tmx": dragon_tmx(),
        "map/map02/s201.tmx": golem_tmx(),
        "map/map02/s202.tmx": patrol_tmx(),
        "map/map03/s306.tmx": witch_tmx(),
        "map/map01/s506.tmx": dark_cat_tmx(),
        "map/map04/s1008.tmx": boss_tmx(),
        "puzzle.xml": puzzle_boards(),
        "result.xml": puzzle_results(),
    }
    def add(path, data):
        if path in files:
            raise ValueError("two tables write " + path)
        files[path] = data

    for path, width, height, colour in PICTURES:
        add(path, png(width, height, colour))
    for path, texture, colour, frames in SHEETS:
        add(path, sheet(texture, frames))
        add(os.path.join(os.path.dirname(path), texture), png(*sheet_size(frames), colour))
    for path, texture, duration, count in PARTICLES:
        add(path, particles(texture, duration, count))
    return files


def is_current(path, data):
    full = os.path.join(ROOT, path)
    if not os.path.exists(full):
        return False
    expected = data if isinstance(data, bytes) else data.encode()
    with open(full, "rb") as existing:
        return existing.read() == expected


def main():
    files = outputs()
    if "--check" in sys.argv[1:]:
        stale = sorted(path for path, data in files.items() if not is_current(path, data))
        if stale:
            print("out of date: " + ", ".join(os.path.join("assets", path) for path in stale))
        texts = missing_texts()
        if texts:
            print("texts the code shows that stand_in_texts.py lacks: " +
                  ", ".join("%d (%s)" % pair for pair in texts))
        pictures = missing_pictures(files)
        if pictures:
            print("pictures the code asks for that no table makes: " + ", ".join("%s (%s)" % pair for pair in pictures))
        return 1 if stale or texts or pictures else 0
    for path, data in files.items():
        write(path, data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
