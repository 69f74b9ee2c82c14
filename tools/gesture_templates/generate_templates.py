#!/usr/bin/env python3
"""Writes the figure and mark builders of FingerRecognizer::SampleGestures.

Each base list runs through its figure's outline points in order, with a few extra course points where the
figure reaches further than its outline (so that the list spans the figure's box), spread over the course so
that neighbouring points differ. The list begins with the figure's first point followed by its second point
(the last point of the reversed member), and every point lies within the figure's tolerance of the outline
segment it belongs to. The script checks every such rule before it writes anything.

Usage, from the repository root:
    python3 tools/gesture_templates/generate_templates.py          # writes Classes/gesture/SampleGestures*.cpp
    python3 tools/gesture_templates/generate_templates.py --check  # fails when a written file differs
"""

import math
import os
import sys
from dataclasses import dataclass, field
from typing import Dict, List, Optional, Tuple

Point = Tuple[int, int]
Box = Tuple[int, int, int, int]  # x min, x max, y min, y max

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT_DIR = os.path.join(ROOT, "Classes", "gesture")
SCRIPT = "tools/gesture_templates/generate_templates.py"

# The short first step a reversed list goes without; builders without a reverse get one of this length too.
FIRST_STEP = 2.0


@dataclass
class Figure:
    name: str
    count: int
    box: Box
    outline: List[Point]
    tolerance: float
    # Given for a figure with a reversed member, whose last point it is.
    second: Optional[Point] = None
    # Extra course points, keyed by the index of the outline point they follow.
    via: Dict[int, List[Point]] = field(default_factory=dict)
    # The reversed member's box, when losing the base's first point shrinks it.
    reversed_box: Optional[Box] = None
    grid: int = 1
    unique_points: bool = False
    max_step: Optional[float] = None
    max_first_step: Optional[float] = None
    repeated: Optional[Point] = None
    closed: bool = False


@dataclass
class Group:
    file_name: str
    comment: str
    figures: List[Figure]


GROUPS = [
    Group("SampleGesturesMarks.cpp", "Chevrons, X, W, question mark, delete mark and arrow.", [
        Figure("Down", 47, (89, 166, 146, 244), [(89, 164), (94, 164), (119, 214), (140, 244), (155, 172), (166, 146)],
               3, second=(90, 162), reversed_box=(90, 166, 146, 244), max_step=30, max_first_step=4),
        Figure("Up", 68, (381, 586, 75, 269), [(381, 269), (434, 157), (487, 75), (549, 212), (586, 267)], 7,
               second=(382, 267), reversed_box=(382, 586, 75, 267), max_step=30, max_first_step=4),
        Figure("Left", 68, (222, 458, 194, 468), [(436, 194), (294, 264), (231, 303), (222, 322), (458, 468)], 9,
               second=(434, 194), max_step=30, max_first_step=4),
        Figure("Right", 68, (596, 815, 177, 471), [(596, 177), (815, 331), (601, 471)], 9, second=(598, 179),
               reversed_box=(598, 815, 179, 471), max_step=30, max_first_step=4),
        Figure("X", 51, (87, 158, 135, 226),
               [(87, 142), (137, 206), (158, 223), (148, 179), (147, 136), (144, 135), (87, 224)], 3,
               via={5: [(87, 226)]}, max_step=30, max_first_step=4),
        Figure("W", 85, (268, 771, 304, 554),
               [(268, 309), (329, 462), (384, 530), (456, 392), (515, 338), (570, 508), (608, 554), (677, 397),
                (771, 304)], 16, via={2: [(392, 530)], 5: [(604, 554)]}, max_step=30, max_first_step=4),
        Figure("QuestionMark", 63, (103, 160, 114, 225),
               [(104, 145), (108, 123), (115, 116), (128, 114), (142, 121), (160, 141), (159, 153), (151, 163),
                (119, 180), (124, 225)], 4, via={0: [(103, 138)]}, max_step=30, max_first_step=4),
        Figure("Delete", 53, (109, 188, 125, 222), [(123, 129), (137, 154), (188, 215), (162, 205), (109, 222), (180, 125)],
               3, max_step=30, max_first_step=4),
        Figure("Arrow", 66, (68, 201, 144, 222), [(68, 222), (183, 156), (135, 158), (200, 144), (164, 196)], 4,
               via={3: [(201, 146)]}, max_step=30, max_first_step=4),
    ]),
    Group("SampleGesturesStars.cpp", "Five-pointed stars, run clockwise from each of the five corners.", [
        Figure("Star", 817, (302, 652, 44, 382),
               [(304, 166), (652, 162), (592, 220), (332, 382), (356, 288), (482, 44), (606, 372), (302, 184)], 10.5,
               second=(306, 166), grid=2),
        Figure("Star_1", 298, (292, 676, 100, 534),
               [(484, 106), (674, 534), (520, 410), (332, 324), (292, 274), (572, 284), (676, 266), (464, 398),
                (344, 508), (402, 368), (426, 230), (486, 100)], 13.0, second=(488, 116), grid=2),
        Figure("Star_2", 321, (258, 704, 98, 524),
               [(702, 258), (258, 524), (356, 382), (498, 98), (682, 518), (266, 244), (704, 240)], 13.4,
               second=(692, 266), grid=2),
        Figure("Star_3", 381, (266, 708, 50, 514),
               [(652, 504), (266, 266), (708, 246), (290, 504), (326, 360), (464, 162), (496, 50), (526, 196),
                (646, 514)], 13.9, second=(646, 496), grid=2),
        Figure("Star_4", 340, (258, 700, 84, 532),
               [(290, 514), (484, 84), (572, 248), (646, 532), (354, 356), (258, 258), (700, 248), (410, 450),
                (372, 502), (296, 528)], 13.4, second=(292, 506), grid=2),
    ]),
    Group("SampleGesturesSeeds.cpp", "Sprouts: two leaves above a stem, and one notched loop with a stem.", [
        Figure("Seed", 401, (264, 724, 84, 728),
               [(508, 222), (528, 160), (590, 106), (712, 96), (724, 186), (692, 236), (530, 276), (432, 262),
                (398, 140), (354, 94), (314, 92), (268, 140), (298, 276), (412, 316), (490, 292), (508, 728),
                (510, 692)], 20, second=(508, 220), via={2: [(690, 84)], 11: [(264, 170)]}, grid=2, max_step=22),
        Figure("Seed_1", 263, (276, 682, 92, 562),
               [(464, 214), (464, 164), (436, 138), (298, 132), (276, 156), (282, 244), (312, 292), (418, 352),
                (586, 366), (656, 322), (682, 260), (668, 182), (600, 106), (532, 92), (478, 132), (442, 254),
                (458, 552)], 15, second=(464, 212), via={15: [(452, 562)]}, grid=2, max_step=22),
    ]),
    Group("SampleGesturesCats.cpp", "Cat heads with two pointed ears, run clockwise from four places on the outline.", [
        Figure("Cat", 455, (320, 636, 186, 464),
               [(422, 230), (544, 234), (614, 188), (636, 274), (636, 396), (622, 414), (494, 464), (426, 464),
                (376, 436), (326, 382), (322, 288), (350, 186), (402, 196), (430, 222)], 9.5, second=(424, 230),
               via={9: [(320, 364)]}, grid=2, unique_points=True, max_step=28),
        Figure("Cat_1", 469, (170, 798, 34, 602),
               [(220, 40), (380, 156), (620, 140), (726, 34), (798, 310), (790, 466), (752, 534), (592, 600),
                (422, 602), (238, 524), (170, 404), (174, 258), (228, 164), (234, 56)], 18.8, second=(228, 48),
               grid=2, unique_points=True, max_step=28),
        Figure("Cat_2", 418, (166, 762, 50, 610),
               [(606, 130), (716, 50), (762, 342), (760, 466), (718, 548), (614, 610), (346, 606), (250, 562),
                (166, 344), (172, 186), (224, 60), (332, 134), (608, 150)], 17.9, second=(612, 130), grid=2,
               unique_points=True, max_step=28),
        Figure("Cat_3", 452, (166, 776, 8, 606),
               [(730, 44), (776, 438), (718, 532), (542, 606), (396, 606), (226, 522), (166, 340), (246, 32),
                (344, 140), (628, 128), (748, 8)], 18.3, second=(730, 56), grid=2, unique_points=True, max_step=28),
    ]),
    Group("SampleGesturesDoorHourglassStone.cpp", "Door, the two hourglasses and the stone.", [
        Figure("Door", 402, (366, 602, 206, 442),
               [(444, 212), (382, 236), (366, 286), (368, 372), (396, 422), (490, 442), (492, 206), (530, 216),
                (556, 236), (596, 298), (602, 364), (586, 396), (518, 442)], 7, second=(442, 212)),
        Figure("HourGlassRight", 338, (378, 584, 196, 444),
               [(390, 202), (584, 196), (546, 264), (448, 344), (378, 444), (578, 442), (582, 418), (564, 382),
                (406, 238), (384, 200)], 7),
        Figure("HourGlassLeft", 344, (390, 582, 204, 442),
               [(562, 208), (390, 208), (470, 330), (580, 412), (582, 438), (390, 442), (390, 430), (432, 406),
                (462, 358), (520, 302), (562, 208)], 7, via={0: [(476, 204)]}, closed=True),
        Figure("Stone", 334, (352, 600, 190, 444),
               [(362, 210), (352, 434), (600, 440), (600, 196), (396, 190), (396, 226), (454, 294), (564, 378)], 7,
               second=(362, 216), via={1: [(580, 444)], 3: [(546, 196), (546, 196)]}, repeated=(546, 196)),
    ]),
    Group("SampleGesturesLightning.cpp", "Lightning bolts: two climbing or falling zigzags, an N and a Z.", [
        Figure("LightningL_R_U", 180, (314, 666, 156, 484),
               [(314, 484), (394, 402), (478, 240), (482, 446), (598, 236), (666, 156)], 10.6, second=(316, 484),
               reversed_box=(316, 666, 156, 484)),
        Figure("LightningD_U", 81, (398, 562, 64, 524), [(398, 524), (412, 442), (418, 204), (556, 384), (562, 64)],
               6.9, second=(402, 518), reversed_box=(402, 562, 64, 518)),
        Figure("LightningL_R", 40, (274, 814, 214, 388), [(274, 214), (668, 214), (356, 388), (434, 370), (814, 370)],
               10.8, second=(286, 214), reversed_box=(286, 814, 214, 388)),
        Figure("LightningL_R_D", 88, (336, 758, 104, 574),
               [(364, 104), (606, 308), (336, 294), (386, 360), (626, 494), (706, 562), (758, 574)], 14.1,
               second=(370, 108), reversed_box=(336, 758, 108, 574)),
    ]),
    Group("SampleGesturesMoonMoney.cpp", "Crescent moons begun at either horn, and the money figure.", [
        Figure("MoonU_D", 223, (328, 610, 148, 470),
               [(346, 184), (456, 258), (462, 360), (436, 398), (340, 460), (502, 470), (568, 434), (610, 360),
                (598, 272), (568, 236), (524, 196), (428, 154), (374, 148), (328, 174)], 9.7, second=(348, 184)),
        Figure("MoonD_U", 214, (320, 584, 66, 478),
               [(370, 472), (408, 458), (470, 394), (476, 254), (420, 138), (394, 108), (320, 66), (438, 80),
                (552, 188), (580, 276), (584, 394), (562, 432), (480, 476), (358, 474)], 8.2, second=(374, 470),
               via={12: [(440, 478)]}),
        Figure("Money", 522, (286, 656, 56, 500),
               [(286, 486), (294, 58), (656, 64), (654, 492), (588, 466), (368, 222), (494, 216), (584, 216),
                (378, 446), (302, 500)], 13.3, via={1: [(400, 56)]}),
    ]),
]


class TemplateError(Exception):
    pass


def snap(value: float, grid: int) -> int:
    # Half-up rounding keeps evenly spaced values at least one grid step apart after snapping.
    return int(math.floor(value / grid + 0.5)) * grid


def distance(a: Point, b: Point) -> float:
    return math.hypot(b[0] - a[0], b[1] - a[1])


def segment_distance(p: Point, a: Point, b: Point) -> float:
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    if length2 == 0:
        return distance(p, a)
    t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
    return math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy))


def auto_second(figure: Figure) -> Point:
    first, towards = figure.outline[0], figure.outline[1]
    length = distance(first, towards)
    for step in (FIRST_STEP, FIRST_STEP + figure.grid):
        candidate = (snap(first[0] + (towards[0] - first[0]) * step / length, figure.grid),
                     snap(first[1] + (towards[1] - first[1]) * step / length, figure.grid))
        if candidate != first:
            return candidate
    raise TemplateError(f"{figure.name}: no second point near the first")


def course(figure: Figure) -> List[Tuple[Point, int]]:
    """Course points with the outline segment (index of its starting outline point) each one belongs to."""
    second = figure.second if figure.second is not None else auto_second(figure)
    points = [(figure.outline[0], 0), (second, 0)]
    for index, point in enumerate(figure.outline):
        if index > 0:
            points.append((point, index - 1))
        for extra in figure.via.get(index, []):
            points.append((extra, index))
    return points


def allocate(lengths: List[float], capacities: List[int], steps: int, name: str) -> List[int]:
    if steps < len(lengths) or steps > sum(capacities):
        raise TemplateError(f"{name}: {steps} steps do not fit {len(lengths)} course segments")
    fixed: Dict[int, int] = {}
    while True:
        free = [i for i in range(len(lengths)) if i not in fixed]
        budget = steps - sum(fixed.values())
        total = sum(lengths[i] for i in free)
        shares = {i: max(1.0, budget * lengths[i] / total) if total > 0 else 1.0 for i in free}
        over = [i for i in free if shares[i] > capacities[i]]
        if not over:
            break
        for i in over:
            fixed[i] = capacities[i]
    counts = dict(fixed)
    floors = {i: min(capacities[i], max(1, int(shares[i]))) for i in free}
    counts.update(floors)
    remainder = steps - sum(counts.values())
    order = sorted(free, key=lambda i: shares[i] - floors[i], reverse=True)
    while remainder != 0:
        progressed = False
        for i in order:
            if remainder > 0 and counts[i] < capacities[i]:
                counts[i] += 1
                remainder -= 1
                progressed = True
            elif remainder < 0 and counts[i] > 1:
                counts[i] -= 1
                remainder += 1
                progressed = True
            if remainder == 0:
                break
        if not progressed:
            raise TemplateError(f"{name}: cannot spread {steps} steps")
    return [counts[i] for i in range(len(lengths))]


def build(figure: Figure) -> Tuple[List[Point], List[int]]:
    """The list and, per point, the outline segment it belongs to."""
    stops = course(figure)
    segments = list(zip(stops, stops[1:]))
    lengths = [distance(a, b) for (a, _), (b, _) in segments]
    capacities = [max(1, max(abs(b[0] - a[0]), abs(b[1] - a[1])) // figure.grid) for (a, _), (b, _) in segments]
    # The first step stays as short as it was given.
    capacities[0] = 1
    steps = allocate(lengths, capacities, figure.count - 1, figure.name)
    points = [stops[0][0]]
    owners = [0]
    for ((a, _), (b, owner)), k in zip(segments, steps):
        for j in range(1, k + 1):
            exact = (a[0] + (b[0] - a[0]) * j / k, a[1] + (b[1] - a[1]) * j / k)
            points.append(b if j == k else place(exact, points, figure))
            owners.append(owner)
    return points, owners


def place(exact: Tuple[float, float], earlier: List[Point], figure: Figure) -> Point:
    """The grid point nearest the exact position that neither returns to the first point nor repeats a point
    where the figure forbids it; a reversed list must not hold its base's first point."""
    g = figure.grid
    x, y = snap(exact[0], g), snap(exact[1], g)
    candidates = sorted(((x + dx * g, y + dy * g) for dx in (-1, 0, 1) for dy in (-1, 0, 1)),
                        key=lambda c: (c[0] - exact[0]) ** 2 + (c[1] - exact[1]) ** 2)
    forbidden = set(earlier) if figure.unique_points else {earlier[0], earlier[-1]}
    for candidate in candidates:
        if candidate not in forbidden:
            return candidate
    raise TemplateError(f"{figure.name}: no free grid point near {exact}")


def box_of(points: List[Point]) -> Box:
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), max(xs), min(ys), max(ys)


def check(figure: Figure, points: List[Point], owners: List[int]) -> List[str]:
    faults = []
    if len(points) != figure.count:
        faults.append(f"{len(points)} points, not {figure.count}")
    if box_of(points) != figure.box:
        faults.append(f"box {box_of(points)}, not {figure.box}")
    if figure.second is not None:
        reversed_box = box_of(points[:0:-1])
        if reversed_box != (figure.reversed_box or figure.box):
            faults.append(f"reversed box {reversed_box}, not {figure.reversed_box or figure.box}")
    if points[0] != figure.outline[0] or points[-1] != figure.outline[-1]:
        faults.append("ends differ from the outline's")
    if figure.second is not None and points[1] != figure.second:
        faults.append(f"second point {points[1]}, not {figure.second}")
    if points[0] in points[1:-1] or (points[0] == points[-1]) != figure.closed:
        faults.append("the first point comes back" if points[0] in points[1:-1] else "closed or not as stated")
    if distance(points[0], points[1]) > 13:
        faults.append("first step longer than 13 px")
    position = 0
    for outline_point in figure.outline:
        try:
            position = points.index(outline_point, position)
        except ValueError:
            faults.append(f"outline point {outline_point} missing or out of order")
    for point, owner in zip(points, owners):
        a, b = figure.outline[owner], figure.outline[min(owner + 1, len(figure.outline) - 1)]
        if segment_distance(point, a, b) > figure.tolerance:
            faults.append(f"{point} lies {segment_distance(point, a, b):.1f} px off its outline segment")
        if point[0] % figure.grid or point[1] % figure.grid:
            faults.append(f"{point} is off the {figure.grid}-px grid")
    repeats = [points[i] for i in range(1, len(points)) if points[i] == points[i - 1]]
    if repeats != ([figure.repeated] if figure.repeated else []):
        faults.append(f"repeated neighbours {repeats}")
    if figure.unique_points and len(set(points)) != len(points):
        faults.append("a point occurs twice")
    steps = [distance(a, b) for a, b in zip(points, points[1:]) if a != b]
    if figure.max_step is not None and max(steps) > figure.max_step:
        faults.append(f"a step of {max(steps):.1f} px")
    if figure.max_first_step is not None and steps[0] > figure.max_first_step:
        faults.append(f"a first step of {steps[0]:.1f} px")
    return faults


def builder_source(name: str, points: List[Point]) -> str:
    lines = [f"Path2D SampleGestures::getGesture{name}() {{", "    Path2D path;"]
    lines += [f"    path.push_back(Point2D({x}, {y}));" for x, y in points]
    lines += ["    return path;", "}"]
    return "\n".join(lines)


def group_source(group: Group, lists: Dict[str, List[Point]]) -> str:
    header = [
        f"// Generated by {SCRIPT}; do not edit. Regenerate with",
        f"// `python3 {SCRIPT}` from the repository root.",
        f"// {group.comment}",
        "",
        '#include "gesture/SampleGestures.h"',
        "",
        "namespace FingerRecognizer {",
        "",
    ]
    bodies = "\n\n".join(builder_source(figure.name, lists[figure.name]) for figure in group.figures)
    return "\n".join(header) + "\n" + bodies + "\n\n}  // namespace FingerRecognizer\n"


def is_current(path: str, source: str) -> bool:
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8") as existing:
        return existing.read() == source


def main(argv: List[str]) -> int:
    write = "--check" not in argv[1:]
    lists: Dict[str, List[Point]] = {}
    failed = False
    for group in GROUPS:
        for figure in group.figures:
            try:
                points, owners = build(figure)
            except TemplateError as error:
                print(error)
                failed = True
                continue
            faults = check(figure, points, owners)
            for fault in faults:
                print(f"{figure.name}: {fault}")
            failed = failed or bool(faults)
            lists[figure.name] = points
    if failed:
        return 1
    stale = []
    for group in GROUPS:
        path = os.path.join(OUTPUT_DIR, group.file_name)
        source = group_source(group, lists)
        if write:
            with open(path, "w", encoding="utf-8") as out:
                out.write(source)
            print("wrote " + os.path.relpath(path, ROOT))
        elif not is_current(path, source):
            stale.append(os.path.relpath(path, ROOT))
    if stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
