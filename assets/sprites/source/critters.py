"""The four runners, drawn side-on facing right on a 120 x 120 px canvas (1.2 m),
feet on y = 116. Every frame is the same rig in another pose."""
import math
from svg import *

PINK = "#f28b7d"
EYE_WHITE = "#ffffff"
PUPIL = "#2a1810"


def rig_defs(p, c):
    """Gradients of one character, prefixed so files never clash when merged."""
    d = [volume(f"{p}Fur", c["light"], c["base"], c["shade"]),
         volume(f"{p}Far", c["far_light"], c["far_base"], c["far_shade"]),
         volume(f"{p}Belly", "#fffaf0", c["belly"], c["belly_shade"]),
         volume(f"{p}Tail", c["tail_light"], c["tail_base"], c["tail_shade"]),
         radial(f"{p}Eye", [(0, "#ffffff"), (0.7, "#ffffff"), (1, "#dfe6ee")], cx=0.4, cy=0.35, r=0.7)]
    return d


def leg(x, y, angle, fill, tuck=0, foot=None, sock=None):
    foot_fill = foot or fill
    parts = [E(0, 9, 8.5, 11.5, fill)]
    foot_shape = E(4, 23, 10, 5.5, sock or foot_fill)
    parts.append(G(foot_shape, t=f"rotate({fmt(tuck)} 0 17)"))
    return G(*parts, t=f"translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})")


def arm(x, y, angle, fill, hand=None, bend=0):
    return G(E(0, 6, 5, 8.5, fill),
             G(C(1, 14, 5, hand or fill), t=f"rotate({fmt(bend)} 0 8)"),
             t=f"translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})")


def eyes(kind, x, y, p, scale=1.0):
    """One big eye (side view). kind: open, happy, dizzy, focus, shut (a blink: the lid's line)."""
    s = scale
    if kind == "shut":
        return Raw(f'<path d="M {fmt(x-6.5*s)} {fmt(y+1*s)} Q {fmt(x)} {fmt(y+5.5*s)} {fmt(x+6.5*s)} {fmt(y+1*s)}" fill="none" '
                   f'stroke="{PUPIL}" stroke-width="3" stroke-linecap="round"/>')
    if kind == "dizzy":
        # a spiral drawn as two arcs, and a cross-eyed look
        return Raw(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(8*s)}" fill="#ffffff" stroke="{INNER}" stroke-width="2"/>'
                   f'<path d="M {fmt(x)} {fmt(y)} m -1 0 a 1.5 1.5 0 1 1 3 0 a 3.5 3.5 0 1 1 -7 0 a 5.5 5.5 0 1 1 11 0" '
                   f'fill="none" stroke="{PUPIL}" stroke-width="2" stroke-linecap="round" transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s)}) translate({fmt(-x)} {fmt(-y)})"/>')
    if kind == "happy":
        return Raw(f'<path d="M {fmt(x-6*s)} {fmt(y+2*s)} Q {fmt(x)} {fmt(y-7*s)} {fmt(x+6*s)} {fmt(y+2*s)}" fill="none" '
                   f'stroke="{PUPIL}" stroke-width="3.2" stroke-linecap="round"/>')
    look = 2.5 if kind == "focus" else 2.0
    out = (f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(7*s)}" ry="{fmt(8.5*s)}" fill="url(#{p}Eye)" stroke="{INNER}" stroke-width="2"/>'
           f'<ellipse cx="{fmt(x+look*s)}" cy="{fmt(y+1*s)}" rx="{fmt(4.2*s)}" ry="{fmt(5*s)}" fill="{PUPIL}"/>'
           f'<circle cx="{fmt(x+look*s+1.6*s)}" cy="{fmt(y-1.2*s)}" r="{fmt(1.7*s)}" fill="#ffffff"/>'
           f'<circle cx="{fmt(x+look*s-1.4*s)}" cy="{fmt(y+3*s)}" r="{fmt(0.8*s)}" fill="#ffffff" opacity="0.8"/>')
    if kind == "focus":
        out += (f'<path d="M {fmt(x-7*s)} {fmt(y-11*s)} L {fmt(x+6*s)} {fmt(y-8*s)}" stroke="{OUT}" '
                f'stroke-width="3" stroke-linecap="round" fill="none"/>')
    return Raw(out)


def mouth(kind, x, y):
    if kind == "open":
        return Raw(f'<path d="M {fmt(x)} {fmt(y)} Q {fmt(x-3)} {fmt(y+8)} {fmt(x-9)} {fmt(y+3)} Z" fill="#8c2f2a" stroke="{INNER}" stroke-width="2" stroke-linejoin="round"/>'
                   f'<path d="M {fmt(x-2.5)} {fmt(y+4.8)} Q {fmt(x-5)} {fmt(y+7)} {fmt(x-7.5)} {fmt(y+4.4)}" fill="{PINK}"/>')
    if kind == "tongue":
        return Raw(f'<path d="M {fmt(x)} {fmt(y)} Q {fmt(x-4)} {fmt(y+5)} {fmt(x-10)} {fmt(y+1)}" fill="none" stroke="{INNER}" stroke-width="2.4" stroke-linecap="round"/>'
                   f'<path d="M {fmt(x-3)} {fmt(y+2.5)} q 1 7 -3 7 q -3.5 0 -2.5 -5.5" fill="{PINK}" stroke="{INNER}" stroke-width="1.8" stroke-linejoin="round"/>')
    return Raw(f'<path d="M {fmt(x)} {fmt(y)} Q {fmt(x-4)} {fmt(y+5)} {fmt(x-10)} {fmt(y+2)}" fill="none" stroke="{INNER}" stroke-width="2.4" stroke-linecap="round"/>')


RUN_POSES = [
    # body bob, near leg, far leg, near tuck, far tuck, near arm, far arm, tail sway
    dict(dy=1.5, nl=-42, fl=38, nt=-10, ft=30, na=38, fa=-40, tail=2, lean=10),
    dict(dy=-2.5, nl=-8, fl=22, nt=25, ft=55, na=12, fa=-14, tail=-4, lean=12),
    dict(dy=1.5, nl=38, fl=-42, nt=30, ft=-10, na=-40, fa=38, tail=3, lean=10),
    dict(dy=-2.5, nl=22, fl=-8, nt=55, ft=25, na=-14, fa=12, tail=-5, lean=12),
]
JUMP_RISE_POSE = dict(dy=-4, nl=24, fl=42, nt=8, ft=14, na=62, fa=40, tail=10, lean=-6, eyes="focus", mouth="open")
JUMP_POSE = dict(dy=-5, nl=-34, fl=-12, nt=50, ft=60, na=-40, fa=-20, tail=8, lean=-4, eyes="focus", mouth="open")
STAND_POSE = dict(dy=0, nl=-4, fl=6, nt=0, ft=0, na=8, fa=-6, tail=0, lean=0, eyes="open", mouth="smile")
DEATH_POSE = dict(dy=4, nl=-75, fl=-55, nt=25, ft=25, na=-100, fa=-130, tail=10, lean=-10, spin=-16, head=6, eyes="dizzy", mouth="tongue")





SQUIRREL = dict(
    name="squirrel", prefix="sq",
    light="#f7a56e", base="#d9622c", shade="#963b16",
    far_light="#cf6c38", far_base="#ad4b22", far_shade="#74300f",
    belly="#fbe2b8", belly_shade="#e2b67c",
    tail_light="#fbb27c", tail_base="#e0733a", tail_shade="#a1461b",
)


def squirrel_tail(p, sway):
    d = ("M 46 90 C 24 96 4 78 8 56 C 11 40 4 28 12 16 C 20 4 40 2 48 14 "
         "C 54 24 46 34 38 32 C 32 31 30 38 34 46 C 40 58 56 72 46 90 Z")
    stripe = "M 42 84 C 28 86 16 74 18 58 C 20 44 16 32 22 22 C 28 14 38 14 42 20"
    tip = "M 12 16 C 20 4 40 2 48 14 C 54 24 46 34 38 32 C 44 26 40 14 30 12 C 22 11 16 14 12 16 Z"
    return G(P(d, f"url(#{p}Tail)"),
             P(stripe, "none", detail=True, stroke="#f9c28d", line=5, stroke_opacity=0.9),
             P(tip, "#f4b57c", detail=True, line=0, opacity=0.8),
             t=rotate_about(sway, 46, 90))


def squirrel_head(p, pose):
    e = pose.get("eyes", "open")
    m = pose.get("mouth", "smile")
    return G(
        # far ear, behind the head
        P("M 78 24 L 88 6 Q 92 16 90 28 Z", f"url(#{p}Far)"),
        C(74, 44, 24, f"url(#{p}Fur)"),
        E(95, 52, 13, 10.5, f"url(#{p}Fur)"),
        # muzzle and cheek
        P("M 80 54 Q 92 46 106 52 Q 108 62 96 64 Q 84 66 80 54 Z", f"url(#{p}Belly)", detail=True, line=0),
        E(80, 56, 5.5, 3.5, PINK, detail=True, line=0, opacity=0.55),
        # near ear with its tuft
        P("M 60 28 L 64 8 Q 76 12 76 24 Z", f"url(#{p}Fur)"),
        P("M 64 24 L 66 13 Q 72 15 72 22 Z", PINK, detail=True, line=0, opacity=0.8),
        P("M 63.6 10 L 59.5 4.5 L 65.5 6.5 L 66.5 3 L 69.5 9 Z", "#b5552a", line=1.5),
        eyes(e, 86, 40, p),
        E(107, 48.5, 4, 3.2, OUT, detail=True, line=0),
        C(106, 47.3, 1.2, "#ffffff", detail=True, line=0, opacity=0.8),
        mouth(m, 101, 58),
        t=rotate_about(pose.get("head", 0), 70, 60))


def figure(ch, pose):
    """The shared rig: tail, far limbs, body, near leg, head, near arm."""
    p = ch["prefix"]
    fur, far = f"url(#{p}Fur)", f"url(#{p}Far)"
    lean = pose.get("lean", 0)
    bw, bh = ch.get("body", (18, 20))
    body = G(
        E(58, 78, bw, bh, fur),
        *ch.get("body_marks", lambda p: [E(67, 80, 9, 14, f"url(#{p}Belly)", detail=True, line=0)])(p),
        t=rotate_about(lean, 56, 90))
    sock, far_sock = ch.get("sock"), ch.get("far_sock")
    hand, far_hand = ch.get("hand"), ch.get("far_hand")
    root = G(
        ch["tail"](p, pose["tail"]),
        leg(50, 86, pose["fl"], far, pose["ft"], sock=far_sock),
        arm(62, 68, pose["fa"], far, hand=far_hand),
        body,
        leg(56, 87, pose["nl"], fur, pose["nt"], sock=sock),
        ch["head"](p, pose),
        arm(68, 70, pose["na"], fur, hand=hand),
        t=f"translate(3 {fmt(pose['dy'] + 1)})" + (f" {rotate_about(pose['spin'], 60, 90)}" if pose.get("spin") else ""))
    return rig_defs(p, ch), root


SQUIRREL.update(tail=squirrel_tail, head=squirrel_head)


# ---------------------------------------------------------------- chipmunk
CHIPMUNK = dict(
    name="chipmunk", prefix="ch",
    light="#ffd596", base="#e49a4c", shade="#a35f25",
    far_light="#d6924e", far_base="#b5713a", far_shade="#7b461b",
    belly="#fff0d4", belly_shade="#ecc894",
    tail_light="#f5c07e", tail_base="#d38a45", tail_shade="#935424",
    body=(17, 19),
)
STRIPE = "#4d2b17"
CREAM = "#fff3dc"


def chipmunk_tail(p, sway):
    d = ("M 46 88 C 32 88 22 76 20 62 C 18 48 8 38 8 24 C 8 12 18 6 26 10 "
         "C 36 14 34 26 36 36 C 38 48 44 58 50 68 Z")
    tip = "M 8 24 C 8 12 18 6 26 10 C 33 13 34 20 34 28 C 26 24 16 24 8 24 Z"
    return G(P(d, f"url(#{p}Tail)"),
             P("M 42 78 C 32 72 28 60 27 48 C 26 36 20 28 19 18", "none", detail=True, stroke=STRIPE, line=4, stroke_opacity=0.45),
             P(tip, "#8a5225", detail=True, line=0, opacity=0.6),
             t=rotate_about(sway, 46, 86))


def chipmunk_body_marks(p):
    return [E(68, 82, 9, 13, f"url(#{p}Belly)", detail=True, line=0),
            # the stripes along the back: dark, cream, dark
            P("M 50 64 Q 44 76 48 88", "none", detail=True, stroke=STRIPE, line=4.5),
            P("M 55 61 Q 49 74 52 88", "none", detail=True, stroke=CREAM, line=3.5),
            P("M 60 60 Q 54 72 56 86", "none", detail=True, stroke=STRIPE, line=3.5)]


def chipmunk_head(p, pose):
    e = pose.get("eyes", "open")
    m = pose.get("mouth", "smile")
    return G(
        C(85, 22, 7.5, f"url(#{p}Far)"),
        C(74, 45, 23, f"url(#{p}Fur)"),
        # puffed cheeks full of nuts
        E(92, 56, 15, 12, f"url(#{p}Fur)"),
        E(91, 59, 12, 8.5, f"url(#{p}Belly)", detail=True, line=0),
        # face stripes: dark through the eye, cream above it
        P("M 60 34 Q 78 30 100 44", "none", detail=True, stroke=STRIPE, line=4),
        P("M 62 29 Q 78 24 96 36", "none", detail=True, stroke=CREAM, line=3.5),
        E(82, 58, 5, 3.2, PINK, detail=True, line=0, opacity=0.55),
        C(66, 25, 8, f"url(#{p}Fur)"),
        C(66, 25.5, 4.2, PINK, detail=True, line=0, opacity=0.75),
        eyes(e, 86, 42, p),
        E(105.5, 50, 3.6, 3, OUT, detail=True, line=0),
        C(104.5, 49, 1.1, "#ffffff", detail=True, line=0, opacity=0.8),
        mouth(m, 101, 60),
        Raw('<path d="M 98 62 L 98 66 L 101.5 66 L 101.5 62" fill="#ffffff" stroke="%s" stroke-width="1.2"/>' % INNER)
        if m == "smile" else None,
        t=rotate_about(pose.get("head", 0), 70, 60))


CHIPMUNK.update(tail=chipmunk_tail, head=chipmunk_head, body_marks=chipmunk_body_marks)


# ---------------------------------------------------------------- fox kit
FOX = dict(
    name="fox", prefix="fx",
    light="#ffc46b", base="#ff8d1a", shade="#c4520a",
    far_light="#f08a2e", far_base="#d0661a", far_shade="#8f3a06",
    belly="#fff6e6", belly_shade="#eed7b5",
    tail_light="#ffc46b", tail_base="#ff8d1a", tail_shade="#c4520a",
    body=(16, 19),
    sock="#4a2a20", far_sock="#36201a", hand="#4a2a20", far_hand="#36201a",
)
FOX_WHITE = "#fff8ec"
FOX_DARK = "#4a2a20"


def fox_tail(p, sway):
    d = ("M 46 84 C 32 90 12 86 4 72 C -1 62 2 50 10 44 C 16 52 22 60 30 64 C 36 67 42 70 46 72 Z")
    tip = "M 4 72 C -1 62 2 50 10 44 C 13 48 15 52 17 56 C 12 60 8 66 4 72 Z"
    return G(P(d, f"url(#{p}Tail)"),
             P(tip, FOX_WHITE, detail=True, line=2),
             P("M 40 80 C 30 82 18 78 12 70", "none", detail=True, stroke="#ffd9a0", line=3.5, stroke_opacity=0.7),
             t=f"translate(4 2) {rotate_about(sway * 1.5, 46, 80)}")


def fox_body_marks(p):
    return [E(68, 78, 9, 15, FOX_WHITE, detail=True, line=0, opacity=0.95)]


def fox_head(p, pose):
    e = pose.get("eyes", "open")
    m = pose.get("mouth", "smile")
    return G(
        P("M 76 30 L 90 6 Q 96 22 90 36 Z", f"url(#{p}Far)"),
        P("M 88 10 L 90 6 Q 92.5 12 92 17 Z", FOX_DARK, detail=True, line=0),
        C(74, 46, 22, f"url(#{p}Fur)"),
        # long snout
        P("M 80 44 Q 96 42 112 52 Q 110 60 96 62 Q 86 62 80 56 Z", f"url(#{p}Fur)"),
        # white cheek and jaw
        P("M 66 54 Q 84 50 110 55 Q 102 66 88 67 Q 72 67 66 54 Z", FOX_WHITE, detail=True, line=0),
        P("M 56 34 L 60 6 Q 74 12 76 28 Z", f"url(#{p}Fur)"),
        P("M 61 28 L 62.5 13 Q 70 17 71 27 Z", FOX_WHITE, detail=True, line=0, opacity=0.9),
        P("M 59 12 L 60 6 Q 66 8 69 12 Q 64 11 59 12 Z", FOX_DARK, detail=True, line=0),
        eyes(e, 87, 41, p, 0.95),
        E(111.5, 51.5, 3.8, 3.2, OUT, detail=True, line=0),
        C(110.5, 50.3, 1.1, "#ffffff", detail=True, line=0, opacity=0.8),
        mouth(m, 104, 59),
        t=rotate_about(pose.get("head", 0), 70, 60))


FOX.update(tail=fox_tail, head=fox_head, body_marks=fox_body_marks)


# ---------------------------------------------------------------- raccoon
RACCOON = dict(
    name="raccoon", prefix="rc",
    light="#d5d7e2", base="#9799a9", shade="#5d5f70",
    far_light="#8f91a0", far_base="#767889", far_shade="#4a4c5b",
    belly="#f2eee8", belly_shade="#cfc9c0",
    tail_light="#c9cbd6", tail_base="#8d8fa0", tail_shade="#5a5c6d",
    body=(20, 21),
    sock="#4c4853", far_sock="#3a3740", hand="#4c4853", far_hand="#3a3740",
)
MASK = "#35303b"


def raccoon_tail(p, sway):
    # a ringed tail: beads along a curve, alternating grey and dark
    pieces = []
    path = [(42, 86), (34, 82), (27, 75), (21, 67), (16, 58), (13, 48), (12, 38), (13, 28)]
    for i, (x, y) in enumerate(path):
        r = 11 - i * 0.35
        fill = f"url(#{p}Tail)" if i % 2 == 0 else MASK
        if i == len(path) - 1:
            fill = MASK
        pieces.append(E(x, y, r + 1, r, fill, line=1.5))
    pieces.reverse()
    return G(*pieces, t=rotate_about(sway, 44, 86))


def raccoon_body_marks(p):
    return [E(68, 82, 10, 14, f"url(#{p}Belly)", detail=True, line=0)]


def raccoon_head(p, pose):
    e = pose.get("eyes", "open")
    m = pose.get("mouth", "smile")
    return G(
        C(84, 23, 8, f"url(#{p}Far)"),
        C(74, 45, 24, f"url(#{p}Fur)"),
        E(96, 54, 12, 10, f"url(#{p}Fur)"),
        # white brow and muzzle, then the mask over the eyes
        P("M 64 38 Q 80 24 102 40 Q 96 36 86 36 Q 74 36 64 44 Z", "#f6f3ee", detail=True, line=0),
        P("M 62 46 Q 70 34 88 33 Q 100 34 104 45 Q 96 54 84 52 Q 72 51 62 46 Z", MASK, detail=True, line=0),
        P("M 82 55 Q 94 48 108 52 Q 108 62 96 64 Q 86 64 82 55 Z", "#f6f3ee", detail=True, line=0),
        C(64, 26, 9, f"url(#{p}Fur)"),
        C(64.5, 26.5, 4.5, MASK, detail=True, line=0, opacity=0.85),
        P("M 57 24 Q 62 16 70 20", "none", detail=True, stroke="#f6f3ee", line=2.5),
        eyes(e, 86, 42, p),
        E(107.5, 50, 4, 3.2, OUT, detail=True, line=0),
        C(106.5, 49, 1.2, "#ffffff", detail=True, line=0, opacity=0.8),
        mouth(m, 101, 59),
        t=rotate_about(pose.get("head", 0), 70, 60))


RACCOON.update(tail=raccoon_tail, head=raccoon_head, body_marks=raccoon_body_marks)
CHARACTERS = [SQUIRREL, CHIPMUNK, FOX, RACCOON]


BADGE = dict(ring="#ffd54a", ring_shade="#d98e14", inner_light="#fff6d8", inner="#ffd98a", inner_shade="#f0a53c")


def icon(ch):
    """The head in a round badge, 128 x 128 px, for the HUD and the hub."""
    p = ch["prefix"]
    defs = rig_defs(p, ch) + [
        radial(f"{p}Badge", [(0, BADGE["inner_light"]), (0.6, BADGE["inner"]), (1, BADGE["inner_shade"])], cx=0.4, cy=0.3, r=0.8),
        linear(f"{p}Ring", [(0, "#fff1a8"), (0.5, BADGE["ring"]), (1, BADGE["ring_shade"])])]
    pose = dict(STAND_POSE)
    head = ch["head"](p, pose)
    badge = G(C(64, 64, 58, f"url(#{p}Ring)", line=0), C(64, 64, 50, f"url(#{p}Badge)", detail=True, line=2.5))
    return defs, [(badge, 5), (G(head, t="translate(64 70) scale(1.38) translate(-82 -42)"), 3.2)]
