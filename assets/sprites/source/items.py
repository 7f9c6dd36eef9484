"""Pick-ups and effects."""
import math
from svg import *

GOLD_DEFS = lambda p: [linear(f"{p}Gold", [(0, "#fff2a6"), (0.45, "#ffc83a"), (1, "#d98414")]),
                       radial(f"{p}GoldBall", [(0, "#fff6c0"), (0.5, "#ffc83a"), (1, "#c97410")], cx=0.32, cy=0.28, r=0.9)]


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{fmt(cx + r * math.cos(a))} {fmt(cy + r * math.sin(a))}")
    return "M " + " L ".join(pts) + " Z"


def rounded_star(cx, cy, r_out, r_in, points=5, rot=-90):
    """A star with softened points (quadratic corners)."""
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = ""
    n = len(pts)
    for i in range(n):
        p0 = pts[i - 1]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        a = (p1[0] + (p0[0] - p1[0]) * 0.12, p1[1] + (p0[1] - p1[1]) * 0.12)
        b = (p1[0] + (p2[0] - p1[0]) * 0.12, p1[1] + (p2[1] - p1[1]) * 0.12)
        d += (f"M {fmt(a[0])} {fmt(a[1])} " if i == 0 else f"L {fmt(a[0])} {fmt(a[1])} ") + \
             f"Q {fmt(p1[0])} {fmt(p1[1])} {fmt(b[0])} {fmt(b[1])} "
    return d + "Z"


# ---------------------------------------------------------------- the nut (an acorn)
def acorn(p, cx=32, cy=34, s=1.0, tilt=0, glint=0.0):
    """An acorn centred near (cx, cy) on a 64 px design, scaled by s."""
    t = f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(s)}) rotate({fmt(tilt)})"
    gx = -9 + glint * 6
    return G(
        # the nut
        P("M -17 -4 C -18 12 -8 26 0 28 C 8 26 18 12 17 -4 Z", f"url(#{p}Nut)"),
        P(f"M {fmt(gx)} 2 C {fmt(gx - 1)} 10 {fmt(gx + 2)} 16 {fmt(gx + 5)} 20", "none", detail=True, stroke="#fff3c8",
          line=4, stroke_opacity=0.8),
        C(0, 27, 2.2, "#8a4f1c", detail=True, line=0),
        # the cap with its cross-hatched scales and stem
        P("M -21 -4 C -22 -16 -10 -22 0 -22 C 10 -22 22 -16 21 -4 C 14 0 -14 0 -21 -4 Z", f"url(#{p}Cap)"),
        P("M -14 -14 L -4 -2 M -6 -19 L 8 -2 M 4 -21 L 16 -6 M 14 -14 L 4 -2 M 6 -20 L -8 -2 M -4 -21 L -16 -7",
          "none", detail=True, stroke="#5c3418", line=1.6, stroke_opacity=0.55),
        P("M -16 -10 C -8 -17 6 -18 14 -13", "none", detail=True, stroke="#e0b07a", line=2.5, stroke_opacity=0.6),
        Stroke("M 1 -21 C 2 -27 5 -30 9 -31", "#7a4a22", 4.5),
        t=t)


def nut_defs(p):
    return [radial(f"{p}Nut", [(0, "#ffe29a"), (0.45, "#eea948"), (1, "#a9601e")], cx=0.3, cy=0.2, r=1.0),
            radial(f"{p}Cap", [(0, "#d9a36a"), (0.5, "#a56a36"), (1, "#67391a")], cx=0.35, cy=0.2, r=1.0)]


def nut_frame(i):
    tilts = [-8, 0, 8, 0]
    bob = [0, -1.5, 0, 1.5]
    return nut_defs("nt"), acorn("nt", 32, 34 + bob[i], 1.0, tilts[i], glint=[0, 0.4, 1, 0.4][i])


# ---------------------------------------------------------------- the jewel
# The jewel's glint: a light that runs across the crown and a twinkle that grows
# and fades at the far corner, per frame (the band's x, the twinkle's size). Frame 0
# is the still picture.
JEWEL_GLINT = [None, (-16, 3), (-2, 8), (12, 4)]


def diamond(p, cx, cy, s=1.0, glint=0):
    t = f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(s)})"
    extra = []
    if glint:
        band, twinkle = JEWEL_GLINT[glint]
        extra = [P(f"M {band - 4} -20 L {band + 4} -20 L {band + 10} -8 L {band + 2} -8 Z", "#ffffff", detail=True, line=0,
                   opacity=0.75),
                 P(star_path(15, -17, twinkle, twinkle * 0.25, 4, -90), "#ffffff", detail=True, line=0)]
    # crown: table and bezel facets; pavilion: long facets to the point
    return G(
        P("M -26 -8 L -14 -22 L 14 -22 L 26 -8 L 0 28 Z", "#7fe3ff"),
        P("M -14 -22 L -6 -8 L 6 -8 L 14 -22 Z", "#d9fbff", detail=True, line=1.5, stroke="#2a86b8"),
        P("M -26 -8 L -14 -22 L -6 -8 Z", "#a8efff", detail=True, line=1.5, stroke="#2a86b8"),
        P("M 26 -8 L 14 -22 L 6 -8 Z", "#45c2ee", detail=True, line=1.5, stroke="#2a86b8"),
        P("M -26 -8 L -6 -8 L 0 28 Z", "#5fd4fa", detail=True, line=1.5, stroke="#2a86b8"),
        P("M -6 -8 L 6 -8 L 0 28 Z", "#9ff0ff", detail=True, line=1.5, stroke="#2a86b8"),
        P("M 6 -8 L 26 -8 L 0 28 Z", "#2aa6dc", detail=True, line=1.5, stroke="#1f6f9e"),
        P("M -20 -8 L -8 -8 L -2 14 Z", "#ffffff", detail=True, line=0, opacity=0.35),
        P(star_path(-12, -15, 7, 1.8, 4, -90), "#ffffff", detail=True, line=0),
        *extra,
        t=t)


# ---------------------------------------------------------------- magnet
def magnet(p, cx, cy, s=1.0, tilt=-30):
    t = f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(s)}) rotate({fmt(tilt)})"
    return G(
        P("M -24 10 L -24 -4 C -24 -22 -12 -32 0 -32 C 12 -32 24 -22 24 -4 L 24 10 L 10 10 L 10 -4 "
          "C 10 -12 6 -17 0 -17 C -6 -17 -10 -12 -10 -4 L -10 10 Z", f"url(#{p}Red)"),
        P("M -18 -6 C -18 -20 -10 -27 -1 -27", "none", detail=True, stroke="#ffb3a6", line=3.5, stroke_opacity=0.8),
        R(-24, 10, 14, 14, 2, f"url(#{p}Steel)"),
        R(10, 10, 14, 14, 2, f"url(#{p}Steel)"),
        R(-21, 12, 4, 9, 1.5, "#ffffff", detail=True, line=0, opacity=0.7),
        R(13, 12, 4, 9, 1.5, "#ffffff", detail=True, line=0, opacity=0.7),
        t=t)


def magnet_defs(p):
    return [linear(f"{p}Red", [(0, "#ff7a66"), (0.5, "#e33b2e"), (1, "#9c1d16")], 0, 0, 1, 1),
            linear(f"{p}Steel", [(0, "#ffffff"), (0.5, "#cfd6e0"), (1, "#7d8796")], 0, 0, 1, 1)]


def field_arcs(cx, cy, r, colour="#7fe3ff"):
    """Little 'pull' arcs beside a magnet."""
    return Raw("".join(
        f'<path d="M {fmt(cx + r * math.cos(math.radians(a - 18)))} {fmt(cy + r * math.sin(math.radians(a - 18)))} '
        f'A {fmt(r)} {fmt(r)} 0 0 1 {fmt(cx + r * math.cos(math.radians(a + 18)))} {fmt(cy + r * math.sin(math.radians(a + 18)))}" '
        f'fill="none" stroke="{colour}" stroke-width="4" stroke-linecap="round" opacity="0.9"/>'
        for a in (-60, -20)))


# ---------------------------------------------------------------- super power
# The super power's flame licks up and leans in turn: the tips' heights (middle,
# right, left) per frame; frame 0 is the still picture.
SUPER_FLICKER = [(-40, -30, -30), (-44, -27, -33), (-38, -33, -27), (-43, -31, -29)]


def super_star(p, cx, cy, s=1.0, flicker=0):
    t = f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(s)})"
    m, r, l = SUPER_FLICKER[flicker]
    flame = (f"M 0 {m} C 10 {m + 10} 8 -22 14 -18 C 18 -26 22 {r + 2} 26 {r} C 24 -20 30 -12 30 -2 "
             f"C 30 16 16 30 0 30 C -16 30 -30 16 -30 -2 C -30 -12 -24 -20 -26 {l} C -20 {l + 4} -16 -24 -14 -18 "
             f"C -10 -24 -10 {m + 8} 0 {m} Z")
    return G(
        P(flame, f"url(#{p}Flame)"),
        P(rounded_star(0, 4, 22, 10), f"url(#{p}Star)"),
        P("M -8 -6 C -4 -10 2 -10 6 -8", "none", detail=True, stroke="#ffffff", line=3, stroke_opacity=0.8),
        Raw(f'<ellipse cx="-5" cy="3" rx="2.4" ry="3.6" fill="{OUT}"/><ellipse cx="5" cy="3" rx="2.4" ry="3.6" fill="{OUT}"/>'
            f'<circle cx="-4.3" cy="1.8" r="0.9" fill="#ffffff"/><circle cx="5.7" cy="1.8" r="0.9" fill="#ffffff"/>'
            f'<path d="M -4 10 Q 0 14 4 10" fill="none" stroke="{OUT}" stroke-width="2" stroke-linecap="round"/>'),
        t=t)


def super_defs(p):
    return [radial(f"{p}Flame", [(0, "#fff7b0"), (0.45, "#ffb21e"), (0.8, "#ff6a1a"), (1, "#e0401a")], cx=0.5, cy=0.7, r=0.75),
            radial(f"{p}Star", [(0, "#ffffff"), (0.35, "#fff08a"), (1, "#ffc21e")], cx=0.4, cy=0.3, r=0.9),
            radial(f"{p}Glow", [(0, "#fff3a0", 0.9), (0.5, "#ffc83a", 0.45), (1, "#ff9a1e", 0)], cx=0.5, cy=0.5, r=0.5)]


def glow(p, cx, cy, r):
    return Raw(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="url(#{p}Glow)"/>')


# ---------------------------------------------------------------- effects
def sparkle_shape(cx, cy, r, fill="#ffffff"):
    return P(f"M {fmt(cx)} {fmt(cy - r)} Q {fmt(cx + r * 0.15)} {fmt(cy - r * 0.15)} {fmt(cx + r)} {fmt(cy)} "
             f"Q {fmt(cx + r * 0.15)} {fmt(cy + r * 0.15)} {fmt(cx)} {fmt(cy + r)} "
             f"Q {fmt(cx - r * 0.15)} {fmt(cy + r * 0.15)} {fmt(cx - r)} {fmt(cy)} "
             f"Q {fmt(cx - r * 0.15)} {fmt(cy - r * 0.15)} {fmt(cx)} {fmt(cy - r)} Z", fill, detail=True, line=0)


def pole_arcs(cx, cy, radii=(12, 20), a0=10, a1=80, colour="#8fe9ff"):
    out = ""
    for r in radii:
        x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
        x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
        out += (f'<path d="M {fmt(x0)} {fmt(y0)} A {fmt(r)} {fmt(r)} 0 0 1 {fmt(x1)} {fmt(y1)}" fill="none" '
                f'stroke="{OUT}" stroke-width="7" stroke-linecap="round"/>'
                f'<path d="M {fmt(x0)} {fmt(y0)} A {fmt(r)} {fmt(r)} 0 0 1 {fmt(x1)} {fmt(y1)}" fill="none" '
                f'stroke="{colour}" stroke-width="3.5" stroke-linecap="round"/>')
    return out


def dizzy_frame(i, n=3):
    """Three stars and two birdie swirls orbiting on a flat ellipse, 160 x 70 px."""
    layers = []
    cx, cy, rx, ry = 80, 38, 58, 16
    outline = [(cx + rx * math.cos(2 * math.pi * k / 720), cy + ry * math.sin(2 * math.pi * k / 720)) for k in range(720)]
    ring = (f'<path d="{dashes_along(outline, 8, 10)}" fill="none" stroke="#ffffff" stroke-width="3" '
            f'stroke-linejoin="round" opacity="0.7"/>')
    layers.append(ring)
    stars = []
    for k in range(3):
        a = math.radians(i * (120 / n) + k * 120)
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        s = 0.8 + 0.25 * math.sin(a)  # nearer (lower) stars are larger
        stars.append((y, G(P(rounded_star(0, 0, 13, 6), "url(#dzStar)"), t=f"translate({fmt(x)} {fmt(y)}) scale({fmt(s)})")))
    for _, st in sorted(stars, key=lambda v: v[0]):
        layers.append((st, 3))
    return [radial("dzStar", [(0, "#ffffff"), (0.35, "#fff08a"), (1, "#ffb21e")], cx=0.4, cy=0.3, r=0.9)], layers


def dashed_circle(cx, cy, r, dash, gap, attrs):
    """A dashed ring as one path of explicit arcs, laid out the way a
    stroke-dasharray would: from the ring's rightmost point, clockwise on screen.
    SDL_image's rasteriser reads memory it never wrote while it dashes a
    stroke, so the same picture could come out with a stray pixel line that
    changed from one process to the next; plain arcs take no part of that code."""
    length = 2 * math.pi * r
    d = []
    start = 0.0
    while start < length - 1e-6:
        end = min(start + dash, length)
        a0, a1 = start / r, end / r
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        large = 1 if a1 - a0 > math.pi else 0
        d.append(f"M {x0:.2f} {y0:.2f} A {r} {r} 0 {large} 1 {x1:.2f} {y1:.2f}")
        start += dash + gap
    return f'<path d="{" ".join(d)}" fill="none" {attrs}/>'


def aura():
    """The super power's aura around the runner, 220 x 220 px, light at the centre kept clear."""
    rays = ""
    for k in range(12):
        a = k * 30
        rays += (f'<path d="M 110 110 L {fmt(110 + 108 * math.cos(math.radians(a - 6)))} {fmt(110 + 108 * math.sin(math.radians(a - 6)))} '
                 f'L {fmt(110 + 108 * math.cos(math.radians(a + 6)))} {fmt(110 + 108 * math.sin(math.radians(a + 6)))} Z" fill="url(#auRay)"/>')
    defs = [radial("auGlow", [(0, "#fff6b0", 0), (0.45, "#fff0a0", 0.15), (0.7, "#ffc83a", 0.55), (0.85, "#ff8a1e", 0.35), (1, "#ff6a1a", 0)],
                   cx=0.5, cy=0.5, r=0.5),
            radial("auRay", [(0, "#fff6b0", 0), (0.5, "#ffe070", 0.35), (1, "#ffb21e", 0)], cx=0.5, cy=0.5, r=0.5)]
    body = (rays + '<circle cx="110" cy="110" r="108" fill="url(#auGlow)"/>'
            + dashed_circle(110, 110, 78, 18, 12, 'stroke="#fff3a0" stroke-width="4" opacity="0.7"'))
    sparks = "".join(sparkle_shape(110 + 92 * math.cos(math.radians(a)), 110 + 92 * math.sin(math.radians(a)), 9, "#ffffff").colour()
                     for a in (-60, 50, 170))
    return defs, [body + sparks]


def magnet_field():
    """The magnet's pull zone around the runner, 240 x 240 px."""
    defs = [radial("mfGlow", [(0, "#8fe9ff", 0), (0.6, "#8fe9ff", 0.08), (0.9, "#5fd4fa", 0.3), (1, "#5fd4fa", 0)], cx=0.5, cy=0.5, r=0.5)]
    body = ('<circle cx="120" cy="120" r="118" fill="url(#mfGlow)"/>'
            + dashed_circle(120, 120, 108, 22, 14, 'stroke="#bff4ff" stroke-width="4" opacity="0.8"')
            + dashed_circle(120, 120, 86, 12, 16, 'stroke="#8fe9ff" stroke-width="3" opacity="0.5"'))
    return defs, [body]


def sparkle():
    defs = [radial("spkGlow", [(0, "#ffffff", 0.9), (0.4, "#fff3a0", 0.5), (1, "#ffc83a", 0)], cx=0.5, cy=0.5, r=0.5)]
    body = '<circle cx="24" cy="24" r="24" fill="url(#spkGlow)"/>' + sparkle_shape(24, 24, 20, "#ffffff").colour() + \
        sparkle_shape(24, 24, 9, "#fff6c8").colour()
    return defs, [body]
