#!/usr/bin/env python3
"""The hub's tiles, lock and extras (docs/ART.md): one 400 x 300 tile per world
in its own colours, the same tile greyed under a padlock while the world is
locked, a padlock for the runners' strip, and the two extras' badges, open and
locked. Run from anywhere; it rewrites the SVG files beside it."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = "#3a2416"

# sky light / sky base, hill, ground light / ground base / ground shade, accent
WORLDS = {
    "forest": ("#d8f1ff", "#8fd0f0", "#5aa83a", "#a6ec7a", "#56b82e", "#2f7a17", "#d9622c"),
    "beach": ("#e6f8ff", "#7fd4f5", "#2e90ea", "#fff0c0", "#f2d38a", "#c9a25a", "#ff9a1e"),
    "cave": ("#8a7fa8", "#4f4670", "#3b3356", "#b9a58e", "#8a7660", "#5a4a3a", "#5fd4fa"),
    "pharaoh": ("#fff2c8", "#ffcf7a", "#e2ac62", "#ffe0a6", "#e2ac62", "#a86d2c", "#ffc83a"),
    "ice": ("#f2fbff", "#b8e6ff", "#8fd2ff", "#ffffff", "#dff3ff", "#9ccbe6", "#2e90ea"),
}


def grey(colour):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    v = int(0.3 * r + 0.59 * g + 0.11 * b)
    v = int(v * 0.8 + 20)
    return "#%02x%02x%02x" % (v, v, v)


def svg(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}</svg>\n')


def lock(cx, cy, s):
    """A gold padlock centred at (cx, cy), s its body width."""
    h = s * 0.8
    x, y = cx - s / 2, cy - h / 2 + s * 0.15
    r = s * 0.3
    return (f'<path d="M{cx - r} {y} v{-r * 0.6} a{r} {r} 0 0 1 {2 * r} 0 v{r * 0.6}" fill="none" '
            f'stroke="{OUT}" stroke-width="{s * 0.26}"/>'
            f'<path d="M{cx - r} {y} v{-r * 0.6} a{r} {r} 0 0 1 {2 * r} 0 v{r * 0.6}" fill="none" '
            f'stroke="#a5a9b8" stroke-width="{s * 0.13}"/>'
            f'<rect x="{x}" y="{y}" width="{s}" height="{h}" rx="{s * 0.14}" fill="url(#gold)" '
            f'stroke="{OUT}" stroke-width="{s * 0.07}"/>'
            f'<circle cx="{cx}" cy="{y + h * 0.42}" r="{s * 0.1}" fill="{OUT}"/>'
            f'<rect x="{cx - s * 0.04}" y="{y + h * 0.42}" width="{s * 0.08}" height="{h * 0.3}" fill="{OUT}"/>'
            f'<path d="M{x + s * 0.12} {y + h * 0.15} h{s * 0.3}" stroke="#ffffff" stroke-opacity="0.6" '
            f'stroke-width="{s * 0.06}" stroke-linecap="round"/>')


GOLD = ('<radialGradient id="gold" cx="30%" cy="25%" r="80%"><stop offset="0%" stop-color="#fff2a6"/>'
        '<stop offset="45%" stop-color="#ffc83a"/><stop offset="100%" stop-color="#d98414"/></radialGradient>')


def tile(name, colours, locked):
    c = [grey(x) for x in colours] if locked else list(colours)
    sky_l, sky, hill, ground_l, ground, ground_d, accent = c
    defs = (f'<linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="{sky_l}"/>'
            f'<stop offset="100%" stop-color="{sky}"/></linearGradient>'
            f'<linearGradient id="ground" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="{ground_l}"/>'
            f'<stop offset="45%" stop-color="{ground}"/><stop offset="100%" stop-color="{ground_d}"/></linearGradient>'
            + GOLD)
    body = (f'<rect x="6" y="6" width="388" height="288" rx="36" fill="url(#sky)" stroke="{OUT}" stroke-width="12"/>'
            f'<path d="M18 200 q70 -70 140 -20 q60 -60 130 -10 q50 -30 94 0 V250 H18 z" fill="{hill}" '
            f'stroke="{OUT}" stroke-width="5"/>'
            f'<path d="M12 214 q188 -24 376 0 v40 a34 34 0 0 1 -34 34 h-308 a34 34 0 0 1 -34 -34 z" '
            f'fill="url(#ground)" stroke="{OUT}" stroke-width="5"/>'
            f'<circle cx="320" cy="70" r="30" fill="{accent}" stroke="{OUT}" stroke-width="5"/>'
            f'<circle cx="310" cy="60" r="9" fill="#ffffff" fill-opacity="0.5"/>'
            f'<path d="M40 30 h120" stroke="#ffffff" stroke-opacity="0.55" stroke-width="10" stroke-linecap="round"/>')
    if locked:
        body += '<rect x="6" y="6" width="388" height="288" rx="36" fill="#16100c" fill-opacity="0.25"/>'
        body += lock(200, 120, 110)
    return svg(400, 300, body, defs)


def extra(kind, locked):
    base, light, shade = ("#e8432f", "#ff9c8c", "#9c2016") if kind == "magnet" else ("#9052e0", "#d2a8ff", "#56269a")
    if locked:
        base, light, shade = grey(base), grey(light), grey(shade)
    defs = (f'<radialGradient id="face" cx="30%" cy="25%" r="80%"><stop offset="0%" stop-color="{light}"/>'
            f'<stop offset="45%" stop-color="{base}"/><stop offset="100%" stop-color="{shade}"/></radialGradient>' + GOLD)
    body = f'<circle cx="80" cy="80" r="72" fill="url(#face)" stroke="{OUT}" stroke-width="8"/>'
    if kind == "magnet":
        body += (f'<path d="M48 50 v40 a32 32 0 0 0 64 0 v-40" fill="none" stroke="{OUT}" stroke-width="30"/>'
                 f'<path d="M48 50 v40 a32 32 0 0 0 64 0 v-40" fill="none" stroke="#fffaf0" stroke-width="18"/>'
                 f'<path d="M48 48 v16 M112 48 v16" stroke="#a5a9b8" stroke-width="18"/>')
    else:
        body += (f'<path d="M80 26 l15 32 l35 4 l-26 24 l7 35 l-31 -18 l-31 18 l7 -35 l-26 -24 l35 -4 z" '
                 f'fill="#fff2a6" stroke="{OUT}" stroke-width="7" stroke-linejoin="round"/>')
    body += f'<path d="M40 44 a50 50 0 0 1 40 -24" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="8" stroke-linecap="round"/>'
    if locked:
        body += lock(118, 118, 52)
    return svg(160, 160, body, defs)


def write(name, text):
    path = os.path.join(HERE, name)
    if not os.path.exists(path) or open(path).read() != text:
        with open(path, "w") as f:
            f.write(text)


for world, colours in WORLDS.items():
    write(f"world_{world}.svg", tile(world, colours, False))
    if world != "forest":
        write(f"world_{world}_locked.svg", tile(world, colours, True))
write("lock.svg", svg(120, 120, lock(60, 62, 70), GOLD))
write("turf.svg", svg(400, 150, f'<rect x="0" y="30" width="400" height="120" fill="#8a5a34"/>'
                    f'<path d="M0 10 q50 -14 100 0 t100 0 t100 0 t100 0 V52 H0 z" fill="#56b82e" stroke="{OUT}" stroke-width="5"/>'))
for kind in ("magnet", "super"):
    write(f"extra_{kind}.svg", extra(kind, False))
    write(f"extra_{kind}_locked.svg", extra(kind, True))
