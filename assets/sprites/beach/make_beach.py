"""Writes the beach's art under assets/sprites/beach/: the sand and its wet
edge, the boat and the leaky raft, palms, parasols and sand castles, the two
scrolling backgrounds and the beach's creatures with their animation frames.

    python3 assets/sprites/beach/make_beach.py

Sticker style of docs/ART.md with the helpers of assets/sprites/source/svg.py.
Bright sand and turquoise sea; the crab (the one creature that hurts) is red with
a dark warning rim and raised claws, the harmless gulls and dolphins are white
and grey-blue, so the eye sorts them at speed."""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "source"))

from svg import *  # noqa: E402,F401

written = []

# ---- palette (docs/ART.md: the beach's rows)
SAND = ("#fff0c2", "#f2d38c", "#c9a25a")
WETSAND = ("#e8c88a", "#c9a062", "#9a7440")
SEA = ("#8ff0ec", "#2ec4d0", "#13788e")
WOOD = ("#e0a66a", "#b0703a", "#6e4020")
PALM = ("#b6f07a", "#4cbf3a", "#1f7a2a")
TRUNK = ("#d8b27a", "#a87a44", "#6a4a22")
CRAB = ("#ff9a7a", "#e8432f", "#9c2016")
GULL = ("#ffffff", "#e8eef4", "#a9b6c4")
DOLPHIN = ("#b8dcf4", "#6a9cc8", "#3a6088")
STRIPE = ("#ff6a5a", "#ffffff")
WARN = "#8e2419"
# How far the backgrounds' edge-to-edge shapes run past both ends: SDL_image rasterises a
# 2400 px layer one column wider at some sizes (1729 px for 1728 at 1280 x 720), and that
# column, left empty, was blended into the last one: a light line where the layer wraps.
PAST = 20


def save(path, w, h, defs, layers, comment=None):
    text = document(w, h, defs, None, comment or f"beach/{path}", layers=layers)
    with open(os.path.join(HERE, path), "w") as f:
        f.write(text)
    written.append(path)


def ramp(p, c, cx=0.3, cy=0.25):
    return radial(p, [(0, c[0]), (0.45, c[1]), (1, c[2])], cx=cx, cy=cy, r=1.0)


def vramp(p, c):
    return linear(p, [(0, c[0]), (0.4, c[1]), (1, c[2])], 0, 0, 0, 1)


def wobble(x0, x1, y, amp, n, seed=0):
    d = ""
    step = (x1 - x0) / n
    for k in range(n):
        xa = x0 + k * step
        up = amp * (1 if (k + seed) % 2 == 0 else 0.6)
        d += f" Q {fmt(xa + step / 2)} {fmt(y - up)} {fmt(xa + step)} {fmt(y)}"
    return d


# ============================================================ ground
def sand():
    """4 x 2 m of packed sand that repeats side by side: shells and pebbles that
    never cross the left and right edges, darker damp layers lower down."""
    defs = [linear("sdBody", [(0, SAND[1]), (0.5, "#e6c27a"), (1, WETSAND[2])], 0, 0, 0, 1)]
    bits = []
    for x, y, s in [(50, 60, 1), (160, 120, 1.2), (290, 70, 0.9), (350, 160, 1.1), (100, 170, 0.8), (230, 150, 1)]:
        bits.append(E(x, y, 9 * s, 6 * s, "#fff6e0", detail=True, line=1.5))
    for x, y in [(120, 80), (250, 40), (330, 110), (40, 130), (200, 185)]:
        bits.append(C(x, y, 3.5, "#b08a50", detail=True, line=0, opacity=0.8))
    layers = P("M -10 95" + wobble(-10, 410, 95, 6, 8) + " M -10 150" + wobble(-10, 410, 150, 5, 6, 1), "none",
               detail=True, stroke="#b08a50", line=3, stroke_opacity=0.45)
    return defs, [(G(R(-8, 0, 416, 210, 0, "url(#sdBody)", line=0), layers, *bits), 4)]


def sand_top():
    """The dry, bright crest of the sand, 4 m long, repeating: the walking surface
    is 30 px from the top; little ripples and a shell or two sit on it."""
    defs = [vramp("stCrest", SAND)]
    top = 30
    crest = f"M -10 {top + 2}" + wobble(-10, 410, top, 4, 10) + f" L 410 {top + 36}" + \
        "".join(f" Q {fmt(410 - 21 * k - 10)} {fmt(top + 48 + (6 if k % 2 else 0))} {fmt(410 - 21 * (k + 1))} {top + 36}"
                for k in range(20)) + " Z"
    ripples = P("".join(f"M {x} {top + 14} q 12 -6 24 0 " for x in (30, 130, 250, 340)), "none", detail=True,
                stroke="#d8b06a", line=2.5)
    shine = P(f"M 0 {top + 6}" + wobble(0, 400, top + 6, 2, 8, 1), "none", detail=True, stroke="#ffffff", line=3,
              stroke_opacity=0.7)
    shells = (P(f"M 90 {top - 2} q 8 -14 16 0 z", "#ffb8a8", line=1.5).colour() +
              P(f"M 300 {top - 1} l 6 -10 l 6 10 z", "#fff6e0", line=1.5).colour())
    return defs, [(G(P(crest, "url(#stCrest)"), ripples, shine), 4), shells]


def sand_edge(side):
    """Where the sand meets an inlet, 0.8 x 2.4 m: the bank slumps into foam."""
    defs = [vramp("seBank", WETSAND), vramp("seCrest", SAND)]
    top = 30
    bank = P(f"M 0 {top} L 50 {top} C 66 {top + 40} 62 100 70 150 C 74 190 66 215 70 240 L 0 240 Z", "url(#seBank)")
    crest = P(f"M 0 {top - 2} L 54 {top - 4} C 72 {top - 2} 76 {top + 18} 68 {top + 30} C 56 {top + 40} 40 {top + 30} "
              f"30 {top + 36} C 20 {top + 42} 8 {top + 34} 0 {top + 38} Z", "url(#seCrest)")
    foam = P("M 40 196 C 50 186 62 190 70 182 C 78 192 80 206 72 214 C 60 220 46 214 40 206 Z", "#ffffff", line=2)
    drip = P("M 44 90 L 52 110 M 36 150 L 46 168", "none", detail=True, stroke="#8a6434", line=3, stroke_opacity=0.5)
    body = G(bank, drip, crest, foam)
    if side == "left":
        body = G(body, t="translate(80 0) scale(-1 1)")
    return defs, [(body, 4)]


# ============================================================ carriers and props
def boat():
    """A red and white rowing boat that ferries the runner over a strait, 3 x 1.1 m;
    its deck 22 px from the top."""
    defs = [vramp("btHull", ("#ff8a7a", "#e8432f", "#9c2016")), vramp("btDeck", WOOD)]
    hull = P("M 4 24 L 296 24 C 292 56 270 86 236 100 L 64 100 C 30 86 8 56 4 24 Z", "url(#btHull)")
    band = P("M 14 52 L 286 52 C 282 62 278 68 272 74 L 28 74 C 22 68 18 62 14 52 Z", "#ffffff", line=2)
    deck = R(8, 16, 284, 12, 5, "url(#btDeck)")
    planks = P("M 60 28 L 60 96 M 150 28 L 150 100 M 240 28 L 240 96", "none", detail=True, stroke="#6e1a10", line=2,
               stroke_opacity=0.5)
    oar = Stroke("M 40 8 L 110 40", WOOD[1], 7)
    ring = Raw('<circle cx="200" cy="63" r="9" fill="none" stroke="#3a2416" stroke-width="3"/>')
    shine = P("M 30 36 C 80 32 140 32 190 34", "none", detail=True, stroke="#ffffff", line=3, stroke_opacity=0.5)
    return defs, [(G(oar, hull, band, deck, planks, shine), 4), ring]


def raft():
    """A leaky raft of lashed logs, 2.8 x 0.9 m, water bubbling between them."""
    defs = [vramp("rfLog", WOOD), ramp("rfEnd", ("#f3d49a", "#d9a36a", "#a56a36"), 0.4, 0.4)]
    logs = [R(10, 16 + 0, 256, 22, 11, "url(#rfLog)"), R(14, 40, 252, 22, 11, "url(#rfLog)")]
    ends = [E(262, 27, 9, 11, "url(#rfEnd)"), E(262, 51, 9, 11, "url(#rfEnd)")]
    ropes = P("M 60 14 L 60 64 M 140 14 L 140 64 M 220 14 L 220 64", "none", stroke="#f3e0b0", line=5)
    water = P("M 0 70" + wobble(0, 280, 70, 6, 8) + " L 280 86 L 0 86 Z", "url(#rfWater)", line=2)
    defs.append(linear("rfWater", [(0, SEA[0]), (1, SEA[1])], 0, 0, 0, 1))
    bubbles = "".join(C(x, y, r_, "#ffffff", detail=True, line=1.2).colour() for x, y, r_ in [(100, 64, 5), (112, 58, 3), (190, 66, 4)])
    return defs, [(G(*logs, *ends, ropes, water), 4), bubbles]


def palm():
    """A leaning coconut palm, 3.6 x 5.6 m, trunk foot at the bottom centre."""
    defs = [linear("pmTrunk", [(0, TRUNK[0]), (0.5, TRUNK[1]), (1, TRUNK[2])], 0, 0, 1, 0), ramp("pmLeaf", PALM, 0.3, 0.2)]
    trunk = P("M 160 560 C 170 420 200 300 220 170 L 244 176 C 228 300 204 430 200 560 Z", "url(#pmTrunk)")
    rings = P("".join(f"M {fmt(166 + k * 5.6)} {560 - k * 40} l 34 4 " for k in range(10)), "none", detail=True,
              stroke="#6a4a22", line=3, stroke_opacity=0.7)
    leaves = []
    for ang, ln in [(-160, 150), (-130, 170), (-95, 120), (-50, 170), (-20, 150), (10, 120), (180, 120)]:
        a = math.radians(ang)
        x1, y1 = 232 + ln * math.cos(a), 170 + ln * math.sin(a) * 0.7 + 40
        cx, cy = 232 + ln * 0.5 * math.cos(a), 170 + ln * 0.5 * math.sin(a) - 30
        leaves.append(P(f"M 232 170 Q {fmt(cx - 18)} {fmt(cy - 18)} {fmt(x1)} {fmt(y1)} Q {fmt(cx + 18)} {fmt(cy + 20)} 232 180 Z",
                        "url(#pmLeaf)"))
    nuts = [C(222, 186, 14, "#8a5a2e"), C(246, 190, 13, "#7a4a22"), C(234, 200, 12, "#8a5a2e")]
    return defs, [(G(trunk, rings), 4), (G(*leaves), 4), (G(*nuts), 3)]


def parasol():
    """A striped beach parasol, 2 x 2.4 m, its pole in the sand."""
    defs = []
    pole = R(96, 70, 8, 170, 3, "#f6f0e4")
    canopy_parts = []
    for k in range(6):
        x0, x1 = 10 + k * 30, 10 + (k + 1) * 30
        canopy_parts.append(P(f"M 100 20 L {x0} 80 Q {(x0 + x1) / 2} 92 {x1} 80 Z", STRIPE[k % 2], line=2))
    tip = C(100, 18, 6, "#ffc83a")
    return defs, [(G(pole, *canopy_parts, tip), 4)]


def sandcastle():
    """A sand castle with a flag, 1.6 x 1.2 m, standing on its bottom edge."""
    defs = [vramp("scSand", SAND)]
    keep = P("M 40 118 L 40 50 L 52 50 L 52 40 L 66 40 L 66 50 L 94 50 L 94 40 L 108 40 L 108 50 L 120 50 L 120 118 Z",
             "url(#scSand)")
    towers = [P("M 8 118 L 8 70 L 40 70 L 40 118 Z", "url(#scSand)"), P("M 120 118 L 120 70 L 152 70 L 152 118 Z", "url(#scSand)")]
    door = P("M 70 118 L 70 92 Q 80 80 90 92 L 90 118 Z", "#9a7440", line=2)
    flag = P("M 80 40 L 80 8 L 104 16 L 80 24", "#e8432f", line=2)
    return defs, [(G(*towers, keep, door, flag), 4)]


# ============================================================ backgrounds
def hills(W, H, base, amp, n, phase, fill, stroke=None):
    pts = []
    for k in range(121):
        x = W * k / 120
        y = base - amp * (0.6 * math.sin(2 * math.pi * n * k / 120 + phase) + 0.4 * math.sin(2 * math.pi * (2 * n + 1) * k / 120 + phase * 2))
        pts.append(f"{fmt(x)} {fmt(y)}")
    # Level with its ends for PAST px past both edges: the picture is rasterised a
    # fraction of a pixel wider than its size, and a last column left empty would
    # show the sky behind as a light line where the layer meets its next copy.
    y0, y1 = pts[0].split()[1], pts[-1].split()[1]
    line = f"{-PAST} {y0} L " + " L ".join(pts) + f" L {W + PAST} {y1}"
    out = f'<path d="M {-PAST} {H} L {line} L {W + PAST} {H} Z" fill="{fill}"/>'
    if stroke:  # the top line only: a stroke down the left and right edges would show as a seam
        out += f'<path d="M {line}" fill="none" stroke="{stroke}" stroke-width="4"/>'
    return out


def background_far():
    """24 x 10 m, seamless: a hot blue sky, a big sun, puffs of cloud, the open sea
    to the horizon with an island and a sail. Slides at 0.02 of its width a second."""
    W, H = 2400, 1000
    defs = [linear("bfSky", [(0, "#3fb4ff"), (0.55, "#9fe2ff"), (1, "#e8fbff")], 0, 0, 0, 1),
            linear("bfSea", [(0, "#5ad8e6"), (1, "#1a9ab4")], 0, 0, 0, 1),
            radial("bfSun", [(0, "#fffbe0"), (0.6, "#fff0a0"), (1, "#ffe070", 0)], cx=0.5, cy=0.5, r=0.5)]
    out = f'<rect x="{-PAST}" y="0" width="{W + 2 * PAST}" height="{H}" fill="url(#bfSky)"/>'
    out += '<circle cx="1700" cy="200" r="150" fill="url(#bfSun)"/><circle cx="1700" cy="200" r="70" fill="#fffbe0"/>'
    for cx, cy, s in [(300, 150, 1.1), (900, 90, 0.8), (1300, 210, 1.2), (2150, 120, 0.9)]:
        out += (f'<g transform="translate({cx} {cy}) scale({fmt(s)})" fill="#ffffff" opacity="0.95">'
                '<ellipse cx="0" cy="20" rx="120" ry="30"/><circle cx="-40" cy="0" r="40"/><circle cx="24" cy="-10" r="52"/>'
                '<circle cx="76" cy="10" r="32"/></g>')
    out += f'<rect x="{-PAST}" y="560" width="{W + 2 * PAST}" height="{H - 560}" fill="url(#bfSea)"/>'
    out += ('<path d="M 420 562 C 470 470 560 440 640 470 C 700 450 780 480 820 562 Z" fill="#6fb07a" stroke="#3f7a52" stroke-width="4"/>'
            '<path d="M 600 470 C 604 420 612 400 620 380 M 620 380 q -30 -10 -50 10 M 620 380 q 30 -14 50 4 M 620 380 q -6 -30 16 -40" '
            'fill="none" stroke="#3f7a52" stroke-width="6" stroke-linecap="round"/>')
    out += ('<path d="M 1480 556 L 1540 556 L 1530 570 L 1490 570 Z" fill="#ffffff" stroke="#5a6a7a" stroke-width="3"/>'
            '<path d="M 1510 552 L 1510 470 L 1556 548 Z" fill="#ffffff" stroke="#5a6a7a" stroke-width="3"/>')
    for k in range(30):
        x = (k * 83) % W
        y = 600 + (k * 37 % 260)
        out += f'<path d="M {x} {y} q 20 -8 40 0" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.6" stroke-linecap="round"/>'
    return defs, [out]


def background_near():
    """24 x 10 m, seamless: soft dunes with beach grass, a boardwalk half buried in them,
    and the surf at the bottom fifth that the gaps of the sand open onto. Slides
    at 0.035 of its width a second; stops when the run ends."""
    W, H = 2400, 1000
    defs = [linear("bnDune", [(0, "#f8e2a6"), (1, "#dcb878")], 0, 0, 0, 1),
            linear("bnSurf", [(0, "#48d0dc"), (0.5, "#1aa6bc"), (1, "#0e6e88")], 0, 0, 0, 1)]
    line = "#b89a62"
    out = ""
    # the boardwalk first, so the dunes bury its posts: twice across the width
    for px in (300, 1500):
        out += f'<rect x="{px}" y="600" width="520" height="22" rx="4" fill="#c8925a" stroke="#6e4020" stroke-width="4"/>'
        for k in range(7):
            out += f'<rect x="{px + 10 + k * 82}" y="620" width="16" height="300" fill="#9a6a3a" stroke="#6e4020" stroke-width="4"/>'
        out += f'<path d="M {px} 570 L {px + 520} 570 M {px} 570 L {px} 600 M {px + 520} 570 L {px + 520} 600" stroke="#6e4020" stroke-width="6"/>'
    out += hills(W, H, 690, 60, 3, 0.7, "url(#bnDune)", line)
    for k in range(24):
        x = k * 100 + 40
        y = 690 - 60 * (0.6 * math.sin(2 * math.pi * 3 * (x / W) + 0.7) + 0.4 * math.sin(2 * math.pi * 7 * (x / W) + 1.4))
        out += (f'<path d="M {fmt(x)} {fmt(y + 6)} q -6 -40 -16 -56 M {fmt(x)} {fmt(y + 6)} q 2 -44 8 -60 M {fmt(x)} {fmt(y + 6)} '
                f'q 10 -30 24 -44" fill="none" stroke="#8ab04a" stroke-width="5" stroke-linecap="round"/>')
    out += f'<path d="M {-PAST} 1000 L {-PAST} 790 L 0 790' + wobble(0, W, 790, 16, 30) + f' L {W + PAST} 790 L {W + PAST} 1000 Z" fill="url(#bnSurf)"/>'
    out += f'<path d="M {-PAST} 790 L 0 790' + wobble(0, W, 790, 16, 30) + f' L {W + PAST} 790" fill="none" stroke="#0e6e88" stroke-width="4"/>'
    out += f'<path d="M {-PAST} 800 L 0 800' + wobble(0, W, 800, 10, 30, 1) + f' L {W + PAST} 800" fill="none" stroke="#ffffff" stroke-width="8" opacity="0.85" stroke-linecap="round"/>'
    for k in range(26):
        x = (k * 97) % W
        y = 850 + (k * 29 % 120)
        out += f'<path d="M {x} {y} q 24 -10 48 0" fill="none" stroke="#bff6f4" stroke-width="5" opacity="0.7" stroke-linecap="round"/>'
    return defs, [out]


# ============================================================ creatures
def angry_eye(x, y, r, look=-1):
    return (f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="#ffffff" stroke="{OUT}" stroke-width="2.5"/>'
            f'<circle cx="{fmt(x + look * r * 0.3)}" cy="{fmt(y + r * 0.15)}" r="{fmt(r * 0.5)}" fill="{OUT}"/>'
            f'<path d="M {fmt(x - r * 1.1)} {fmt(y - r * 0.35)} L {fmt(x + r * 1.1)} {fmt(y - r * 1.1)}" stroke="{OUT}" '
            f'stroke-width="{fmt(r * 0.5)}" stroke-linecap="round"/>')


def crab(frame):
    """A red crab, 1.2 x 0.8 m, claws up; frame 1 snaps them shut. Feet on the bottom edge."""
    defs = [ramp("crShell", CRAB)]
    legs = "".join(f'<path d="M {x} 56 L {x + dx} 78" stroke="{CRAB[2]}" stroke-width="6" stroke-linecap="round"/>'
                   for x, dx in [(34, -14), (42, -8), (78, 8), (86, 14)])
    body = E(60, 50, 36, 22, "url(#crShell)")
    rim = P("M 28 60 C 44 72 76 72 92 60", "none", detail=True, stroke=WARN, line=5)
    open_ = 10 if frame == 0 else 2
    claws = []
    for side in (-1, 1):
        cx = 60 + side * 44
        arm = Stroke(f"M {60 + side * 26} 44 Q {60 + side * 40} 36 {cx} 26", CRAB[1], 7)
        top = P(f"M {cx - 10} {26} Q {cx} {8 - open_ * 0.4} {cx + 10} {18 - open_ * 0.6} L {cx} 26 Z", "url(#crShell)")
        bottom = P(f"M {cx - 10} 28 Q {cx} {40 + open_ * 0.2} {cx + 10} {28 + open_} L {cx} 26 Z", "url(#crShell)")
        claws += [arm, top, bottom]
    stalks = P("M 50 30 L 48 18 M 70 30 L 72 18", "none", stroke=CRAB[2], line=4)
    eyes = angry_eye(48, 16, 6, -1) + angry_eye(72, 16, 6, -1)
    mouth = f'<path d="M 52 58 q 8 -5 16 0" fill="none" stroke="{OUT}" stroke-width="3"/>'
    return defs, [legs, (G(*claws, stalks, body, rim), 4), eyes + mouth]


def seagull(frame):
    """A gull gliding left, 1.3 x 0.9 m; three wing poses: up, level, down."""
    defs = [ramp("sgBody", GULL)]
    tip = [-30, 0, 22][frame]
    wing_l = P(f"M 60 44 C 44 {30 + tip * 0.5} 24 {20 + tip} 6 {22 + tip} C 20 {34 + tip * 0.5} 34 44 50 52 Z", "url(#sgBody)")
    wing_r = P(f"M 74 44 C 90 {30 + tip * 0.5} 106 {20 + tip} 124 {22 + tip} C 110 {34 + tip * 0.5} 96 44 82 52 Z", "url(#sgBody)")
    tips = P(f"M 6 {22 + tip} L 18 {27 + tip * 0.8} L 14 {21 + tip} Z M 124 {22 + tip} L 112 {27 + tip * 0.8} L 116 {21 + tip} Z",
             "#3a4450", line=1)
    body = E(68, 50, 30, 13, "url(#sgBody)")
    head = C(38, 44, 11, "url(#sgBody)")
    beak = P("M 28 44 L 14 48 L 28 50 Z", "#ffb020", line=1.5)
    tail = P("M 96 46 L 112 42 L 110 56 Z", "#dfe6ee")
    eye = f'<circle cx="35" cy="42" r="2.6" fill="{OUT}"/>'
    return defs, [(G(wing_r, tail, body, head, beak, wing_l, tips), 4), eye]


def dolphin(frame):
    """A grey-blue dolphin leaping left, 1.8 x 1.1 m; frame 1 arches the tail."""
    defs = [ramp("dpBody", DOLPHIN), vramp("dpBelly", ("#ffffff", "#eaf4fa", "#c8dcea"))]
    arch = 0 if frame == 0 else 14
    body = P(f"M 10 56 C 30 30 80 22 120 34 C 140 40 156 {54 - arch} 168 {70 - arch * 2} C 152 {66 - arch} 140 60 126 60 "
             "C 96 70 50 74 24 66 Z", "url(#dpBody)")
    belly = P("M 22 64 C 50 70 90 66 120 58 C 96 74 50 78 22 64 Z", "url(#dpBelly)", line=1.5)
    fin = P("M 74 28 C 80 10 92 4 100 2 C 96 14 94 22 96 32 Z", "url(#dpBody)")
    flipper = P("M 60 66 C 62 80 70 90 80 92 C 78 82 76 74 76 66 Z", "url(#dpBody)")
    fluke = P(f"M 166 {68 - arch * 2} L 178 {50 - arch * 2} L 172 {72 - arch * 2} L 180 {92 - arch * 2} Z", "url(#dpBody)")
    eye = f'<circle cx="34" cy="50" r="3.5" fill="{OUT}"/><circle cx="33" cy="49" r="1.2" fill="#ffffff"/>'
    smile = f'<path d="M 12 58 q 10 6 22 2" fill="none" stroke="{OUT}" stroke-width="2.5"/>'
    spray = "".join(C(x, y, r_, "#ffffff", detail=True, line=1.5, opacity=0.9).colour()
                    for x, y, r_ in ([(150, 96, 6), (164, 100, 4), (136, 102, 4)] if frame == 1 else [(120, 100, 4)]))
    return defs, [(G(flipper, fin, body, fluke, belly), 4), eye + smile + spray]


# ============================================================ write
for name, (w, h), make in [
        ("sand.svg", (400, 200), sand), ("sand_top.svg", (400, 80), sand_top),
        ("boat.svg", (300, 110), boat), ("raft.svg", (280, 90), raft),
        ("palm.svg", (360, 560), palm), ("parasol.svg", (200, 240), parasol), ("sandcastle.svg", (160, 120), sandcastle),
        ("bg_far.svg", (2400, 1000), background_far), ("bg_near.svg", (2400, 1000), background_near)]:
    defs, layers = make()
    save(name, w, h, defs, layers)
for side in ("left", "right"):
    defs, layers = sand_edge(side)
    save(f"sand_edge_{side}.svg", 80, 240, defs, layers)
for k in range(2):
    save(f"crab_{k}.svg", 120, 80, *crab(k))
    save(f"dolphin_{k}.svg", 180, 110, *dolphin(k))
for k in range(3):
    save(f"seagull_{k}.svg", 130, 90, *seagull(k))

print(f"{len(written)} beach sprites written under {HERE}")
