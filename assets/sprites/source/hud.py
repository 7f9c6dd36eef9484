"""HUD icons, buttons, panels, stamps and medals."""
import math
from svg import *
from items import rounded_star, star_path, acorn, nut_defs, diamond, magnet, magnet_defs, super_star, super_defs, glow

BUTTON = {
    "green": ("#a6ec7a", "#56b82e", "#2f7a17"),
    "orange": ("#ffd27a", "#ff9a1e", "#c2600a"),
    "blue": ("#8fd2ff", "#2e90ea", "#1a5aa0"),
    "red": ("#ff9c8c", "#e8432f", "#9c2016"),
    "purple": ("#d2a8ff", "#9052e0", "#56269a"),
    "yellow": ("#fff2a0", "#ffc83a", "#c97a10"),
    "grey": ("#e4e6ee", "#a5a9b8", "#666a7a"),
}
WHITE = "#ffffff"

# ---------------------------------------------------------------- letters drawn as strokes (no text in SVG)
GLYPHS = {
    "N": "M 0 14 L 0 0 L 10 14 L 10 0",
    "E": "M 10 0 L 0 0 L 0 14 L 10 14 M 0 7 L 7 7",
    "W": "M 0 0 L 2.5 14 L 5 5 L 7.5 14 L 10 0",
    "R": "M 0 14 L 0 0 L 6 0 Q 10 0 10 3.5 Q 10 7 6 7 L 0 7 M 5 7 L 10 14",
    "C": "M 10 2.5 Q 8.5 0 5 0 Q 0 0 0 7 Q 0 14 5 14 Q 8.5 14 10 11.5",
    "O": "M 5 0 Q 0 0 0 7 Q 0 14 5 14 Q 10 14 10 7 Q 10 0 5 0 Z",
    "D": "M 0 0 L 0 14 L 4 14 Q 10 14 10 7 Q 10 0 4 0 Z",
    "B": "M 0 14 L 0 0 L 6 0 Q 9.5 0 9.5 3.5 Q 9.5 7 5.5 7 L 0 7 M 5.5 7 Q 10 7 10 10.5 Q 10 14 6 14 Z",
    "S": "M 10 2 Q 8.5 0 5 0 Q 0 0 0 3.8 Q 0 6.6 5 7 Q 10 7.4 10 10.2 Q 10 14 5 14 Q 1.5 14 0 12",
    "T": "M 0 0 L 10 0 M 5 0 L 5 14",
    "1": "M 1.5 3.5 L 6 0 L 6 14 M 2 14 L 10 14",
    "2": "M 0.5 3 Q 2 0 5 0 Q 10 0 10 4 Q 10 7 5 10 L 0 14 L 10 14",
    "3": "M 0.5 1.8 Q 3 0 5 0 Q 10 0 10 3.5 Q 10 7 5 7 Q 10 7 10 10.5 Q 10 14 5 14 Q 2 14 0 12.3",
}


def word(text, x, y, size, colour, width, outline=None, outline_width=0, spacing=4.5):
    """`text` in the stroke alphabet, its top-left at (x, y), letters `size` px tall."""
    s = size / 14.0
    paths = []
    cx = 0.0
    for ch in text:
        if ch == " ":
            cx += 7
            continue
        paths.append((cx, GLYPHS[ch]))
        cx += 10 + spacing
    total = (cx - spacing) * s
    out = ""
    for pass_colour, w in ([(outline, width + outline_width)] if outline else []) + [(colour, width)]:
        for ox, d in paths:
            out += (f'<path d="{d}" transform="translate({fmt(x + ox * s)} {fmt(y)}) scale({fmt(s)})" fill="none" '
                    f'stroke="{pass_colour}" stroke-width="{fmt(w / s)}" stroke-linecap="round" stroke-linejoin="round"/>')
    return out, total


def centred_word(text, cx, cy, size, colour, width, **kw):
    _, total = word(text, 0, 0, size, colour, width, **kw)
    return word(text, cx - total / 2, cy - size / 2, size, colour, width, **kw)[0]


# ---------------------------------------------------------------- button bodies
def button_defs(p, colour):
    light, base, shade = BUTTON[colour]
    return [linear(f"{p}Face", [(0, light), (0.55, base), (1, shade)]),
            linear(f"{p}Lip", [(0, shade), (1, OUT)]),
            linear(f"{p}Shine", [(0, WHITE, 0.75), (1, WHITE, 0.05)])]


def round_body(p, size=140):
    c = size / 2
    r = c - 7
    return G(
        C(c, c + 4, r, f"url(#{p}Lip)", line=0),
        C(c, c - 1, r - 3, f"url(#{p}Face)", detail=True, line=0),
        P(f"M {fmt(c - r * 0.72)} {fmt(c - r * 0.18)} A {fmt(r * 0.78)} {fmt(r * 0.62)} 0 0 1 {fmt(c + r * 0.72)} {fmt(c - r * 0.18)} "
          f"Q {fmt(c)} {fmt(c - r * 0.42)} {fmt(c - r * 0.72)} {fmt(c - r * 0.18)} Z", f"url(#{p}Shine)", detail=True, line=0))


def wide_body(p, w=400, h=140):
    r = h * 0.38
    return G(
        R(6, 10, w - 12, h - 16, r, f"url(#{p}Lip)", line=0),
        R(9, 7, w - 18, h - 22, r - 3, f"url(#{p}Face)", detail=True, line=0),
        R(24, 14, w - 48, (h - 22) * 0.38, r * 0.6, f"url(#{p}Shine)", detail=True, line=0))


# Glyphs: white pieces centred on (0, 0), about 64 px across.
def g_pause():
    return [R(-20, -24, 14, 48, 5, WHITE, line=0), R(6, -24, 14, 48, 5, WHITE, line=0)]


def g_play():
    return [P("M -14 -24 Q -18 -26 -18 -20 L -18 20 Q -18 26 -13 23 L 22 3 Q 26 0 22 -3 Z", WHITE, line=0)]


def g_note(slash=False):
    parts = [Stroke("M -6 14 L -6 -20 L 22 -26 L 22 8", WHITE, 6, edge=False),
             Stroke("M -6 -12 L 22 -18", WHITE, 6, edge=False),
             E(-13, 15, 9, 7, WHITE, line=0), E(15, 9, 9, 7, WHITE, line=0)]
    if slash:
        parts.append(Stroke("M -26 -26 L 26 26", "#e8432f", 9, edge=False))
    return parts


def g_restart():
    # a ring running clockwise, open at the top, with the arrow head on its end
    r = 19
    a0, a1 = math.radians(-60), math.radians(-140)
    x0, y0 = r * math.cos(a0), r * math.sin(a0)
    x1, y1 = r * math.cos(a1), r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)      # clockwise tangent at the end
    nx, ny = math.cos(a1), math.sin(a1)       # outward normal
    tip = (x1 + tx * 16, y1 + ty * 16)
    b1 = (x1 + nx * 13 - tx * 2, y1 + ny * 13 - ty * 2)
    b2 = (x1 - nx * 13 - tx * 2, y1 - ny * 13 - ty * 2)
    return [Stroke(f"M {fmt(x0)} {fmt(y0)} A {r} {r} 0 1 1 {fmt(x1)} {fmt(y1)}", WHITE, 10, edge=False),
            P(f"M {fmt(tip[0])} {fmt(tip[1])} L {fmt(b1[0])} {fmt(b1[1])} L {fmt(b2[0])} {fmt(b2[1])} Z", WHITE, line=0)]


def g_home():
    return [P("M -26 -2 L 0 -26 L 26 -2 L 19 -2 L 19 24 L 6 24 L 6 8 L -6 8 L -6 24 L -19 24 L -19 -2 Z", WHITE, line=0)]


def g_close():
    return [Stroke("M -18 -18 L 18 18 M 18 -18 L -18 18", WHITE, 12, edge=False)]


def g_cart():
    return [Stroke("M -28 -20 L -18 -20 L -10 10 L 18 10 L 24 -10 L -14 -10", WHITE, 6, edge=False),
            C(-8, 20, 5.5, WHITE, line=0), C(15, 20, 5.5, WHITE, line=0)]


def g_star():
    return [P(rounded_star(0, 2, 28, 13), WHITE, line=0)]


def g_video():
    return [R(-28, -18, 40, 36, 8, WHITE, line=0), P("M 14 -4 L 28 -14 L 28 14 L 14 4 Z", WHITE, line=0)]


def glyph_group(p, shapes, cx, cy, scale=1.0):
    """White glyph pieces placed on a button; drawn as a rimmed layer (see rimmed)."""
    return G(*shapes, t=f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(scale)})")


def round_button(p, colour, glyph, size=140, scale=1.0):
    defs = button_defs(p, colour)
    c = size / 2
    body = round_body(p, size)
    shade = BUTTON[colour][2]
    g = glyph_group(p, glyph, c, c - 1, scale)
    return defs, [(body, 5), rimmed(g, shade)]


def rimmed(group, colour, width=3.5):
    """A layer whose silhouette uses `colour` instead of the house outline."""
    return ("RIM", group, colour, width)


def wide_button(p, colour, glyph=None, w=400, h=140, glyph_x=None, scale=1.25):
    defs = button_defs(p, colour)
    body = wide_body(p, w, h)
    layers = [(body, 5)]
    if glyph:
        layers.append(rimmed(glyph_group(p, glyph, glyph_x or h * 0.55, h / 2 - 4, scale), BUTTON[colour][2]))
    return defs, layers


# ---------------------------------------------------------------- counter icons, 128 x 128
def icon_nut():
    return nut_defs("in"), [(G(acorn("in", 0, 0, 1.0, -12), t="translate(64 66) scale(1.75)"), 5)]


def icon_diamond():
    return [], [(G(diamond("id", 0, 0, 1.0), t="translate(64 62) scale(2.05)"), 5)]


def shop_diamond_pile():
    """The shop's 50 diamonds: a heap of three, each with its own sticker outline, the front one largest."""
    return [], [(G(diamond("dp", 0, 0, 1.0), t="translate(42 56) scale(1.2) rotate(-12)"), 5),
                (G(diamond("dq", 0, 0, 1.0), t="translate(87 54) scale(1.15) rotate(14)"), 5),
                (G(diamond("dr", 0, 0, 1.0), t="translate(64 80) scale(1.5)"), 5)]


def icon_trophy():
    p = "tr"
    defs = [linear(f"{p}Gold", [(0, "#fff2a6"), (0.45, "#ffc83a"), (1, "#c97410")], 0, 0, 1, 0.6),
            linear(f"{p}Wood", [(0, "#b4703c"), (1, "#6e3a18")])]
    cup = G(
        Stroke("M 36 34 C 14 34 14 62 42 66", "#ffc83a", 8),
        Stroke("M 92 34 C 114 34 114 62 86 66", "#ffc83a", 8),
        P("M 30 20 L 98 20 C 98 56 86 76 64 80 C 42 76 30 56 30 20 Z", f"url(#{p}Gold)"),
        R(56, 78, 16, 16, 3, f"url(#{p}Gold)"),
        P("M 42 94 L 86 94 L 92 110 L 36 110 Z", f"url(#{p}Wood)"),
        R(48, 99, 32, 6, 2, "#ffd54a", detail=True, line=0),
        P("M 40 26 C 40 48 46 62 56 70", "none", detail=True, stroke="#fff6c8", line=5, stroke_opacity=0.8),
        P(rounded_star(64, 44, 13, 6), "#fff6c8", detail=True, line=1.5, stroke="#c97410"))
    return defs, [(cup, 5)]


def icon_distance():
    """A pennant on a pole over a trail of paw prints."""
    p = "ds"
    defs = [linear(f"{p}Flag", [(0, "#ff8a6a"), (0.5, "#e8432f"), (1, "#a3231a")], 0, 0, 1, 1),
            linear(f"{p}Pole", [(0, "#ffffff"), (1, "#9aa2b0")], 0, 0, 1, 0)]
    paws = "".join(f'<ellipse cx="{x}" cy="{y}" rx="7" ry="5" fill="#ffffff" opacity="0.9" stroke="{OUT}" stroke-width="2.5" transform="rotate(-20 {x} {y})"/>'
                   for x, y in ((20, 112), (44, 100)))
    flag = G(
        R(34, 14, 9, 102, 4, f"url(#{p}Pole)"),
        C(38.5, 14, 7, "#ffc83a"),
        P("M 43 20 C 64 14 80 28 108 22 L 100 44 L 110 66 C 84 72 66 58 43 64 Z", f"url(#{p}Flag)"),
        P("M 50 28 C 66 24 78 34 96 30", "none", detail=True, stroke="#ffb3a6", line=4, stroke_opacity=0.8),
        E(40, 118, 22, 5, "#6e3a18", detail=True, line=0, opacity=0.35))
    return defs, [(flag, 5), paws]


# ---------------------------------------------------------------- power-up indicators
def snail(p, cx, cy, s=1.0):
    t = f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(s)})"
    spiral = "M 0 -2 C 4 -2 5 3 1 5 C -5 7 -9 1 -7 -5 C -4 -13 8 -13 11 -5 C 14 4 8 13 -1 14"
    return G(
        P("M -30 22 C -32 12 -26 8 -20 8 L 20 8 C 26 -6 30 -18 26 -26 C 32 -28 38 -20 34 -8 C 32 2 30 12 34 22 Z",
          f"url(#{p}Body)"),
        Stroke("M 24 -22 L 20 -36", "#9ed36a", 3.5), Stroke("M 30 -22 L 32 -36", "#9ed36a", 3.5),
        C(20, -37, 3.5, "#9ed36a"), C(32, -37, 3.5, "#9ed36a"),
        C(-4, -4, 22, f"url(#{p}Shell)"),
        P(spiral, "none", detail=True, stroke="#8a4a1c", line=3.5),
        P("M -20 -14 C -16 -22 -6 -26 2 -24", "none", detail=True, stroke="#ffe0b0", line=3.5, stroke_opacity=0.8),
        Raw(f'<circle cx="27" cy="-12" r="2.6" fill="{OUT}"/><path d="M 26 0 Q 30 2 33 -1" fill="none" stroke="{OUT}" stroke-width="2" stroke-linecap="round"/>'),
        t=t)


def snail_defs(p):
    return [volume(f"{p}Body", "#d8f5a8", "#8fd14f", "#4f8a24"),
            volume(f"{p}Shell", "#ffd08a", "#e8873a", "#9c4a16")]


def rhino_head(p, cx, cy, s=1.0):
    """The rhino's head seen from the side, for buttons and indicators."""
    from beasts import HORN, eye
    t = f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(s)}) translate(-316 -160)"
    return G(
        P("M 280 118 C 276 100 282 88 292 84 C 298 96 296 112 290 124 Z", f"url(#{p}Far)"),
        P("M 262 132 C 288 112 330 118 352 140 C 366 152 376 176 370 196 C 366 214 344 224 318 222 "
          "C 292 220 270 206 262 186 C 256 168 256 148 262 132 Z", f"url(#{p}Fur)"),
        P("M 318 134 C 322 120 328 110 338 104 C 340 118 338 128 334 138 Z", HORN),
        P("M 340 148 C 346 124 354 106 366 90 C 369 112 368 132 362 152 Z", HORN),
        P("M 270 126 C 266 108 272 96 282 92 C 288 104 286 118 280 128 Z", f"url(#{p}Fur)"),
        eye(316, 160, 1.3, p, lid="#a8a0a8"),
        E(356, 196, 3.5, 2.5, OUT, detail=True, line=0),
        P("M 366 206 C 356 212 344 212 334 206", "none", detail=True, line=2.8),
        t=t)


def rhino_defs(p):
    return [volume(f"{p}Fur", "#dcd5dc", "#a69ea8", "#665e6c"), volume(f"{p}Far", "#9a929c", "#827a86", "#544c58"),
            radial(f"{p}Eye", [(0, "#ffffff"), (0.7, "#ffffff"), (1, "#dfe6ee")], cx=0.4, cy=0.35, r=0.7)]


def indicator_icon(kind):
    if kind == "magnet":
        return magnet_defs("im"), [(magnet("im", 0, 0, 1.0), 4)], "translate(48 50) scale(1.2)"
    if kind == "super":
        return super_defs("is"), [(super_star("is", 0, 0, 1.0), 4)], "translate(48 52) scale(1.1)"
    if kind == "rhino":
        return rhino_defs("ir"), [(rhino_head("ir", 0, 0, 0.56), 4)], "translate(44 44)"
    return snail_defs("il"), [(snail("il", 0, 0, 1.05), 4)], "translate(50 52)"


INDICATOR_COLOURS = {"magnet": "red", "super": "yellow", "rhino": "purple", "slow": "green"}


def indicator_back(kind):
    """A glossy pill: the icon sits in the round well on the left, the countdown on the right."""
    p = "ib"
    defs = button_defs(p, INDICATOR_COLOURS[kind]) + [radial(f"{p}Well", [(0, "#ffffff"), (0.7, "#fff6e0"), (1, "#f0d7a8")], cx=0.4, cy=0.35, r=0.8)]
    body = G(
        R(6, 8, 248, 96, 46, f"url(#{p}Lip)", line=0),
        R(8, 6, 244, 90, 44, f"url(#{p}Face)", detail=True, line=0),
        R(100, 12, 140, 28, 14, f"url(#{p}Shine)", detail=True, line=0),
        # the countdown's dark window
        R(104, 28, 136, 52, 24, "#3a2416", detail=True, line=0, opacity=0.35),
        C(55, 54, 46, f"url(#{p}Well)", line=3))
    return defs, [(body, 5)]


def button_with_picture(p, colour, picture_layers, picture_defs, size=140):
    defs = button_defs(p, colour) + picture_defs
    return defs, [(round_body(p, size), 5)] + picture_layers


# ---------------------------------------------------------------- panels
PANEL = dict(frame_light="#ffc870", frame="#e8892a", frame_shade="#9c4f12",
             inner_light="#fffaf0", inner="#fff0d0", inner_shade="#f3d49a")


def panel(w, h, r=64, border=40):
    p = "pn"
    defs = [linear(f"{p}Frame", [(0, PANEL["frame_light"]), (0.5, PANEL["frame"]), (1, PANEL["frame_shade"])]),
            linear(f"{p}Inner", [(0, PANEL["inner_light"]), (0.6, PANEL["inner"]), (1, PANEL["inner_shade"])]),
            linear(f"{p}Shadow", [(0, "#3a2416", 0.35), (1, "#3a2416", 0)])]
    ix, iy, iw, ih = border, border, w - 2 * border, h - 2 * border - 8
    body = G(
        R(8, 16, w - 16, h - 22, r, "#7a3c10", line=0),
        R(8, 8, w - 16, h - 24, r, f"url(#{p}Frame)", detail=True, line=0),
        R(24, 14, w - 48, 20, 10, "#ffffff", detail=True, line=0, opacity=0.3),
        R(ix, iy, iw, ih, r - border * 0.6, f"url(#{p}Inner)", detail=True, line=3.5, stroke="#9c4f12"),
        R(ix + 6, iy + 4, iw - 12, 22, 11, f"url(#{p}Shadow)", detail=True, line=0),
        *[C(x, y, 9, "#ffd98a", detail=True, line=2.5, stroke="#9c4f12") for x, y in
          ((border * 0.5 + 4, border * 0.5), (w - border * 0.5 - 4, border * 0.5),
           (border * 0.5 + 4, h - border * 0.5 - 8), (w - border * 0.5 - 4, h - border * 0.5 - 8))])
    return defs, [(body, 6)]


def ribbon(w=760, h=150):
    """The red title banner over a panel, with folded tails."""
    p = "rb"
    defs = [linear(f"{p}Face", [(0, "#ff8a6a"), (0.5, "#e8432f"), (1, "#a3231a")]),
            linear(f"{p}Tail", [(0, "#c2301f"), (1, "#7a1a10")])]
    m = 22
    body = G(
        P(f"M 6 {h * 0.34} L {w * 0.16} {h * 0.34} L {w * 0.16} {h * 0.9} L 6 {h * 0.9} L {w * 0.07} {h * 0.62} Z", f"url(#{p}Tail)"),
        P(f"M {w - 6} {h * 0.34} L {w * 0.84} {h * 0.34} L {w * 0.84} {h * 0.9} L {w - 6} {h * 0.9} L {w * 0.93} {h * 0.62} Z", f"url(#{p}Tail)"),
        P(f"M {w * 0.1} {m} Q {w * 0.5} {m - 14} {w * 0.9} {m} L {w * 0.9} {h - m - 10} Q {w * 0.5} {h - m - 24} {w * 0.1} {h - m - 10} Z",
          f"url(#{p}Face)"),
        P(f"M {w * 0.12} {m + 12} Q {w * 0.5} {m - 1} {w * 0.88} {m + 12}", "none", detail=True, stroke="#ffb3a6", line=5, stroke_opacity=0.7),
        P(f"M {w * 0.12} {h - m - 20} Q {w * 0.5} {h - m - 33} {w * 0.88} {h - m - 20}", "none", detail=True, stroke="#8c1a10",
          line=3, stroke_opacity=0.6))
    return defs, [(body, 6)]


def counter_back(w=340, h=96):
    """The dark glass pill behind a HUD counter (icon at the left end)."""
    body = (f'<rect x="4" y="8" width="{w - 8}" height="{h - 16}" rx="{(h - 16) / 2}" fill="#3a2416" opacity="0.55" '
            f'stroke="#ffffff" stroke-opacity="0.45" stroke-width="4"/>'
            f'<rect x="20" y="14" width="{w - 40}" height="{(h - 16) * 0.3}" rx="{(h - 16) * 0.15}" fill="#ffffff" opacity="0.12"/>')
    return [], [body]


def text_field(w=640, h=110):
    """A cream well that the player types into: a sunken face under a dark rim."""
    p = "tf"
    defs = [linear(f"{p}Well", [(0, "#f3dfb8"), (0.35, "#fffaf0"), (1, "#fffaf0")])]
    body = G(R(6, 6, w - 12, h - 12, 26, f"url(#{p}Well)", detail=True, line=3, stroke="#9c4f12"),
             R(18, 14, w - 36, 10, 5, "#3a2416", detail=True, line=0, opacity=0.12))
    return defs, [(body, 5)]


def challenge_panel(w=640, h=160):
    p = "cp"
    defs = [linear(f"{p}Face", [(0, "#fffaf0"), (0.6, "#fff0d0"), (1, "#f3d49a")]),
            linear(f"{p}Edge", [(0, "#ffc870"), (1, "#c46a1a")])]
    body = G(
        R(6, 10, w - 12, h - 14, 36, f"url(#{p}Edge)", line=0),
        R(14, 14, w - 28, h - 30, 30, f"url(#{p}Face)", detail=True, line=3, stroke="#9c4f12"),
        # a gold medallion where the reward icon sits
        C(86, h / 2 - 2, 54, "#ffc83a", detail=True, line=3.5, stroke="#9c4f12"),
        C(86, h / 2 - 2, 44, "#fff2b0", detail=True, line=2.5, stroke="#d98e14"))
    return defs, [(body, 5)]


def progress_frame(w=520, h=48):
    p = "pf"
    defs = [linear(f"{p}Track", [(0, "#5a3420"), (1, "#8a5a36")])]
    body = G(R(4, 4, w - 8, h - 8, (h - 8) / 2, f"url(#{p}Track)", line=0),
             R(10, 8, w - 20, 8, 4, "#000000", detail=True, line=0, opacity=0.25))
    return defs, [(body, 4)]


def progress_fill(w=520, h=48):
    p = "pg"
    defs = [linear(f"{p}Fill", [(0, "#c8f59a"), (0.5, "#6fcf3a"), (1, "#3e8f1c")])]
    body = (f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="{(h - 16) / 2}" fill="url(#{p}Fill)"/>'
            f'<rect x="16" y="11" width="{w - 32}" height="{(h - 16) * 0.32}" rx="{(h - 16) * 0.16}" fill="#ffffff" opacity="0.5"/>')
    return defs, [body]


def rounded_rect_outline(x, y, w, h, r, per_corner=24):
    """A rounded rectangle's outline as dense points, starting where an SVG
    rect's path does (the top edge's left end) and running clockwise."""
    pts = []
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)]
    for cx, cy, start in corners:
        for k in range(per_corner + 1):
            a = math.radians(start + 90 * k / per_corner)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    # Starting at the top edge's left end: the last corner ends there.
    return pts[-1:] + pts[:-1]


def new_record_stamp(w=440, h=280):
    """The rubber stamp slammed on the results when the best distance falls: a star, no words."""
    red, deep = "#e8432f", "#b3261a"
    cx, cy = w / 2, h / 2
    t = f"rotate(-10 {cx} {cy})"
    ring = (f'<g transform="{t}">'
            f'<rect x="40" y="52" width="{w - 80}" height="{h - 104}" rx="40" fill="#fff4e8" opacity="0.85" stroke="{red}" stroke-width="12"/>'
            f'<path d="{dashes_along(rounded_rect_outline(58, 68, w - 116, h - 136, 28), 14, 8)}" fill="none" stroke="{red}" stroke-width="4" stroke-linejoin="round"/>'
            # No words on the stamp: the banner above the card says it in the
            # player's language; the stamp is the star that lands with it.
            + f'<path d="{rounded_star(cx, cy, 84, 38)}" fill="{red}" stroke="{deep}" stroke-width="6" stroke-linejoin="round"/>'
            + f'<path d="{rounded_star(cx, cy - 6, 46, 20)}" fill="#fff4e8" opacity="0.45"/>'
            + "".join(f'<path d="{rounded_star(x, y, 20, 9)}" fill="#ffc83a" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>'
                      for x, y in ((44, 56), (w - 44, h - 56)))
            + "</g>")
    return [], [ring]


MEDALS = {1: ("#fff2a6", "#ffc83a", "#b86e0c"), 2: ("#ffffff", "#c9d0dc", "#7d8796"), 3: ("#ffd2a6", "#d98a4a", "#8a4a1c")}


def medal(n, w=128, h=160):
    p = f"md{n}"
    light, base, shade = MEDALS[n]
    defs = [volume(f"{p}Face", light, base, shade),
            linear(f"{p}Band", [(0, "#4fa3f0"), (1, "#1f5fa8")]), linear(f"{p}Band2", [(0, "#ff7a66"), (1, "#b3261a")])]
    cx, cy, r = w / 2, h - 66, 56
    body = G(
        P(f"M {cx - 40} 4 L {cx - 8} 4 L {cx + 10} {cy - 30} L {cx - 14} {cy - 20} Z", f"url(#{p}Band)"),
        P(f"M {cx + 40} 4 L {cx + 8} 4 L {cx - 10} {cy - 30} L {cx + 14} {cy - 20} Z", f"url(#{p}Band2)"),
        C(cx, cy, r, f"url(#{p}Face)"),
        C(cx, cy, r - 10, "none", detail=True, line=3.5, stroke=shade),
        P(f"M {cx - r * 0.7} {cy - r * 0.3} A {r * 0.75} {r * 0.75} 0 0 1 {cx + r * 0.2} {cy - r * 0.72}", "none",
          detail=True, stroke="#ffffff", line=5, stroke_opacity=0.7))
    digit = centred_word(str(n), cx, cy + 1, 52, "#ffffff", 11, outline=shade, outline_width=8)
    return defs, [(body, 5), digit]


def spinner_frame(i, n=8, size=128):
    """Eight dots on a ring, the brightest one a step further on each frame."""
    c = size / 2
    out = ""
    for k in range(n):
        a = math.radians(-90 + k * 360 / n)
        age = (i - k) % n
        op = max(0.2, 1.0 - age * 0.12)
        r = 13 - age * 0.8
        x, y = c + 42 * math.cos(a), c + 42 * math.sin(a)
        out += (f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r + 3.5)}" fill="{OUT}" opacity="{fmt(op * 0.7)}"/>'
                f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="#ffc83a" opacity="{fmt(op)}"/>'
                f'<circle cx="{fmt(x - r * 0.3)}" cy="{fmt(y - r * 0.3)}" r="{fmt(r * 0.35)}" fill="#ffffff" opacity="{fmt(op * 0.8)}"/>')
    return [], [out]
