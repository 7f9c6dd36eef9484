"""Writes the pharaoh's desert art under assets/sprites/pharaoh/: sandstone ground
and its sand edge, the slab that sinks and the lift that rises, the ledge, the
props (palm, obelisk, urn, brazier), the two scrolling backgrounds and the
tomb's traps with their animation frames (the ball's turn, the flame's flicker,
the axe's glint).

    python3 assets/sprites/pharaoh/make_pharaoh.py

Sticker style of docs/ART.md, helpers of assets/sprites/source/svg.py. The
desert is warm sand and sandstone under an orange evening sky; the traps are
dark stone, bronze and fire with the red warning rim, so they stand out of the
pale sand at speed."""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "source"))

from svg import *  # noqa: E402,F401

written = []

# ---- palette (docs/ART.md: the pharaoh's rows)
SAND = ("#fde7a8", "#f2c66a", "#c8923c")
STONE = ("#f0d29a", "#d2a462", "#9a6a34")      # sandstone blocks
DARK = ("#a09a92", "#6a625a", "#3a342e")       # the balls' granite
BRONZE = ("#ffe6a0", "#d99a2e", "#8a5410")
FIRE = ("#fff6c0", "#ffb22e", "#e0461a")
LAPIS = ("#7aa8ff", "#2f5ad0", "#1a2e7a")
PALM = ("#a8d860", "#4f9a2e", "#2a5e16")
TRUNK = ("#d8a868", "#9a6a3a", "#5e3c1c")
WARN = "#d8432f"


def save(path, w, h, defs, layers, outline=4):
    norm = [(l, outline) if not isinstance(l, (str, tuple)) else l for l in layers]
    with open(os.path.join(HERE, path), "w") as f:
        f.write(document(w, h, defs, None, f"pharaoh/{path}", layers=norm))
    written.append(path)


def ramp(p, c, cx=0.3, cy=0.25):
    return radial(p, [(0, c[0]), (0.45, c[1]), (1, c[2])], cx=cx, cy=cy, r=1.0)


def vramp(p, c):
    return linear(p, [(0, c[0]), (0.4, c[1]), (1, c[2])], 0, 0, 0, 1)


def angry_eye(x, y, r, look=-1):
    return (f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="#ffffff" stroke="{OUT}" stroke-width="2.5"/>'
            f'<circle cx="{fmt(x + look * r * 0.3)}" cy="{fmt(y + r * 0.15)}" r="{fmt(r * 0.45)}" fill="{OUT}"/>'
            f'<path d="M {fmt(x - r * 1.1)} {fmt(y - r * 1.1)} L {fmt(x + r * 1.1)} {fmt(y - r * 0.35)}" stroke="{OUT}" '
            f'stroke-width="{fmt(r * 0.55)}" stroke-linecap="round"/>')


# ============================================================ ground
def ground():
    """Sandstone blocks 4 x 2 m, laid in courses that meet at the left and right edges."""
    defs = [vramp("phBlock", STONE)]
    joints = "M 0 70 L 400 70 M 0 140 L 400 140 M 100 0 L 100 70 M 300 0 L 300 70 M 0 70 L 0 140 M 200 70 L 200 140 " \
             "M 100 140 L 100 200 M 300 140 L 300 200"
    carve = P("M 230 20 L 230 50 M 222 28 L 238 28 M 40 92 Q 60 80 80 92 Q 60 104 40 92 Z", "none", detail=True,
              stroke="#9a6a34", line=3, stroke_opacity=0.7)
    body = G(R(-8, 0, 416, 210, 0, "url(#phBlock)", line=0),
             P(joints, "none", detail=True, stroke="#8a5a2a", line=4, stroke_opacity=0.8),
             P("M 4 6 L 96 6 M 104 76 L 196 76 M 204 6 L 296 6 M 304 146 L 396 146", "none", detail=True,
               stroke="#fff2c8", line=3, stroke_opacity=0.6), carve)
    return defs, [(body, 0)]


def sand_edge():
    """Drifted sand along the top of the ground, 4 m, repeating; its surface line 30 px from the top."""
    defs = [vramp("phSand", SAND)]
    top = 30
    drift = f"M -10 {top}" + "".join(
        f" Q {fmt(-10 + 42 * k + 21)} {fmt(top - 6 - (k % 3) * 2)} {fmt(-10 + 42 * (k + 1))} {top}" for k in range(10)) + \
        f" L 410 {top + 30}" + "".join(
        f" Q {fmt(410 - 28 * k - 14)} {fmt(top + 46 + (6 if k % 2 else 0))} {fmt(410 - 28 * (k + 1))} {top + 30}"
        for k in range(15)) + " Z"
    ripples = P("M 20 44 Q 60 38 100 44 M 150 48 Q 190 42 230 48 M 280 42 Q 320 36 360 42", "none", detail=True,
                stroke="#c8923c", line=2.5, stroke_opacity=0.6)
    shine = P(f"M 0 {top + 6} L 400 {top + 6}", "none", detail=True, stroke="#fff8dc", line=3, stroke_opacity=0.7)
    pebbles = "".join(E(x, top + 16, 5, 3, "#b07a3a", detail=True, line=1).colour() for x in (70, 190, 330))
    return defs, [(G(P(drift, "url(#phSand)"), ripples, shine), 4), pebbles]


def ground_edge(side):
    """The end of the sandstone at a pit: a cut block face with sand spilling over, 0.8 x 2.4 m."""
    defs = [vramp("pcStone", STONE), vramp("pcSand", SAND)]
    top = 30
    face = P(f"M 0 {top} L 56 {top} L 62 100 L 58 170 L 64 240 L 0 240 Z", "url(#pcStone)")
    joints = P("M 0 100 L 62 100 M 0 170 L 58 170 M 30 100 L 30 170", "none", detail=True, stroke="#8a5a2a", line=3)
    sand = P(f"M 0 {top - 4} L 60 {top - 6} C 74 {top} 74 {top + 24} 66 {top + 40} C 60 {top + 30} 50 {top + 26} 40 {top + 34} "
             f"C 26 {top + 40} 12 {top + 30} 0 {top + 36} Z", "url(#pcSand)")
    body = G(face, joints, sand)
    if side == "left":
        body = G(body, t="translate(80 0) scale(-1 1)")
    return defs, [(body, 4)]


def ledge():
    """A stone lintel to stand on, 3 x 1.1 m; its surface 22 px from the top."""
    defs = [vramp("plStone", STONE), vramp("plLapis", LAPIS)]
    slab = R(6, 22, 288, 60, 8, "url(#plStone)")
    band = R(6, 52, 288, 14, 0, "url(#plLapis)", detail=True, line=1.5)
    dots = "".join(C(x, 59, 3.5, "#ffe6a0", detail=True, line=0).colour() for x in range(26, 290, 30))
    sand = P("M 6 24 Q 80 14 150 22 Q 220 14 294 24 L 294 30 L 6 30 Z", "#f2c66a", line=1.5)
    return defs, [(G(slab, band, sand), 4), dots]


def falling_platform():
    """A cracked slab over a pit that sinks under the runner, 2.8 x 0.9 m."""
    defs = [vramp("pfStone", STONE)]
    slab = R(10, 18, 260, 56, 6, "url(#pfStone)")
    crack = P("M 132 18 L 122 36 L 140 46 L 126 62 L 136 74", "none", detail=True, stroke="#4a2a10", line=4)
    chips = P("M 40 40 L 60 44 M 200 34 L 226 40", "none", detail=True, stroke="#9a6a34", line=2.5)
    dust = "".join(C(x, 84, r, "#d8b47a", detail=True, line=0, opacity=0.8).colour() for x, r in [(110, 4), (132, 5), (156, 4)])
    return defs, [(G(slab, crack, chips), 4), dust]


def rising_platform():
    """A lift stone carved with a scarab, 2.2 x 0.9 m: up-arrows in gold."""
    defs = [vramp("prStone", STONE), ramp("prScarab", LAPIS)]
    block = R(10, 8, 200, 60, 10, "url(#prStone)")
    scarab = G(E(110, 38, 26, 18, "url(#prScarab)"), C(110, 18, 9, "url(#prScarab)"),
               P("M 84 30 L 64 22 M 84 46 L 64 54 M 136 30 L 156 22 M 136 46 L 156 54", "none", stroke="#1a2e7a", line=4))
    arrows = P("M 20 84 L 30 70 L 40 84 M 180 84 L 190 70 L 200 84", "none", stroke="#ffd24a", line=5)
    return defs, [(G(block, scarab), 4), (G(arrows), 2)]


# ============================================================ props
def palm():
    """A date palm, 3 x 5.6 m, trunk at the bottom centre."""
    defs = [vramp("ppTrunk", TRUNK), linear("ppLeaf", [(0, PALM[0]), (0.5, PALM[1]), (1, PALM[2])], 0, 0, 1, 1)]
    trunk = P("M 140 560 C 146 450 160 300 150 150 L 172 150 C 184 300 170 450 168 560 Z", "url(#ppTrunk)")
    rings = P("".join(f"M {fmt(146 + k * 0.4)} {560 - k * 40} L {fmt(170 - k * 0.2)} {556 - k * 40} " for k in range(1, 10)),
              "none", detail=True, stroke="#5e3c1c", line=3)
    fronds = []
    for ang in (-160, -130, -100, -70, -40, -10, 20):
        a = math.radians(ang)
        ex, ey = 160 + 140 * math.cos(a), 150 + 100 * math.sin(a) + 60
        mx, my = 160 + 70 * math.cos(a), 150 + 70 * math.sin(a) - 20
        fronds.append(P(f"M 160 150 Q {fmt(mx)} {fmt(my - 30)} {fmt(ex)} {fmt(ey)} Q {fmt(mx)} {fmt(my + 10)} 160 162 Z",
                        "url(#ppLeaf)"))
    dates = "".join(C(x, 168, 8, "#a8431a", detail=True, line=1.5).colour() for x in (146, 160, 174))
    return defs, [(G(trunk, rings), 4), (G(*fronds), 4), dates]


def obelisk():
    """A granite obelisk with a gold cap and hieroglyphs, 1.2 x 5 m."""
    defs = [linear("poStone", [(0, "#e8c890"), (0.5, "#c8985a"), (1, "#8a5e30")], 0, 0, 1, 0), vramp("poGold", BRONZE)]
    shaft = P("M 30 500 L 40 70 L 80 70 L 90 500 Z", "url(#poStone)")
    cap = P("M 40 70 L 60 20 L 80 70 Z", "url(#poGold)")
    base = R(16, 470, 88, 30, 4, "url(#poStone)")
    glyphs = P("M 52 120 L 68 120 M 60 112 L 60 140 M 52 170 Q 60 160 68 170 Q 60 180 52 170 M 54 220 L 66 232 L 54 244 "
               "M 60 280 L 60 320 M 50 300 L 70 300 M 52 360 C 52 350 68 350 68 360 L 68 380 L 52 380 Z", "none", detail=True,
               stroke="#6a4420", line=3)
    return defs, [(G(shaft, base, cap), 4), glyphs.colour()]


def urn():
    """A painted clay urn, 0.7 x 0.9 m."""
    defs = [ramp("puClay", ("#f0a86a", "#c86a32", "#7a3a16"))]
    body = P("M 22 10 L 48 10 L 46 22 C 66 34 70 64 54 84 L 16 84 C 0 64 4 34 24 22 Z", "url(#puClay)")
    band = P("M 12 46 L 58 46 M 10 58 L 60 58", "none", detail=True, stroke="#1a2e7a", line=4)
    return defs, [(G(body, band), 3)]


def brazier():
    """A bronze brazier on three legs, 0.8 x 0.7 m, that the flames leap out of."""
    defs = [vramp("pbBronze", BRONZE)]
    bowl = P("M 4 14 L 76 14 C 72 40 56 48 40 48 C 24 48 8 40 4 14 Z", "url(#pbBronze)")
    legs = P("M 20 44 L 12 68 M 40 48 L 40 68 M 60 44 L 68 68", "none", stroke="#8a5410", line=6)
    coals = P("M 10 16 Q 40 4 70 16 Z", "#e0461a", line=1.5)
    return defs, [(G(legs, bowl, coals), 3)]


def backgrounds():
    W, H = 2400, 1000

    def wave(base, amp, n, phase, fill, step=120):
        pts = [f"{fmt(W * k / step)} {fmt(base - amp * (0.6 * math.sin(2 * math.pi * n * k / step + phase) + 0.4 * math.sin(2 * math.pi * (2 * n + 1) * k / step + phase * 2)))}"
               for k in range(step + 1)]
        # reaching 20 px past both edges, so the repeating picture has no seam where its ends meet
        return f'<path d="M -20 {H} L -20 {pts[0].split()[1]} L ' + " L ".join(pts) + \
            f' L {W + 20} {pts[-1].split()[1]} L {W + 20} {H} Z" fill="{fill}"/>'

    far_defs = [linear("pfSky", [(0, "#ff9a5a"), (0.5, "#ffc878"), (1, "#fff0c0")], 0, 0, 0, 1),
                radial("pfSun", [(0, "#fffbe0"), (0.6, "#ffe08a"), (1, "#ffb050", 0)], cx=0.5, cy=0.5, r=0.5),
                linear("pfPyr", [(0, "#f2c078"), (1, "#c88a48")], 0, 0, 1, 0),
                linear("pfPyrShade", [(0, "#c08048"), (1, "#9a6034")], 0, 0, 1, 0)]
    sky = f'<rect x="-20" y="0" width="{W + 40}" height="{H}" fill="url(#pfSky)"/>'
    sun = '<circle cx="1500" cy="300" r="170" fill="url(#pfSun)"/><circle cx="1500" cy="300" r="80" fill="#fff4c8"/>'
    birds = "".join(f'<path d="M {x} {y} q 10 -10 20 0 q 10 -10 20 0" fill="none" stroke="#8a4a2a" stroke-width="4"/>'
                    for x, y in [(400, 200), (450, 230), (2000, 160)])
    pyramids = ""
    for cx, w, h in [(300, 520, 360), (760, 340, 240), (1900, 600, 400), (2250, 300, 200)]:
        pyramids += (f'<path d="M {cx - w / 2} 760 L {cx} {760 - h} L {cx + w / 2} 760 Z" fill="url(#pfPyr)"/>'
                     f'<path d="M {cx} {760 - h} L {cx + w / 2} 760 L {cx + w * 0.12} 760 Z" fill="url(#pfPyrShade)"/>'
                     f'<path d="M {cx - 12} {760 - h + 24} L {cx} {760 - h} L {cx + 12} {760 - h + 24} Z" fill="#ffe6a0"/>')
    far = [sky + sun + birds + pyramids + wave(780, 40, 3, 0.5, "#e8b070") + wave(860, 30, 5, 1.7, "#d89a58")]

    near_defs = [linear("pnCol", [(0, "#f2d29a"), (0.5, "#dcae6e"), (1, "#b07c44")], 0, 0, 1, 0),
                 vramp("pnLeaf", PALM), linear("pnDune", [(0, "#f6d48a"), (1, "#d8a458")], 0, 0, 0, 1),
                 linear("pnPit", [(0, "#b07a40", 0), (0.5, "#8a5428", 0.8), (1, "#5a3214")], 0, 0, 0, 1)]
    line = "#8a5a34"
    parts = []
    # a temple's colonnade: columns with lotus capitals and a broken lintel
    for k, x in enumerate([180, 360, 540, 1460, 1640]):
        top = 380 if k != 2 else 470
        parts.append(f'<rect x="{x - 40}" y="{top}" width="80" height="{900 - top}" fill="url(#pnCol)" stroke="{line}" stroke-width="4"/>'
                     f'<path d="M {x - 62} {top} C {x - 50} {top - 50} {x + 50} {top - 50} {x + 62} {top} Z" fill="url(#pnCol)" '
                     f'stroke="{line}" stroke-width="4"/>'
                     f'<path d="M {x - 40} {top + 60} L {x + 40} {top + 60} M {x - 40} {top + 80} L {x + 40} {top + 80}" '
                     f'stroke="#2f5ad0" stroke-width="8" opacity="0.7"/>')
    parts.append(f'<rect x="110" y="300" width="500" height="40" fill="url(#pnCol)" stroke="{line}" stroke-width="4"/>'
                 f'<rect x="1400" y="300" width="300" height="40" fill="url(#pnCol)" stroke="{line}" stroke-width="4"/>')
    # a sphinx lying between the ruins, facing left: paws out, its striped headdress spread
    parts.append(f'<path d="M 780 900 L 780 868 L 900 862 L 920 800 C 940 760 1000 750 1040 760 L 1220 770 '
                 f'C 1270 776 1300 820 1300 900 Z" fill="url(#pnCol)" stroke="{line}" stroke-width="5"/>'
                 f'<path d="M 780 868 L 900 862 M 790 884 L 900 880" fill="none" stroke="{line}" stroke-width="4"/>'
                 f'<path d="M 880 780 L 900 640 C 910 600 990 600 1000 640 L 1020 780 Z" fill="#f0c84a" stroke="{line}" '
                 f'stroke-width="5"/>'
                 + "".join(f'<path d="M {fmt(884 + k * 3)} {fmt(760 - k * 20)} L {fmt(1016 - k * 3)} {fmt(760 - k * 20)}" '
                           f'stroke="#2f5ad0" stroke-width="8"/>' for k in range(1, 6)) +
                 f'<path d="M 912 650 C 914 620 986 620 988 650 L 984 740 C 970 760 930 760 916 740 Z" fill="url(#pnCol)" '
                 f'stroke="{line}" stroke-width="4"/>'
                 f'<path d="M 926 680 L 946 684 M 958 684 L 978 680 M 950 700 L 946 716 L 956 716" fill="none" '
                 f'stroke="{line}" stroke-width="4" stroke-linecap="round"/>'
                 f'<path d="M 942 740 L 958 740 L 954 776 L 946 776 Z" fill="#2f5ad0" stroke="{line}" stroke-width="3"/>')
    # palms
    for x, hgt in [(1100, 360), (2000, 420), (2250, 340)]:
        top = 900 - hgt
        parts.append(f'<path d="M {x - 10} 900 C {x - 6} 760 {x + 10} {top + 80} {x} {top} L {x + 14} {top} '
                     f'C {x + 24} {top + 80} {x + 10} 760 {x + 12} 900 Z" fill="#b08050" stroke="{line}" stroke-width="4"/>')
        for dx, dy in [(-110, 40), (-70, -30), (0, -50), (70, -30), (110, 40)]:
            parts.append(f'<path d="M {x + 6} {top} Q {x + dx * 0.6} {top + dy - 30} {x + dx} {top + dy + 30} '
                         f'Q {x + dx * 0.5} {top + dy} {x + 6} {top + 10} Z" fill="url(#pnLeaf)" stroke="{line}" stroke-width="3"/>')
    floor = wave(900, 20, 6, 0.3, "url(#pnDune)")
    # the shade deepens at the bottom, so what shows through a pit in the ground reads as a drop
    pit = f'<rect x="-20" y="880" width="{W + 40}" height="120" fill="url(#pnPit)"/>'
    # a soft haze so the level's own pieces stand out in front
    haze = f'<rect x="-20" y="0" width="{W + 40}" height="{H}" fill="#ffe8c0" opacity="0.25"/>'
    near = ["".join(parts) + floor + haze + pit]
    return (far_defs, far), (near_defs, near)


# ============================================================ traps
def ball(turn):
    """A granite ball with a carved angry face, 0.9 m across; four frames of its turn."""
    defs = [ramp("pbGranite", DARK, 0.3, 0.25)]
    body = C(45, 45, 40, "url(#pbGranite)")
    a = math.radians(turn * 90)
    grooves = ""
    for k in range(3):
        ang = a + k * math.pi / 3
        dx, dy = 38 * math.cos(ang), 38 * math.sin(ang)
        grooves += f"M {fmt(45 - dx)} {fmt(45 - dy)} Q {fmt(45 + dy * 0.3)} {fmt(45 - dx * 0.3)} {fmt(45 + dx)} {fmt(45 + dy)} "
    groove = P(grooves, "none", detail=True, stroke="#2a241e", line=3, stroke_opacity=0.7)
    rim = P("M 12 62 C 24 86 66 86 78 62", "none", detail=True, stroke=WARN, line=5, stroke_opacity=0.9)
    face = angry_eye(30, 40, 7) + angry_eye(54, 40, 7) + \
        f'<path d="M 28 60 L 36 54 L 44 60 L 52 54 L 60 60" fill="none" stroke="{OUT}" stroke-width="3.5" stroke-linejoin="round"/>'
    shine = '<ellipse cx="30" cy="20" rx="12" ry="6" fill="#ffffff" opacity="0.35"/>'
    return defs, [(G(body, groove, rim), 4), face + shine]


def flame(k):
    """A flame 0.6 x 0.9 m with a hot core; three flicker frames."""
    sway = [0, 6, -5][k]
    defs = [radial(f"pfFire{k}", [(0, FIRE[0]), (0.5, FIRE[1]), (1, FIRE[2])], cx=0.5, cy=0.7, r=0.7)]
    outer = P(f"M 30 86 C 6 84 2 60 12 44 C 18 34 16 22 {22 + sway} 4 C 30 22 40 18 {44 + sway} 8 C 56 30 58 52 54 64 "
              f"C 52 80 42 86 30 86 Z", f"url(#pfFire{k})", stroke=WARN, line=3)
    core = P(f"M 30 80 C 18 78 18 62 24 54 C 28 48 {28 + sway * 0.5} 40 {32 + sway * 0.5} 34 C 38 46 44 56 40 68 C 38 76 34 80 30 80 Z",
             "#fff6c0", line=0, detail=True)
    sparks = "".join(C(x + sway, y, 2.5, "#ffd24a", detail=True, line=0).colour() for x, y in [(14, 14), (48, 4)][: 1 + k % 2])
    return defs, [(G(outer, core), 3), sparks]


def chain():
    """The chain an axe swings on, 0.24 m wide and stretched to its length."""
    defs = [vramp("pcBronze", BRONZE)]
    links = [E(12, 10 + 20 * k, 7, 11, "none", stroke="#8a5410", line=4) for k in range(19)]
    return defs, [(G(*links), 2)]


def axe(k):
    """A crescent bronze axe blade, 1.2 x 0.8 m, hung from its chain at the top centre: a narrow
    neck widening into a moon-shaped edge that faces down, with the red rim on the edge; the second
    frame carries a glint along it."""
    defs = [vramp("paBronze", BRONZE)]
    blade = P("M 52 4 L 68 4 L 70 26 C 96 30 116 46 116 72 C 100 60 80 56 60 56 C 40 56 20 60 4 72 "
              "C 4 46 24 30 50 26 Z", "url(#paBronze)")
    socket = R(48, 0, 24, 16, 4, "#8a5410")
    edge = P("M 8 70 C 24 60 42 57 60 57 C 78 57 96 60 112 70", "none", detail=True, stroke=WARN, line=5)
    ribs = P("M 60 20 L 60 50 M 40 38 L 48 52 M 80 38 L 72 52", "none", detail=True, stroke="#8a5410", line=3)
    glint = '<path d="M 18 62 L 40 56" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>' if k else ""
    return defs, [(G(blade, socket, ribs, edge), 4), glint]


# ============================================================ write
for name, (w, h), make in [
        ("ground.svg", (400, 200), ground), ("sand_edge.svg", (400, 80), sand_edge), ("ledge.svg", (300, 110), ledge),
        ("falling_platform.svg", (280, 90), falling_platform), ("rising_platform.svg", (220, 90), rising_platform),
        ("palm.svg", (300, 560), palm), ("obelisk.svg", (120, 500), obelisk), ("urn.svg", (70, 90), urn),
        ("brazier.svg", (80, 70), brazier), ("chain.svg", (24, 380), chain)]:
    defs, layers = make()
    save(name, w, h, defs, layers)
for side in ("left", "right"):
    defs, layers = ground_edge(side)
    save(f"ground_edge_{side}.svg", 80, 240, defs, layers)
(fd, fl), (nd, nl) = backgrounds()
save("bg_far.svg", 2400, 1000, fd, fl)
save("bg_near.svg", 2400, 1000, nd, nl)
for k in range(4):
    save(f"ball_{k}.svg", 90, 90, *ball(k))
for k in range(3):
    save(f"flame_{k}.svg", 60, 90, *flame(k))
for k in range(2):
    save(f"axe_{k}.svg", 120, 80, *axe(k))
print(f"{len(written)} pharaoh sprites written under {HERE}")
