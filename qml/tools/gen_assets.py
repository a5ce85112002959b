#!/usr/bin/env python3
"""Builds the asset resource set of the user interface.

Scans the QML documents and scripts for the image and font files they name and draws every image
from the artwork manifest (qml/artwork/manifest.txt) and the installed icon set, then writes into
OUT_DIR:
  art/<name>                every picture of the manifest that the QML names (SVG stays SVG, PNG and
                            GIF names are rasterised at their sizes with rsvg-convert);
  Kesl2/fonts/...           the fonts, copied from the system's font packages;
  Kesl2Assets.qrc           the resource description of all assets;
  referenced_assets.txt     every resource path named by the QML, one a line, for the tests.

usage: gen_assets.py --manifest FILE --icons DIR --palette GlobalProperty.qml [--rsvg PROGRAM]
                     SOURCE_ROOT OUT_DIR FONT_DIR...
SOURCE_ROOT is the folder that holds Kesl2/; DIR is the icon set's folder (the one holding
outline/ and filled/).

An image name is the path under the nearest img/ folder ("btn_tab_close.svg", "login/logo.svg"):
documents of different folders that name the same picture share one manifest line. The build stops
with the list of names the QML uses and the manifest lacks, and with the name of any icon that the
set does not have, so that no view ships a picture nobody drew.

Manifest lines (blank lines and "#" comments are skipped):
  NAME ICON COLOUR SIZE [key=value ...]
  NAME = OTHER_NAME                 the same picture as another line (one asset, several names)
ICON is an icon of the set ("eye" from outline/, "eye:filled" from filled/) or "-" for none.
COLOUR is the dotted name of a colour property of GlobalProperty.qml ("iconColor.normal"); colour
literals are refused so that the pictures follow the program's colours. SIZE is "24" or "WxH".
Options:
  glyph=N          glyph size in pixels (default: the picture's height, smaller beside a text or
                   over a background)
  stroke=N         stroke width of outline icons in icon units (default 2)
  bg=SHAPE:COLOUR  a background under the glyph: circle, rounded or square
  badge=ICON:COLOUR a small glyph at the bottom right (a state: disconnected, playing, ...);
                   ICON as above ("circle-x:filled:iconColor.alarm")
  text=WORDS       a caption ("_" stands for a space); beside the glyph in a banner (twice as wide as
                   high or more), under it in other shapes, alone when ICON is "-"
  textcolour=COLOUR, textsize=N, bold=1
  rotate=DEG       the glyph turned about its centre
  frames=N         (GIF only) an animation of N frames turning the glyph once round
  backdrop=COLOUR  (GIF only) what the picture is shown over, for its soft edges
"""
import hashlib
import os
import re
import shlex
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

IMAGE_EXT = (".svg", ".png", ".gif", ".jpg")
FONT_EXT = (".ttf",)
# string literals naming an asset; concatenated names ("img/" + x) are not files and are skipped
LITERAL = re.compile(r"""["']([^"'+\n]+\.(?:svg|png|gif|jpg|ttf))["']""")
NAME_OK = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.\-/]*$")
SVG_NS = "http://www.w3.org/2000/svg"
FONT_FAMILY = "Roboto"  # installed with the program's fonts (fonts-roboto-unhinted)


class AssetError(Exception):
    pass


def scan(root):
    """Yields (document resource path, referenced resource path)."""
    base = os.path.join(root, "Kesl2")
    for folder, _, files in os.walk(base):
        for name in sorted(files):
            if not name.endswith((".qml", ".js")):
                continue
            path = os.path.join(folder, name)
            rel_dir = os.path.relpath(folder, root).replace(os.sep, "/")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for m in LITERAL.finditer(text):
                ref = m.group(1)
                if ref.startswith(("image:", "http:", "https:", "file:", "data:")):
                    continue
                if re.search(r"\s", ref):
                    raise AssetError("%s names %r: image names may not hold spaces" % (path, ref))
                if ref.startswith("qrc:"):
                    target = ref[4:].lstrip("/")
                elif ref.startswith(":/"):
                    target = ref[2:]
                elif ref.startswith("/"):
                    target = ref.lstrip("/")
                else:
                    target = os.path.normpath(os.path.join(rel_dir, ref)).replace(os.sep, "/")
                if not target.startswith("Kesl2/") or ".." in target.split("/"):
                    raise AssetError("%s names %s outside Kesl2/" % (path, ref))
                yield rel_dir + "/" + name, target


def image_name(resource_path):
    """The manifest's name of a picture: its path under the nearest img/ folder."""
    parts = resource_path.split("/")
    if "img" not in parts:
        raise AssetError("%s is not under an img/ folder: pictures live in img/" % resource_path)
    i = len(parts) - 1 - parts[::-1].index("img")
    return "/".join(parts[i + 1:])


def check_name(name, where):
    if re.search(r"\s", name) or ".." in name.split("/") or not NAME_OK.match(name):
        raise AssetError("%s: refused image name %r (no spaces, no '..', letters, digits, _ . - /)"
                         % (where, name))
    if not name.endswith(IMAGE_EXT):
        raise AssetError("%s: %s is not a picture name (.svg, .png, .gif)" % (where, name))


# ---- the program's colours ------------------------------------------------------------------------

def read_palette(path):
    """The colour properties of GlobalProperty.qml by dotted name ("kvTabView.tabColor": "#34393d")."""
    colours = {}
    stack = []
    opened = re.compile(r"property\s+QtObject\s+(\w+)\s*:\s*QtObject\s*\{")
    colour = re.compile(r"property\s+color\s+(\w+)\s*:\s*\"(#[0-9a-fA-F]{6}(?:[0-9a-fA-F]{2})?)\"")
    with open(path, encoding="utf-8") as f:
        for line in f:
            code = line.split("//", 1)[0]
            m = opened.search(code)
            if m:
                stack.append(m.group(1))
                continue
            m = colour.search(code)
            if m:
                colours[".".join(stack + [m.group(1)])] = m.group(2).lower()
            if stack and code.strip().startswith("}"):
                stack.pop()
    return colours


# ---- the manifest ---------------------------------------------------------------------------------

class Entry:
    def __init__(self, name, line_no):
        self.name = name
        self.line = line_no
        self.alias = None
        self.icon = None
        self.colour = None
        self.width = self.height = 24
        self.opts = {}


def read_manifest(path, palette):
    entries = {}
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for no, raw in enumerate(lines, 1):
        # comments are whole lines, so that a colour literal is reported as one
        text = "" if raw.lstrip().startswith("#") else raw.strip()
        if not text:
            continue
        where = "%s:%d" % (os.path.basename(path), no)
        try:
            words = shlex.split(text)
        except ValueError as e:
            raise AssetError("%s: %s" % (where, e))
        name = words[0]
        check_name(name, where)
        if name in entries:
            raise AssetError("%s: %s has a line already (line %d)" % (where, name, entries[name].line))
        e = Entry(name, no)
        if len(words) == 3 and words[1] == "=":
            check_name(words[2], where)
            e.alias = words[2]
            entries[name] = e
            continue
        if len(words) < 4:
            raise AssetError("%s: expected NAME ICON COLOUR SIZE [options], got %r" % (where, text))
        e.icon = words[1]
        e.colour = colour_of(words[2], palette, where)
        m = re.match(r"^(\d+)(?:x(\d+))?$", words[3])
        if not m:
            raise AssetError("%s: size %r is not N or WxH" % (where, words[3]))
        e.width = int(m.group(1))
        e.height = int(m.group(2) or m.group(1))
        for opt in words[4:]:
            if "=" not in opt:
                raise AssetError("%s: option %r is not key=value" % (where, opt))
            k, v = opt.split("=", 1)
            if k not in ("glyph", "stroke", "bg", "badge", "text", "textcolour", "textsize", "bold",
                         "rotate", "frames", "backdrop"):
                raise AssetError("%s: unknown option %r" % (where, k))
            if k in ("bg", "badge"):
                shape, _, c = v.partition(":")
                if k == "badge" and c.startswith("filled:"):
                    shape, c = shape + ":filled", c[len("filled:"):]
                v = (shape, colour_of(c, palette, where))
            elif k in ("textcolour", "backdrop"):
                v = colour_of(v, palette, where)
            e.opts[k] = v
        entries[name] = e
    for e in entries.values():
        if e.alias is not None:
            target = entries.get(e.alias)
            if target is None or target.alias is not None:
                raise AssetError("%s line %d: %s = %s names no drawn picture" % (path, e.line, e.name, e.alias))
            if os.path.splitext(e.name)[1] != os.path.splitext(e.alias)[1]:
                raise AssetError("%s line %d: %s and %s are of different kinds" % (path, e.line, e.name, e.alias))
    return entries


def colour_of(word, palette, where):
    if word.startswith("#") or re.match(r"^(rgb|hsl)", word) or word.lower() in ("red", "white", "black"):
        raise AssetError("%s: colour literal %r: name a colour of GlobalProperty.qml" % (where, word))
    if word not in palette:
        raise AssetError("%s: %r is no colour of GlobalProperty.qml" % (where, word))
    return palette[word]


# ---- drawing --------------------------------------------------------------------------------------

class IconSet:
    def __init__(self, folder):
        self.folder = folder
        self.cache = {}

    def path(self, icon):
        name, _, style = icon.partition(":")
        style = style or "outline"
        if style not in ("outline", "filled") or not re.match(r"^[a-z0-9\-]+$", name):
            return None
        return os.path.join(self.folder, style, name + ".svg")

    def exists(self, icon):
        p = self.path(icon)
        return p is not None and os.path.isfile(p)

    def glyph(self, icon, colour, stroke):
        """The icon's drawing as an SVG group in a 24 x 24 box, painted in colour."""
        key = (icon, colour, stroke)
        if key in self.cache:
            return self.cache[key]
        root = ET.parse(self.path(icon)).getroot()
        attrs = []
        for a in ("fill", "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin"):
            v = root.get(a)
            if v is None:
                continue
            if a == "stroke-width" and stroke is not None:
                v = stroke
            attrs.append('%s="%s"' % (a, v.replace("currentColor", colour)))
        inner = []
        for child in root:
            # the set's invisible 24 x 24 frame adds nothing to the picture
            if child.get("stroke") == "none" and child.get("fill") == "none":
                continue
            inner.append(ET.tostring(child, encoding="unicode").replace("currentColor", colour))
        body = re.sub(r'\sxmlns(:\w+)?="[^"]*"', "", "".join(inner)).replace("ns0:", "")
        svg = "<g %s>%s</g>" % (" ".join(attrs), body)
        self.cache[key] = svg
        return svg


def place(glyph_svg, x, y, size, rotate=0):
    s = size / 24.0
    turn = " rotate(%g 12 12)" % rotate if rotate else ""
    return '<g transform="translate(%g %g) scale(%g)%s">%s</g>' % (x, y, s, turn, glyph_svg)


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def compose(e, icons, rotate_extra=0):
    """The SVG text of one manifest entry."""
    w, h = e.width, e.height
    o = e.opts
    stroke = o.get("stroke")
    text = o.get("text", "").replace("_", " ")
    has_glyph = e.icon != "-"
    parts = []
    bg = o.get("bg")
    if bg:
        shape, colour = bg
        if shape == "circle":
            parts.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (w / 2, h / 2, min(w, h) / 2, colour))
        elif shape == "rounded":
            parts.append('<rect width="%d" height="%d" rx="%g" fill="%s"/>' % (w, h, min(w, h) / 5, colour))
        elif shape == "square":
            parts.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, colour))
        else:
            raise AssetError("manifest line %d: unknown background shape %r" % (e.line, shape))
    text_size = float(o.get("textsize", max(9, round(h * (0.5 if not has_glyph else 0.42)))))
    weight = "bold" if o.get("bold") == "1" else "normal"
    text_colour = o.get("textcolour", e.colour)
    rotate = float(o.get("rotate", 0)) + rotate_extra
    if has_glyph:
        # a caption goes beside the glyph in a banner (a logo), under it otherwise
        wide = bool(text) and w >= 2 * h
        tall = bool(text) and not wide
        default = h * (0.6 if bg else 1.0)
        if tall:
            default = (h - text_size * 1.6) * (0.9 if not bg else 0.6)
        g = float(o.get("glyph", default))
        glyph = icons.glyph(e.icon, e.colour, stroke)
        if wide:
            gx, gy = (h - g) / 2, (h - g) / 2
        elif tall:
            gx, gy = (w - g) / 2, (h - text_size * 1.6 - g) / 2
        else:
            gx, gy = (w - g) / 2, (h - g) / 2
        parts.append(place(glyph, gx, gy, g, rotate))
        if text:
            if wide:
                tx, ty, anchor = h + text_size * 0.15, h / 2 + text_size * 0.36, "start"
            else:
                tx, ty, anchor = w / 2, h - text_size * 0.45, "middle"
            parts.append('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" fill="%s" '
                         'text-anchor="%s">%s</text>' % (tx, ty, FONT_FAMILY, text_size, weight, text_colour,
                                                         anchor, escape(text)))
        badge = o.get("badge")
        if badge:
            bicon, bcolour = badge
            bs = g * 0.55
            bx, by = gx + g - bs * 0.8, gy + g - bs * 0.8
            parts.append(place(icons.glyph(bicon, bcolour, None), bx, by, bs))
    elif text:
        parts.append('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" fill="%s" '
                     'text-anchor="middle">%s</text>' % (w / 2, h / 2 + text_size * 0.36, FONT_FAMILY, text_size,
                                                          weight, text_colour, escape(text)))
    else:
        raise AssetError("manifest line %d: %s has neither an icon nor a text" % (e.line, e.name))
    return ('<svg xmlns="%s" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (SVG_NS, w, h, w, h, "".join(parts))).encode()


def rasterise(svg, w, h, rsvg):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.svg")
        dst = os.path.join(tmp, "out.png")
        with open(src, "wb") as f:
            f.write(svg)
        subprocess.run([rsvg, "-w", str(w), "-h", str(h), "-f", "png", "-o", dst, src], check=True)
        with open(dst, "rb") as f:
            return f.read()


def png_rgba(data):
    """Pixels of an 8-bit RGBA PNG (what rsvg-convert writes) as rows of (r, g, b, a)."""
    pos, w, h, idat = 8, 0, 0, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype != 6 or body[12] != 0:
                raise AssetError("unexpected PNG from the rasteriser (depth %d, type %d)" % (depth, ctype))
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows


def lzw(indices, min_size):
    """GIF's variable-length LZW of a list of colour indices."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, acc, nbits = bytearray(), 0, 0
    size = min_size + 1

    def put(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 255)
            acc >>= 8
            nbits -= 8

    table = {bytes([i]): i for i in range(clear)}
    nxt = end + 1
    put(clear)
    cur = b""
    for i in indices:
        k = cur + bytes([i])
        if k in table:
            cur = k
            continue
        put(table[cur])
        if nxt < 4096:
            table[k] = nxt
            if nxt == (1 << size) and size < 12:
                size += 1
            nxt += 1
        else:
            put(clear)
            table = {bytes([j]): j for j in range(clear)}
            nxt, size = end + 1, min_size + 1
        cur = bytes([i])
    put(table[cur])
    put(end)
    if nbits:
        out.append(acc & 255)
    return bytes(out)


def animate(frames_png, colour, backdrop, delay_cs):
    """An endless GIF of the frames: one glyph colour at 15 levels of cover over the backdrop (a
    GIF has no partial transparency), fully uncovered pixels transparent."""
    fg = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    bg = [int(backdrop[i:i + 2], 16) for i in (1, 3, 5)]
    palette = bytearray(bg)
    for level in range(1, 16):
        t = level / 15.0
        palette += bytes(round(bg[c] + (fg[c] - bg[c]) * t) for c in range(3))
    w = h = 0
    frames = []
    for data in frames_png:
        w, h, rows = png_rgba(data)
        frames.append([round(row[x * 4 + 3] * 15 / 255) for row in rows for x in range(w)])
    gif = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF3, 0, 0) + palette)
    gif += b"!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for indices in frames:
        gif += b"!\xf9\x04" + struct.pack("<BHBB", 0x09, delay_cs, 0, 0)  # restore to background, index 0 clear
        gif += b"," + struct.pack("<HHHHB", 0, 0, w, h, 0)
        gif += b"\x04"
        body = lzw(indices, 4)
        for i in range(0, len(body), 255):
            chunk = body[i:i + 255]
            gif += bytes([len(chunk)]) + chunk
        gif += b"\x00"
    gif += b";"
    return bytes(gif)


def render(e, icons, rsvg):
    ext = os.path.splitext(e.name)[1]
    if ext == ".svg":
        return compose(e, icons)
    if ext in (".png", ".jpg"):
        if ext == ".jpg":
            raise AssetError("manifest line %d: %s: JPEG pictures are not drawn, name a .png" % (e.line, e.name))
        return rasterise(compose(e, icons), e.width, e.height, rsvg)
    frames = int(e.opts.get("frames", 1))
    pngs = [rasterise(compose(e, icons, 360.0 * i / frames), e.width, e.height, rsvg) for i in range(frames)]
    if "backdrop" not in e.opts:
        raise AssetError("manifest line %d: %s needs backdrop=COLOUR (a GIF has no partial transparency)"
                         % (e.line, e.name))
    return animate(pngs, e.colour, e.opts["backdrop"], 8)


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def parse_args(argv):
    opts = {"--rsvg": "rsvg-convert"}
    rest = []
    i = 0
    while i < len(argv):
        if argv[i] in ("--manifest", "--icons", "--palette", "--rsvg"):
            if i + 1 >= len(argv):
                raise AssetError("%s needs a value" % argv[i])
            opts[argv[i]] = argv[i + 1]
            i += 2
        else:
            rest.append(argv[i])
            i += 1
    for k in ("--manifest", "--icons", "--palette"):
        if k not in opts:
            raise AssetError(__doc__)
    if len(rest) < 2:
        raise AssetError(__doc__)
    return opts, rest[0], rest[1], rest[2:]


def build(argv):
    opts, root, out, font_dirs = parse_args(argv)
    icon_dir = opts["--icons"]
    if not os.path.isdir(os.path.join(icon_dir, "outline")):
        raise AssetError("the icon set is not installed at %s: run scripts/setup" % icon_dir)
    palette = read_palette(opts["--palette"])
    manifest = read_manifest(opts["--manifest"], palette)
    icons = IconSet(icon_dir)

    refs = sorted({t for _, t in scan(root)})
    for folder, _, files in os.walk(os.path.join(root, "Kesl2")):
        for name in files:
            if name.endswith(IMAGE_EXT):
                raise AssetError("%s: pictures are drawn from the manifest, not kept in the tree"
                                 % os.path.join(folder, name))

    pictures = {}  # resource path -> manifest name
    for ref in refs:
        if ref.endswith(IMAGE_EXT):
            name = image_name(ref)
            check_name(name, ref)
            pictures[ref] = name
    missing = sorted({n for n in pictures.values() if n not in manifest})
    if missing:
        raise AssetError("%d image name(s) the QML uses have no line in %s:\n  %s"
                         % (len(missing), opts["--manifest"], "\n  ".join(missing)))
    used = set(pictures.values())
    drawn = {manifest[n].alias or n for n in used}
    unknown = []
    for n in sorted(drawn):
        e = manifest[n]
        named = [e.icon] + ([e.opts["badge"][0]] if "badge" in e.opts else [])
        for icon in named:
            if icon != "-" and not icons.exists(icon):
                unknown.append("%s (line %d): %s" % (n, e.line, icon))
    if unknown:
        raise AssetError("icons the set %s does not have:\n  %s" % (icon_dir, "\n  ".join(unknown)))
    unused = sorted(set(manifest) - used)
    if unused:
        print("gen_assets: manifest lines no document uses: %s" % ", ".join(unused), file=sys.stderr)

    entries = {}  # resource path -> file on disk
    for n in sorted(drawn):
        dest = os.path.join(out, "art", n)
        write_if_changed(dest, render(manifest[n], icons, opts["--rsvg"]))
    for ref, n in pictures.items():
        entries[ref] = os.path.abspath(os.path.join(out, "art", manifest[n].alias or n))

    for ref in refs:
        if not ref.endswith(FONT_EXT):
            continue
        name = os.path.basename(ref)
        src = next((os.path.join(d, name) for d in font_dirs if os.path.isfile(os.path.join(d, name))), None)
        if src is None:
            raise AssetError("font %s not found in %s" % (name, ", ".join(font_dirs)))
        dest = os.path.join(out, ref)
        with open(src, "rb") as f:
            write_if_changed(dest, f.read())
        entries[ref] = os.path.abspath(dest)

    # The resource compiler runs when this description changes: a digest of the files' contents
    # makes a redrawn picture change it, though its path stays the same.
    digest = hashlib.sha256()
    for ref in sorted(entries):
        with open(entries[ref], "rb") as f:
            digest.update(ref.encode() + b"\0" + f.read())
    qrc = ['<!DOCTYPE RCC><RCC version="1.0">', "<!-- contents %s -->" % digest.hexdigest(), '<qresource prefix="/">']
    for ref in sorted(entries):
        qrc.append('  <file alias="%s">%s</file>' % (ref, entries[ref]))
    qrc += ["</qresource>", "</RCC>", ""]
    write_if_changed(os.path.join(out, "Kesl2Assets.qrc"), "\n".join(qrc).encode())
    write_if_changed(os.path.join(out, "referenced_assets.txt"), ("\n".join(refs) + "\n").encode())


def main():
    try:
        build(sys.argv[1:])
    except AssetError as e:
        sys.exit("gen_assets: %s" % e)
    except subprocess.CalledProcessError as e:
        sys.exit("gen_assets: %s failed (%s)" % (e.cmd[0], e.returncode))


if __name__ == "__main__":
    main()
