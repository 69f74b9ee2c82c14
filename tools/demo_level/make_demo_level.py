#!/usr/bin/env python3
"""Writes the demo level of map 1 and the small pictures, sheets and particles its run looks up,
with those of the world map, the level choice and the loading scene on the way to it, into assets/ (the skeletons come from tools/hero_skeleton). Every picture is a flat colour
block; the outputs are meant to be committed, and running the script again rewrites them byte
for byte.

Usage, from the repository root:
    python3 tools/demo_level/make_demo_level.py          # writes the files
    python3 tools/demo_level/make_demo_level.py --check  # fails when a written file differs
"""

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


def grid(names, size, columns):
    """Frames of one size laid out row by row from the sheet's top left corner."""
    w, h = size
    return [(name, ((i % columns) * w, (i // columns) * h, w, h)) for i, name in enumerate(names)]


def sheet_size(frames):
    return (max(x + w for _, (x, _, w, _) in frames), max(y + h for _, (_, y, _, h) in frames))


# Sheets the level finds in the sprite-frame cache: plist path, texture beside it, colour, frames.
LEVEL_SHEET_FRAMES = [
    ("m0000.png", (0, 0, 128, 96)),
    ("m0900.png", (128, 0, 128, 96)),
    ("m0034.png", (0, 96, 64, 64)),
    ("m0035.png", (64, 96, 64, 64)),
    ("missionpg.png", (128, 96, 120, 16)),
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
]
# The first cat's lightning bolt, six looks of the bolt's fixed 210 x 80 box.
LIGHTNING_BOLT_FRAMES = grid(["x090%d.png" % i for i in range(6)], (210, 80), 2)
# The burst of a bolt, eleven frames from x1500 to x1510.
LIGHTNING_BOOM_FRAMES = grid(["x15%02d.png" % i for i in range(11)], (64, 64), 4)
# The world map's paws, the level choice's lamp, buttons, balls and dots, the loading scene's
# sign and the screens' backdrop and close button; the start-up scene puts them in the cache.
WORLD_MAP_SHEET_FRAMES = [
    ("u0204.png", (0, 0, 100, 80)),
    ("strategylabel.png", (100, 0, 120, 40)),
    ("u1010.png", (0, 80, 200, 300)),
    ("u1011.png", (200, 80, 200, 300)),
    ("u0013.png", (0, 380, 150, 150)),
    ("u0014.png", (150, 380, 150, 150)),
    ("u0205.png", (300, 380, 40, 40)),
    ("u0015.png", (300, 420, 30, 30)),
    ("buystrategy.png", (340, 380, 60, 40)),
    ("u0200.png", (400, 0, 60, 60)),
    ("u0052.png", (400, 60, 80, 80)),
    ("u0053.png", (400, 140, 80, 80)),
    ("send.png", (400, 220, 200, 60)),
]
SHEETS = [
    ("m101_res.plist", "m101_res.png", (90, 140, 210, 255), LEVEL_SHEET_FRAMES),
    ("ui/worldmap_res.plist", "worldmap_res.png", (200, 170, 90, 255), WORLD_MAP_SHEET_FRAMES),
    # The other shared sheets the loading scene loads before every level; the demo level uses
    # none of their frames.
    ("m201_res.plist", "m201_res.png", (120, 120, 120, 255), [("m201_stub.png", (0, 0, 16, 16))]),
    ("m301_res.plist", "m301_res.png", (120, 120, 120, 255), [("m301_stub.png", (0, 0, 16, 16))]),
    ("enemyBullet.plist", "enemyBullet.png", (120, 120, 120, 255), [("enemyBullet_stub.png", (0, 0, 16, 16))]),
    ("magicCard.plist", "magicCard.png", (120, 120, 120, 255), [("magicCard_stub.png", (0, 0, 16, 16))]),
    ("player/cat01/lightningBullet1.plist", "lightningBullet1.png", (120, 200, 255, 255), LIGHTNING_BOLT_FRAMES),
    ("player/lightning_boom.plist", "lightning_boom.png", (255, 240, 150, 255), LIGHTNING_BOOM_FRAMES),
]

# Particle systems: path, texture beside it, duration in seconds (-1 runs until removed), count.
PARTICLES = [
    ("Effect/010.plist", "particle_dot.png", -1, 40),
    ("Effect/012.plist", "particle_dot.png", -1, 60),
    # The companion light's glow.
    ("Effect/003.plist", "particle_dot.png", -1, 30),
    # The sparks that follow a drawing finger.
    ("Effect/TouchEffect.plist", "particle_dot.png", -1, 20),
    # The burst on a level button as a finger comes down on it.
    ("Effect/showClick.plist", "particle_dot.png", 0.5, 20),
    # The lit lamp's flame and glow.
    ("Effect/019.plist", "particle_dot.png", -1, 30),
    ("Effect/020.plist", "particle_dot.png", -1, 30),
]

# Plain pictures: path, width, height, colour.
PICTURES = [
    ("map/map01/floor1.png", 500, 200, (122, 86, 52, 255)),
    ("map/map01/trap1.png", 200, 100, (150, 30, 30, 255)),
    ("map/map01/tree11.png", 400, 200, (40, 110, 60, 255)),
    ("Effect/particle_dot.png", 8, 8, (255, 250, 200, 255)),
    # The trail a drawing finger leaves.
    ("Effect/steak.png", 16, 16, (255, 255, 255, 255)),
    # The rest of the forest's first pictures, which the loading scene loads for map 1's first levels.
    ("map/map01/m0005_1L_9.png", 64, 64, (60, 100, 60, 255)),
    ("map/map01/tree12.png", 64, 64, (40, 120, 60, 255)),
    ("map/map01/m0010x2_3L_18.png", 64, 64, (70, 90, 60, 255)),
    ("map/map01/m0011x2_4L_12.png", 64, 64, (80, 100, 70, 255)),
    ("map/map01/m0043.png", 64, 64, (90, 110, 80, 255)),
    # The world, the dark map and the lit maps, and the turning rings of the loading scene.
    ("ui/u1002.png", 256, 192, (70, 120, 80, 255)),
    ("ui/u1005.png", 256, 192, (20, 20, 40, 255)),
    ("ui/u1006.png", 256, 192, (90, 160, 90, 255)),
    ("ui/u3000x2.png", 64, 64, (40, 40, 80, 255)),
    ("ui/u3001x2.png", 64, 64, (60, 60, 110, 255)),
    ("ui/u3002x2.png", 64, 64, (80, 80, 140, 255)),
    ("ui/u3003x2.png", 64, 64, (100, 100, 170, 255)),
    ("ui/u3004x2.png", 64, 64, (120, 120, 200, 255)),
]


def outputs():
    files = {"map/map01/s101.tmx": tmx()}
    for path, width, height, colour in PICTURES:
        files[path] = png(width, height, colour)
    for path, texture, colour, frames in SHEETS:
        files[path] = sheet(texture, frames)
        files[os.path.join(os.path.dirname(path), texture)] = png(*sheet_size(frames), colour)
    for path, texture, duration, count in PARTICLES:
        files[path] = particles(texture, duration, count)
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
            return 1
        return 0
    for path, data in files.items():
        write(path, data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
