#!/usr/bin/env python3
"""A picture of a run: the exchange file as the host wrote it and as the
filter handed it back, drawn together as one SVG file.

    tools/picture.py [-o PICTURE.svg] IN OUT [IN OUT ...]

Each pair of files is one panel, side by side. What the host removes from
the drawing, every entity of the selection that is not handed back (line
segments, curves, circles and arcs, points), is drawn dotted in light red,
and the caption counts it by kind. A text held back, which the filter hands
back as it came, is drawn in grey letters on a dashed baseline and counted
in the caption. A text after the
turn is drawn in red letters at the font's own width, as large as fills its
baseline, standing on it; before the turn, as the box its letters filled,
dashed in grey. The pick, where the file has a pick record, is a cross; the
three anchors of each text are dots, the one it turned about ringed, and an
arrow along an arc about that anchor runs from the text before to the text
after, with the signed angle (+ anticlockwise) where that covers no label,
text or dot. A panel is sized to its drawing, up to a width a browser shows
whole, and every mark to the text it belongs to; no text is drawn under
10 px; where texts are many, only the anchor each turned about is marked.
The caption gives each signed angle and counts the texts turned about each
anchor; the legend names only what the picture shows. The y axis points up,
as in the CAD program. Only the records it draws are read.
"""

import math
import os
import sys
import xml.sax.saxutils

PANEL = 300.0  # the least width of a panel's drawing, in SVG units
WIDEST = 1800.0  # and the most
SMALLEST = 10.0  # the least size of a text, in SVG units (pixels at 100 %)
REMOVED = 'stroke="#e6a0a0" stroke-width="0.9" stroke-dasharray="2 2" fill="none"'
READABLE = 48.0  # the length a text's baseline gets at least, where it fits
MANY = 12  # more texts than this in a panel: fewer marks
MARGIN = 40.0
CAPTION = 34.0
CAPTION_SIZE = 11.0
FONTS = "'Noto Sans CJK JP', 'Yu Gothic', 'Meiryo', 'Hiragino Sans', 'IPAexGothic', sans-serif"
ANCHORS = ("start", "middle", "end")
COLOURS = ("#2e86c1", "#27ae60", "#8e44ad")  # of the anchors, in that order
COLOUR_NAMES = ("blue", "green", "purple")  # the same, for the legend
TURN = "#e67e22"
# The advance of each character from space to tilde in Noto Sans CJK JP, the
# first of FONTS, in thousandths of an em, as Chromium lays them out.
ASCII = (224, 323, 474, 555, 555, 921, 680, 278, 338, 338, 467, 555, 278, 347, 278, 392,
         555, 555, 555, 555, 555, 555, 555, 555, 555, 555, 278, 278, 555, 555, 555, 474,
         946, 608, 657, 638, 688, 589, 552, 689, 728, 293, 535, 646, 543, 812, 723, 742,
         633, 742, 635, 596, 599, 721, 575, 878, 573, 531, 603, 338, 392, 338, 555, 559,
         606, 563, 618, 510, 620, 554, 325, 564, 607, 275, 275, 552, 284, 926, 610, 606,
         620, 620, 388, 468, 377, 607, 521, 802, 498, 521, 475, 338, 270, 338, 555)
# The font's em box about the alphabetic baseline: a CJK glyph stands inside
# it, so a baseline drawn at its foot cuts none.
ASCENT = 0.88
DESCENT = 0.12
MINUS = "\u2212"


class NotExchange(Exception):
    pass


def numbers(text, count):
    """The first `count` numbers of a record, or None when they are not all
    there."""
    words = text.split()
    try:
        return [float(w) for w in words[:count]] if len(words) >= count else None
    except ValueError:
        return None


def is_text(rec):
    return len(rec) >= 2 and rec[0] == "c" and rec[1] not in "cni"


def read_exchange(path):
    """The records that the picture draws: segments, circles, points, texts
    and the pick."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        raise NotExchange("cannot read %s: %s" % (path, e.strerror or e))
    if b"\0" in raw:
        raise NotExchange("%s is not an exchange file" % path)
    lines = [l for l in raw.decode("cp932", errors="replace").replace("\r\n", "\n").split("\n")]
    known = 0
    drawing = {"segments": [], "curves": [], "circles": [], "points": [], "texts": [],
               "pick": None}
    curve = None  # the segments of a "pl" curve, which follow its record
    for rec in lines:
        if rec == "":
            continue
        if rec[0] in "# bchlpz":
            known += 1
        if rec[0] == " ":
            v = numbers(rec, 4)
            if v:
                (curve if curve is not None else drawing["segments"]).append(v)
            continue
        curve = None
        if rec.startswith("pl"):
            curve = []
            drawing["curves"].append(curve)
        elif rec.startswith("ci"):
            v = numbers(rec[2:], 7) or numbers(rec[2:], 3)
            if v:
                drawing["circles"].append(v)
        elif rec.startswith("pt"):
            v = numbers(rec[2:], 2)
            if v:
                drawing["points"].append(v)
        elif rec.startswith("hp") and rec[3:5] in ("ch", "ln"):
            v = numbers(rec[5:], 2)
            if v:
                drawing["pick"] = v
        elif is_text(rec):
            quote = rec.find('"')
            v = numbers(rec[2:quote] if quote >= 0 else rec[2:], 4)
            if v:
                drawing["texts"].append((v, rec[quote + 1:] if quote >= 0 else "", rec))
    nonblank = sum(1 for l in lines if l.strip())
    if nonblank == 0 or known * 2 < nonblank:
        raise NotExchange("%s is not an exchange file" % path)
    return drawing


def ems(s):
    """The width of a string in the font, in ems: ASCII and the few other
    characters the picture writes as the font has them, half-width katakana
    half of one, every other character one."""
    width = 0.0
    for ch in s:
        c = ord(ch)
        if 0x20 <= c <= 0x7E:
            width += ASCII[c - 0x20] / 1000.0
        elif c == 0xA0:
            width += ASCII[0] / 1000.0
        elif c == 0xB0:
            width += 0.37
        elif c == 0x2212:
            width += 0.555
        elif 0xFF61 <= c <= 0xFF9F:
            width += 0.5
        else:
            width += 1.0
    return width


def box(x, y, size, width, angle=0.0):
    """The corners of the em box of a text drawn at (x, y) on its alphabetic
    baseline, `width` long, turned by `angle` degrees about (x, y)."""
    a = math.radians(angle)
    c, s = math.cos(a), math.sin(a)
    local = ((0.0, DESCENT * size), (width, DESCENT * size), (width, -ASCENT * size),
             (0.0, -ASCENT * size))
    return [(x + u * c - v * s, y + u * s + v * c) for u, v in local]


def overlap(p, q, pad=0.0):
    """Whether two convex polygons share more than their edges, each grown
    by `pad` along every axis it is tested on."""
    for poly in (p, q):
        for i in range(len(poly)):
            (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
            nx, ny = y1 - y2, x2 - x1
            n = math.hypot(nx, ny)
            if n == 0:
                continue
            pa = [(nx * x + ny * y) / n for x, y in p]
            qa = [(nx * x + ny * y) / n for x, y in q]
            if max(pa) + pad <= min(qa) or max(qa) + pad <= min(pa):
                return False
    return True


def anchors(t):
    (x, y, dx, dy) = t
    return [(x, y), (x + dx / 2, y + dy / 2), (x + dx, y + dy)]


def turned_about(before, after):
    """The anchor that kept its place: the one nearest its old place."""
    old = anchors(before)
    new = anchors(after)
    return min(range(3), key=lambda i: math.hypot(old[i][0] - new[i][0], old[i][1] - new[i][1]))


def turn_of(before, after):
    """The signed turn of a text in radians, anticlockwise positive, in
    (-pi, pi]; None for a text of no length."""
    if math.hypot(before[2], before[3]) == 0 or math.hypot(after[2], after[3]) == 0:
        return None
    d = math.atan2(after[3], after[2]) - math.atan2(before[3], before[2])
    d = math.pi - (math.pi - d) % (2 * math.pi)
    return d


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def signed(radians):
    d = math.degrees(radians)
    text = fmt(abs(d))
    if text == "0":
        return "0\u00b0"
    return ("+" if d > 0 else MINUS) + text + "\u00b0"


def ellipse(c, steps=72):
    """The points of a circle record: the whole circle, or the arc of the
    full form from its start angle to its end, flattened and tilted."""
    cx, cy, r = c[0], c[1], abs(c[2])
    start, end, flat, tilt = (c[3], c[4], c[5], c[6]) if len(c) >= 7 else (0.0, 360.0, 1.0, 0.0)
    sweep = (end - start) % 360.0 or 360.0
    t = math.radians(tilt)
    points = []
    for k in range(steps + 1):
        a = math.radians(start + sweep * k / steps)
        x, y = r * math.cos(a), flat * r * math.sin(a)
        points.append((cx + x * math.cos(t) - y * math.sin(t), cy + x * math.sin(t) + y * math.cos(t)))
    return points


def plural(n, one, many):
    return "%d %s" % (n, one if n == 1 else many)


def glyph_height(t, s):
    """The height of a text's glyphs in drawing units, when the text at the
    font's own width fills its baseline."""
    return math.hypot(t[2], t[3]) / max(ems(s), 0.5)


def glyph_corners(t, s):
    """The corners of a text's glyphs, in drawing units: over its baseline,
    to the left of its direction."""
    length = math.hypot(t[2], t[3])
    if length == 0:
        return [(t[0], t[1])]
    h = glyph_height(t, s)
    nx, ny = -t[3] / length * h, t[2] / length * h
    x, y, dx, dy = t
    return [(x, y), (x + dx, y + dy), (x + dx + nx, y + dy + ny), (x + nx, y + ny)]


def panel(inp, out, in_name, out_name, left):
    """One panel's SVG elements, its caption lines, its width, its height and
    what it shows, for the legend."""
    pick = inp["pick"]
    # The filter writes the texts it turns in the input's order, and hands
    # back a text it holds back as its own record, byte for byte.
    pairs = []
    kept = []
    outs = list(out["texts"])
    for (t, s, rec) in inp["texts"]:
        k = next((i for i, (_, _, o) in enumerate(outs) if o == rec), None)
        if k is not None:
            outs.pop(k)
            kept.append((t, s))
            continue
        k = next((i for i, (_, o, _) in enumerate(outs) if o == s), None)
        if k is not None:
            after = outs.pop(k)[0]
            pairs.append((t, after, turned_about(t, after), s))
        else:
            pairs.append((t, None, None, s))

    # The caption: each signed angle, and the texts turned about each anchor;
    # anticlockwise first, the texts of no length last.
    groups = {}
    for t, o, k, _ in pairs:
        if o:
            d = turn_of(t, o)
            key = signed(d) if d is not None else None
            order = -d if d is not None else math.inf
            groups.setdefault(key, [order, 0, 0, 0])[k + 1] += 1
    parts = []
    for key, (_, *counts) in sorted(groups.items(), key=lambda g: g[1][0]):
        about = ", ".join("%d about the %s" % (n, ANCHORS[i]) for i, n in enumerate(counts) if n)
        if key is None:
            parts.append("of no length, so of no angle: " + about)
        else:
            way = (" (anticlockwise)" if key.startswith("+") else
                   " (clockwise)" if key.startswith(MINUS) else "")
            parts.append("%s%s: %s" % (key, way, about))
    turn = "turned " + "; ".join(parts) if parts else "no text turned"
    if kept:
        turn += "; " + plural(len(kept), "text held back, handed back as it came",
                              "texts held back, handed back as they came")
    lost = sum(1 for _, o, _, _ in pairs if not o)
    removed = [plural(len(inp["segments"]), "line segment", "line segments"),
               plural(len(inp["curves"]), "curve", "curves"),
               plural(len(inp["circles"]), "circle or arc", "circles and arcs"),
               plural(len(inp["points"]), "point", "points"),
               plural(lost, "text", "texts")]
    removed = [r for r in removed if not r.startswith("0 ")]
    lines = ["%s \u2192 %s" % (in_name, out_name), turn,
             "removed from the drawing: " + (", ".join(removed) if removed else "nothing")]

    xs, ys = ([pick[0]], [pick[1]]) if pick else ([], [])
    for s in inp["segments"] + [s for c in inp["curves"] for s in c]:
        xs += [s[0], s[2]]
        ys += [s[1], s[3]]
    for c in inp["circles"]:
        xs += [c[0] - abs(c[2]), c[0] + abs(c[2])]
        ys += [c[1] - abs(c[2]), c[1] + abs(c[2])]
    for p in inp["points"]:
        xs.append(p[0])
        ys.append(p[1])
    for t, s in kept:
        for a in glyph_corners(t, s):
            xs.append(a[0])
            ys.append(a[1])
    for t, after, _, s in pairs:
        for a in glyph_corners(t, s) + (glyph_corners(after, s) if after else []):
            xs.append(a[0])
            ys.append(a[1])
    xs = [v for v in xs if math.isfinite(v)] or [0.0]
    ys = [v for v in ys if math.isfinite(v)] or [0.0]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    span = max(x1 - x0, y1 - y0, 1e-9)
    # Large enough that a text of the median length reads, within bounds.
    lengths = sorted(math.hypot(t[2], t[3]) for t, _, _, _ in pairs + [(t, 0, 0, s) for t, s in kept]
                     if math.hypot(t[2], t[3]) > 0)
    median = lengths[len(lengths) // 2] if lengths else span
    scale = min(max(PANEL / span, READABLE / median), WIDEST / span)
    width = (x1 - x0) * scale + 2 * MARGIN
    # Wide enough for the drawing and for its caption.
    width = max(width, PANEL * 0.6, max(ems(l) for l in lines) * CAPTION_SIZE + 20)
    height = (y1 - y0) * scale + 2 * MARGIN
    ox = left + (width - (x1 - x0) * scale) / 2
    shows = set()

    def at(x, y):
        return (ox + (x - x0) * scale, MARGIN + (y1 - y) * scale)

    e = []
    # What the host removes: every entity it handed over and gets no record of.
    for s in inp["segments"]:
        (a, b), (c, d) = at(s[0], s[1]), at(s[2], s[3])
        e.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" %s/>' % (a, b, c, d, REMOVED))
    for curve in inp["curves"]:
        for s in curve:
            (a, b), (c, d) = at(s[0], s[1]), at(s[2], s[3])
            e.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" %s/>' % (a, b, c, d, REMOVED))
    for c in inp["circles"]:
        e.append('<polyline points="%s" %s/>'
                 % (" ".join("%.2f,%.2f" % at(x, y) for x, y in ellipse(c)), REMOVED))
    for p in inp["points"]:
        a, b = at(p[0], p[1])
        e.append('<circle cx="%.2f" cy="%.2f" r="1.8" %s/>' % (a, b, REMOVED))
    if inp["segments"] or inp["curves"] or inp["circles"] or inp["points"] or lost:
        shows.add("removed")

    # What a label must not cover: the texts' glyphs, the anchors' dots and
    # the labels already drawn.
    taken = []

    def text(t, s, kind, colour):
        """A text on its baseline: after the turn in letters, edged in white
        so that they read where they cross another text; before it as the
        box its letters filled, dashed, for its letters are the same as after
        the turn and would lie under them; held back, or with no record, in
        letters on a dashed baseline."""
        (a, b), (c, d) = at(t[0], t[1]), at(t[0] + t[2], t[1] + t[3])
        length = math.hypot(c - a, d - b)
        if length == 0 or not s:
            e.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="1"/>'
                     % (a, b, c, d, colour))
            return
        # A text too small to read is drawn at the least size, beyond its
        # baseline rather than squeezed onto it.
        size = max(length / max(ems(s), 0.5), SMALLEST)
        angle = math.degrees(math.atan2(d - b, c - a))
        # The letters' em box stands on the baseline, so the baseline cuts none.
        x = a + math.sin(math.radians(angle)) * DESCENT * size
        y = b - math.cos(math.radians(angle)) * DESCENT * size
        corners = box(x, y, size, ems(s) * size, angle)
        taken.append(corners)
        if kind == "before":
            e.append('<polygon class="before" points="%s" stroke="%s" stroke-width="0.8" '
                     'stroke-dasharray="3 2" fill="none"/>'
                     % (" ".join("%.2f,%.2f" % p for p in corners), colour))
            return
        e.append('<line class="%s" x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" '
                 'stroke-width="1"%s/>'
                 % (kind, a, b, c, d, colour, ' stroke-dasharray="5 3"' if kind == "held" else ""))
        halo = (' stroke="#fff" stroke-width="%.1f" stroke-linejoin="round" paint-order="stroke"'
                % min(3.0, size / 6) if kind == "after" else "")
        e.append('<text class="%s" x="%.2f" y="%.2f" font-size="%.1f" fill="%s"%s '
                 'transform="rotate(%.3f %.2f %.2f)">%s</text>'
                 % (kind, x, y, size, colour, halo, angle, x, y, xml.sax.saxutils.escape(s)))

    def arc(before, after, anchor, size):
        """The turn about the anchor: an arc from the text before to the text
        after, with an arrow head at the text after. Returns the anchor, the
        radius, the angle the arc starts at and its sweep."""
        cx, cy = anchors(before)[anchor]
        # From the anchor the text runs along its vector, or back from its end.
        away = -1.0 if anchor == 2 else 1.0
        a0 = math.atan2(away * before[3], away * before[2])
        sweep = turn_of(before, after) or 0.0
        r = max(math.hypot(before[2], before[3]) * (0.5 if anchor == 1 else 0.4), 1e-9)
        steps = max(2, int(abs(sweep) / math.radians(5)) + 1)
        points = [at(cx + r * math.cos(a0 + sweep * k / steps),
                     cy + r * math.sin(a0 + sweep * k / steps)) for k in range(steps + 1)]
        stroke = max(1.2 * size, 0.5)
        line = points
        if sweep:
            # The head, along the arc's tangent at its end, in the turn's
            # direction; the arc stops at the head's back.
            head = max(6.0 * size, 3.0)
            (ex, ey) = points[-1]
            a1 = a0 + sweep
            sign = 1.0 if sweep > 0 else -1.0
            tx, ty = -math.sin(a1) * sign, -math.cos(a1) * sign  # on the page, y down
            nx, ny = -ty, tx
            bx, by = ex - tx * head, ey - ty * head
            line = points[:-1] + [(bx, by)]
        e.append('<polyline points="%s" stroke="%s" stroke-width="%.2f" fill="none"/>'
                 % (" ".join("%.2f,%.2f" % p for p in line), TURN, stroke))
        if sweep:
            e.append('<polygon class="arrow" points="%.2f,%.2f %.2f,%.2f %.2f,%.2f" fill="%s"/>'
                     % (ex, ey, bx + nx * head * 0.45, by + ny * head * 0.45,
                        bx - nx * head * 0.45, by - ny * head * 0.45, TURN))
        return (cx, cy), r, a0, sweep

    many = len(pairs) > MANY
    turns = []
    for t, after, anchor, s in pairs:
        if after:
            text(t, s, "before", "#9a9a9a")
            text(after, s, "after", "#c0392b")
            shows.update(("before", "after"))
        else:
            text(t, s, "held", "#e6a0a0")
    for t, s in kept:
        text(t, s, "held", "#7f7f7f")
        shows.add("kept")
    for t, after, anchor, s in pairs:
        # Marks in proportion to the text, so that they never hide it.
        size = min(1.0, math.hypot(t[2], t[3]) * scale / 60.0)
        for i, (x, y) in enumerate(anchors(t)):
            if many and i != anchor:
                continue
            a, b = at(x, y)
            r = max(3 * size, 0.8)
            e.append('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"><title>%s</title></circle>'
                     % (a, b, r, COLOURS[i], ANCHORS[i]))
            taken.append([(a - r, b - r), (a + r, b - r), (a + r, b + r), (a - r, b + r)])
            shows.add("dot " + ANCHORS[i] if many else "dots")
            if i == anchor and not many:
                e.append('<circle cx="%.2f" cy="%.2f" r="%.2f" stroke="#111" stroke-width="%.2f" '
                         'fill="none"/>' % (a, b, max(7 * size, 2.0), max(1.4 * size, 0.5)))
                shows.add("rings")
        if after and anchor is not None:
            turns.append((arc(t, after, anchor, size), size))
            shows.add("turn")
    if pick:
        a, b = at(pick[0], pick[1])
        e.append('<path d="M%.2f %.2fl10 10m0 -10l-10 10" stroke="#111" stroke-width="1.6"/>'
                 % (a - 5, b - 5))
        shows.add("pick")

    def places(ax, ay, rp, a0, sweep, w, h):
        """Where an angle's label may go, the best first: beside the middle
        of its arc, past its head, before its start, then a little farther
        out. Each is a box whose corner nearest the anchor is about that far
        from it."""
        sign = 1.0 if sweep > 0 else -1.0
        aside = max(math.radians(12), abs(sweep) * 0.3)
        for rho in (1.25 * rp, 1.7 * rp):
            for theta in (a0 + sweep / 2, a0 + sweep + sign * aside, a0 - sign * aside,
                          a0 + sweep + 2 * sign * aside, a0 - 2 * sign * aside):
                ux, uy = math.cos(theta), -math.sin(theta)
                mx, my = ax + ux * (rho + w / 2), ay + uy * (rho + h / 2)
                yield [(mx - w / 2, my - h / 2), (mx + w / 2, my - h / 2),
                       (mx + w / 2, my + h / 2), (mx - w / 2, my + h / 2)]

    def free(corners):
        inside = all(left <= x <= left + width and 0 <= y <= height for x, y in corners)
        return inside and not any(overlap(corners, o, 1.0) for o in taken)

    # Each angle at the first place that covers no text, dot or label and
    # stays in the panel; none where there is no such place.
    for ((cx, cy), r, a0, sweep), size in turns:
        if not sweep:
            continue
        label = signed(sweep)
        fs = max(11 * size, SMALLEST)
        ax, ay = at(cx, cy)
        corners = next((c for c in places(ax, ay, r * scale, a0, sweep, ems(label) * fs,
                                          (ASCENT + DESCENT) * fs) if free(c)), None)
        if corners is None:
            shows.add("angle left out")
            continue
        taken.append(corners)
        (lx, top), (rx, _) = corners[0], corners[1]
        e.append('<text class="angle" x="%.2f" y="%.2f" font-size="%.1f" fill="%s" '
                 'text-anchor="middle" stroke="#fff" stroke-width="2.5" stroke-linejoin="round" '
                 'paint-order="stroke">%s</text>'
                 % ((lx + rx) / 2, top + ASCENT * fs, fs, TURN, label))
        shows.add("angle")

    return e, lines, width, height, shows


def legend(shows):
    """The legend's entries for what the picture shows, and only that."""
    items = []
    if "before" in shows:
        items.append("grey, dashed: the box of each text before the turn; red: the text after it")
    if "turn" in shows:
        item = "orange: the turn, an arrow about the anchor from the text before to the text after"
        if "angle" in shows:
            # No line breaks between a sign and its word.
            item += (", with its angle (+\u00a0anticlockwise, %s\u00a0clockwise)" % MINUS
                     + (" where that covers no label or text" if "angle left out" in shows else ""))
        items.append(item)
    if "pick" in shows:
        items.append("cross: the pick")
    if "dots" in shows:
        named = ["%s (%s)" % pair for pair in zip(ANCHORS, COLOUR_NAMES)]
        items.append("dots: the %s, %s and %s anchors" % tuple(named)
                     + ("; ringed: the one it turned about" if "rings" in shows else ""))
    kinds = ["the %s (%s)" % (n, c) for n, c in zip(ANCHORS, COLOUR_NAMES) if "dot " + n in shows]
    if kinds:
        items.append("dot: the anchor each text turned about, "
                     + (", ".join(kinds[:-1]) + " or " + kinds[-1] if len(kinds) > 1
                        else kinds[0]))
    if "kept" in shows:
        items.append("grey letters on a dashed baseline: a text held back, which the filter hands "
                     "back as it came and the drawing keeps")
    if "removed" in shows:
        items.append("light red, dotted: what the host removes from the drawing, for the file "
                     "it reads back has no record of it")
    return items


def picture(files):
    panels, left, shows = [], 0.0, set()
    for i in range(0, len(files), 2):
        inp, out = read_exchange(files[i]), read_exchange(files[i + 1])
        e, lines, w, h, s = panel(inp, out, os.path.basename(files[i]),
                                  os.path.basename(files[i + 1]), left)
        panels.append((e, lines, left, w, h))
        shows |= s
        left += w
    # Every caption on one line with the others, below the tallest drawing.
    height = max(p[4] for p in panels)
    elements = []
    for e, lines, x, w, _ in panels:
        elements += e
        for i, line in enumerate(lines):
            elements.append('<text class="caption" x="%.2f" y="%.2f" font-size="%g" fill="#333" '
                            'text-anchor="middle">%s</text>'
                            % (x + w / 2, height + 14 + 14 * i, CAPTION_SIZE,
                               xml.sax.saxutils.escape(line)))
    height += CAPTION + 14
    left = max(left, 560.0)
    # The entries, as many words to a line as fit the picture's width.
    rows, row = [], ""
    for word in "; ".join(legend(shows)).split(" "):
        joined = row + " " + word if row else word
        if row and ems(joined) * 10 > left - 20:
            rows.append(row)
            joined = word
        row = joined
    rows += [row] if row else []
    for i, line in enumerate(rows):
        elements.append('<text class="legend" x="%.2f" y="%.2f" font-size="10" fill="#555" '
                        'text-anchor="middle">%s</text>' % (left / 2, height + 12 + 12 * i, line))
    height += 12 * len(rows) + 8
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%.0f" '
            'viewBox="0 0 %.2f %.2f" font-family="%s">\n'
            '<rect width="100%%" height="100%%" fill="#fff"/>\n' % (left, height, left, height,
                                                                 FONTS))
    return head + "\n".join(elements) + "\n</svg>\n"


def main(argv):
    out = None
    args = argv[1:]
    if len(args) >= 2 and args[0] == "-o":
        out, args = args[1], args[2:]
    if not args or len(args) % 2 != 0:
        sys.stderr.write("usage: picture.py [-o PICTURE.svg] IN OUT [IN OUT ...]\n")
        return 2
    try:
        svg = picture(args)
    except NotExchange as e:
        sys.stderr.write("picture: %s\n" % e)
        return 1
    if out is None:
        sys.stdout.write(svg)
    else:
        with open(out, "w", encoding="utf-8", newline="\n") as f:
            f.write(svg)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
