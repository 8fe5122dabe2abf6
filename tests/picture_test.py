#!/usr/bin/env python3
"""The picture of three turns: docs/turn.svg is what its command makes now,
it is well-formed SVG that holds the sample's Japanese text, and a file that
is not an exchange file gets one line of error and a failing status.

    tests/picture_test.py FILTER
"""

import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FILTER = None
SVG = "{http://www.w3.org/2000/svg}"


class Picture(unittest.TestCase):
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
        root = ET.parse(os.path.join(TOP, "docs", "turn.svg")).getroot()
        self.assertEqual(root.tag, SVG + "svg")
        with open(os.path.join(TOP, "samples", "turn-start.txt"), "rb") as f:
            text = f.read().decode("cp932").split('"')[-1].strip()
        texts = ["".join(t.itertext()) for t in root.iter(SVG + "text")]
        # Before and after the turn, in each of the three panels.
        self.assertEqual(texts.count(text), 6, texts)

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
