#!/usr/bin/env python3
"""Writes the generated base class of every stand-in plug-in object of the local site from the member
table of the outside plug-in objects (plugins.txt, the table the QML fakes are made from).

Each base class Site<Object>Base carries every member of the table that the hand-written class
Site<Object> (in SitePlugins.h) does not declare itself: properties keep their value (read and
written), invokables answer their table default and report once that the site does not back them
yet, signals exist to be emitted and listened to. Objects whose mere presence switches the program
into another mode (the video-wall client, the remote control) are left out.

usage: gen_site_plugins.py plugins.txt SitePlugins.h OUT.h
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "qml", "fakes"))
from gen_fakes import parse  # noqa: E402

LEFT_OUT = {"MatrixClientPlugin", "UIRemoteControlPlugin"}
CPP_TYPES = {"bool": "bool", "int": "int", "real": "double", "string": "QString", "var": "QVariant"}


def declared(header, name):
    """Members the hand-written class Site<name> declares: property, invokable and signal names."""
    m = re.search(r"class Site%s\b[^{;]*\{(.*?)\n\};" % name, header, re.S)
    if not m:
        return None
    body = m.group(1)
    names = set(re.findall(r"Q_PROPERTY\(\s*[\w:<>]+\s*\*?\s*(\w+)", body))
    names |= set(re.findall(r"Q_INVOKABLE[^(;]*?\b(\w+)\s*\(", body))
    return names


def cpp_literal(ctype, text):
    """A C++ expression of the JSON default `text` for a member of type ctype."""
    if text is None:
        return {"bool": "false", "int": "0", "double": "0", "QString": "QString()", "QVariant": "QVariant()"}[ctype]
    value = json.loads(text)
    if ctype == "bool":
        return "true" if value else "false"
    if ctype in ("int", "double"):
        return repr(value)
    if ctype == "QString":
        return "QStringLiteral(%s)" % json.dumps(value)
    if value is None:
        return "QVariant::fromValue(nullptr)"
    if isinstance(value, bool):
        return "QVariant(%s)" % ("true" if value else "false")
    if isinstance(value, (int, float)):
        return "QVariant(%r)" % value
    if isinstance(value, str):
        return "QVariant(QStringLiteral(%s))" % json.dumps(value)
    return "siteJsonDefault(%s)" % json.dumps(json.dumps(value))


def upper_first(s):
    return s[0].upper() + s[1:]


def base_class(name, p, skip):
    out = ["class Site%sBase : public SitePlugin" % name, "{", "    Q_OBJECT"]
    props = [x for x in p["properties"] if x["name"] not in skip]
    for x in props:
        t = CPP_TYPES[x["type"]]
        out.append("    Q_PROPERTY(%s %s READ %s WRITE set%s NOTIFY %sChanged)"
                   % (t, x["name"], x["name"], upper_first(x["name"]), x["name"]))
    out += ["public:", "    explicit Site%sBase(QObject *parent = nullptr) : SitePlugin(QStringLiteral(\"%s\"), parent) {}"
            % (name, name)]
    for x in props:
        t = CPP_TYPES[x["type"]]
        n = x["name"]
        out.append("    %s %s() const { return m_%s; }" % (t, n, n))
        out.append("    void set%s(const %s &value)" % (upper_first(n), t))
        out.append("    {")
        out.append("        if (m_%s == value)" % n)
        out.append("            return;")
        out.append("        m_%s = value;" % n)
        out.append("        emit %sChanged();" % n)
        out.append("    }")
    for m in p["methods"]:
        if m["name"] in skip:
            continue
        if m["default"] == "undefined":
            out.append("    Q_INVOKABLE void %s() { notBacked(\"%s\"); }" % (m["name"], m["name"]))
        else:
            out.append("    Q_INVOKABLE QVariant %s() { notBacked(\"%s\"); return %s; }"
                       % (m["name"], m["name"], cpp_literal("QVariant", m["default"])))
    out.append("signals:")
    for x in props:
        out.append("    void %sChanged();" % x["name"])
    for s in p["signals"]:
        out.append("    void %s(%s);" % (s["name"], ", ".join("const QVariant &%s" % a for a in s["args"])))
    if props:
        out.append("private:")
        for x in props:
            t = CPP_TYPES[x["type"]]
            out.append("    %s m_%s = %s;" % (t, x["name"], cpp_literal(t, x["default"])))
    out.append("};")
    return "\n".join(out)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    plugins, order = parse(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as f:
        header = f.read()
    parts = ["// Generated from plugins.txt by gen_site_plugins.py: do not edit.",
             "#pragma once", '#include "SitePlugin.h"', "",
             "// The stand-in objects, in the order of the member table (left out: %s)." % ", ".join(sorted(LEFT_OUT)),
             "#define SITE_PLUGIN_OBJECTS \\"]
    names = [n for n in order if n not in LEFT_OUT]
    parts.append(" \\\n".join("    SITE_PLUGIN_OBJECT(%s)" % n for n in names))
    parts.append("")
    for name in names:
        skip = declared(header, name)
        parts.append(base_class(name, plugins[name], skip or set()))
        if skip is None:
            # Not backed at all: the generated class is the object.
            parts.append("using Site%s = Site%sBase;" % (name, name))
        parts.append("")
    text = "\n".join(parts)
    if os.path.exists(sys.argv[3]):
        with open(sys.argv[3], encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(sys.argv[3], "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
