#!/usr/bin/env python3
"""Wraps the outside JavaScript libraries so that they load as QML script libraries.

QML scripts have no globalThis, window or module: each library's UMD header is pointed at a private
object, and the library is then exposed as variables of the script (and underscore as Qt._).

usage: gen_jslibs.py OUT_DIR UNDERSCORE_JS D3_HIERARCHY_JS JSONPATH_JS
Writes OUT_DIR/underscore.js, OUT_DIR/d3-hierarchy.js, OUT_DIR/jsonpath.js and OUT_DIR/VERSIONS.
"""
import json
import os
import re
import sys

UMD_TAIL = re.compile(r"\}\)?\(this, \(?function")


def point_umd_at(text, name):
    m = UMD_TAIL.search(text)
    if not m:
        sys.exit("gen_jslibs: no UMD header found in " + name)
    # replace only the "this" of the first match
    start = text.index("this", m.start())
    return text[:start] + "__keslRoot" + text[start + 4:]


def version_of(text, pattern, name):
    m = re.search(pattern, text)
    if not m:
        sys.exit("gen_jslibs: no version found in " + name)
    return m.group(1)


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    out, us_path, d3_path, jp_path = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    versions = {}

    us = open(us_path, encoding="utf-8").read()
    versions["underscore"] = version_of(us, r"Underscore\.js (\d+\.\d+\.\d+)", us_path)
    write_if_changed(os.path.join(out, "underscore.js"),
        ".pragma library\n"
        "// underscore.js %s (Debian libjs-underscore), wrapped for QML; generated, do not edit.\n"
        "var __keslRoot = {};\n%s\n"
        "var _ = __keslRoot._;\n"
        "// Installs itself as Qt._ on first import when nobody did yet.\n"
        "if (typeof Qt !== \"undefined\" && !Qt._) Qt._ = _;\n" % (versions["underscore"], point_umd_at(us, us_path)))

    d3 = open(d3_path, encoding="utf-8").read()
    versions["d3-hierarchy"] = version_of(d3, r"d3-hierarchy/ v(\d+\.\d+\.\d+)", d3_path)
    write_if_changed(os.path.join(out, "d3-hierarchy.js"),
        ".pragma library\n"
        "// d3-hierarchy %s (Debian node-d3-hierarchy), wrapped for QML; generated, do not edit.\n"
        "var __keslRoot = {};\n%s\n"
        "var d3 = __keslRoot.d3;\n"
        "var hierarchy = d3.hierarchy;\n"
        "var tree = d3.tree;\n" % (versions["d3-hierarchy"], point_umd_at(d3, d3_path)))

    jp = open(jp_path, encoding="utf-8").read()
    ver_file = os.path.join(os.path.dirname(jp_path), "VERSION")
    versions["jsonpath-plus"] = version_of(open(ver_file, encoding="utf-8").read(), r"jsonpath-plus (\d+\.\d+\.\d+)", ver_file)
    write_if_changed(os.path.join(out, "jsonpath.js"),
        ".pragma library\n"
        "// jsonpath-plus %s (npm registry, vendored under qml/third_party), wrapped for QML;\n"
        "// generated, do not edit.\n"
        "var __keslRoot = {};\n"
        "%s\n"
        "var JSONPath = __keslRoot.JSONPath.JSONPath;\n"
        "// The matches of a JSONPath query over a parsed JSON value (an empty list when none).\n"
        "function query(json, path) {\n"
        "    return JSONPath({ path: path, json: json, wrap: true }) || [];\n"
        "}\n" % (versions["jsonpath-plus"], point_umd_at(jp, jp_path)))

    write_if_changed(os.path.join(out, "VERSIONS"), json.dumps(versions, indent=1, sort_keys=True) + "\n")


if __name__ == "__main__":
    main()
