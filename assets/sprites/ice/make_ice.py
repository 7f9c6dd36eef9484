"""Writes the ice world's art under assets/sprites/ice/: packed snow over blue ice
and its snow edge, the floe, the ledge, the shelf hung with icicles that breaks
off, the props (snowy pine, igloo, ice crystals), the two scrolling backgrounds,
the polar bear's and the sea eagle's animation frames and the snow the rhino
kicks up.

    python3 assets/sprites/ice/make_ice.py

Sticker style of docs/ART.md, helpers of assets/sprites/source/svg.py. The ice is
white and cold blues under a deep night-blue sky with green northern lights; its
hazards carry dark outlines, the red warning rim and angry eyes, so a white bear
still reads against the snow at speed."""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "source"))

from svg import *  # noqa: E402,F401

written = []

# ---- palette (docs/ART.md: the ice's rows)
SNOW = ("#ffffff", "#e4f2ff", "#a8c8e8")
ICE = ("#d8f4ff", "#7cc8f0", "#2f7ab8")
DEEP = ("#a8dcff", "#4a9ad8", "#1e4e8a")
FUR = ("#ffffff", "#eef0f0", "#b8c0c8")    # the polar bear: white fur shaded grey-blue
EAGLE = ("#8a6a4a", "#5a4028", "#2e1e10")
BARK = ("#a87850", "#6e4526", "#43280f")
NEEDLE = ("#4a9a7a", "#2a6a5a", "#163e36")
LINE = "#1e3a5a"   # the ice's inner lines: a cold navy instead of the forest's brown
WARN = "#d8432f"


def save(path, w, h, defs, layers, outline=4):
    norm = [(l, outline) if not isinstance(l, (str, tuple)) else l for l in layers]
    with open(os.path.join(HERE, path), "w") as f:
        f.write(document(w, h, defs, None, f"ice/{path}", layers=norm))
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


def fangs(x, y, w, n=2):
    return "".join(f'<path d="M {fmt(x + k * w)} {fmt(y)} L {fmt(x + k * w + w * 0.4)} {fmt(y + w * 0.9)} '
                   f'L {fmt(x + k * w + w * 0.8)} {fmt(y)} Z" fill="#ffffff" stroke="{OUT}" stroke-width="1.5"/>'
                   for k in range(n))


def icicles(x0, x1, y, n, long=22, seed=0):
    d = ""
    step = (x1 - x0) / n
    for k in range(n):
        x = x0 + k * step
        h = long * (0.5 + ((k + seed) * 37 % 10) / 10)
        d += f"M {fmt(x)} {fmt(y)} L {fmt(x + step / 2)} {fmt(y + h)} L {fmt(x + step)} {fmt(y)} Z "
    return d


# ============================================================ ground
def ground():
    """A block of blue ice 4 x 2 m under the snow, repeating: cracks and bubbles that never cross the edges."""
    defs = [vramp("igIce", DEEP)]
    cracks = P("M 40 40 L 80 90 L 70 140 M 80 90 L 120 100 M 250 30 L 230 80 L 270 130 L 260 180 M 330 60 L 370 110",
               "none", detail=True, stroke="#d8f4ff", line=3, stroke_opacity=0.6)
    bubbles = [C(x, y, rr, "#ffffff", detail=True, line=0, opacity=0.35) for x, y, rr in
               [(150, 60, 6), (170, 150, 4), (310, 160, 7), (60, 170, 5), (210, 110, 3)]]
    facets = P("M 0 120 L 140 60 L 260 140 L 400 80", "none", detail=True, stroke="#1e4e8a", line=3, stroke_opacity=0.5)
    return defs, [(G(R(-8, 0, 416, 210, 0, "url(#igIce)", line=0), facets, cracks, *bubbles), 0)]


def snow_edge():
    """The snow on top of the ground, 4 m, repeating: the surface line 30 px from the top; lumps above, icicles below."""
    defs = [vramp("isSnow", SNOW), vramp("isIce", ICE)]
    top = 30
    lumps = f"M -10 {top + 2}" + "".join(
        f" Q {fmt(-10 + 42 * k + 21)} {fmt(top - 10 - (k % 3) * 3)} {fmt(-10 + 42 * (k + 1))} {top + 2}" for k in range(10)) + \
        f" L 410 {top + 28}" + "".join(
        f" Q {fmt(410 - 28 * k - 14)} {fmt(top + 40 + (6 if k % 2 else 0))} {fmt(410 - 28 * (k + 1))} {top + 28}" for k in range(15)) + " Z"
    drips = P(icicles(0, 400, top + 30, 16, 18), "url(#isIce)", line=1.5, stroke=LINE)
    sparkle = "".join(f'<path d="M {x} {top - 2} l 4 -8 l 4 8 l -4 8 Z" fill="#ffffff" stroke="#7cc8f0" stroke-width="1"/>'
                      for x in (60, 200, 320))
    shine = P(f"M 0 {top + 8} L 400 {top + 8}", "none", detail=True, stroke="#ffffff", line=3, stroke_opacity=0.8)
    return defs, [(G(drips), 3), (G(P(lumps, "url(#isSnow)", stroke=LINE), shine), 4), sparkle]


def ground_edge(side):
    """The end of the ice at a crevasse: a glassy cliff under a snow cornice, 0.8 x 2.4 m."""
    defs = [vramp("icIce", DEEP), vramp("icSnow", SNOW)]
    top = 30
    cliff = P(f"M 0 {top} L 56 {top} L 66 90 L 54 150 L 64 240 L 0 240 Z", "url(#icIce)", stroke=LINE)
    facet = P("M 56 40 L 30 110 L 54 150 M 30 110 L 20 200", "none", detail=True, stroke="#d8f4ff", line=3, stroke_opacity=0.7)
    cornice = P(f"M 0 {top - 8} L 58 {top - 10} C 78 {top - 4} 80 {top + 18} 70 {top + 28} L 66 {top + 44} L 62 {top + 28} "
                f"C 50 {top + 34} 30 {top + 30} 0 {top + 34} Z", "url(#icSnow)", stroke=LINE)
    body = G(cliff, facet, cornice)
    if side == "left":
        body = G(body, t="translate(80 0) scale(-1 1)")
    return defs, [(body, 4)]


def floe():
    """An ice floe that carries the runner over open water, 3 x 1.1 m; its surface 22 px from the top."""
    defs = [vramp("ifIce", ICE), vramp("ifSnow", SNOW)]
    body = P("M 8 24 L 292 24 L 282 70 C 240 92 60 92 18 70 Z", "url(#ifIce)", stroke=LINE)
    snow = P("M 4 26 Q 60 12 120 22 Q 200 10 296 26 L 290 36 L 10 36 Z", "url(#ifSnow)", stroke=LINE)
    water = P("M 0 92 Q 30 84 60 92 Q 90 100 120 92 Q 150 84 180 92 Q 210 100 240 92 Q 270 84 300 92", "none",
              detail=True, stroke="#ffffff", line=4, stroke_opacity=0.8)
    return defs, [(G(body, snow), 4), water.colour()]


def ledge():
    """A ledge of ice to stand on, 3 x 1.1 m."""
    defs = [vramp("ilIce", ICE), vramp("ilSnow", SNOW)]
    slab = R(8, 24, 284, 50, 12, "url(#ilIce)", stroke=LINE)
    drips = P(icicles(20, 280, 72, 10, 26, 3), "url(#ilIce)", stroke=LINE, line=1.5)
    snow = P("M 4 26 Q 80 10 150 22 Q 220 10 296 26 L 292 36 L 8 36 Z", "url(#ilSnow)", stroke=LINE)
    return defs, [(G(drips, slab, snow), 4)]


def icicle_shelf(k):
    """A shelf of ice hung with icicles, 2.8 x 0.9 m, that breaks off under the runner; the second
    frame shows the crack opening and drops shaking loose."""
    defs = [vramp(f"iiIce{k}", ICE), vramp(f"iiSnow{k}", SNOW)]
    slab = R(10, 18, 260, 34, 10, f"url(#iiIce{k})", stroke=LINE)
    drips = P(icicles(20, 260, 50, 9, 34, k), f"url(#iiIce{k})", stroke=LINE, line=1.5)
    snow = P("M 8 20 Q 70 8 140 18 Q 210 8 272 20 L 268 28 L 12 28 Z", f"url(#iiSnow{k})", stroke=LINE)
    crack = P("M 140 18 L 130 30 L 146 40 L 136 52" + (" L 144 62" if k else ""), "none", detail=True, stroke=LINE, line=3.5)
    drops = "".join(C(x, 84 + k * 3, 3, "#ffffff", detail=True, line=1, stroke="#7cc8f0").colour()
                    for x in ((60, 200) if k else (120,)))
    return defs, [(G(drips, slab, snow, crack), 4), drops]


# ============================================================ props
def pine():
    """A snow-laden fir, 2.6 x 5.6 m."""
    defs = [vramp("ipBark", BARK), linear("ipNeedle", [(0, NEEDLE[0]), (0.5, NEEDLE[1]), (1, NEEDLE[2])], 0, 0, 1, 1),
            vramp("ipSnow", SNOW)]
    trunk = R(114, 370, 32, 190, 6, "url(#ipBark)")
    tiers, snow = [], []
    for y, w in [(60, 60), (150, 90), (240, 112), (330, 124)]:
        tiers.append(P(f"M 130 {y - 70} C 140 {y - 30} {130 + w * 0.7} {y + 30} {130 + w} {y + 62} "
                       f"C {130 + w * 0.4} {y + 70} {130 - w * 0.4} {y + 70} {130 - w} {y + 62} "
                       f"C {130 - w * 0.7} {y + 30} 120 {y - 30} 130 {y - 70} Z", "url(#ipNeedle)"))
        snow.append(P(f"M {130 - w * 0.9} {y + 56} Q {130 - w * 0.5} {y + 30} 130 {y + 36} Q {130 + w * 0.5} {y + 28} "
                      f"{130 + w * 0.9} {y + 56} Q 130 {y + 48} {130 - w * 0.9} {y + 56} Z", "url(#ipSnow)", line=1.5))
    cap = P("M 118 0 Q 130 -8 142 0 L 138 20 L 122 20 Z", "url(#ipSnow)", line=1.5)
    return defs, [(G(trunk, *tiers, *snow, cap), 4)]


def igloo():
    """An igloo of snow blocks, 3 x 1.7 m, sitting on its bottom edge."""
    defs = [ramp("iiDome", SNOW, 0.35, 0.2)]
    dome = P("M 10 170 C 10 40 290 40 290 170 Z", "url(#iiDome)", stroke=LINE)
    door = P("M 190 170 L 190 120 C 190 96 250 96 250 120 L 250 170 Z", "#1e3a5a", stroke=LINE)
    blocks = P("M 30 130 L 270 130 M 50 95 L 250 95 M 90 66 L 210 66 M 100 130 L 100 170 M 60 95 L 60 130 M 150 95 L 150 130 "
               "M 130 66 L 130 95 M 200 66 L 200 95", "none", detail=True, stroke="#a8c8e8", line=3)
    glow = '<path d="M 198 168 L 198 124 C 198 106 242 106 242 124 L 242 168 Z" fill="#ffcc66" opacity="0.8"/>'
    return defs, [(G(dome, blocks, door), 4), glow]


def crystal():
    """A cluster of ice crystals, 1.2 x 1.3 m."""
    defs = [linear("icCrystal", [(0, "#ffffff"), (0.5, "#9ad8ff"), (1, "#3a8ad0")], 0, 0, 1, 1)]
    shards = [P("M 60 130 L 44 40 L 60 4 L 76 40 Z", "url(#icCrystal)", stroke=LINE),
              P("M 40 130 L 14 70 L 22 44 L 50 80 Z", "url(#icCrystal)", stroke=LINE),
              P("M 80 130 L 106 64 L 100 40 L 72 82 Z", "url(#icCrystal)", stroke=LINE)]
    shine = P("M 56 30 L 52 80 M 24 62 L 34 88", "none", detail=True, stroke="#ffffff", line=3, stroke_opacity=0.8)
    return defs, [(G(*shards, shine), 4)]


def backgrounds():
    W, H = 2400, 1000

    def ridge(base, amp, n, phase, fill, sharp=False):
        pts = []
        for k in range(121):
            t = k / 120
            v = 0.6 * abs(math.sin(math.pi * n * t + phase)) + 0.4 * abs(math.sin(math.pi * (2 * n + 1) * t + phase * 2)) \
                if sharp else 0.6 * math.sin(2 * math.pi * n * t + phase) + 0.4 * math.sin(2 * math.pi * (2 * n + 1) * t + phase * 2)
            pts.append(f"{fmt(W * t)} {fmt(base - amp * v)}")
        # reaching 20 px past both edges, so the repeating picture has no seam where its ends meet
        return f'<path d="M -20 {H} L -20 {pts[0].split()[1]} L ' + " L ".join(pts) + \
            f' L {W + 20} {pts[-1].split()[1]} L {W + 20} {H} Z" fill="{fill}"/>'

    far_defs = [linear("ifSky", [(0, "#0e1e4a"), (0.55, "#2a5a9a"), (1, "#8ac8f0")], 0, 0, 0, 1),
                linear("ifAurora", [(0, "#7affc0", 0), (0.8, "#7affc0", 0.7), (1, "#40ffb0", 0.2)], 0, 0, 0, 1),
                linear("ifAurora2", [(0, "#c08aff", 0), (0.8, "#60e0ff", 0.6), (1, "#60e0ff", 0.1)], 0, 0, 0, 1),
                linear("ifPeak", [(0, "#ffffff"), (0.4, "#c8e0f4"), (1, "#7aa0c8")], 0, 0, 0, 1)]
    sky = f'<rect x="-20" y="0" width="{W + 40}" height="{H}" fill="url(#ifSky)"/>'
    stars = "".join(f'<circle cx="{(k * 397) % W}" cy="{(k * 131) % 360 + 20}" r="{2 + k % 3}" fill="#ffffff" opacity="0.8"/>'
                    for k in range(40))
    # the northern lights: curtains whose top edge waves across the sky, bright at the foot, fading upwards
    aurora = ""
    for top, amp, n, ph, colour in [(90, 50, 3, 0.0, "ifAurora"), (170, 40, 2, 1.7, "ifAurora2")]:
        xs = [W * k / 96 for k in range(97)]
        ys = [top + amp * math.sin(2 * math.pi * n * k / 96 + ph) for k in range(97)]
        upper = " L ".join(f"{fmt(x)} {fmt(y)}" for x, y in zip(xs, ys))
        lower = " L ".join(f"{fmt(x)} {fmt(y + 170 + 30 * math.sin(2 * math.pi * (n + 1) * k / 96))}"
                           for k, (x, y) in reversed(list(enumerate(zip(xs, ys)))))
        aurora += f'<path d="M -20 {fmt(ys[0])} L {upper} L {W + 20} {fmt(ys[-1])} L {W + 20} {fmt(ys[-1] + 170)} L {lower} ' \
                  f'L -20 {fmt(ys[0] + 170)} Z" fill="url(#{colour})" opacity="0.75"/>'
    moon = '<circle cx="1900" cy="160" r="60" fill="#f4f8ff"/><circle cx="1880" cy="150" r="12" fill="#d8e4f4"/>'
    far = [sky + stars + aurora + moon + ridge(700, 300, 2, 0.3, "url(#ifPeak)", sharp=True) +
           ridge(800, 120, 4, 1.1, "#9ac0e0", sharp=True)]

    near_defs = [linear("inCliff", [(0, "#e8f6ff"), (0.5, "#a8d4f0"), (1, "#6aa0cc")], 0, 0, 1, 0),
                 linear("inFloor", [(0, "#ffffff"), (1, "#c8def0")], 0, 0, 0, 1),
                 linear("inPine", [(0, "#5a9a8a"), (1, "#2e5e5a")], 0, 0, 1, 1),
                 linear("inSea", [(0, "#2a5a8a"), (1, "#0e2a4a")], 0, 0, 0, 1)]
    line = "#4a6a8a"
    parts = []
    # ice cliffs with blue faces. The last one runs on over the right edge and is
    # drawn again a width to the left, so where the layer meets its next copy it is
    # one cliff: two cliffs touching there showed the sky between them as a line.
    for x, w, top in [(700, 260, 560), (1300, 380, 420), (2060, 680, 470), (2060 - W, 680, 470)]:
        parts.append(f'<path d="M {x} 900 L {x + 20} {top + 60} L {x + w * 0.3} {top} L {x + w * 0.6} {top + 30} '
                     f'L {x + w - 20} {top + 10} L {x + w} 900 Z" fill="url(#inCliff)" stroke="{line}" stroke-width="4"/>'
                     f'<path d="M {x + w * 0.3} {top} L {x + w * 0.4} {top + 200} L {x + w * 0.3} 900 M {x + w * 0.6} {top + 30} '
                     f'L {x + w * 0.7} {top + 260}" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.7"/>'
                     f'<path d="M {x + 10} {top + 64} Q {x + w * 0.3} {top - 24} {x + w - 10} {top + 14} L {x + w - 20} {top + 30} '
                     f'Q {x + w * 0.3} {top + 10} {x + 20} {top + 80} Z" fill="#ffffff"/>')
    # snowy pines between them
    for x, h in [(480, 300), (560, 240), (1050, 340), (1160, 260), (1820, 320), (1920, 250)]:
        for k in range(3):
            y = 900 - h + k * h * 0.28
            w = 40 + k * 22
            parts.append(f'<path d="M {x} {fmt(y)} L {x + w} {fmt(y + h * 0.36)} L {x - w} {fmt(y + h * 0.36)} Z" '
                         f'fill="url(#inPine)" stroke="{line}" stroke-width="3"/>'
                         f'<path d="M {x - w * 0.7} {fmt(y + h * 0.32)} Q {x} {fmt(y + h * 0.22)} {x + w * 0.7} {fmt(y + h * 0.32)}" '
                         f'fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
    # the snow at the cliffs' feet, then dark open sea at the bottom: what shows through a gap in the
    # ground is water, so a crevasse reads as a fall at a glance
    floor = ridge(870, 16, 6, 0.3, "url(#inFloor)")
    sea = f'<rect x="-20" y="905" width="{W + 40}" height="95" fill="url(#inSea)"/>' + "".join(
        f'<path d="M {x} {y} q 20 -8 40 0 q 20 8 40 0" fill="none" stroke="#a8dcff" stroke-width="4" opacity="0.7"/>'
        for x, y in [(60, 940), (420, 965), (780, 935), (1150, 960), (1500, 940), (1880, 968), (2220, 945)])
    haze = f'<rect x="-20" y="0" width="{W + 40}" height="{H}" fill="#e8f4ff" opacity="0.2"/>'
    near = ["".join(parts) + floor + sea + haze]
    return (far_defs, far), (near_defs, near)


# ============================================================ hazards
def polar_bear(k):
    """A polar bear charging left, 2 x 1.4 m, paws on the bottom edge; three frames of its gallop."""
    defs = [ramp(f"ibFur{k}", FUR)]
    swing = [(0, 0), (10, -10), (-8, 8)][k]
    legs = [Stroke(f"M 60 90 L {52 + swing[0]} 128", "#c8d0d8", 22), Stroke(f"M 150 90 L {160 + swing[1]} 128", "#c8d0d8", 22),
            Stroke(f"M 80 96 L {78 + swing[1]} 130", "#e4eaee", 24), Stroke(f"M 130 96 L {136 + swing[0]} 130", "#e4eaee", 24)]
    bob = [0, -3, 2][k]
    body = E(110, 72 + bob, 76, 44, f"url(#ibFur{k})")
    neck = E(62, 64 + bob, 34, 26, f"url(#ibFur{k})")
    head = E(32, 62 + bob, 30, 24, f"url(#ibFur{k})")
    ear = C(46, 40 + bob, 9, f"url(#ibFur{k})")
    face = (f'<ellipse cx="4" cy="{66 + bob}" rx="7" ry="5" fill="{OUT}"/>' + angry_eye(28, 54 + bob, 6.5) +
            f'<path d="M 6 {80 + bob} Q 16 {86 + bob} 28 {80 + bob}" fill="#9c2016" stroke="{OUT}" stroke-width="2.5"/>' +
            fangs(9, 80 + bob, 6, 2))
    claws = "".join(f'<path d="M {x} 130 L {x - 4} 138 M {x + 7} 130 L {x + 3} 138" stroke="{OUT}" stroke-width="3" '
                    f'stroke-linecap="round"/>' for x in (52 + swing[0], 130 + swing[0]))
    fur = P(f"M 130 {44 + bob} L 142 {36 + bob} L 146 {48 + bob} M 164 {50 + bob} L 176 {44 + bob} L 178 {56 + bob}", "none",
            detail=True, stroke="#a8b4c0", line=3)
    rim = P(f"M 40 {104 + bob} C 80 {122 + bob} 150 {122 + bob} 186 {92 + bob}", "none", detail=True, stroke=WARN, line=5,
            stroke_opacity=0.85)
    return defs, [(G(*legs, body, neck, head, ear, fur, rim), 4), face + claws]


def eagle(k):
    """A sea eagle gliding in from the right, 2.2 x 1.3 m: dark body, white head and tail, hooked
    yellow beak; two frames, wings up and down."""
    defs = [ramp(f"ieBody{k}", EAGLE), linear(f"ieWing{k}", [(0, "#7a5a3a"), (1, "#2e1e10")], 0, 0, 0, 1),
            ramp(f"ieHead{k}", SNOW)]
    if k == 0:
        wing = P("M 120 54 C 130 20 170 4 214 6 C 200 16 206 24 190 30 C 196 36 190 42 176 44 C 180 50 168 56 150 62 Z",
                 f"url(#ieWing{k})")
    else:
        wing = P("M 120 66 C 140 96 170 118 212 122 C 200 112 204 104 188 100 C 194 94 186 88 174 88 C 176 82 164 78 150 76 Z",
                 f"url(#ieWing{k})")
    body = P("M 40 62 C 70 46 140 46 180 66 C 196 72 210 80 218 92 C 200 90 186 88 170 86 C 130 96 80 90 40 74 Z",
             f"url(#ieBody{k})")
    tail = P("M 196 80 L 220 72 L 218 96 Z", f"url(#ieHead{k})")
    head = E(40, 62, 26, 20, f"url(#ieHead{k})")
    beak = P("M 16 56 C 4 56 -2 66 4 76 C 8 70 12 68 18 70 Z", "#ffc83a")
    talons = P("M 80 88 L 70 106 M 90 90 L 84 108", "none", stroke="#ffc83a", line=5)
    rim = P("M 60 80 C 100 92 150 92 190 84", "none", detail=True, stroke=WARN, line=4, stroke_opacity=0.85)
    return defs, [(G(tail, wing, body, rim, talons, head, beak), 4), angry_eye(34, 58, 6)]


def snow_spray(k):
    """The snow the rhino kicks up, 4 x 3 m centred on the riding place: the puffs fly off its hind
    hooves, at the bottom left of the picture (the rest is clear); two frames."""
    puffs = [(50, 262, 30), (100, 240, 38), (160, 258, 28), (200, 274, 18), (28, 228, 16)] if k == 0 else \
            [(60, 250, 36), (116, 262, 30), (170, 244, 30), (214, 270, 16), (20, 270, 20)]
    shapes = [C(x, y, rr, "#ffffff", stroke="#a8c8e8", line=2) for x, y, rr in puffs]
    flakes = "".join(C(x, y, 4, "#ffffff", detail=True, line=1, stroke="#7cc8f0").colour()
                     for x, y in ([(20, 190), (120, 186), (230, 220)] if k == 0 else [(40, 180), (170, 196), (250, 236)]))
    return [], [(G(*shapes), 2), flakes]


# ============================================================ write
for name, (w, h), make in [
        ("ground.svg", (400, 200), ground), ("snow_edge.svg", (400, 80), snow_edge), ("floe.svg", (300, 110), floe),
        ("ledge.svg", (300, 110), ledge), ("pine.svg", (260, 560), pine), ("igloo.svg", (300, 170), igloo),
        ("crystal.svg", (120, 130), crystal)]:
    defs, layers = make()
    save(name, w, h, defs, layers)
for side in ("left", "right"):
    save(f"ground_edge_{side}.svg", 80, 240, *ground_edge(side))
(fd, fl), (nd, nl) = backgrounds()
save("bg_far.svg", 2400, 1000, fd, fl)
save("bg_near.svg", 2400, 1000, nd, nl)
for k in range(2):
    save(f"icicle_shelf_{k}.svg", 280, 90, *icicle_shelf(k))
    save(f"eagle_{k}.svg", 220, 130, *eagle(k))
    save(f"snow_spray_{k}.svg", 400, 300, *snow_spray(k))
for k in range(3):
    save(f"polar_bear_{k}.svg", 200, 140, *polar_bear(k))
print(f"{len(written)} ice sprites written under {HERE}")
