#!/usr/bin/env python3
"""Copies every file of a Qt resource collection (.qrc) to <tree>/<its alias>, so that QML loaded
from disk finds the pictures the compiled program finds in its resources."""
import shutil
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: copy_qrc_files.py <collection.qrc> <tree>")
    qrc, tree = Path(sys.argv[1]), Path(sys.argv[2])
    for entry in ET.parse(qrc).getroot().iter("file"):
        source = Path(entry.text.strip())
        if not source.is_absolute():
            source = qrc.parent / source
        target = tree / (entry.get("alias") or entry.text.strip())
        # Aliases come from this tree's own manifest; one that climbs out of the tree is a broken manifest.
        if ".." in Path(target.relative_to(tree)).parts:
            sys.exit(f"copy_qrc_files.py: alias outside the tree: {target}")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, target)


if __name__ == "__main__":
    main()
