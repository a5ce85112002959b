#!/usr/bin/env python3
"""The build step that draws the pictures (qml/tools/gen_assets.py) against the real tree and
against small trees made here: every name the QML uses is drawn, a name without a manifest line
or an icon the set lacks stops the build naming it, bad names and colour literals are refused.

usage: tst_artwork_manifest.py BUILT_ASSET_DIR -- GEN_ASSETS_COMMAND...
BUILT_ASSET_DIR is the build's own asset folder (its Kesl2Assets.qrc and referenced_assets.txt);
the command is the build's (python3 gen_assets.py --manifest ... --icons ... --palette ... --rsvg ...).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

BUILT = None
COMMAND = []
FONT_DIRS = ["/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF", "/usr/share/fonts-droid-fallback/truetype"]


def option(name):
    return COMMAND[COMMAND.index(name) + 1]


def source_root():
    # the folder holding Kesl2/: next to the manifest's folder
    return os.path.dirname(os.path.dirname(os.path.abspath(option("--manifest"))))


def gen_module():
    sys.path.insert(0, os.path.dirname(COMMAND[1]))
    import gen_assets
    return gen_assets


def run(root, out, manifest=None, palette=None):
    cmd = list(COMMAND)
    if manifest is not None:
        cmd[cmd.index("--manifest") + 1] = manifest
    if palette is not None:
        cmd[cmd.index("--palette") + 1] = palette
    p = subprocess.run(cmd + [root, out] + FONT_DIRS, capture_output=True, text=True, timeout=300)
    return p.returncode, p.stdout + p.stderr


def qrc_entries(path):
    return {f.get("alias"): f.text for f in ET.parse(path).getroot().iter("file")}


def distinct_colours(png):
    w, h, rows = gen_module().png_rgba(png)
    return {bytes(row[i:i + 4]) for row in rows for i in range(0, w * 4, 4)}, w, h


class SmallTree:
    """A resource tree of one document naming the given pictures, and a manifest of the given lines."""

    def __init__(self, names, lines):
        self.dir = tempfile.mkdtemp(prefix="kesl-art-")
        os.makedirs(os.path.join(self.dir, "Kesl2"))
        with open(os.path.join(self.dir, "Kesl2", "Doc.qml"), "w") as f:
            f.write("import QtQuick 2.15\nItem {\n")
            for i, n in enumerate(names):
                f.write('    property url p%d: "img/%s"\n' % (i, n))
            f.write("}\n")
        self.manifest = os.path.join(self.dir, "manifest.txt")
        with open(self.manifest, "w") as f:
            f.write("\n".join(lines) + "\n")
        self.out = os.path.join(self.dir, "out")

    def run(self, palette=None):
        return run(self.dir, self.out, self.manifest, palette)

    def drawn(self, name):
        with open(os.path.join(self.out, "art", name), "rb") as f:
            return f.read()

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class RealTree(unittest.TestCase):
    def test_every_name_the_qml_uses_is_in_the_build_resources(self):
        with open(os.path.join(BUILT, "referenced_assets.txt")) as f:
            refs = f.read().split()
        images = [r for r in refs if r.endswith((".svg", ".png", ".gif"))]
        self.assertGreater(len(images), 250, "the list of named pictures is short")
        entries = qrc_entries(os.path.join(BUILT, "Kesl2Assets.qrc"))
        for ref in images:
            self.assertIn(ref, entries, ref)
            with open(entries[ref], "rb") as f:
                data = f.read()
            if ref.endswith(".svg"):
                root = ET.fromstring(data)
                self.assertTrue(root.tag.endswith("svg"), ref)
                # drawn from the set: a path, line or shape, or a caption; no placeholder square alone
                shapes = [e for e in root.iter() if e.tag.split("}")[-1] in ("path", "circle", "line", "polyline",
                                                                              "polygon", "ellipse", "text")]
                self.assertTrue(shapes, ref + " has no drawing")
            elif ref.endswith(".png"):
                self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n", ref)
                colours, _, _ = distinct_colours(data)
                self.assertGreaterEqual(len(colours), 2, ref + " is one flat fill")
            else:
                self.assertEqual(data[:6], b"GIF89a", ref)

    def test_captions_fit_their_pictures(self):
        # each captioned picture drawn again on a canvas three times as wide, itself in the middle:
        # nothing of its caption may fall in the outer thirds (a caption wider than its picture is
        # cut at both ends where it shows)
        rsvg = option("--rsvg") if "--rsvg" in COMMAND else "rsvg-convert"
        entries = qrc_entries(os.path.join(BUILT, "Kesl2Assets.qrc"))
        captioned = 0
        tmp = tempfile.mkdtemp(prefix="kesl-art-")
        try:
            for ref, path in sorted(entries.items()):
                if not ref.endswith(".svg"):
                    continue
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                if "<text" not in text:
                    continue
                captioned += 1
                root = ET.fromstring(text)
                w, h = int(float(root.get("width"))), int(float(root.get("height")))
                wider = re.sub(r'<svg ([^>]*)width="[^"]*" height="[^"]*" viewBox="[^"]*"',
                               r'<svg \1width="%d" height="%d" viewBox="%d 0 %d %d"' % (3 * w, h, -w, 3 * w, h), text, 1)
                src = os.path.join(tmp, "wide.svg")
                with open(src, "w", encoding="utf-8") as f:
                    f.write(wider)
                dst = os.path.join(tmp, "wide.png")
                subprocess.run([rsvg, "-w", str(3 * w), "-h", str(h), "-f", "png", "-o", dst, src], check=True)
                with open(dst, "rb") as f:
                    pw, ph, rows = gen_module().png_rgba(f.read())
                outside = [x for row in rows for x in range(pw) if (x < w or x >= 2 * w) and row[x * 4 + 3] > 0]
                with self.subTest(picture=ref):
                    self.assertTrue(not outside, "%s: its caption runs %d px past its sides"
                                     % (ref, max(w - min(outside), max(outside) - 2 * w + 1) if outside else 0))
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
        self.assertGreater(captioned, 10, "few captioned pictures")

    def test_launcher_pictures_are_drawn_in_the_accent_alone(self):
        # the launcher's tiles are one family: outlines in the accent, no filled badge of another colour
        with open(option("--palette")) as f:
            accent = re.search(r'property color accent: "(#[0-9a-f]{6})"', f.read()).group(1)
        entries = qrc_entries(os.path.join(BUILT, "Kesl2Assets.qrc"))
        launcher = sorted(r for r in entries if re.match(r"Kesl2/img/icon_launcher_\w+\.svg$", r))
        self.assertGreater(len(launcher), 10)
        for ref in launcher:
            with open(entries[ref], encoding="utf-8") as f:
                colours = set(re.findall(r"#[0-9a-fA-F]{6}\b", f.read()))
            self.assertEqual(colours, {accent}, ref)

    def test_removing_a_line_stops_the_build_naming_the_pictures(self):
        tmp = tempfile.mkdtemp(prefix="kesl-art-")
        try:
            manifest = os.path.join(tmp, "manifest.txt")
            dropped = ("btn_window_close.svg", "btn_scrollbar_leftward.png")
            with open(option("--manifest")) as f, open(manifest, "w") as out:
                for line in f:
                    if line.split()[:1] and line.split()[0] in dropped:
                        continue
                    out.write(line)
            rc, text = run(source_root(), os.path.join(tmp, "out"), manifest)
            self.assertNotEqual(rc, 0, text)
            self.assertIn("2 image name(s) the QML uses have no line", text)
            for n in dropped:
                self.assertIn(n, text)
            self.assertFalse(os.path.exists(os.path.join(tmp, "out", "Kesl2Assets.qrc")))
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


class SmallTrees(unittest.TestCase):
    def check_fails(self, names, lines, *expected):
        t = SmallTree(names, lines)
        try:
            rc, text = t.run()
            self.assertNotEqual(rc, 0, text)
            for e in expected:
                self.assertIn(e, text)
        finally:
            t.close()

    def test_an_icon_the_set_lacks_is_named(self):
        self.check_fails(["a.svg"], ["a.svg  no-such-icon-here  iconColor.normal  24"],
                         "a.svg (line 1): no-such-icon-here")
        self.check_fails(["a.svg"], ["a.svg  eye  iconColor.normal  24  badge=no-such-badge:iconColor.ok"],
                         "no-such-badge")

    def test_bad_names_are_refused(self):
        for line in ['"a b.svg"  eye  iconColor.normal  24', "../a.svg  eye  iconColor.normal  24",
                     "x/../../a.svg  eye  iconColor.normal  24", "a.svg = ../b.svg"]:
            with self.subTest(line=line):
                self.check_fails(["a.svg"], [line], "refused image name")
        # a document naming a picture with a space in it
        self.check_fails(["my picture.svg"], ["a.svg  eye  iconColor.normal  24"], "may not hold spaces")

    def test_colours_are_named_colours_of_the_program(self):
        for colour, message in [("#ff0000", "colour literal"), ("red", "colour literal"),
                                ("iconColor.noSuch", "no colour of GlobalProperty.qml")]:
            with self.subTest(colour=colour):
                self.check_fails(["a.svg"], ["a.svg  eye  %s  24" % colour], message)
        self.check_fails(["a.svg"], ["a.svg  eye  iconColor.normal  24  bg=circle:#000000"], "colour literal")

    def test_pictures_follow_the_palette(self):
        t = SmallTree(["a.svg", "b.svg"], ["a.svg  eye  iconColor.accent  24", "b.svg = a.svg"])
        try:
            palette = os.path.join(t.dir, "GlobalProperty.qml")
            with open(option("--palette")) as f:
                text = f.read()
            accent = re.search(r'property color accent: "(#[0-9a-f]{6})"', text).group(1)
            rc, out = t.run()
            self.assertEqual(rc, 0, out)
            self.assertIn(accent.encode(), t.drawn("a.svg"))
            with open(palette, "w") as f:
                f.write(text.replace('property color accent: "%s"' % accent, 'property color accent: "#123456"'))
            rc, out = t.run(palette)
            self.assertEqual(rc, 0, out)
            self.assertIn(b"#123456", t.drawn("a.svg"))
            self.assertNotIn(accent.encode(), t.drawn("a.svg"))
            # the second name is the same picture, not a second drawing
            entries = qrc_entries(os.path.join(t.out, "Kesl2Assets.qrc"))
            self.assertEqual(entries["Kesl2/img/a.svg"], entries["Kesl2/img/b.svg"])
        finally:
            t.close()

    def test_png_and_gif_names_are_rasterised_at_their_sizes(self):
        t = SmallTree(["p.png", "g.gif"], ["p.png  x  iconColor.white  18  bg=circle:iconColor.alarm",
                                           "g.gif  loader-2  iconColor.accent  32  frames=6 backdrop=iconColor.panel"])
        try:
            rc, out = t.run()
            self.assertEqual(rc, 0, out)
            colours, w, h = distinct_colours(t.drawn("p.png"))
            self.assertEqual((w, h), (18, 18))
            self.assertGreater(len(colours), 3)
            gif = t.drawn("g.gif")
            self.assertEqual(gif[:6], b"GIF89a")
            self.assertEqual(int.from_bytes(gif[6:8], "little"), 32)
            self.assertEqual(gif.count(b"!\xf9\x04"), 6)
        finally:
            t.close()
        self.check_fails(["g.gif"], ["g.gif  loader-2  iconColor.accent  32  frames=6"], "needs backdrop")


if __name__ == "__main__":
    if "--" not in sys.argv or sys.argv.index("--") != 2:
        sys.exit(__doc__)
    BUILT = sys.argv[1]
    COMMAND = sys.argv[3:]
    unittest.main(argv=[sys.argv[0], "-v"])
