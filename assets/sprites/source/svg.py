"""Tiny helpers to write sticker-style SVG: a silhouette pass (thick dark outline
around the whole figure) under a colour pass (fills with thin inner lines)."""

OUT = "#3a2416"      # outline, deep cocoa
INNER = "#5c3420"    # inner detail lines
W = 4                # visible outline width in px at the sprite's own size


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def pc(v):
    """Gradient geometry in the shape's box: nanosvg reads these only as percentages."""
    return fmt(round(v * 100, 2)) + "%"


def attrs(d):
    return " ".join(f'{k.replace("_", "-")}="{fmt(v)}"' for k, v in d.items() if v is not None)


class Node:
    pass


class Shape(Node):
    """A filled piece of the figure. detail=True: only in the colour pass (it sits
    inside the silhouette); line: inner stroke width in the colour pass."""

    def __init__(self, tag, geo, fill, line=2.0, detail=False, stroke=None, silhouette=True, **extra):
        self.tag, self.geo, self.fill, self.line, self.detail = tag, geo, fill, line, detail
        self.stroke = stroke or INNER
        self.silhouette = silhouette and not detail
        self.extra = extra

    def colour(self):
        a = dict(self.geo)
        a["fill"] = self.fill
        if self.line:
            a["stroke"] = self.stroke
            a["stroke-width"] = self.line
            a["stroke-linejoin"] = "round"
            a["stroke-linecap"] = "round"
        a.update(self.extra)
        return f"<{self.tag} {attrs(a)}/>"

    def outline(self, width):
        if not self.silhouette:
            return ""
        a = dict(self.geo)
        if self.fill == "none":
            a["fill"] = "none"
            a["stroke-width"] = (self.line or 0) + width
        return f"<{self.tag} {attrs(a)}/>"


class Stroke(Shape):
    """A thick round-capped line as a body part (legs, necks, tails): outlined by a
    wider line under it."""

    def __init__(self, d, colour, width, edge=True, **kw):
        super().__init__("path", {"d": d}, "none", line=width, stroke=colour, **kw)
        self.edge = edge and not self.detail

    def colour(self):
        own = super().colour()
        if not self.edge:
            return own
        a = {"d": self.geo["d"], "fill": "none", "stroke": INNER, "stroke-width": self.line + 4,
             "stroke-linejoin": "round", "stroke-linecap": "round"}
        return f"<path {attrs(a)}/>" + own


class Group(Node):
    def __init__(self, children, transform=None, opacity=None):
        self.children, self.transform, self.opacity = [c for c in children if c is not None], transform, opacity

    def _open(self, extra=""):
        a = {}
        if self.transform:
            a["transform"] = self.transform
        if self.opacity is not None:
            a["opacity"] = self.opacity
        s = attrs(a)
        return f"<g {s}{extra}>" if s or extra else "<g>"

    def colour(self):
        inner = "".join(c.colour() for c in self.children)
        return self._open() + inner + "</g>" if inner else ""

    def outline(self, width):
        inner = "".join(c.outline(width) for c in self.children)
        return self._open() + inner + "</g>" if inner else ""


class Raw(Node):
    """Literal SVG placed in the colour pass (eyes, highlights)."""

    def __init__(self, text, outline_text=""):
        self.text, self.outline_text = text, outline_text

    def colour(self):
        return self.text

    def outline(self, width):
        return self.outline_text


def P(d, fill, **kw):
    return Shape("path", {"d": d}, fill, **kw)


def E(cx, cy, rx, ry, fill, **kw):
    return Shape("ellipse", {"cx": cx, "cy": cy, "rx": rx, "ry": ry}, fill, **kw)


def C(cx, cy, r, fill, **kw):
    return Shape("circle", {"cx": cx, "cy": cy, "r": r}, fill, **kw)


def R(x, y, w, h, rx, fill, **kw):
    return Shape("rect", {"x": x, "y": y, "width": w, "height": h, "rx": rx, "ry": rx}, fill, **kw)


def G(*children, t=None, o=None):
    return Group(list(children), t, o)


def radial(id_, stops, cx=0.35, cy=0.3, r=0.8, fx=None, fy=None):
    s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"' + (f' stop-opacity="{fmt(a)}"' if a is not None else "") + "/>"
                for o, c, *rest in stops for a in [rest[0] if rest else None])
    f = ""
    if fx is not None:
        f = f' fx="{pc(fx)}" fy="{pc(fy)}"'
    return f'<radialGradient id="{id_}" cx="{pc(cx)}" cy="{pc(cy)}" r="{pc(r)}"{f}>{s}</radialGradient>'


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"' + (f' stop-opacity="{fmt(a)}"' if a is not None else "") + "/>"
                for o, c, *rest in stops for a in [rest[0] if rest else None])
    return f'<linearGradient id="{id_}" x1="{pc(x1)}" y1="{pc(y1)}" x2="{pc(x2)}" y2="{pc(y2)}">{s}</linearGradient>'


def volume(id_, light, base, shade):
    """The house gradient: light from the top left, shade to the bottom right."""
    return radial(id_, [(0, light), (0.45, base), (1, shade)], cx=0.3, cy=0.25, r=1.0)


def layer(root, outline_width=W, colour=OUT):
    """One figure: its silhouette outline, then its colours."""
    ow = outline_width * 2
    out = root.outline(ow)
    s = ""
    if out:
        s += f'<g fill="{colour}" stroke="{colour}" stroke-width="{fmt(ow)}" stroke-linejoin="round" stroke-linecap="round">{out}</g>'
    return s + root.colour()


def document(width, height, defs, root, comment, outline_width=W, extra_under="", extra_over="", layers=None):
    """A complete file: silhouette pass, then colour pass (or several such layers)."""
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">',
             f"<!-- {comment} -->"]
    if defs:
        parts.append("<defs>" + "".join(defs) + "</defs>")
    if extra_under:
        parts.append(extra_under)
    for item in (layers if layers is not None else [root]):
        if isinstance(item, tuple) and item[0] == "RIM":
            parts.append(layer(item[1], item[3], item[2]))
        elif isinstance(item, tuple):
            parts.append(layer(item[0], item[1]))
        elif isinstance(item, str):
            parts.append(item)
        else:
            parts.append(layer(item, outline_width))
    if extra_over:
        parts.append(extra_over)
    parts.append("</svg>")
    return pretty("\n".join(parts))


def pretty(text):
    """One element per line, indented by nesting, so the files read like hand-kept art."""
    import re
    tokens = re.findall(r"<[^>]+>", text)
    lines, depth = [], 0
    for tok in tokens:
        if tok.startswith("</"):
            depth -= 1
            lines.append("  " * depth + tok)
        elif tok.startswith("<!--") or tok.endswith("/>"):
            lines.append("  " * depth + tok)
        else:
            lines.append("  " * depth + tok)
            depth += 1
    # fold leaf groups like <stop> lists? keep simple
    return "\n".join(lines) + "\n"


def rotate_about(angle, x, y):
    return f"rotate({fmt(angle)} {fmt(x)} {fmt(y)})"


def dashes_along(points, dash, gap):
    """The dashes a stroke-dasharray of `dash gap` would draw along a closed
    outline (a dense list of points, starting where the outline's path starts),
    as one path of short line runs. SDL_image's rasteriser reads memory it never
    wrote while it dashes a stroke, so a dashed line could come out with a stray
    pixel line that changed from one process to the next; plain runs take no
    part of that code."""
    closed = points + [points[0]]
    runs = []
    current = []
    travelled = 0.0
    period = dash + gap

    def at(a, b, s):
        return (a[0] + (b[0] - a[0]) * s, a[1] + (b[1] - a[1]) * s)

    for a, b in zip(closed, closed[1:]):
        seg = ((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5
        done = 0.0
        while done < seg - 1e-9:
            phase = travelled % period
            drawing = phase < dash
            room = (dash - phase) if drawing else (period - phase)
            step = min(room, seg - done)
            p0 = at(a, b, done / seg)
            p1 = at(a, b, (done + step) / seg)
            if drawing:
                if not current:
                    current.append(p0)
                current.append(p1)
            elif current:
                runs.append(current)
                current = []
            done += step
            travelled += step
            if drawing and abs((travelled % period) - dash) < 1e-9 and current:
                runs.append(current)
                current = []
    if current:
        runs.append(current)
    return " ".join("M " + " L ".join(f"{fmt(round(x, 2))} {fmt(round(y, 2))}" for x, y in run) for run in runs)
