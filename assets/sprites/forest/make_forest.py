"""Writes the forest's art under assets/sprites/forest/: the ground and its grass
edge, the land piece and the platforms that fall or rise, the trees and bushes,
the two scrolling backgrounds and the forest's hazards.

    python3 assets/sprites/forest/make_forest.py

Drawn in the sticker style of docs/ART.md with the helpers of
assets/sprites/source/svg.py. Hazards are animals with teeth, claws or angry
eyes in dark, earthy colours with a red warning rim; pick-ups (nuts, jewels,
magnet, star) are round or faceted, gold and blue, so the two never read alike."""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "source"))

from svg import *  # noqa: E402,F401

written = []

# ---- palette (docs/ART.md: the forest's rows)
GRASS = ("#a6ec7a", "#56b82e", "#2f7a17")
SOIL = ("#c48a52", "#8e5a2e", "#5a3418")
BARK = ("#a87850", "#6e4526", "#43280f")
LEAF = ("#8fd65a", "#3f9a2a", "#1f5e16")
MOSS = ("#b8e07a", "#6fae3a", "#3f6e1c")
STONE = ("#d2ccc2", "#9a9186", "#5f574e")
BEAR = ("#b07a4a", "#7a4a26", "#452611")
BAT = ("#9a8ab8", "#5c4d7a", "#332a4a")
EAGLE = ("#a0703e", "#6b4420", "#3d240e")
MONKEY = ("#d09a62", "#94602e", "#5a3414")
MUZZLE = ("#fffaf0", "#fbe2b8", "#e2b67c")
BANANA = ("#fff6a8", "#ffd23a", "#c9960e")
WARN = "#d8432f"   # the red rim every hazard carries
O = 8              # how far the backgrounds' edge-to-edge shapes run past their edges


def save(path, w, h, defs, layers, outline=4, comment=None):
    full = os.path.join(HERE, path)
    norm = [(l, outline) if not isinstance(l, (str, tuple)) else l for l in layers]
    text = document(w, h, defs, None, comment or f"forest/{path}", layers=norm)
    with open(full, "w") as f:
        f.write(text)
    written.append(path)


def ramp(p, colours, cx=0.3, cy=0.25):
    return radial(p, [(0, colours[0]), (0.45, colours[1]), (1, colours[2])], cx=cx, cy=cy, r=1.0)


def vramp(p, colours):
    return linear(p, [(0, colours[0]), (0.4, colours[1]), (1, colours[2])], 0, 0, 0, 1)


def wobble(x0, x1, y, amp, n, seed=0):
    """A gently wavy line from x0 to x1 around y (n bumps), as path commands."""
    d = ""
    step = (x1 - x0) / n
    for k in range(n):
        xa = x0 + k * step
        xb = xa + step
        up = amp * (1 if (k + seed) % 2 == 0 else 0.6)
        d += f" Q {fmt(xa + step / 2)} {fmt(y - up)} {fmt(xb)} {fmt(y)}"
    return d


# ============================================================ ground
def ground():
    """A block of forest soil 4 x 2 m that repeats side by side: stones and roots
    that never cross the left and right edges."""
    defs = [vramp("gdSoil", SOIL)]
    stones = []
    for (x, y, rx, ry) in [(60, 70, 22, 13), (170, 130, 30, 16), (300, 60, 18, 11), (340, 150, 24, 14), (110, 175, 16, 9),
                           (240, 100, 12, 8)]:
        stones.append(E(x, y, rx, ry, "url(#gdStone)", detail=True, line=2))
        stones.append(E(x - rx * 0.3, y - ry * 0.35, rx * 0.35, ry * 0.25, "#ffffff", detail=True, line=0, opacity=0.35))
    roots = P("M 20 30 C 50 50 40 80 70 100 M 250 25 C 270 50 300 55 310 90 M 380 40 C 360 70 372 95 355 120",
              "none", detail=True, stroke="#4a2a12", line=4, stroke_opacity=0.6)
    defs.append(ramp("gdStone", STONE))
    body = G(R(-8, 0, 416, 210, 0, "url(#gdSoil)", line=0), roots, *stones)
    return defs, [(body, 0)]


def grass_edge():
    """The grass along the top of the ground, 4 m long, repeating: the surface line
    is 30 px from the top; blades rise above it and the turf hangs 50 px below."""
    defs = [vramp("geTurf", GRASS)]
    top = 30
    # The top line's bumps and the scallops under the turf repeat every 400 px
    # (two bumps of 40 px, two scallops of 20 px) and run on 10 px past each end
    # as they would in the next tile, so side by side the tiles join without a
    # step or a broken scallop. Traced point by point, since a cut bump is no
    # whole curve.
    def bump(x, width, base, amps, sign):
        k = math.floor(x / width)
        t = x / width - k
        return base + sign * 2 * t * (1 - t) * amps[k % 2]

    top_line = [(x, bump(x, 40, top + 2, (6, 3.6), -1)) for x in range(-10, 411, 2)]
    under = [(x, bump(x, 20, top + 36, (14, 22), 1)) for x in range(410, -11, -2)]
    turf = "M " + " L ".join(f"{x} {fmt(round(y, 2))}" for x, y in top_line + under) + " Z"
    blades = ""
    for k in range(26):
        x = 8 + k * 15.4
        h = 18 + (k * 37 % 11)
        lean = (k * 13 % 7) - 3
        blades += f"M {fmt(x - 4)} {top + 6} Q {fmt(x + lean)} {fmt(top - h * 0.6)} {fmt(x + lean * 1.6)} {fmt(top - h)} " \
                  f"Q {fmt(x + 2 + lean * 0.4)} {fmt(top - h * 0.4)} {fmt(x + 5)} {top + 6} Z "
    shine = P(f"M 0 {top + 8}" + wobble(0, 400, top + 8, 3, 8, 1), "none", detail=True, stroke="#d8ffb0", line=3,
              stroke_opacity=0.6)
    flowers = "".join(C(x, top - 2, 4, c, detail=True, line=1.5).colour() + C(x, top - 2, 1.5, "#ffe29a", detail=True, line=0).colour()
                      for x, c in [(70, "#ffffff"), (210, "#ffd6f0"), (330, "#ffffff")])
    # The blades stand in front of the sky with only a thin line of their own, so
    # the edge reads as light grass rather than a dark fringe.
    body = G(P(turf, "url(#geTurf)"), shine)
    tufts = P(blades, "url(#geBlade)", detail=True, line=1.2, stroke="#2f7a17")
    defs.append(linear("geBlade", [(0, "#c8f59a"), (0.5, GRASS[1]), (1, GRASS[2])], 0, 0, 0, 1))
    return defs, [(body, 4), tufts.colour(), flowers]


def ground_edge(side):
    """The end of a stretch of ground at a gap: the soil's cliff face with the
    turf rolling over it, 0.8 x 2.4 m; the surface line at 30 px like the edge."""
    defs = [vramp("gcSoil", SOIL), vramp("gcTurf", GRASS)]
    top = 30
    cliff = P(f"M 0 {top} L 52 {top} C 66 {top + 40} 58 90 66 130 C 72 170 60 200 64 240 L 0 240 Z", "url(#gcSoil)")
    cracks = P("M 40 80 L 52 100 L 46 120 M 30 160 L 44 176", "none", detail=True, stroke="#4a2a12", line=3,
               stroke_opacity=0.6)
    turf = P(f"M 0 {top - 2} L 56 {top - 4} C 74 {top - 2} 78 {top + 20} 70 {top + 32} C 60 {top + 42} 50 {top + 30} 40 {top + 36} "
             f"C 28 {top + 44} 12 {top + 36} 0 {top + 40} Z", "url(#gcTurf)")
    blades = P(f"M 44 {top - 2} Q 52 {top - 20} 58 {top - 24} Q 56 {top - 10} 62 {top} Z "
               f"M 20 {top - 2} Q 22 {top - 18} 28 {top - 22} Q 28 {top - 10} 34 {top - 2} Z", "url(#gcTurf)", line=1.5)
    body = G(cliff, cracks, turf, blades)
    if side == "left":  # the cliff faces left: mirror the right-hand drawing
        body = G(body, t="translate(80 0) scale(-1 1)")
    return defs, [(body, 4)]


def land_piece():
    """A mossy stone slab that carries the runner over a gap, 3 x 1.1 m; its
    walking surface 22 px from the top."""
    defs = [ramp("lpStone", STONE), vramp("lpMoss", MOSS)]
    slab = P("M 8 26 C 40 18 260 18 292 26 C 300 50 290 70 270 84 C 220 104 80 104 30 84 C 10 70 2 50 8 26 Z",
             "url(#lpStone)")
    chips = P("M 60 60 L 80 70 L 72 82 M 200 56 L 224 66 M 150 80 L 162 92", "none", detail=True, stroke="#5f574e", line=2.5)
    moss = P("M 4 26" + wobble(4, 296, 22, 5, 12) + " L 296 30 C 270 44 250 34 230 42 C 200 52 170 36 140 44 "
             "C 110 52 80 38 50 46 C 30 50 14 40 4 32 Z", "url(#lpMoss)")
    drips = P("M 40 46 Q 44 62 48 46 M 120 44 Q 125 64 130 44 M 250 40 Q 254 56 258 40", "url(#lpMoss)", line=1.5)
    shine = P("M 30 40 C 80 34 120 36 150 38", "none", detail=True, stroke="#ffffff", line=3, stroke_opacity=0.4)
    return defs, [(G(slab, chips, moss, drips, shine), 4)]


def falling_platform():
    """A cracked old log that gives way under the runner's feet, 2.8 x 0.9 m."""
    defs = [vramp("fpBark", BARK), ramp("fpRing", ("#f3d49a", "#d9a36a", "#a56a36"), 0.4, 0.4)]
    log = R(10, 18, 250, 58, 26, "url(#fpBark)")
    bark = P("M 40 30 L 90 32 M 60 50 L 150 48 M 120 64 L 200 62 M 170 32 L 230 34", "none", detail=True, stroke="#43280f",
             line=3, stroke_opacity=0.7)
    end = E(250, 47, 20, 29, "url(#fpRing)")
    rings = Raw('<ellipse cx="250" cy="47" rx="12" ry="18" fill="none" stroke="#a56a36" stroke-width="2.5"/>'
                '<ellipse cx="250" cy="47" rx="5" ry="8" fill="none" stroke="#a56a36" stroke-width="2"/>')
    crack = P("M 132 18 L 124 36 L 138 46 L 128 62 L 136 76", "none", detail=True, stroke="#2a1608", line=4)
    dust = "".join(C(x, 86, r, "#c4a27a", detail=True, line=0, opacity=0.7).colour() for x, r in [(118, 4), (132, 3), (146, 4.5)])
    moss = P("M 30 20 C 60 10 100 12 120 20 C 100 26 60 26 30 24 Z", "url(#lpMoss)")
    return defs + [vramp("lpMoss", MOSS)], [(G(log, bark, moss, end, rings, crack), 4), dust]


def rising_platform():
    """A big springy mushroom cap that lifts the runner when stepped on, 2.2 x 0.9 m."""
    defs = [ramp("rpCap", ("#ffb29a", "#e8432f", "#9c2016"), 0.35, 0.2), vramp("rpStem", MUZZLE)]
    stem = R(90, 50, 40, 40, 10, "url(#rpStem)")
    cap = P("M 6 56 C 10 20 60 6 110 6 C 160 6 210 20 214 56 C 180 64 40 64 6 56 Z", "url(#rpCap)")
    spots = "".join(E(x, y, rx, ry, "#fffaf0", detail=True, line=1.5).colour()
                    for x, y, rx, ry in [(50, 34, 12, 8), (110, 22, 14, 9), (168, 36, 11, 7), (80, 48, 7, 4), (142, 50, 7, 4)])
    rim = P("M 10 56 C 50 62 170 62 210 56", "none", detail=True, stroke="#fff3dc", line=3, stroke_opacity=0.7)
    arrows = P("M 196 80 L 206 66 L 216 80 M 4 80 L 14 66 L 24 80", "none", stroke="#ffffff", line=4)
    return defs, [(G(stem, cap, rim), 4), spots, (G(arrows), 2)]


# ============================================================ scenery
def tree_oak():
    """A broad leafy tree, 3.6 x 5.6 m, trunk at the bottom centre."""
    defs = [vramp("toBark", BARK), ramp("toLeaf", LEAF, 0.35, 0.2), ramp("toLeaf2", ("#7cc44c", "#2f7f22", "#174a10"), 0.35, 0.2)]
    trunk = P("M 150 560 C 156 470 150 400 160 330 L 200 330 C 208 400 204 470 214 560 Z", "url(#toBark)")
    roots = P("M 130 560 C 140 540 150 530 160 520 M 230 560 C 220 540 212 530 204 520", "none", stroke="#6e4526", line=8)
    branch = P("M 176 380 C 150 350 120 330 96 300 M 186 360 C 214 330 240 320 270 300", "none", stroke="#6e4526", line=12)
    back = [C(90, 240, 80, "url(#toLeaf2)"), C(280, 230, 78, "url(#toLeaf2)"), C(180, 130, 96, "url(#toLeaf2)")]
    front = [C(120, 190, 88, "url(#toLeaf)"), C(250, 180, 84, "url(#toLeaf)"), C(180, 260, 90, "url(#toLeaf)"),
             C(180, 110, 78, "url(#toLeaf)")]
    lights = "".join(E(x, y, rx, ry, "#d8ffb0", detail=True, line=0, opacity=0.45).colour()
                     for x, y, rx, ry in [(96, 160, 30, 18), (220, 150, 26, 16), (150, 86, 24, 14), (160, 230, 26, 14)])
    knot = E(182, 440, 10, 14, "#43280f", detail=True, line=0)
    return defs, [(G(trunk, roots, branch, knot), 4), (G(*back), 4), (G(*front), 4), lights]


def tree_pine():
    """A dark fir, 2.6 x 5.6 m."""
    defs = [vramp("tpBark", BARK), linear("tpNeedle", [(0, "#5fae4a"), (0.5, "#2e7a34"), (1, "#17481e")], 0, 0, 1, 1)]
    trunk = R(114, 370, 32, 190, 6, "url(#tpBark)")
    tiers = []
    for k, (y, w) in enumerate([(60, 60), (150, 90), (240, 112), (330, 124)]):
        tiers.append(P(f"M 130 {y - 70} C 140 {y - 30} {130 + w * 0.7} {y + 30} {130 + w} {y + 62} "
                       f"C {130 + w * 0.4} {y + 70} {130 - w * 0.4} {y + 70} {130 - w} {y + 62} "
                       f"C {130 - w * 0.7} {y + 30} 120 {y - 30} 130 {y - 70} Z", "url(#tpNeedle)"))
    snowless = "".join(P(f"M {130 - w * 0.6} {y + 52} Q 130 {y + 60} {130 + w * 0.6} {y + 52}", "none", detail=True,
                         stroke="#9fe08a", line=3, stroke_opacity=0.5).colour()
                       for y, w in [(60, 60), (150, 90), (240, 112), (330, 124)])
    return defs, [(G(trunk, *tiers), 4), snowless]


def bush():
    """A round berry bush, 2.2 x 1.2 m, sitting on its bottom edge."""
    defs = [ramp("buLeaf", LEAF, 0.35, 0.2)]
    blobs = [C(60, 80, 46, "url(#buLeaf)"), C(160, 78, 50, "url(#buLeaf)"), C(110, 56, 52, "url(#buLeaf)")]
    berries = "".join(C(x, y, 6, "#5a7ae8", detail=True, line=1.5).colour() + C(x - 2, y - 2, 2, "#ffffff", detail=True, line=0).colour()
                      for x, y in [(80, 60), (140, 50), (170, 90), (60, 96), (118, 88)])
    return defs, [(G(*blobs, P("M 10 120 L 210 120", "none", stroke="#1f5e16", line=6)), 4), berries]


# The far layer's clouds: centre x, y and scale in its 2400 x 1000 grid.
CLOUDS = [(300, 160, 1.0), (1000, 110, 1.3), (1600, 200, 0.9), (2100, 130, 1.1)]


def cloud_shape(cx, cy, s, mirror=False):
    """A soft white cloud of four puffs, centred at (cx, cy)."""
    flip = f"scale({fmt(-s)} {fmt(s)})" if mirror else f"scale({fmt(s)})"
    return (f'<g transform="translate({cx} {cy}) {flip}" fill="#ffffff" opacity="0.9">'
            '<ellipse cx="0" cy="20" rx="110" ry="34"/><circle cx="-40" cy="0" r="42"/><circle cx="20" cy="-14" r="54"/>'
            '<circle cx="70" cy="8" r="36"/></g>')


def cloud(k):
    """One cloud on its own, 325 x 175, for the title's and the hub's sky, where
    the clouds drift over the far layer drawn without its own (sky.svg)."""
    scale, mirror = [(1.3, False), (1.1, True), (0.9, False)][k]
    return [], [cloud_shape(162.5, 97.5, scale, mirror)]


def background_far(clouds=True):
    """The far layer, 24 x 10 m, seamless left to right: sky, sun, clouds, blue
    hills and a line of misty trees. Slides at 0.02 of its width a second.
    Without its clouds it is the title's and the hub's sky (sky.svg)."""
    W, H = 2400, 1000
    defs = [linear("bfSky", [(0, "#7fd0ff"), (0.6, "#c4ecff"), (1, "#eafaf0")], 0, 0, 0, 1),
            linear("bfHill", [(0, "#8ec9c0"), (1, "#5f9e96")], 0, 0, 0, 1),
            linear("bfHill2", [(0, "#76b48a"), (1, "#4a8a62")], 0, 0, 0, 1),
            radial("bfSun", [(0, "#fffbe0"), (0.6, "#fff2a6"), (1, "#ffe070", 0)], cx=0.5, cy=0.5, r=0.5)]
    # Whatever reaches an edge runs on past it (O px each side, continuing as it
    # would in the next copy): the picture is rasterised a fraction of a pixel
    # wider than its 2400 px at most scales, and that last column, half covered,
    # showed the sky behind as a light seam where the layer wraps round.
    sky = f'<rect x="{-O}" y="0" width="{W + 2 * O}" height="{H}" fill="url(#bfSky)"/>'
    sun = '<circle cx="520" cy="220" r="130" fill="url(#bfSun)"/><circle cx="520" cy="220" r="60" fill="#fff8d0"/>'
    clouds = "".join(cloud_shape(cx, cy, s) for cx, cy, s in CLOUDS) if clouds else ""

    def hills(base, amp, n, phase, fill):
        # n whole waves over the width: the left and right edges meet
        pts = []
        for k in range(-1, 122):
            x = W * k / 120
            y = base - amp * (0.6 * math.sin(2 * math.pi * n * k / 120 + phase) + 0.4 * math.sin(2 * math.pi * (n * 2 + 1) * k / 120 + phase * 2))
            pts.append(f"{fmt(x)} {fmt(y)}")
        return f'<path d="M {-W / 120} {H} L ' + " L ".join(pts) + f' L {W + W / 120} {H} Z" fill="{fill}"/>'

    far_trees = ""
    for k in range(40):
        x = k * 60 + 30
        h = 70 + (k * 53 % 40)
        far_trees += f'<path d="M {x - 26} 820 L {x} {820 - h} L {x + 26} 820 Z" fill="#4f8f6a" opacity="0.85"/>'
    mist = f'<rect x="{-O}" y="800" width="{W + 2 * O}" height="200" fill="#dff5e8" opacity="0.45"/>'
    return defs, [sky + sun + clouds + hills(700, 90, 3, 0.4, "url(#bfHill)") + hills(800, 60, 5, 1.3, "url(#bfHill2)") + far_trees + mist]


# The near layer's trees: trunk x, the y of the trunk's top (where the crown
# sits), trunk width and which of the two canopy greens, in its 2400 x 1000 grid.
# src/scenes/forest_backdrop.cpp places the title's and the hub's swaying crowns
# (crown_<k>.svg) at the same points.
TREES = [(150, 470, 56, 1), (470, 580, 44, 2), (800, 440, 64, 1), (1130, 610, 40, 2), (1420, 500, 58, 1),
         (1760, 560, 48, 2), (2080, 460, 60, 1)]
NEAR_LINE = "#4a5a3a"
# A crown picture on its own: this size, the trunk's top at CROWN_ANCHOR in it.
CROWN_SIZE = (350, 450)
CROWN_ANCHOR = (175, 175)


def near_defs():
    return [linear("bnTrunk", [(0, "#8a7562"), (1, "#5e4c3e")], 0, 0, 1, 0),
            radial("bnCanopy", [(0, "#9fd488"), (0.6, "#6aa85e"), (1, "#467e44")], cx=0.4, cy=0.3, r=0.9),
            radial("bnCanopy2", [(0, "#8cc47a"), (0.6, "#5a9852"), (1, "#3c6e3c")], cx=0.4, cy=0.3, r=0.9)]


def near_trunk(k):
    x, top, w, _ = TREES[k]
    return (f'<path d="M {x - w / 2} 1000 C {x - w / 2 + 6} 860 {x - w / 2 - 4} {top + 200} {x - w / 2 + 8} {top} '
            f'L {x + w / 2 - 8} {top} C {x + w / 2 + 4} {top + 200} {x + w / 2 - 6} 860 {x + w / 2} 1000 Z" '
            f'fill="url(#bnTrunk)" stroke="{NEAR_LINE}" stroke-width="4"/>')


def near_crown(k, x, top):
    """Tree k's crown (and its vine) with the trunk's top at (x, top); 0, 0: where the layer has it."""
    x0, top0, w, shade = TREES[k]
    x, top = (x or x0), (top or top0)
    fill = "url(#bnCanopy)" if shade == 1 else "url(#bnCanopy2)"
    r = 46 + w * 0.8
    out = ""
    for dx, dy, f in [(-r * 0.7, -10, 0.8), (r * 0.7, -20, 0.85), (0, -r * 0.6, 1.0), (-r * 0.25, r * 0.25, 0.7),
                      (r * 0.35, r * 0.2, 0.65)]:
        out += (f'<circle cx="{fmt(x + dx)}" cy="{fmt(top + dy)}" r="{fmt(r * f)}" fill="{fill}" '
                f'stroke="{NEAR_LINE}" stroke-width="4"/>')
    if k % 2 == 0:
        vx = x + r * 0.6
        out += (f'<path d="M {fmt(vx)} {top + 40} C {fmt(vx + 20)} {top + 120} {fmt(vx - 20)} {top + 180} {fmt(vx + 6)} {top + 250}" '
                f'fill="none" stroke="#5a9a3a" stroke-width="6" stroke-linecap="round"/>'
                f'<ellipse cx="{fmt(vx + 6)}" cy="{top + 254}" rx="10" ry="6" fill="#8fd65a"/>')
    return out


def crown(k):
    """Tree k's crown on its own, for the title's and the hub's backdrop, where it
    sways over its trunk (trunks.svg)."""
    return near_defs(), [near_crown(k, *CROWN_ANCHOR)]


def background_near(crowns=True):
    """The near layer, 24 x 10 m, seamless: trunks of different heights with
    their crowns, hanging vines and a bushy floor in soft, misty greens (so the
    level's own pieces stand out in front), clear sky above. The floor darkens
    into shade towards the bottom, so a gap in the ground reads as a drop. Slides
    at 0.035 of its width a second and stops when the run ends. Without its
    crowns it is the title's and the hub's trunks (trunks.svg)."""
    W, H = 2400, 1000
    line = NEAR_LINE
    defs = near_defs() + [
            # The undergrowth's top stays a soft green; below it the floor sinks into
            # deep shade, which is what a gap in the ground shows: a pit, not a bush.
            linear("bnFloor", [(0, "#56924c"), (0.16, "#36623a"), (0.36, "#1d331b"), (1, "#0a1108")], 0, 0, 0, 1)]
    parts = []
    for k in range(len(TREES)):
        parts.append(near_trunk(k))
        if crowns:
            parts.append(near_crown(k, 0, 0))
    # The floor's line meets itself where the layer wraps (870 at both edges) and
    # runs on past the edges, so neither its outline nor a half-covered last
    # column of pixels draws a seam.
    floor = (f'<path d="M {-O} 1000 L {-O} 870 L 0 870' + wobble(0, W, 870, 30, 24) + f' L {W + O} 870 L {W + O} 1000 Z" '
             f'fill="url(#bnFloor)" stroke="{line}" stroke-width="4"/>')
    return defs, ["".join(parts) + floor]


# ============================================================ hazards
def angry_eye(x, y, r, look=1):
    """A hazard's eye: white with a small pupil and a heavy frowning brow."""
    return (f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="#ffffff" stroke="{OUT}" stroke-width="2.5"/>'
            f'<circle cx="{fmt(x + look * r * 0.3)}" cy="{fmt(y + r * 0.15)}" r="{fmt(r * 0.45)}" fill="{OUT}"/>'
            f'<circle cx="{fmt(x + look * r * 0.15)}" cy="{fmt(y - r * 0.05)}" r="{fmt(r * 0.15)}" fill="#ffffff"/>'
            f'<path d="M {fmt(x - r * 1.1)} {fmt(y - r * 1.1)} L {fmt(x + r * 1.1)} {fmt(y - r * 0.35)}" stroke="{OUT}" '
            f'stroke-width="{fmt(r * 0.55)}" stroke-linecap="round"/>')


def fangs(x, y, w, n=2):
    out = ""
    for k in range(n):
        fx = x + k * w
        out += f'<path d="M {fmt(fx)} {fmt(y)} L {fmt(fx + w * 0.4)} {fmt(y + w * 0.9)} L {fmt(fx + w * 0.8)} {fmt(y)} Z" ' \
               f'fill="#ffffff" stroke="{OUT}" stroke-width="1.5" stroke-linejoin="round"/>'
    return out


# The bear's lope: each leg swings about its hip, its paw lifted on the way
# forward. The two legs of a pair are half a stride apart, the back pair a quarter
# stride behind the front one. None: the standing picture.
def bear_paw(hip_x, hip_y, rest_x, ground_y, phase):
    if phase is None:
        return rest_x, ground_y
    swing = math.sin(2 * math.pi * phase)
    return rest_x - swing * 13, ground_y - max(0.0, swing) * 14


# The body's rise and pitch with the lope (degrees, the front up for positive):
# it rocks onto its front paws and back, which shows over the grass that hides
# most of the legs.
BEAR_ROCK = [(0, 3), (-4, 0), (-1, -3), (-4, 0)]


# The resting bear's breath: it stands, its chest rising a little and its jaw
# opening on the growl, per frame (rise, pitch, jaw).
BEAR_BREATH = [(0, 0, 0), (-1, 1, 2), (-2, 1, 4), (-1, 0, 2)]


def bear(frame=None, resting=False):
    """A charging brown bear, facing left (it comes at the runner), 2 x 1.4 m;
    paws on the bottom edge. frame: 0 to 3 of the lope (of the breath when
    resting), None standing."""
    defs = [ramp("brFur", BEAR), ramp("brMuzzle", MUZZLE)]
    t = None if frame is None or resting else frame / 4
    # far front, far back, near front, near back: hip, paw at rest, phase offset
    rig = [((60, 90), (52, 128), 0.5, BEAR[2], 22), ((150, 90), (160, 128), 0.75, BEAR[2], 22),
           ((80, 96), (78, 130), 0.0, BEAR[1], 24), ((130, 96), (136, 130), 0.25, BEAR[1], 24)]
    bob, tilt = (0, 0) if frame is None else BEAR_BREATH[frame][:2] if resting else BEAR_ROCK[frame]
    legs, paws = [], []
    for (hx, hy), (rx, gy), off, colour, width in rig:
        x, y = bear_paw(hx, hy, rx, gy, None if t is None else (t + off) % 1.0)
        hip_y = hy + bob
        legs.append(Stroke(f"M {hx} {fmt(hip_y)} L {fmt(x)} {fmt(y)}", colour, width))
        paws.append((x, y))
    body = E(110, 72, 76, 46, "url(#brFur)")
    hump = E(86, 44, 40, 26, "url(#brFur)")
    head = E(42, 60, 34, 30, "url(#brFur)")
    ear = C(52, 30, 11, "url(#brFur)")
    snout = E(16, 70, 20, 14, "url(#brMuzzle)")
    # claws on the far front, near back and far back paws
    claws = "".join(f'<path d="M {fmt(x)} {fmt(y)} L {fmt(x - 4)} {fmt(y + 8)} M {fmt(x + 7)} {fmt(y)} L {fmt(x + 3)} {fmt(y + 8)} '
                    f'M {fmt(x + 14)} {fmt(y)} L {fmt(x + 10)} {fmt(y + 8)}" stroke="#fffaf0" stroke-width="3" stroke-linecap="round"/>'
                    for x, y in [(paws[0][0] + 8, paws[0][1] + 2), (paws[3][0] - 14, paws[3][1]), (paws[1][0] - 20, paws[1][1] + 2)])
    jaw = 0 if frame is None else BEAR_BREATH[frame][2] if resting else [0, 2, 4, 2][frame]  # works with the lope
    face = (f'<ellipse cx="4" cy="64" rx="7" ry="5" fill="{OUT}"/>' + angry_eye(36, 50, 7, -1) +
            f'<path d="M 6 80 Q 18 {86 + jaw} 30 80" fill="#9c2016" stroke="{OUT}" stroke-width="2.5"/>' + fangs(10, 80, 7, 2))
    fur = P("M 130 40 L 140 30 L 146 42 M 160 46 L 172 38 L 174 52", "none", detail=True, stroke=BEAR[2], line=3)
    rim = P("M 40 104 C 80 122 150 122 186 92", "none", detail=True, stroke=WARN, line=5, stroke_opacity=0.8)
    if frame is None:
        return defs, [(G(*legs, body, hump, head, ear, snout, fur, rim), 4), face + claws]
    rock = f"translate(0 {bob}) {rotate_about(tilt, 110, 90)}"
    # one silhouette round the legs and the rocking body, as in the still picture
    return defs, [(G(*legs, G(body, hump, head, ear, snout, fur, rim, t=rock)), 4),
                  f'<g transform="{rock}">{face}</g>' + claws]


# The bat's wingbeat: the wings' angle at each shoulder (0 is spread up as in the
# still picture) and how much of their span shows, and the body's rise, per frame.
BAT_BEAT = [(0, 1.0, 0), (-28, 0.9, -2), (-52, 0.8, -4), (-24, 0.92, -1)]


def bat(frame=0):
    """A bat swooping left, wings spread, 1.3 x 0.9 m; red eyes and fangs.
    frame: 0 to 3 of its wingbeat, 0 the still picture."""
    defs = [ramp("btFur", BAT), linear("btWing", [(0, "#7a6a9a"), (1, "#3e3258")], 0, 0, 0, 1)]
    angle, span, rise = BAT_BEAT[frame]
    wing = ("M 64 40 C 50 10 24 6 4 14 C 14 24 12 34 20 40 C 26 36 34 40 38 48 C 44 44 54 46 64 52 Z")
    wing_r = ("M 66 40 C 80 10 106 6 126 14 C 116 24 118 34 110 40 C 104 36 96 40 92 48 C 86 44 76 46 66 52 Z")

    def at_shoulder(x, sign, *parts):
        if frame == 0:
            return G(*parts)
        # turn about the shoulder, then shorten the span towards it (the wing seen edge-on)
        return G(*parts, t=f"translate({x} {40 + rise}) rotate({fmt(sign * angle)}) scale({fmt(span)} 1) translate({-x} -40)")

    left = at_shoulder(64, 1, P(wing, "url(#btWing)"),
                       P("M 60 40 L 10 16 M 58 44 L 22 40", "none", detail=True, stroke="#2a2140", line=2))
    right = at_shoulder(66, -1, P(wing_r, "url(#btWing)"),
                        P("M 70 40 L 120 16 M 72 44 L 108 40", "none", detail=True, stroke="#2a2140", line=2))
    body = E(65, 52, 17, 22, "url(#btFur)")
    ears = P("M 54 36 L 50 18 L 62 30 Z M 76 36 L 80 18 L 68 30 Z", "url(#btFur)")
    face = (f'<circle cx="58" cy="46" r="4.5" fill="#ff4a2a" stroke="{OUT}" stroke-width="2"/>'
            f'<circle cx="72" cy="46" r="4.5" fill="#ff4a2a" stroke="{OUT}" stroke-width="2"/>'
            f'<path d="M 52 38 L 62 42 M 78 38 L 68 42" stroke="{OUT}" stroke-width="3" stroke-linecap="round"/>'
            f'<path d="M 58 58 Q 65 62 72 58" fill="none" stroke="{OUT}" stroke-width="2.5"/>' + fangs(59, 58, 5, 2))
    feet = P("M 60 72 L 58 80 M 70 72 L 72 80", "none", stroke=BAT[2], line=4)
    figure = G(left, right, feet, ears, body)
    if frame == 0:
        return defs, [(figure, 4), face]
    lift = f"translate(0 {rise})"
    return defs, [(G(left, right), 4), (G(feet, ears, body, t=lift), 4), f'<g transform="{lift}">{face}</g>']


def eagle(frame=0):
    """An eagle diving at the runner from the right, 2.2 x 1.3 m: white head,
    hooked yellow beak, talons forward. frame: 0 to 3 of its wingbeat."""
    defs = [ramp("egBody", EAGLE), linear("egWing", [(0, "#8a5a30"), (1, "#4a2c12")], 0, 0, 0, 1), ramp("egHead", MUZZLE)]
    wing_up = P("M 120 54 C 130 20 170 4 214 6 C 200 16 206 24 190 30 C 196 36 190 42 176 44 C 180 50 168 56 150 62 Z",
                "url(#egWing)")
    feathers = P("M 190 30 L 150 50 M 176 44 L 146 58 M 204 14 L 160 40", "none", detail=True, stroke="#3d240e", line=2.5)
    body = P("M 40 62 C 70 46 140 46 180 66 C 196 72 210 80 218 92 C 200 90 186 88 170 86 C 130 96 80 90 40 74 Z",
             "url(#egBody)")
    wing_down = P("M 96 72 C 106 100 136 120 176 124 C 168 114 172 108 160 102 C 166 96 156 92 146 90 C 148 84 136 80 124 80 Z",
                  "url(#egWing)")
    head = E(40, 62, 26, 20, "url(#egHead)")
    beak = P("M 16 56 C 4 56 -2 66 4 76 C 8 70 12 68 18 70 Z", "#ffc83a")
    talons = P("M 80 88 L 70 106 M 90 90 L 84 108 M 70 106 L 64 104 M 84 108 L 78 106", "none", stroke="#ffc83a", line=5)
    face = angry_eye(34, 58, 6, -1)
    rim = P("M 60 80 C 100 92 150 92 190 84", "none", detail=True, stroke=WARN, line=4, stroke_opacity=0.8)
    if frame:
        # the wingbeat: the far wing comes down from its raised stroke as the near
        # one sweeps up from below, both turning about their shoulders; the far
        # wing, seen more edge-on, is shorter (and stays inside the picture)
        up, down = EAGLE_BEAT[frame]
        span = 1 - up / 200
        wing_up = G(wing_up, feathers, t=f"translate(120 56) rotate({up}) scale({fmt(span)} 1) translate(-120 -56)")
        feathers = None
        wing_down = G(wing_down, t=rotate_about(-down, 100, 74))
    return defs, [(G(wing_up, feathers, wing_down, body, rim, talons, head, beak), 4), face]


# The eagle's wingbeat: how far the raised wing and the lower wing turn towards
# the body at each frame (0 is the still picture, wings wide).
EAGLE_BEAT = [(0, 0), (22, 18), (45, 36), (22, 18)]


# The monkey's throw, four frames: the arm from its resting reach, back over the
# head, flung forward and down towards the runner; the tail sways against it and
# the mouth opens for the chatter. (hand, elbow bend) per frame.
MONKEY_THROW = [((26, 36), (30, 64, 24, 50)), ((52, 10), (38, 60, 40, 30)), ((78, 18), (52, 58, 68, 34)),
                ((12, 70), (32, 70, 18, 74))]


def monkey(frame=0):
    """A cheeky monkey sitting on a branch, 1.3 x 1.3 m, holding on with its
    tail; it throws the bananas. frame: 0 to 3 of its throw."""
    defs = [ramp("mkFur", MONKEY), ramp("mkFace", MUZZLE)]
    sway = [0, 4, 6, 2][frame]
    tail = Stroke(f"M 90 100 C 120 110 {126 - sway} {80 - sway} {110 - sway} 70 C {100 - sway} 64 {96 - sway} 74 {104 - sway} 78",
                  MONKEY[1], 9)
    branch = Stroke("M 0 112 L 130 112", BARK[1], 12)
    body = E(62, 84, 26, 28, "url(#mkFur)")
    (hx, hy), (c1x, c1y, c2x, c2y) = MONKEY_THROW[frame]
    arm = Stroke(f"M 44 76 C {c1x} {c1y} {c2x} {c2y} {hx} {hy}", MONKEY[1], 10)
    head = C(62, 46, 26, "url(#mkFur)")
    ears = [C(36, 44, 10, "url(#mkFace)"), C(88, 44, 10, "url(#mkFace)")]
    face = E(62, 52, 18, 15, "url(#mkFace)")
    legs = [Stroke("M 50 104 L 44 114", MONKEY[1], 10), Stroke("M 74 104 L 80 114", MONKEY[1], 10)]
    eyes = (f'<circle cx="55" cy="46" r="4" fill="{OUT}"/><circle cx="69" cy="46" r="4" fill="{OUT}"/>'
            f'<circle cx="54" cy="45" r="1.3" fill="#ffffff"/><circle cx="68" cy="45" r="1.3" fill="#ffffff"/>'
            f'<path d="M 48 38 L 58 41 M 76 38 L 66 41" stroke="{OUT}" stroke-width="2.5" stroke-linecap="round"/>')
    if frame in (0, 3):
        mouth = f'<path d="M 52 58 Q 62 64 72 58" fill="none" stroke="{OUT}" stroke-width="2.5" stroke-linecap="round"/>'
    else:  # chattering: the mouth open wide, teeth showing
        gape = 7 if frame == 2 else 5
        mouth = (f'<path d="M 53 57 Q 62 {57 + gape * 2} 71 57 Z" fill="#9c2016" stroke="{OUT}" stroke-width="2.5" '
                 f'stroke-linejoin="round"/><path d="M 56 58 L 68 58" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/>')
    hand = C(hx, hy, 6, "url(#mkFur)") if frame else None
    return defs, [(G(branch, tail, *legs, body, arm, hand, *ears, head, face), 4), eyes + mouth]


def banana(frame=0):
    """A thrown banana, 0.64 m: a bent crescent with brown tips and spots, spinning
    as it falls (unlike the round nut or faceted jewel)."""
    defs = [linear("bnPeel", [(0, BANANA[0]), (0.5, BANANA[1]), (1, BANANA[2])], 0, 0, 1, 1)]
    peel = P("M 8 16 C 8 46 30 62 56 54 C 58 50 56 46 52 44 C 34 46 24 32 24 14 C 20 10 12 10 8 16 Z", "url(#bnPeel)")
    ridge = P("M 14 20 C 16 40 30 52 50 50", "none", detail=True, stroke="#c9960e", line=2.5, stroke_opacity=0.8)
    tips = P("M 9 10 L 8 18 L 20 16 L 22 9 Z M 52 44 L 60 50 L 58 56 L 52 54 Z", "#6e4526")
    spots = "".join(E(x, y, 2.8, 2, "#7a4a1a", detail=True, line=0).colour() for x, y in [(20, 34), (30, 44), (42, 48)])
    shine = P("M 13 24 C 14 34 18 40 24 44", "none", detail=True, stroke="#ffffff", line=3, stroke_opacity=0.7)
    swish = '<path d="M 60 10 Q 48 8 40 16 M 62 20 Q 54 18 48 24" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.7"/>'
    if frame == 0:
        return defs, [(G(peel, ridge, tips, shine), 3), spots, swish]
    # its swing on the stalk (and its tumble once thrown): turned about its middle
    turn = rotate_about(BANANA_SWING[frame], 33, 33)
    return defs, [(G(peel, ridge, tips, shine, t=turn), 3), f'<g transform="{turn}">{spots}</g>', swish]


BANANA_SWING = [0, 14, 0, -14]


# ============================================================ write
for name, (w, h), make, outline in [
        ("ground.svg", (400, 200), ground, 4), ("grass_edge.svg", (400, 80), grass_edge, 4),
        ("land_piece.svg", (300, 110), land_piece, 4), ("falling_platform.svg", (280, 90), falling_platform, 4),
        ("rising_platform.svg", (220, 90), rising_platform, 4), ("tree_oak.svg", (360, 560), tree_oak, 4),
        ("tree_pine.svg", (260, 560), tree_pine, 4), ("bush.svg", (220, 120), bush, 4),
        ("bg_far.svg", (2400, 1000), background_far, 4), ("bg_near.svg", (2400, 1000), background_near, 4),
        ("sky.svg", (2400, 1000), lambda: background_far(clouds=False), 4),
        ("trunks.svg", (2400, 1000), lambda: background_near(crowns=False), 4),
        ("bear.svg", (200, 140), bear, 4), ("bat.svg", (130, 90), bat, 4), ("eagle.svg", (220, 130), eagle, 4),
        ("monkey.svg", (130, 130), monkey, 4), ("banana.svg", (64, 64), banana, 3)]:
    defs, layers = make()
    save(name, w, h, defs, layers, outline)
# The hazards' cycles for their animation controllers (assets/animation/): the
# still picture above is each one's frame 0, except the bear's, which stands.
for name, (w, h), make, outline, frames in [
        ("bat", (130, 90), bat, 4, range(1, 4)), ("eagle", (220, 130), eagle, 4, range(1, 4)),
        ("monkey", (130, 130), monkey, 4, range(1, 4)), ("banana", (64, 64), banana, 3, range(1, 4))]:
    for k in frames:
        defs, layers = make(k)
        save(f"{name}_{k}.svg", w, h, defs, layers, outline, comment=f"forest/{name}: frame {k}")
for k in range(4):
    defs, layers = bear(k)
    save(f"bear_run_{k}.svg", 200, 140, defs, layers, 4, comment=f"forest/bear: lope, frame {k}")
    defs, layers = bear(k, resting=True)
    save(f"bear_rest_{k}.svg", 200, 140, defs, layers, 4, comment=f"forest/bear: resting, breath frame {k}")
# The title's and the hub's living backdrop: the clouds and the crowns that move.
for k in range(3):
    defs, layers = cloud(k)
    save(f"cloud_{k}.svg", 325, 175, defs, layers, 4, comment=f"forest/cloud {k}")
for k in range(len(TREES)):
    defs, layers = crown(k)
    save(f"crown_{k}.svg", *CROWN_SIZE, defs, layers, 4, comment=f"forest/crown of tree {k}")
for side in ("left", "right"):
    defs, layers = ground_edge(side)
    save(f"ground_edge_{side}.svg", 80, 240, defs, layers, 4)

print(f"{len(written)} forest sprites written under {HERE}")
