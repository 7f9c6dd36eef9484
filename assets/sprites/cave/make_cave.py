"""Writes the cave's art under assets/sprites/cave/: the rock floor and its
mossy rim, stalagmites, crystals and torches, the two scrolling backgrounds and
the cave's hazards with their animation frames.

    python3 assets/sprites/cave/make_cave.py

Sticker style of docs/ART.md with the helpers of assets/sprites/source/svg.py.
The cave is cool slate and violet lit by torches and lava; every hazard carries
warm colours (fur, fire, rust-red rims) or a pale bone tone, so it stands out of
the dark at speed."""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "source"))

from svg import *  # noqa: E402,F401

written = []

# ---- palette (docs/ART.md: the cave's rows)
SLATE = ("#8a8aa6", "#5a5a78", "#34344c")
MOSS = ("#9ee0a0", "#4aa070", "#23603e")
CRYSTAL = ("#f0d8ff", "#b07aff", "#6a3ac8")
SKIN = ("#f6c08a", "#d48a52", "#8e5228")
HIDE = ("#e8b860", "#b8782c", "#6e4416")
HAIR = "#3e2418"
BONE = ("#fffaf0", "#eadcc0", "#b8a67e")
BOULDER = ("#c8b8a6", "#8e7a66", "#52443a")
BAT = ("#c08a6a", "#7a4a36", "#3e2418")
FIRE = ("#fff6a0", "#ffa020", "#d8432f")
WARN = "#d8432f"
# How far the backgrounds' edge-to-edge shapes run past both ends: SDL_image rasterises a
# 2400 px layer one column wider at some sizes (1729 px for 1728 at 1280 x 720), and that
# column, left empty, was blended into the last one: a light line where the layer wraps.
PAST = 20


def save(path, w, h, defs, layers, comment=None):
    text = document(w, h, defs, None, comment or f"cave/{path}", layers=layers)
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


def angry_eye(x, y, r, look=-1):
    return (f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="#ffffff" stroke="{OUT}" stroke-width="2.5"/>'
            f'<circle cx="{fmt(x + look * r * 0.3)}" cy="{fmt(y + r * 0.15)}" r="{fmt(r * 0.5)}" fill="{OUT}"/>'
            f'<path d="M {fmt(x - r * 1.1)} {fmt(y - r * 0.35)} L {fmt(x + r * 1.1)} {fmt(y - r * 1.1)}" stroke="{OUT}" '
            f'stroke-width="{fmt(r * 0.5)}" stroke-linecap="round"/>')


# ============================================================ ground
def rock():
    """4 x 2 m of layered cave rock, repeating side by side, with crystal flecks."""
    defs = [linear("rkBody", [(0, SLATE[1]), (1, SLATE[2])], 0, 0, 0, 1), ramp("rkGem", CRYSTAL)]
    strata = P("M -10 70" + wobble(-10, 410, 70, 8, 6) + " M -10 140" + wobble(-10, 410, 140, 6, 5, 1), "none",
               detail=True, stroke="#2a2a3e", line=4, stroke_opacity=0.6)
    cracks = P("M 80 20 L 96 50 L 86 80 M 260 90 L 280 120 L 270 150 M 340 30 L 350 60", "none", detail=True,
               stroke="#24243a", line=3)
    gems = [P(f"M {x} {y} l 8 -14 l 8 14 l -8 10 Z", "url(#rkGem)", detail=True, line=1.5) for x, y in [(40, 110), (200, 60), (310, 170)]]
    return defs, [(G(R(-8, 0, 416, 210, 0, "url(#rkBody)", line=0), strata, cracks, *gems), 4)]


def rock_top():
    """The walking rim of the cave floor, 4 m, repeating: surface 30 px from the
    top, pale worn stone with glowing moss along it."""
    defs = [vramp("rtStone", ("#b8b8d0", "#8a8aa6", "#5a5a78")), vramp("rtMoss", MOSS)]
    top = 30
    rim = f"M -10 {top}" + wobble(-10, 410, top, 3, 12) + f" L 410 {top + 34}" + \
        "".join(f" Q {fmt(410 - 25 * k - 12)} {fmt(top + 46 + (6 if k % 2 else 0))} {fmt(410 - 25 * (k + 1))} {top + 34}"
                for k in range(17)) + " Z"
    moss = "".join(P(f"M {x} {top + 2} q 10 -10 22 -2 q 8 6 18 0 l 0 8 q -20 6 -40 0 Z", "url(#rtMoss)", line=1.5).colour()
                   for x in (20, 150, 290))
    shine = P(f"M 0 {top + 6}" + wobble(0, 400, top + 6, 2, 8, 1), "none", detail=True, stroke="#e0e0ff", line=3,
              stroke_opacity=0.5)
    return defs, [(G(P(rim, "url(#rtStone)"), shine), 4), moss]


def rock_edge(side):
    """The lip of a chasm, 0.8 x 2.4 m: the rock breaks away in a jagged face."""
    defs = [vramp("reFace", SLATE), vramp("reRim", ("#b8b8d0", "#8a8aa6", "#5a5a78"))]
    top = 30
    face = P(f"M 0 {top} L 54 {top} L 66 {top + 40} L 58 100 L 70 140 L 60 190 L 68 240 L 0 240 Z", "url(#reFace)")
    rim = P(f"M 0 {top - 2} L 58 {top - 4} C 74 {top} 76 {top + 20} 66 {top + 30} L 40 {top + 34} L 20 {top + 30} "
            f"L 0 {top + 36} Z", "url(#reRim)")
    cracks = P("M 40 90 L 54 110 L 44 130 M 30 170 L 50 186", "none", detail=True, stroke="#24243a", line=3)
    body = G(face, cracks, rim)
    if side == "left":
        body = G(body, t="translate(80 0) scale(-1 1)")
    return defs, [(body, 4)]


# ============================================================ props
def stalagmite():
    """A cluster of stalagmites, 2 x 3.2 m, standing on its bottom edge."""
    defs = [linear("sgStone", [(0, "#a8a8c4"), (0.5, "#6e6e8e"), (1, "#3e3e58")], 0, 0, 1, 0)]
    spires = [P("M 20 320 C 40 220 60 120 78 20 C 96 120 110 220 130 320 Z", "url(#sgStone)"),
              P("M 100 320 C 116 250 130 190 146 130 C 160 190 176 250 190 320 Z", "url(#sgStone)"),
              P("M 0 320 C 10 290 20 260 30 240 C 40 260 50 290 60 320 Z", "url(#sgStone)")]
    rings = P("M 50 200 L 104 200 M 60 140 L 96 140 M 124 240 L 170 240", "none", detail=True, stroke="#3e3e58", line=3,
              stroke_opacity=0.6)
    drip = C(78, 12, 5, "#9fe8ff", detail=True, line=1.5)
    return defs, [(G(*spires, rings), 4), drip.colour()]


def crystals():
    """A glowing crystal cluster, 1.2 x 1.2 m, on its bottom edge."""
    defs = [linear("crGem", [(0, CRYSTAL[0]), (0.5, CRYSTAL[1]), (1, CRYSTAL[2])], 0, 0, 1, 1),
            radial("crGlow", [(0, "#d8b0ff", 0.7), (1, "#b07aff", 0)], cx=0.5, cy=0.6, r=0.5)]
    glow = '<ellipse cx="60" cy="80" rx="60" ry="44" fill="url(#crGlow)"/>'
    gems = [P("M 40 118 L 30 50 L 48 20 L 64 50 L 58 118 Z", "url(#crGem)"),
            P("M 60 118 L 70 40 L 88 16 L 100 46 L 86 118 Z", "url(#crGem)"),
            P("M 10 118 L 12 80 L 26 64 L 36 84 L 34 118 Z", "url(#crGem)"),
            P("M 88 118 L 100 80 L 114 72 L 116 100 L 108 118 Z", "url(#crGem)")]
    facets = P("M 48 20 L 48 118 M 88 16 L 80 118", "none", detail=True, stroke="#ffffff", line=2.5, stroke_opacity=0.6)
    return defs, [glow, (G(*gems, facets), 4)]


def torch(frame):
    """A torch in an iron bracket, 0.8 x 2 m; two frames of a flickering flame."""
    defs = [vramp("tcWood", ("#c08a5a", "#8a5a30", "#4e3018")),
            radial("tcGlow", [(0, "#ffd060", 0.6), (1, "#ff8020", 0)], cx=0.5, cy=0.5, r=0.5)]
    lean = 6 if frame else -6
    glow = f'<circle cx="40" cy="44" r="{38 if frame else 34}" fill="url(#tcGlow)"/>'
    stick = R(34, 70, 12, 128, 4, "url(#tcWood)")
    cup = P("M 22 64 L 58 64 L 52 84 L 28 84 Z", "#5a5a6e")
    flame = P(f"M 24 66 C 20 44 {36 + lean} 34 {40 + lean} 8 C {46 + lean} 30 62 44 56 66 Z", FIRE[1])
    core = P(f"M 32 66 C 30 52 {38 + lean / 2} 44 {40 + lean / 2} 28 C {44 + lean / 2} 44 50 52 48 66 Z", FIRE[0], line=0)
    return defs, [glow, (G(stick, cup, flame), 4), core.colour()]


# ============================================================ backgrounds
def background_far():
    """24 x 10 m, seamless: the far vault, violet-dark, with hanging stalactites,
    seams of crystal glowing in the rock and a pale shaft of light. Slides at
    0.02 of its width a second."""
    W, H = 2400, 1000
    defs = [linear("cfRock", [(0, "#2a2440"), (0.5, "#3a3458"), (1, "#24203a")], 0, 0, 0, 1),
            linear("cfShaft", [(0, "#d0e8ff", 0.45), (1, "#d0e8ff", 0)], 0, 0, 0, 1),
            radial("cfGem", [(0, "#e8c8ff", 0.9), (1, "#9a5aff", 0)], cx=0.5, cy=0.5, r=0.5)]
    out = f'<rect x="{-PAST}" y="0" width="{W + 2 * PAST}" height="{H}" fill="url(#cfRock)"/>'
    out += '<path d="M 1000 0 L 1180 0 L 1420 1000 L 1060 1000 Z" fill="url(#cfShaft)"/>'
    for k in range(24):
        x = k * 100 + 30
        h = 80 + (k * 67 % 140)
        out += f'<path d="M {x - 30} 0 L {x} {h} L {x + 30} 0 Z" fill="#1e1a30" stroke="#151224" stroke-width="4"/>'
    for k in range(14):
        x = (k * 173 + 60) % W
        y = 260 + (k * 97 % 420)
        out += (f'<circle cx="{x}" cy="{y}" r="46" fill="url(#cfGem)"/>'
                f'<path d="M {x - 10} {y + 12} l 10 -28 l 10 28 z" fill="#c89aff" stroke="#6a3ac8" stroke-width="3"/>')
    out += f'<path d="M {-PAST} 760 L 0 760' + wobble(0, W, 760, 40, 12) + f' L {W + PAST} 760 L {W + PAST} {H} L {-PAST} {H} Z" fill="#1a1628"/>'
    return defs, [out]


def background_near():
    """24 x 10 m, seamless: great columns of rock, nearer stalactites, and the
    orange glow of lava deep below, which shows through the chasms of the floor.
    Slides at 0.035 of its width a second; stops when the run ends."""
    W, H = 2400, 1000
    defs = [linear("cnCol", [(0, "#4a4466"), (0.5, "#5e5880"), (1, "#3a3454")], 0, 0, 1, 0),
            linear("cnLava", [(0, "#ff9a2a", 0), (0.4, "#ff7a1a", 0.8), (1, "#ffd040")], 0, 0, 0, 1)]
    out = ""
    for k, (x, w) in enumerate([(200, 150), (760, 110), (1260, 170), (1850, 130)]):
        out += (f'<path d="M {x - w / 2} 0 C {x - w / 2 + 20} 300 {x - w / 2 - 20} 600 {x - w / 2} 1000 L {x + w / 2} 1000 '
                f'C {x + w / 2 + 20} 600 {x + w / 2 - 20} 300 {x + w / 2} 0 Z" fill="url(#cnCol)" stroke="#241f36" stroke-width="5"/>')
        out += f'<path d="M {x - w / 3} 200 q {w / 3} 30 {w * 0.66} 0 M {x - w / 3} 520 q {w / 3} 30 {w * 0.66} 0" fill="none" stroke="#2e2944" stroke-width="4"/>'
    for k in range(16):
        x = k * 150 + 75
        h = 120 + (k * 53 % 120)
        out += f'<path d="M {x - 40} 0 C {x - 20} {h * 0.6} {x - 6} {h} {x} {h + 20} C {x + 6} {h} {x + 20} {h * 0.6} {x + 40} 0 Z" fill="#35304c" stroke="#241f36" stroke-width="4"/>'
    out += f'<rect x="{-PAST}" y="700" width="{W + 2 * PAST}" height="300" fill="url(#cnLava)"/>'
    out += f'<path d="M {-PAST} 1000 L {-PAST} 900 L 0 900' + wobble(0, W, 900, 18, 24) + f' L {W + PAST} 900 L {W + PAST} 1000 Z" fill="#ff6a1a"/>'
    out += f'<path d="M {-PAST} 900 L 0 900' + wobble(0, W, 900, 18, 24) + f' L {W + PAST} 900" fill="none" stroke="#c83a10" stroke-width="4"/>'
    for k in range(20):
        x = (k * 131) % W
        out += f'<circle cx="{x}" cy="{930 + (k * 17 % 50)}" r="{6 + k % 4}" fill="#fff0a0" opacity="0.8"/>'
    return defs, [out]


# ============================================================ hazards
def caveman(frame):
    """A cave man in a hide tunic with a bone club, facing left, 1.4 x 1.6 m; four
    frames of a stomping walk (legs and club swing). Feet on the bottom edge."""
    defs = [ramp("cmSkin", SKIN), ramp("cmHide", HIDE), ramp("cmBone", BONE)]
    swing = [0, 12, 0, -12][frame]
    step = [14, 0, -14, 0][frame]
    legs = [Stroke(f"M 64 110 L {62 - step} 152", SKIN[2], 16), Stroke(f"M 80 110 L {82 + step} 152", SKIN[1], 16)]
    feet = [E(58 - step, 154, 12, 6, SKIN[2]), E(78 + step, 154, 12, 6, SKIN[1])]
    body = P("M 46 64 C 50 50 94 50 98 64 L 104 118 C 90 124 56 124 40 118 Z", "url(#cmHide)")
    spots = "".join(C(x, y, 4, "#6e4416", detail=True, line=0).colour() for x, y in [(60, 80), (84, 96), (70, 108)])
    rim = P("M 42 116 C 60 124 88 124 102 116", "none", detail=True, stroke=WARN, line=5)
    head = C(70, 40, 22, "url(#cmSkin)")
    hair = P("M 46 40 C 44 14 96 10 94 36 C 88 26 80 30 74 22 C 68 30 58 26 52 34 Z", HAIR)
    beard = P("M 52 48 C 52 70 86 70 88 48 C 80 58 60 58 52 48 Z", HAIR)
    arm = Stroke(f"M 52 70 L {30} {80 - swing}", SKIN[1], 12)
    club = G(P("M -14 -52 C -22 -60 -8 -72 0 -62 L 6 0 L -4 2 Z", "url(#cmBone)"),
             C(-10, -60, 10, "url(#cmBone)"), t=f"translate(30 {84 - swing}) rotate({-30 + swing * 2})")
    face = angry_eye(60, 38, 6) + f'<path d="M 56 54 q 8 -6 16 0" fill="none" stroke="{OUT}" stroke-width="3"/>' + \
        f'<ellipse cx="50" cy="44" rx="5" ry="4" fill="{SKIN[2]}" stroke="{OUT}" stroke-width="2"/>'
    return defs, [(G(*legs, *feet, body, head, hair, beard, arm, club), 4), spots, rim.colour(), face]


def bat(frame):
    """A cave bat, rusty brown with glowing yellow eyes, 1.3 x 0.9 m; three wing poses."""
    defs = [ramp("cbFur", BAT), linear("cbWing", [(0, "#9a5a40"), (1, "#4e2a1c")], 0, 0, 0, 1)]
    tip = [-22, 0, 20][frame]
    wing = f"M 62 42 C 48 {20 + tip} 22 {10 + tip} 4 {16 + tip} C 14 {28 + tip * 0.6} 14 36 22 42 C 30 38 38 42 42 50 C 48 46 54 48 62 52 Z"
    wing_r = f"M 68 42 C 82 {20 + tip} 108 {10 + tip} 126 {16 + tip} C 116 {28 + tip * 0.6} 116 36 108 42 C 100 38 92 42 88 50 C 82 46 76 48 68 52 Z"
    body = E(65, 52, 17, 21, "url(#cbFur)")
    ears = P("M 54 36 L 48 16 L 62 30 Z M 76 36 L 82 16 L 68 30 Z", "url(#cbFur)")
    face = (f'<circle cx="58" cy="46" r="5" fill="#ffe040" stroke="{OUT}" stroke-width="2"/>'
            f'<circle cx="72" cy="46" r="5" fill="#ffe040" stroke="{OUT}" stroke-width="2"/>'
            f'<circle cx="57" cy="47" r="2" fill="{OUT}"/><circle cx="71" cy="47" r="2" fill="{OUT}"/>'
            f'<path d="M 52 38 L 62 42 M 78 38 L 68 42" stroke="{OUT}" stroke-width="3" stroke-linecap="round"/>'
            f'<path d="M 59 58 L 61 64 L 63 58 M 67 58 L 69 64 L 71 58" fill="#ffffff" stroke="{OUT}" stroke-width="1.5"/>')
    return defs, [(G(P(wing, "url(#cbWing)"), P(wing_r, "url(#cbWing)"), ears, body), 4), face]


def boulder(frame):
    """A craggy boulder with a red-veined crack, 1.4 x 1.4 m; frame 1 rocks it a little."""
    defs = [ramp("bdStone", BOULDER)]
    t = "rotate(-4 70 70)" if frame else None
    stone = P("M 14 120 C 2 80 20 30 60 18 C 100 8 132 40 130 84 C 128 116 110 134 70 134 C 40 134 20 130 14 120 Z",
              "url(#bdStone)")
    crack = P("M 60 22 L 70 50 L 58 70 L 76 100", "none", detail=True, stroke=WARN, line=5)
    chips = P("M 30 90 L 44 96 M 100 60 L 114 66 M 90 110 L 104 112", "none", detail=True, stroke="#52443a", line=3)
    shine = P("M 34 50 C 44 36 56 30 70 28", "none", detail=True, stroke="#ffffff", line=4, stroke_opacity=0.5)
    return defs, [(G(stone, crack, chips, shine, t=t), 4)]


def spikes(frame):
    """A bed of bone-pale stalagmite points, 2 x 0.8 m; frame 1 catches a glint."""
    defs = [linear("spBone", [(0, BONE[0]), (0.5, BONE[1]), (1, BONE[2])], 0, 0, 1, 0)]
    points = [P(f"M {x - 14} 80 L {x} {18 + (k * 13 % 18)} L {x + 14} 80 Z", "url(#spBone)") for k, x in enumerate(range(20, 200, 27))]
    base = R(2, 70, 196, 10, 4, "#8a7a66")
    tips = "".join(P(f"M {x - 4} {28 + (k * 13 % 18)} L {x} {18 + (k * 13 % 18)} L {x + 4} {28 + (k * 13 % 18)} Z", WARN, line=1).colour()
                   for k, x in enumerate(range(20, 200, 27)))
    glint = ""
    if frame:
        glint = ('<path d="M 100 6 L 104 20 L 118 24 L 104 28 L 100 42 L 96 28 L 82 24 L 96 20 Z" fill="#ffffff" opacity="0.9"/>')
    return defs, [(G(base, *points), 4), tips + glint]


def fireball(frame):
    """A fire ball flying left, 0.9 x 0.9 m: a hot core and a flickering tail to
    the right; three frames of flicker."""
    defs = [radial("fbCore", [(0, FIRE[0]), (0.5, FIRE[1]), (1, FIRE[2])], cx=0.35, cy=0.4, r=0.7)]
    f = [0, 6, -6][frame]
    tail = P(f"M 30 24 C 50 {14 + f} 70 {20 - f} 88 {12 + f} C 80 34 {86 + f / 2} 44 88 {56 - f} C 70 {54 + f} 54 70 30 66 Z",
             FIRE[2])
    tail2 = P(f"M 34 32 C 52 {26 + f} 66 {30 - f} 78 {26 + f} C 72 40 76 48 80 {54 - f} C 64 54 52 60 34 58 Z", FIRE[1], line=1.5)
    core = C(34, 45, 24, "url(#fbCore)")
    face = angry_eye(28, 42, 5) + f'<path d="M 22 54 q 6 -4 12 0" fill="none" stroke="{OUT}" stroke-width="2.5"/>'
    return defs, [(G(tail, tail2, core), 4), face]


# ============================================================ write
for name, (w, h), make in [
        ("rock.svg", (400, 200), rock), ("rock_top.svg", (400, 80), rock_top),
        ("stalagmite.svg", (200, 320), stalagmite), ("crystals.svg", (120, 120), crystals),
        ("bg_far.svg", (2400, 1000), background_far), ("bg_near.svg", (2400, 1000), background_near)]:
    defs, layers = make()
    save(name, w, h, defs, layers)
for side in ("left", "right"):
    save(f"rock_edge_{side}.svg", 80, 240, *rock_edge(side))
for k in range(4):
    save(f"caveman_{k}.svg", 140, 160, *caveman(k))
for k in range(3):
    save(f"bat_{k}.svg", 130, 90, *bat(k))
    save(f"fireball_{k}.svg", 90, 90, *fireball(k))
for k in range(2):
    save(f"boulder_{k}.svg", 140, 140, *boulder(k))
    save(f"spikes_{k}.svg", 200, 80, *spikes(k))
    save(f"torch_{k}.svg", 80, 200, *torch(k))

print(f"{len(written)} cave sprites written under {HERE}")
