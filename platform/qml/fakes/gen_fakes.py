#!/usr/bin/env python3
"""Writes one QML fake per outside plug-in object from the member table plugins.txt, and the
table itself as JSON (fakes.json) for the presence tests.

usage: gen_fakes.py plugins.txt OUT_DIR
"""
import json
import os
import sys

QML_TYPES = {"bool": "bool", "int": "int", "real": "real", "string": "string", "var": "var"}


def parse(path):
    plugins, order, cur = {}, [], None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                cur = line[1:-1]
                plugins[cur] = {"properties": [], "methods": [], "signals": []}
                order.append(cur)
                continue
            if cur is None:
                sys.exit("%s:%d: member outside a section" % (path, n))
            kind, _, rest = line.partition(" ")
            if kind == "prop":
                parts = rest.split(" ", 2)
                if parts[0] not in QML_TYPES:
                    sys.exit("%s:%d: unknown type %s" % (path, n, parts[0]))
                default = parts[2] if len(parts) > 2 else None
                if default is not None:
                    json.loads(default)  # must be a JSON literal
                plugins[cur]["properties"].append({"type": parts[0], "name": parts[1], "default": default})
            elif kind == "method":
                parts = rest.split(" ", 1)
                default = parts[1] if len(parts) > 1 else "undefined"
                if default != "undefined":
                    json.loads(default)
                plugins[cur]["methods"].append({"name": parts[0], "default": default})
            elif kind == "signal":
                parts = rest.split()
                plugins[cur]["signals"].append({"name": parts[0], "args": parts[1:]})
            else:
                sys.exit("%s:%d: unknown kind %s" % (path, n, kind))
    return plugins, order


def qml_for(name, p):
    out = ["// Generated from plugins.txt by gen_fakes.py: do not edit.",
           "import QtQuick 2.15", "", "FakePluginBase {", '    objectName: "%s"' % name]
    for prop in p["properties"]:
        d = prop["default"]
        out.append("    property %s %s%s" % (QML_TYPES[prop["type"]], prop["name"], (": " + d) if d is not None else ""))
    for s in p["signals"]:
        out.append("    signal %s(%s)" % (s["name"], ", ".join("var " + a for a in s["args"])))
    for m in p["methods"]:
        out.append('    function %s() { return __call("%s", arguments, %s) }' % (m["name"], m["name"], m["default"]))
    out.append("}")
    return "\n".join(out) + "\n"


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    plugins, order = parse(sys.argv[1])
    out_dir = sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    table = []
    for name in order:
        p = plugins[name]
        write_if_changed(os.path.join(out_dir, "Fake%s.qml" % name), qml_for(name, p))
        table.append({"name": name,
                      "properties": [x["name"] for x in p["properties"]],
                      "methods": [x["name"] for x in p["methods"]],
                      "signals": [x["name"] for x in p["signals"]]})
    write_if_changed(os.path.join(out_dir, "fakes.json"), json.dumps(table, indent=1) + "\n")


if __name__ == "__main__":
    main()
