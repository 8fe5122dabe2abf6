#!/usr/bin/env python3
"""A picture of a run: the exchange file as the host wrote it and as the
filter handed it back, drawn together as one SVG file.

    tools/picture.py [-o PICTURE.svg] IN OUT [IN OUT ...]

Each pair of files is one panel, side by side. What the host removes from
the drawing, every entity of the selection that is not handed back (line
segments, curves, circles and arcs, points, texts held back), is drawn
dotted in light red, and the caption counts it by kind. Each text before the
turn is dashed and grey along its baseline, and after it in colour; the pick,
where the file has a pick record, is a cross; the three anchors of each text
are dots, the one it turned about ringed, and an arc about that anchor runs
from the text before to the text after, with the angle. A panel is sized to
its drawing, up to a width a browser shows whole, and every mark to the text
it belongs to; no text is drawn under 10 px; where texts are many, only the
anchor each turned about is marked and the caption counts them. The y axis
points up, as in the CAD program. Only the records it draws are read.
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
FONTS = "'Noto Sans CJK JP', 'Yu Gothic', 'Meiryo', 'Hiragino Sans', 'IPAexGothic', sans-serif"
ANCHORS = ("start", "middle", "end")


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
                drawing["texts"].append((v, rec[quote + 1:] if quote >= 0 else ""))
    nonblank = sum(1 for l in lines if l.strip())
    if nonblank == 0 or known * 2 < nonblank:
        raise NotExchange("%s is not an exchange file" % path)
    return drawing


def anchors(t):
    (x, y, dx, dy) = t
    return [(x, y), (x + dx / 2, y + dy / 2), (x + dx, y + dy)]


def turned_about(before, after):
    """The anchor that kept its place: the one nearest its old place."""
    old = anchors(before)
    new = anchors(after)
    return min(range(3), key=lambda i: math.hypot(old[i][0] - new[i][0], old[i][1] - new[i][1]))


def turn_degrees(pairs):
    for before, after, anchor in pairs:
        if math.hypot(before[2], before[3]) > 0:
            d = math.degrees(math.atan2(after[3], after[2]) - math.atan2(before[3], before[2]))
            d = (d + 180.0) % 360.0 - 180.0
            return -d if anchor == 2 else d
    return None


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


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


def panel(inp, out, in_name, out_name, left):
    """One panel's SVG elements, its caption lines, its width and its height."""
    pick = inp["pick"]
    # The filter writes the texts it turns in the input's order.
    pairs = []
    outs = list(out["texts"])
    for (t, s) in inp["texts"]:
        k = next((i for i, (_, o) in enumerate(outs) if o == s), None)
        if k is not None:
            after = outs.pop(k)[0]
            pairs.append((t, after, turned_about(t, after), s))
        else:
            pairs.append((t, None, None, s))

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
    for t, after, _, _ in pairs:
        for a in anchors(t) + (anchors(after) if after else []):
            xs.append(a[0])
            ys.append(a[1])
    xs = [v for v in xs if math.isfinite(v)] or [0.0]
    ys = [v for v in ys if math.isfinite(v)] or [0.0]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    span = max(x1 - x0, y1 - y0, 1e-9)
    # Large enough that a text of the median length reads, within bounds.
    lengths = sorted(math.hypot(t[2], t[3]) for t, _, _, _ in pairs if math.hypot(t[2], t[3]) > 0)
    median = lengths[len(lengths) // 2] if lengths else span
    scale = min(max(PANEL / span, READABLE / median), WIDEST / span)
    width = (x1 - x0) * scale + 2 * MARGIN
    width = max(width, PANEL * 0.6)
    height = (y1 - y0) * scale + 2 * MARGIN
    ox = left + (width - (x1 - x0) * scale) / 2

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

    def baseline(t, s, style, colour):
        (a, b), (c, d) = at(t[0], t[1]), at(t[0] + t[2], t[1] + t[3])
        e.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="1.4"%s/>'
                 % (a, b, c, d, colour, style))
        length = math.hypot(c - a, d - b)
        if length > 0 and s:
            # Full-width characters take one em, the others about half of one.
            ems = sum(1.0 if ord(ch) > 0x7F and not 0xFF61 <= ord(ch) <= 0xFF9F else 0.55
                      for ch in s)
            size = min(length / max(ems, 1.0) * 0.5, 24.0)
            # A text too small to read is drawn at the least size, beyond its
            # baseline rather than squeezed onto it.
            fit = ('textLength="%.2f" lengthAdjust="spacingAndGlyphs" ' % length
                   if size >= SMALLEST else "")
            angle = math.degrees(math.atan2(d - b, c - a))
            e.append('<text x="%.2f" y="%.2f" font-size="%.1f" fill="%s" %s'
                     'transform="rotate(%.3f %.2f %.2f)">%s</text>'
                     % (a, b - 3, max(size, SMALLEST), colour, fit, angle, a, b,
                        xml.sax.saxutils.escape(s)))

    def arc(before, after, anchor, size):
        """The turn about the anchor: an arc from the text before to the text
        after, a quarter of the text's length away, and its angle beside it."""
        cx, cy = anchors(before)[anchor]
        # From the anchor the text runs along its vector, or back from its end.
        away = -1.0 if anchor == 2 else 1.0
        a0 = math.atan2(away * before[3], away * before[2])
        a1 = math.atan2(away * after[3], away * after[2])
        sweep = (a1 - a0 + math.pi) % (2 * math.pi) - math.pi
        r = max(math.hypot(before[2], before[3]) * (0.5 if anchor == 1 else 0.4), 1e-9)
        steps = max(2, int(abs(sweep) / math.radians(5)) + 1)
        points = [at(cx + r * math.cos(a0 + sweep * k / steps),
                     cy + r * math.sin(a0 + sweep * k / steps)) for k in range(steps + 1)]
        out = ['<polyline points="%s" stroke="#e67e22" stroke-width="%.2f" fill="none"/>'
               % (" ".join("%.2f,%.2f" % p for p in points), max(1.2 * size, 0.5))]
        if abs(sweep) > 0:
            mid = a0 + sweep / 2
            lx, ly = at(cx + 1.25 * r * math.cos(mid), cy + 1.25 * r * math.sin(mid))
            out.append('<text x="%.2f" y="%.2f" font-size="%.1f" fill="#e67e22" '
                       'text-anchor="middle" dominant-baseline="middle">%s\u00b0</text>'
                       % (lx, ly, max(11 * size, SMALLEST), fmt(math.degrees(abs(sweep)))))
        return out

    many = len(pairs) > MANY
    colours = ("#2e86c1", "#27ae60", "#8e44ad")
    for t, after, anchor, s in pairs:
        baseline(t, s, ' stroke-dasharray="5 3"', "#9a9a9a" if after else "#e6a0a0")
        if after:
            baseline(after, s, "", "#c0392b")
        # Marks in proportion to the text, so that they never hide it.
        size = min(1.0, math.hypot(t[2], t[3]) * scale / 60.0)
        for i, (x, y) in enumerate(anchors(t)):
            if many and i != anchor:
                continue
            a, b = at(x, y)
            e.append('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"><title>%s</title></circle>'
                     % (a, b, max(3 * size, 0.8), colours[i], ANCHORS[i]))
            if i == anchor and not many:
                e.append('<circle cx="%.2f" cy="%.2f" r="%.2f" stroke="#111" stroke-width="%.2f" '
                         'fill="none"/>' % (a, b, max(7 * size, 2.0), max(1.4 * size, 0.5)))
        if after and anchor is not None:
            e += arc(t, after, anchor, size)
    if pick:
        a, b = at(pick[0], pick[1])
        e.append('<path d="M%.2f %.2fl10 10m0 -10l-10 10" stroke="#111" stroke-width="1.6"/>'
                 % (a - 5, b - 5))

    deg = turn_degrees([(t, o, k) for t, o, k, _ in pairs if o])
    turn = "turned by %s\u00b0" % fmt(deg) if deg is not None else "no text turned"
    counts = [sum(1 for _, o, k, _ in pairs if o and k == i) for i in range(3)]
    about = ", ".join("%d about the %s" % (n, ANCHORS[i]) for i, n in enumerate(counts) if n)
    held = sum(1 for _, o, _, _ in pairs if not o)
    removed = [plural(len(inp["segments"]), "line segment", "line segments"),
               plural(len(inp["curves"]), "curve", "curves"),
               plural(len(inp["circles"]), "circle or arc", "circles and arcs"),
               plural(len(inp["points"]), "point", "points"),
               plural(held, "text held back", "texts held back")]
    removed = [r for r in removed if not r.startswith("0 ")]
    lines = ["%s \u2192 %s" % (in_name, out_name), turn + (": " + about if about else ""),
             "removed from the drawing: " + (", ".join(removed) if removed else "nothing")]
    return e, lines, width, height


def picture(files):
    panels, left = [], 0.0
    for i in range(0, len(files), 2):
        inp, out = read_exchange(files[i]), read_exchange(files[i + 1])
        e, lines, w, h = panel(inp, out, os.path.basename(files[i]),
                               os.path.basename(files[i + 1]), left)
        panels.append((e, lines, left, w, h))
        left += w
    # Every caption on one line with the others, below the tallest drawing.
    height = max(p[4] for p in panels)
    elements = []
    for e, lines, x, w, _ in panels:
        elements += e
        for i, line in enumerate(lines):
            elements.append('<text x="%.2f" y="%.2f" font-size="11" fill="#333" '
                            'text-anchor="middle">%s</text>'
                            % (x + w / 2, height + 14 + 14 * i, xml.sax.saxutils.escape(line)))
    height += CAPTION + 14
    left = max(left, 560.0)
    legend = ("grey, dashed: each text before the turn; red: after it; orange: the turn, with its "
              "angle; cross: the pick",
              "dots: the start (blue), middle (green) and end (purple) anchors; ringed: the one "
              "it turned about",
              "light red, dotted: what the host removes from the drawing, for the file it reads "
              "back has no record of it")
    for i, line in enumerate(legend):
        elements.append('<text x="%.2f" y="%.2f" font-size="10" fill="#555" '
                        'text-anchor="middle">%s</text>' % (left / 2, height + 12 + 12 * i, line))
    height += 44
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
