#!/usr/bin/env python3
"""Builds the asset resource set of the user interface.

Scans the QML documents and scripts for the image and font files they name, then writes into
OUT_DIR:
  Kesl2/...                 every named image that has no artwork in the source tree, as a small
                            placeholder (SVG text, PNG or GIF drawn here), and the fonts copied from
                            the system's font packages;
  Kesl2Assets.qrc           the resource description of all assets (artwork of the source tree too);
  referenced_assets.txt     every resource path named by the QML, one a line, for the tests.

usage: gen_assets.py SOURCE_ROOT OUT_DIR FONT_DIR...
SOURCE_ROOT is the folder that holds Kesl2/.
"""
import os
import re
import struct
import sys
import zlib

IMAGE_EXT = (".svg", ".png", ".gif", ".jpg")
FONT_EXT = (".ttf",)
ASSET_EXT = IMAGE_EXT + FONT_EXT
# string literals naming an asset; concatenated names ("img/" + x) are not files and are skipped
LITERAL = re.compile(r"""["']([^"'\s+]+\.(?:svg|png|gif|jpg|ttf))["']""")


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
                if ref.startswith("qrc:"):
                    target = ref[4:].lstrip("/")
                elif ref.startswith(":/"):
                    target = ref[2:]
                elif ref.startswith("/"):
                    target = ref.lstrip("/")
                else:
                    target = os.path.normpath(os.path.join(rel_dir, ref)).replace(os.sep, "/")
                if not target.startswith("Kesl2/"):
                    sys.exit("gen_assets: %s names %s outside Kesl2/" % (path, ref))
                yield rel_dir + "/" + name, target


def png_bytes(w, h, rgb):
    raw = b"".join(b"\x00" + bytes(rgb) * w for _ in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def gif_bytes(rgb):
    # 1x1 GIF89a with a two-colour palette
    return (b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0x80, 0, 0) + bytes(rgb) + b"\x00\x00\x00"
            + b"!\xf9\x04\x00\x00\x00\x00\x00" + b",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")


def colour_for(path):
    h = zlib.crc32(path.encode())
    return (64 + (h & 0x7F), 64 + ((h >> 8) & 0x7F), 64 + ((h >> 16) & 0x7F))


def placeholder(path):
    rgb = colour_for(path)
    if path.endswith(".svg"):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">'
                '<rect x="2" y="2" width="20" height="20" rx="3" fill="#%02x%02x%02x"/></svg>\n' % rgb).encode()
    if path.endswith(".png") or path.endswith(".jpg"):
        return png_bytes(24, 24, rgb)
    return gif_bytes(rgb)


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    root, out, font_dirs = sys.argv[1], sys.argv[2], sys.argv[3:]
    refs = sorted({t for _, t in scan(root)})
    entries = {}  # resource path -> file on disk

    # artwork kept in the source tree
    for folder, _, files in os.walk(os.path.join(root, "Kesl2")):
        for name in files:
            if name.endswith(ASSET_EXT):
                full = os.path.join(folder, name)
                entries[os.path.relpath(full, root).replace(os.sep, "/")] = os.path.abspath(full)

    for ref in refs:
        if ref in entries:
            continue
        dest = os.path.join(out, ref)
        if ref.endswith(FONT_EXT):
            name = os.path.basename(ref)
            src = next((os.path.join(d, name) for d in font_dirs if os.path.isfile(os.path.join(d, name))), None)
            if src is None:
                sys.exit("gen_assets: font %s not found in %s" % (name, ", ".join(font_dirs)))
            with open(src, "rb") as f:
                write_if_changed(dest, f.read())
        else:
            write_if_changed(dest, placeholder(ref))
        entries[ref] = os.path.abspath(dest)

    qrc = ['<!DOCTYPE RCC><RCC version="1.0">', '<qresource prefix="/">']
    for ref in sorted(entries):
        qrc.append('  <file alias="%s">%s</file>' % (ref, entries[ref]))
    qrc += ["</qresource>", "</RCC>", ""]
    write_if_changed(os.path.join(out, "Kesl2Assets.qrc"), "\n".join(qrc).encode())
    write_if_changed(os.path.join(out, "referenced_assets.txt"), ("\n".join(refs) + "\n").encode())


if __name__ == "__main__":
    main()
