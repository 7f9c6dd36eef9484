"""The mounts: rhino, camel and horse, side-on facing right, feet on the bottom
edge. One quadruped rig, each animal its own body, head and colours."""
from svg import *

SADDLE_RED = "#d8432f"
SADDLE_DARK = "#8e2419"
GOLD = "#ffc83a"
GOLD_SHADE = "#d98e14"
HORN_NAIL = "#efe2c4"


def limb(x, y, upper, lower, angle, knee, fill, hoof, width=14, hoof_h=8, light=None, toes=False):
    """A leg hanging from (x, y): thigh turned by `angle` degrees from straight down,
    shin by `knee` more; a round-capped stroke with a hoof."""
    import math
    a1 = math.radians(angle)
    kx, ky = -math.sin(a1) * upper, math.cos(a1) * upper
    a2 = math.radians(angle + knee)
    fx, fy = kx - math.sin(a2) * lower, ky + math.cos(a2) * lower
    d = f"M 0 {fmt(-width * 0.3)} L {fmt(kx)} {fmt(ky)} L {fmt(fx)} {fmt(fy)}"
    parts = [Stroke(d, fill, width)]
    if light:
        parts.append(Stroke(f"M {fmt(-width * 0.22)} 0 L {fmt(kx - width * 0.22)} {fmt(ky)} L {fmt(fx - width * 0.2)} {fmt(fy - 4)}",
                            light, width * 0.3, detail=True, stroke_opacity=0.25))
    tilt = max(-35.0, min(35.0, angle + knee)) * 0.6
    if toes:
        # a broad round foot with three pale toenails in front (rhinos walk on three toes)
        foot = [E(width * 0.05, 2, width * 0.6, hoof_h * 0.75, fill),
                *[E(width * (0.1 + 0.2 * k), 2 + hoof_h * 0.35, width * 0.14, hoof_h * 0.36, HORN_NAIL, line=1.5) for k in range(3)]]
        parts.append(G(*foot, t=f"translate({fmt(fx)} {fmt(fy)}) rotate({fmt(tilt)})"))
    else:
        parts.append(G(R(-width * 0.6, -2, width * 1.2, hoof_h + 2, 3.5, hoof), t=f"translate({fmt(fx)} {fmt(fy)}) rotate({fmt(tilt)})"))
    return G(*parts, t=f"translate({fmt(x)} {fmt(y)})")


# Gallop: near/far front and back legs (angle, knee); body bob and pitch.
GALLOP = [
    dict(dy=2, pitch=0, nf=(-32, 10), ff=(-18, 30), nb=(34, 20), fb=(20, 40), tail=10, head=2),
    dict(dy=-4, pitch=-2, nf=(6, 60), ff=(-6, 40), nb=(-10, 10), fb=(6, 30), tail=-6, head=-2),
    dict(dy=-2, pitch=2, nf=(28, 50), ff=(16, 70), nb=(-30, -10), fb=(-18, 10), tail=4, head=1),
    dict(dy=-5, pitch=0, nf=(-10, 70), ff=(4, 50), nb=(12, 50), fb=(-4, 40), tail=-10, head=-1),
]
STAND = dict(dy=0, pitch=0, nf=(-2, 0), ff=(4, 0), nb=(2, 0), fb=(-4, 0), tail=0, head=0)


def quadruped(a, pose):
    """a: the animal's description; returns (defs, root)."""
    p = a["prefix"]
    fur, far = f"url(#{p}Fur)", f"url(#{p}Far)"
    sx, sy = a["shoulder"]
    hx, hy = a["hip"]
    up, low = a["leg"]
    wid = a["leg_width"]

    def legs(which, fill, hoof, light=None):
        return limb(*(a["shoulder"] if which[1] == "f" else a["hip"]), up, low, pose[which][0], pose[which][1],
                    fill, hoof, wid, a.get("hoof_h", 8), light, a.get("toes", False))

    body = G(*a["body"](p, pose), t=rotate_about(pose["pitch"], (sx + hx) / 2, (sy + hy) / 2))
    root = G(
        a["tail"](p, pose),
        G(legs("ff", a["far_base"], a["far_hoof"]), t="translate(10 -3)"),
        G(legs("fb", a["far_base"], a["far_hoof"]), t="translate(10 -3)"),
        body,
        legs("nb", a["base"], a["hoof"], a["light"]),
        legs("nf", a["base"], a["hoof"], a["light"]),
        a["front"](p, pose),
        t=f"translate(0 {fmt(pose['dy'])})")
    defs = [volume(f"{p}Fur", a["light"], a["base"], a["shade"]),
            volume(f"{p}Far", a["far_light"], a["far_base"], a["far_shade"]),
            linear(f"{p}Saddle", [(0, "#f26b4f"), (0.5, SADDLE_RED), (1, SADDLE_DARK)]),
            linear(f"{p}Gold", [(0, "#fff0a0"), (0.5, GOLD), (1, GOLD_SHADE)]),
            radial(f"{p}Eye", [(0, "#ffffff"), (0.7, "#ffffff"), (1, "#dfe6ee")], cx=0.4, cy=0.35, r=0.7)]
    return defs + a.get("defs", lambda p: [])(p), root


def eye(x, y, s, p, lid=None):
    out = (f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(6*s)}" ry="{fmt(7*s)}" fill="url(#{p}Eye)" stroke="{INNER}" stroke-width="2"/>'
           f'<ellipse cx="{fmt(x+1.8*s)}" cy="{fmt(y+0.8*s)}" rx="{fmt(3.6*s)}" ry="{fmt(4.4*s)}" fill="#2a1810"/>'
           f'<circle cx="{fmt(x+3*s)}" cy="{fmt(y-1.2*s)}" r="{fmt(1.5*s)}" fill="#ffffff"/>')
    if lid:
        out += f'<path d="M {fmt(x-7*s)} {fmt(y-3*s)} Q {fmt(x)} {fmt(y-10*s)} {fmt(x+7*s)} {fmt(y-3*s)} L {fmt(x+7*s)} {fmt(y-8*s)} L {fmt(x-7*s)} {fmt(y-8*s)} Z" fill="{lid}" stroke="{INNER}" stroke-width="2" stroke-linejoin="round"/>'
    return Raw(out)


def saddle(p, x, y, w, h):
    """An empty riding saddle centred at (x, y) on the animal's back."""
    return G(
        # blanket
        P(f"M {fmt(x - w/2)} {fmt(y)} Q {fmt(x)} {fmt(y - 8)} {fmt(x + w/2)} {fmt(y)} L {fmt(x + w/2 - 6)} {fmt(y + h)} "
          f"Q {fmt(x)} {fmt(y + h + 8)} {fmt(x - w/2 + 6)} {fmt(y + h)} Z", f"url(#{p}Saddle)", line=2.5),
        P(f"M {fmt(x - w/2 + 5)} {fmt(y + h - 6)} Q {fmt(x)} {fmt(y + h + 1)} {fmt(x + w/2 - 5)} {fmt(y + h - 6)}",
          "none", detail=True, stroke=GOLD, line=3.5),
        # seat with a high back and a horn in front
        P(f"M {fmt(x - w*0.32)} {fmt(y - 2)} Q {fmt(x - w*0.36)} {fmt(y - 16)} {fmt(x - w*0.26)} {fmt(y - 14)} "
          f"Q {fmt(x)} {fmt(y - 6)} {fmt(x + w*0.22)} {fmt(y - 12)} L {fmt(x + w*0.28)} {fmt(y - 20)} "
          f"Q {fmt(x + w*0.34)} {fmt(y - 20)} {fmt(x + w*0.32)} {fmt(y - 8)} Q {fmt(x + w*0.3)} {fmt(y + 2)} {fmt(x)} {fmt(y + 2)} Z",
          "#7a4322", line=2.5),
        P(f"M {fmt(x - w*0.24)} {fmt(y - 9)} Q {fmt(x)} {fmt(y - 2)} {fmt(x + w*0.2)} {fmt(y - 7)}", "none", detail=True,
          stroke="#b5703e", line=3),
        C(x + w * 0.28, y - 21, 4, f"url(#{p}Gold)", line=2))


# ---------------------------------------------------------------- rhino, 380 x 300 px
HORN = "#f6ead0"


def rhino_body(p, pose):
    return [
        P("M 70 150 C 70 110 120 94 170 96 C 222 94 262 100 284 130 C 298 150 298 200 282 222 "
          "C 252 248 122 250 90 230 C 70 216 64 182 70 150 Z", f"url(#{p}Fur)"),
        P("M 100 226 C 140 240 230 240 270 222 C 250 236 140 244 100 226 Z", "#c9c2ca", detail=True, line=0, opacity=0.7),
        # skin folds at the shoulder and the hip
        P("M 246 112 C 236 140 238 172 252 196", "none", detail=True, line=3),
        P("M 112 112 C 100 140 102 170 114 194", "none", detail=True, line=3),
        P("M 150 118 C 160 124 176 124 188 118", "none", detail=True, line=2.5, stroke_opacity=0.6),
        saddle(p, 176, 104, 110, 34),
    ]


def rhino_tail(p, pose):
    return G(Stroke("M 76 146 C 58 148 48 162 46 182", "#8a828e", 5),
             E(45, 190, 6, 10, "#6e6672", line=2),
             t=rotate_about(pose["tail"], 76, 146))


def rhino_front(p, pose):
    return G(
        P("M 280 118 C 276 100 282 88 292 84 C 298 96 296 112 290 124 Z", f"url(#{p}Far)"),
        P("M 260 132 C 288 112 330 118 352 140 C 366 152 376 176 370 196 C 366 214 344 224 318 222 "
          "C 292 220 272 206 262 186 Z", f"url(#{p}Fur)"),
        P("M 318 134 C 322 120 328 110 338 104 C 340 118 338 128 334 138 Z", HORN),
        P("M 340 148 C 346 124 354 106 366 90 C 369 112 368 132 362 152 Z", HORN),
        P("M 349 140 C 352 124 357 112 363 102", "none", detail=True, stroke="#d9c8a4", line=2.5),
        P("M 270 126 C 266 108 272 96 282 92 C 288 104 286 118 280 128 Z", f"url(#{p}Fur)"),
        P("M 275 120 C 274 110 277 102 281 99 C 283 107 282 116 279 122 Z", "#f0a8a0", detail=True, line=0, opacity=0.7),
        eye(316, 160, 1.3, p, lid="#a8a0a8"),
        E(356, 196, 3.5, 2.5, OUT, detail=True, line=0),
        P("M 366 206 C 356 212 344 212 334 206", "none", detail=True, line=2.8),
        E(330, 190, 9, 5, "#f28b7d", detail=True, line=0, opacity=0.35),
        t=rotate_about(pose["head"], 280, 190))


RHINO = dict(prefix="rh", name="rhino",
             light="#dcd5dc", base="#a69ea8", shade="#665e6c",
             far_light="#9a929c", far_base="#827a86", far_shade="#544c58",
             hoof="#5a5058", far_hoof="#463e46",
             shoulder=(250, 198), hip=(112, 196), leg=(42, 42), leg_width=40, hoof_h=12, outline=5, toes=True,
             body=rhino_body, tail=rhino_tail, front=rhino_front)


# ---------------------------------------------------------------- camel, 340 x 300 px
def camel_body(p, pose):
    return [
        P("M 70 150 C 66 120 90 104 112 100 C 124 66 170 56 196 84 C 206 96 226 104 246 112 "
          "C 262 120 262 168 248 186 C 222 206 110 208 86 192 C 72 182 70 166 70 150 Z", f"url(#{p}Fur)"),
        # a fringed blanket over the hump
        P("M 116 96 C 132 62 180 60 198 90 L 206 134 C 176 144 134 144 108 134 Z", f"url(#{p}Saddle)", line=2.5),
        P("M 112 126 C 136 136 178 136 204 126", "none", detail=True, stroke=GOLD, line=4),
        P("M 124 86 C 140 72 170 72 186 86", "none", detail=True, stroke="#f7a08a", line=3, stroke_opacity=0.7),
        *[C(112 + i * 12.6, 140 + (2 if i % 2 else 0), 3.4, f"url(#{p}Gold)", line=1.5) for i in range(8)],
    ]


def camel_tail(p, pose):
    return G(Stroke("M 74 140 C 60 146 56 160 58 178", "#c79a55", 6),
             E(58, 184, 5, 9, "#8a6232", line=2),
             t=rotate_about(pose["tail"], 74, 140))


def camel_front(p, pose):
    return G(
        # neck rising to the head
        P("M 232 112 C 252 100 262 80 266 60 C 268 46 282 38 296 42 C 300 60 290 90 280 118 "
          "C 274 140 262 158 246 166 Z", f"url(#{p}Fur)"),
        P("M 280 44 C 276 34 278 24 286 20 C 290 28 290 38 288 46 Z", f"url(#{p}Far)"),
        P("M 268 56 C 272 34 300 28 318 36 C 334 42 340 52 338 64 C 336 74 322 78 308 76 "
          "C 296 76 286 74 276 72 C 270 70 266 64 268 56 Z", f"url(#{p}Fur)"),
        P("M 336 62 C 332 70 322 72 314 70", "none", detail=True, line=2.5),
        P("M 318 76 C 322 84 314 86 306 80", "#e6b47c", line=2),
        E(330, 48, 2.6, 2, OUT, detail=True, line=0),
        eye(300, 48, 1.05, p, lid="#d9a866"),
        # bridle with a tassel
        Stroke("M 284 44 C 290 56 296 66 300 76", "#d8432f", 4, detail=True),
        Stroke("M 300 60 L 326 58", "#d8432f", 3.5, detail=True),
        C(296, 66, 3.5, f"url(#{p}Gold)", detail=True, line=1.5),
        t=rotate_about(pose["head"], 246, 150))


CAMEL = dict(prefix="cm", name="camel",
             light="#ffe0a6", base="#e2ac62", shade="#a86d2c",
             far_light="#d49c58", far_base="#bb8544", far_shade="#7e5020",
             hoof="#8a6232", far_hoof="#6e4c26",
             shoulder=(232, 176), hip=(104, 176), leg=(58, 56), leg_width=20, hoof_h=8, outline=5,
             body=camel_body, tail=camel_tail, front=camel_front)


# ---------------------------------------------------------------- horse, 320 x 260 px
MANE = "#3e2418"


def horse_body(p, pose):
    return [
        P("M 60 124 C 58 96 84 86 120 86 C 160 84 200 84 226 92 C 246 100 252 136 240 154 "
          "C 218 174 108 176 82 164 C 66 156 60 140 60 124 Z", f"url(#{p}Fur)"),
        saddle(p, 150, 92, 96, 32),
    ]


def horse_tail(p, pose):
    return G(P("M 66 104 C 40 98 24 114 22 138 C 20 160 30 176 40 186 C 40 168 44 150 54 136 "
               "C 60 128 66 118 66 104 Z", MANE),
             P("M 52 112 C 36 118 32 136 34 156", "none", detail=True, stroke="#6b4330", line=3),
             t=rotate_about(pose["tail"] * 1.5, 64, 108))


def horse_front(p, pose):
    return G(
        P("M 212 92 C 226 70 240 44 254 30 C 266 20 284 22 292 34 C 300 48 296 64 288 76 "
          "C 276 94 262 126 240 150 Z", f"url(#{p}Fur)"),
        # the head, long face down to the muzzle
        P("M 256 34 C 270 20 292 24 304 40 C 314 54 318 70 314 80 C 310 90 296 92 288 86 "
          "C 280 78 270 66 260 58 C 252 52 250 42 256 34 Z", f"url(#{p}Fur)"),
        P("M 296 60 C 304 64 312 72 312 80 C 310 88 300 90 292 84 Z", "#c98b66", detail=True, line=0, opacity=0.8),
        P("M 280 30 C 290 34 298 44 302 58", "none", detail=True, stroke="#fff6e6", line=6, stroke_opacity=0.95),
        E(306, 76, 2.6, 2, OUT, detail=True, line=0),
        P("M 262 30 C 258 18 262 8 270 4 C 274 14 274 24 270 32 Z", f"url(#{p}Fur)"),
        # mane along the neck
        P("M 262 26 C 244 30 230 50 220 72 C 214 84 208 92 200 96 C 214 98 226 90 234 80 "
          "C 226 92 222 100 216 108 C 230 104 240 94 246 82 C 252 66 258 48 268 36 Z", MANE),
        eye(276, 44, 1.0, p),
        Stroke("M 262 48 C 276 58 290 70 304 82", "#d8432f", 3.5, detail=True),
        C(286, 66, 3.5, f"url(#{p}Gold)", detail=True, line=1.5),
        t=rotate_about(pose["head"], 226, 130))


HORSE = dict(prefix="hs", name="horse",
             light="#e09a66", base="#a85c30", shade="#683418",
             far_light="#94522c", far_base="#7e4422", far_shade="#4e2810",
             hoof="#3e2418", far_hoof="#2e1a10",
             shoulder=(218, 150), hip=(90, 148), leg=(52, 50), leg_width=20, hoof_h=8, outline=5,
             body=horse_body, tail=horse_tail, front=horse_front)
