#!/usr/bin/env python3
"""Writes the generated base class of every stand-in plug-in object of the local site from the member
table of the outside plug-in objects (plugins.txt, the table the QML fakes are made from).

Each base class Site<Object>Base carries every member of the table that the hand-written class
Site<Object> (in SitePlugins.h) does not declare itself: properties keep their value (read and
written), invokables answer their table default and report once that the site does not back them
yet, signals exist to be emitted and listened to. Objects whose mere presence switches the program
into another mode (the video-wall client, the remote control) are left out.

With --coverage it writes instead the table of which members the site backs (a Markdown file, the one
site/COVERAGE.md keeps; a test compares the two so that the committed table follows the code).

usage: gen_site_plugins.py plugins.txt SitePlugins.h OUT.h
       gen_site_plugins.py --coverage plugins.txt SitePlugins.h OUT.md
       gen_site_plugins.py --check-coverage COMMITTED.md GENERATED.md
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "qml", "fakes"))
from gen_fakes import parse, write_if_changed  # noqa: E402

LEFT_OUT = {"MatrixClientPlugin", "UIRemoteControlPlugin"}
CPP_TYPES = {"bool": "bool", "int": "int", "real": "double", "string": "QString", "var": "QVariant"}


def class_body(header, name):
    """The body of the hand-written class Site<name> without its line comments (None when there is none)."""
    m = re.search(r"class Site%s\b[^{;]*\{(.*?)\n\};" % name, header, re.S)
    return re.sub(r"(^|\s)//.*$", r"\1", m.group(1), flags=re.M) if m else None


def declared(header, name):
    """Members the hand-written class Site<name> declares: property, invokable and signal names."""
    body = class_body(header, name)
    if body is None:
        return None
    names = set(re.findall(r"Q_PROPERTY\(\s*[\w:<>]+\s*\*?\s*(\w+)", body))
    names |= set(re.findall(r"Q_INVOKABLE[^(;]*?\b(\w+)\s*\(", body))
    return names


def kept(header, name, properties):
    """The generated base's properties the hand-written class Site<name> keeps, by the list that keeps
    them: {list name: [property, ...]} from its `static constexpr const char *kKept<Where>[] = {...}`
    members, whose names its source reads at start and writes on every change. A name that is no
    property of the object would keep nothing: the generator refuses it."""
    body = class_body(header, name) or ""
    lists = {}
    for where, items in re.findall(r"static\s+constexpr\s+const\s+char\s*\*\s*(kKept\w*)\s*\[\]\s*=\s*\{(.*?)\}",
                                   body, re.S):
        names = re.findall(r'"(\w*)"', items)
        wrong = [n for n in names if n not in properties]
        if wrong:
            sys.exit("Site%s::%s names what is no property of %s: %s" % (name, where, name, ", ".join(wrong)))
        lists["Site%s::%s" % (name, where)] = names
    return lists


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


def coverage(plugins, order, header):
    """The Markdown table of the members each object backs and the members it answers only with the
    table's default. Backed: what its hand-written class declares, and the generated base's properties
    the class keeps (a kKept list). A property only the generated base declares holds its value for
    the run and nothing reads it back: not backed."""
    names = [n for n in order if n not in LEFT_OUT]
    rows, backed_all, total_all = [], 0, 0
    for name in names:
        p = plugins[name]
        members = [m["name"] for m in p["methods"]] + [x["name"] for x in p["properties"]]
        own = declared(header, name)
        places = ["`Site%s`" % name] if own is not None else []
        backers = set(own or ())
        for where, props in kept(header, name, {x["name"] for x in p["properties"]}).items():
            places.append("kept by `%s`: %s" % (where, ", ".join("`%s`" % x for x in props)))
            backers |= set(props)
        backed = [m for m in members if m in backers]
        missing = [m for m in members if m not in backers]
        backed_all += len(backed)
        total_all += len(members)
        rows.append("| `%s` | %d of %d | %s | %s |" % (name, len(backed), len(members), "; ".join(places) or "—",
                                                      ", ".join("`%s`" % m for m in missing) or "—"))
    out = ["<!-- Generated by site/plugins/gen_site_plugins.py --coverage from platform/qml/fakes/plugins.txt",
           "     and site/plugins/include/SitePlugins.h; the test site_coverage_table fails when it is stale.",
           "     Write it anew: build the target site_coverage_md and copy <build>/site/plugins/gen/COVERAGE.md here. -->",
           "# What the local site backs",
           "",
           "Each outside plug-in object the views use, the members (methods and properties) the site's stand-in",
           "answers from its description and state, and those it answers only with the member table's default",
           "(logging once that the site does not back them). Left out (their presence alone switches the program",
           "into another mode): %s." % ", ".join("`%s`" % n for n in sorted(LEFT_OUT)),
           "\"Backed by\" names the stand-in's class, which declares the members it answers itself, and the",
           "lists by which it keeps properties of its generated base (read at start, written on every change).",
           "",
           "Backed: %d of %d members." % (backed_all, total_all),
           "",
           "| Object | Backed | Backed by | Not backed |",
           "|---|---|---|---|"]
    return "\n".join(out + rows) + "\n"


def check_coverage(committed, generated):
    """Exits non-zero with the difference when the committed table is not the generated one."""
    import difflib
    with open(committed, encoding="utf-8") as f:
        a = f.read().splitlines(keepends=True)
    with open(generated, encoding="utf-8") as f:
        b = f.read().splitlines(keepends=True)
    if a != b:
        sys.stdout.writelines(difflib.unified_diff(a, b, committed, generated))
        sys.exit("%s is stale: copy %s over it" % (committed, generated))


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "--check-coverage":
        check_coverage(args[1], args[2])
        return
    want_coverage = bool(args) and args[0] == "--coverage"
    if want_coverage:
        args = args[1:]
    if len(args) != 3:
        sys.exit(__doc__)
    plugins, order = parse(args[0])
    with open(args[1], encoding="utf-8") as f:
        header = f.read()
    if want_coverage:
        write_if_changed(args[2], coverage(plugins, order, header))
        return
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
    write_if_changed(args[2], "\n".join(parts))


if __name__ == "__main__":
    main()
