#!/usr/bin/env python3
"""The pictures of runs: docs/turn.svg is what its command makes now, it is
well-formed SVG that holds the sample's Japanese text, and a file that is not
an exchange file gets one line of error and a failing status; in turn.svg and
in a crowded selection turned by the filter, no angle covers a label or a
text, every turn shows its direction, the legend names only what the picture
shows, and the letters stand on their baselines at the font's own width.

    tests/picture_test.py FILTER
"""

import math
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tools"))
import picture  # noqa: E402  (the font's widths and em box)

FILTER = None
SVG = "{http://www.w3.org/2000/svg}"

# Texts close together as a floor plan at 1:100 has them, with no pick, so
# that each turns about the anchor nearest the origin: a stack of a room's
# name, area and ceiling height and two rows of dimensions, turning about
# their ends; upright dimensions turning about their starts; grid bubbles in
# a row, one turning about its middle.
CROWDED = [
    'ch -3600 2200 900 0 "倉庫①',
    'ch -3650 1910 1000 0 "(2.48㎡)',
    'ch -3600 1520 875 0 "ch=2500',
    'ch -3400 6000 750 0 "1,365',
    'ch -3200 5320 750 0 "1,820',
    'ch -1500 5320 750 0 "1,820',
    'cs -7000 1800 0 750 "1,820',
    'cs -7000 -100 0 750 "2,000',
    'cs -6100 400 0 750 "1,000',
    'ch -4000 8300 400 0 "X1',
    'ch -200 8300 400 0 "X2',
    'ch 3300 8300 400 0 "X3',
    'ch 4200 8300 400 0 "X4',
    'ch 500 1600 900 0 "事務室',
]


def exchange(texts):
    lines = ["# crowded", "lg0", "ly0", "lt1", "lc2", "cn3", "hq"] + texts
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def turned(tmp, name, texts):
    """The picture of the filter's run at /p30 on the texts, and the run's
    files, IN and OUT."""
    work = os.path.join(tmp, name)
    os.mkdir(work)
    with open(os.path.join(work, "jwc_temp.txt"), "wb") as f:
        f.write(exchange(texts))
    subprocess.run([FILTER, "/p30"], cwd=work, check=True, stdout=subprocess.DEVNULL)
    inp, out = os.path.join(work, "in.txt"), os.path.join(work, "JWC_TEMP.TXT")
    with open(inp, "wb") as f:
        f.write(exchange(texts))
    svg = os.path.join(work, "picture.svg")
    subprocess.run([sys.executable, os.path.join(TOP, "tools", "picture.py"), "-o", svg, inp, out],
                   check=True)
    return ET.parse(svg).getroot(), inp, out


def text_box(t):
    """The corners of a text element's em box, on the page."""
    s = "".join(t.itertext())
    x, y, size = float(t.get("x")), float(t.get("y")), float(t.get("font-size"))
    width = picture.ems(s) * size
    if t.get("text-anchor") == "middle":
        x -= width / 2
    angle, cx, cy = 0.0, x, y
    m = re.fullmatch(r"rotate\(([-\d.]+) ([-\d.]+) ([-\d.]+)\)", t.get("transform") or "")
    if m:
        angle, cx, cy = (float(v) for v in m.groups())
    a = math.radians(angle)
    corners = [(x, y + picture.DESCENT * size), (x + width, y + picture.DESCENT * size),
               (x + width, y - picture.ASCENT * size), (x, y - picture.ASCENT * size)]
    return [(cx + (u - cx) * math.cos(a) - (v - cy) * math.sin(a),
             cy + (u - cx) * math.sin(a) + (v - cy) * math.cos(a)) for u, v in corners]


def boxes(root):
    """Every label's and text's box, by its class: a text after the turn or
    held back in letters, a text before it as the box its letters filled."""
    found = []
    for t in root.iter(SVG + "text"):
        found.append((t.get("class"), "".join(t.itertext()), text_box(t)))
    for p in root.iter(SVG + "polygon"):
        if p.get("class") == "before":
            corners = [tuple(float(v) for v in xy.split(",")) for xy in p.get("points").split()]
            found.append(("before", "", corners))
    return found


def overlap(p, q):
    """Whether two convex polygons share some area, more than a hundredth of
    a pixel deep."""
    for poly in (p, q):
        for i in range(len(poly)):
            (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
            nx, ny = y1 - y2, x2 - x1
            n = math.hypot(nx, ny)
            if n == 0:
                continue
            pa = [(nx * x + ny * y) / n for x, y in p]
            qa = [(nx * x + ny * y) / n for x, y in q]
            if max(pa) <= min(qa) + 0.01 or max(qa) <= min(pa) + 0.01:
                return False
    return True


def on_segment(p, a, b, tolerance=0.5):
    (px, py), (ax, ay), (bx, by) = p, a, b
    length = math.hypot(bx - ax, by - ay)
    k = max(0.0, min(1.0, ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / length ** 2))
    return math.hypot(px - ax - k * (bx - ax), py - ay - k * (by - ay)) <= tolerance


def kept_anchor(before, after):
    """Which anchor of a text the filter kept in its place (0 start, 1
    middle, 2 end), from the two records."""
    def anchors(v):
        return [(v[0] + k * v[2] / 2, v[1] + k * v[3] / 2) for k in range(3)]
    return min(range(3), key=lambda k: math.dist(anchors(before)[k], anchors(after)[k]))


def records(path):
    with open(path, "rb") as f:
        lines = f.read().decode("cp932").split("\r\n")
    return [[float(v) for v in l[2:l.index('"')].split()] for l in lines
            if l[:2] in ("ch", "cs")]


class Picture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.crowded = turned(cls.tmp.name, "crowded", CROWDED)
        cls.pictures = {
            "turn.svg": ET.parse(os.path.join(TOP, "docs", "turn.svg")).getroot(),
            "crowded": cls.crowded[0],
            # Few enough texts that every anchor is marked and ringed.
            "crowded, every mark": turned(cls.tmp.name, "few", CROWDED[:9])[0],
        }

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def remade(self, tmp):
        path = os.path.join(tmp, "turn.svg")
        subprocess.run([os.path.join(TOP, "tools", "turn_picture.sh"), FILTER, path], check=True)
        with open(path, "rb") as f:
            return f.read()

    def test_is_what_the_command_makes(self):
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(TOP, "docs", "turn.svg"), "rb") as f:
                self.assertEqual(self.remade(tmp), f.read(),
                                 "docs/turn.svg is stale: cmake --build build --target picture")

    def test_is_svg_with_the_samples_text(self):
        root = self.pictures["turn.svg"]
        self.assertEqual(root.tag, SVG + "svg")
        with open(os.path.join(TOP, "samples", "turn-start.txt"), "rb") as f:
            text = f.read().decode("cp932").split('"')[-1].strip()
        texts = ["".join(t.itertext()) for t in root.iter(SVG + "text")]
        # After the turn, in each of the three panels.
        self.assertEqual(texts.count(text), 3, texts)

    def test_no_angle_covers_a_label_or_a_text(self):
        for name, root in self.pictures.items():
            with self.subTest(name):
                found = boxes(root)
                angles = [b for b in found if b[0] == "angle"]
                self.assertTrue(angles, "no angle drawn at all")
                for _, label, corners in angles:
                    for kind, s, other in found:
                        if other is not corners and overlap(corners, other):
                            self.fail("%s covers %s %s" % (label, kind, s))

    def test_every_turn_shows_its_direction(self):
        for name, root in self.pictures.items():
            with self.subTest(name):
                after = [((float(l.get("x1")), float(l.get("y1"))),
                          (float(l.get("x2")), float(l.get("y2"))))
                         for l in root.iter(SVG + "line") if l.get("class") == "after"]
                arrows = [p for p in root.iter(SVG + "polygon") if p.get("class") == "arrow"]
                self.assertEqual(len(arrows), len(after))
                # An arrow points at the text after the turn: its tip is on
                # that text's baseline.
                for p in arrows:
                    tip = tuple(float(v) for v in p.get("points").split()[0].split(","))
                    self.assertTrue(any(on_segment(tip, a, b) for a, b in after), tip)

    def test_captions_sign_the_angle_by_the_way_each_text_turned(self):
        # Turned about its end, a text turns clockwise; about its start or
        # middle, anticlockwise.
        captions = [" ".join(t.itertext()) for t in self.pictures["turn.svg"].iter(SVG + "text")
                    if t.get("class") == "caption"]
        for anchor, sign in (("start", "+30\u00b0 (anticlockwise)"),
                             ("middle", "+30\u00b0 (anticlockwise)"),
                             ("end", "\u221230\u00b0 (clockwise)")):
            self.assertIn("turned %s: 1 about the %s" % (sign, anchor), captions)
        root, inp, out = self.crowded
        kept = [kept_anchor(b, a) for b, a in zip(records(inp), records(out))]
        self.assertEqual(len(kept), len(CROWDED))
        # The fixture's own doing: some texts turn each way.
        self.assertTrue(0 < kept.count(2) < len(kept), kept)
        caption = [" ".join(t.itertext()) for t in root.iter(SVG + "text")
                   if t.get("class") == "caption"][1]
        self.assertIn("\u221230\u00b0 (clockwise): %d about the end" % kept.count(2), caption)
        self.assertIn("+30\u00b0 (anticlockwise): %d about the start" % kept.count(0), caption)

    def test_legend_names_only_what_the_picture_shows(self):
        cases = (("turn.svg", ("cross: the pick", "ringed"), ("removes",)),
                 ("crowded", ("dot: the anchor each text turned about",),
                  ("pick", "ringed", "removes")),
                 ("crowded, every mark", ("ringed",), ("pick", "removes")))
        for name, shown, not_shown in cases:
            with self.subTest(name):
                legend = " ".join("".join(t.itertext())
                                  for t in self.pictures[name].iter(SVG + "text")
                                  if t.get("class") == "legend")
                for words in shown:
                    self.assertIn(words, legend)
                for words in not_shown:
                    self.assertNotIn(words, legend)

    def test_letters_stand_on_their_baseline_at_the_fonts_own_width(self):
        for name, root in self.pictures.items():
            with self.subTest(name):
                self.assertFalse([t for t in root.iter(SVG + "text") if t.get("textLength")])
                lines = [((float(l.get("x1")), float(l.get("y1"))),
                          (float(l.get("x2")), float(l.get("y2"))))
                         for l in root.iter(SVG + "line")]
                for t in root.iter(SVG + "text"):
                    if t.get("class") != "after":
                        continue
                    foot = text_box(t)[:2]
                    # The foot of the em box is the baseline: the letters
                    # fill it, end to end, and none reaches below it; a text
                    # drawn at the least size runs on beyond it.
                    ends = 2 if float(t.get("font-size")) > picture.SMALLEST else 1
                    self.assertTrue(any(all(math.dist(foot[k], line[k]) < 0.5 for k in range(ends))
                                        for line in lines), "".join(t.itertext()))

    def test_a_text_held_back_is_drawn_as_kept(self):
        # After two pick records the filter hands a text back as it came:
        # the drawing keeps it, so it is not counted as removed. (It was
        # drawn and counted as removed when held-back texts had no record.)
        root = turned(self.tmp.name, "held", ['ch 0 0 900 0 "turned', "hp1 0 0", "hp1ch 0 0",
                                              'ch 0 500 900 0 "held back'])[0]
        texts = {"".join(t.itertext()): t.get("class") for t in root.iter(SVG + "text")}
        self.assertEqual(texts.get("turned"), "after")
        self.assertEqual(texts.get("held back"), "held")
        caption = [" ".join(t.itertext()) for t in root.iter(SVG + "text")
                   if t.get("class") == "caption"]
        self.assertIn("turned +30\u00b0 (anticlockwise): 1 about the start; "
                      "1 text held back, handed back as it came", caption)
        self.assertIn("removed from the drawing: nothing", caption)
        legend = " ".join("".join(t.itertext()) for t in root.iter(SVG + "text")
                          if t.get("class") == "legend")
        self.assertIn("a text held back, which the filter hands back as it came", legend)
        self.assertNotIn("removes", legend)

    def test_refuses_what_is_not_an_exchange_file(self):
        with tempfile.TemporaryDirectory() as tmp:
            png = os.path.join(tmp, "photo.png")
            with open(png, "wb") as f:
                f.write(b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR")
            prose = os.path.join(tmp, "notes.txt")
            with open(prose, "w") as f:
                f.write("Dear reader,\nThese are notes.\n")
            sample = os.path.join(TOP, "samples", "turn-start.txt")
            for args in ([png, sample], [sample, prose], [sample, os.path.join(tmp, "none")]):
                r = subprocess.run([sys.executable, os.path.join(TOP, "tools", "picture.py")] + args,
                                   capture_output=True, text=True)
                self.assertNotEqual(r.returncode, 0, args)
                self.assertEqual(r.stdout, "", args)
                self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
                self.assertTrue(r.stderr.startswith("picture: "), r.stderr)


if __name__ == "__main__":
    FILTER = os.path.abspath(sys.argv.pop(1))
    unittest.main()
