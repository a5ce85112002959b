#!/usr/bin/env python3
"""The compile cache of QML documents (qml_unit_cache) against the Qt Quick compiler run directly.

usage: tst_qml_unit_cache.py <qml_unit_cache> <qmlcachegen>

Checks: a hit gives the compiler's own unit; a changed text, another resource path or another
compiler misses; an entry whose stored key differs (a clash of the name's hash, or a damaged file)
is never used; a hit leaves an output that already holds the unit untouched; the compiler's failure
is passed on and stores nothing; the cache's off switch and other command lines run the compiler.
"""
import os
import shutil
import subprocess
import sys
import tempfile

cache_tool, qmlcachegen = sys.argv[1], sys.argv[2]
failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)


with tempfile.TemporaryDirectory() as work:
    cache = os.path.join(work, "cache")
    src = os.path.join(work, "src")
    os.makedirs(os.path.join(src, "App"))
    doc = os.path.join(src, "App", "Main.qml")
    qrc = os.path.join(work, "app.qrc")

    def write_qrc(alias):
        with open(qrc, "w") as f:
            f.write('<!DOCTYPE RCC><RCC version="1.0">\n<qresource prefix="/">\n'
                    f'  <file alias="{alias}">{doc}</file>\n</qresource>\n</RCC>\n')

    def write_doc(text):
        with open(doc, "w") as f:
            f.write(text)

    def run(out, env_extra=None, compiler=qmlcachegen, args=None):
        env = dict(os.environ, KESL_QML_CACHE_DIR=cache)
        env.pop("CCACHE_DISABLE", None)
        env.pop("KESL_QML_CACHE_DISABLE", None)
        env.update(env_extra or {})
        cmd = [cache_tool, compiler] + (args if args is not None else [f"--resource={qrc}", doc, "-o", out])
        return subprocess.run(cmd, env=env, capture_output=True, text=True)

    def direct(out):
        subprocess.run([qmlcachegen, f"--resource={qrc}", doc, "-o", out], check=True)
        return open(out, "rb").read()

    def entries():
        found = []
        for root, _, files in os.walk(cache):
            found += [os.path.join(root, f) for f in files]
        return sorted(found)

    text_a = 'import QtQuick 2.15\nItem { property int a: 1 }\n'
    text_b = 'import QtQuick 2.15\nItem { property int a: 2 }\n'
    write_qrc("App/Main.qml")
    write_doc(text_a)
    want_a = direct(os.path.join(work, "direct_a.cpp"))
    out = os.path.join(work, "unit.cpp")

    r = run(out)
    check(r.returncode == 0 and open(out, "rb").read() == want_a, "a miss gives the compiler's unit")
    check(len(entries()) == 1, "a miss stores one entry")

    os.remove(out)
    fake_compiler = os.path.join(work, "qmlcachegen")
    shutil.copy2(qmlcachegen, fake_compiler)
    r = run(out, compiler=fake_compiler)
    check(r.returncode == 0 and open(out, "rb").read() == want_a and len(entries()) == 2,
          "another compiler misses and stores its own entry")

    os.remove(out)
    r = run(out, compiler="/nonexistent/qmlcachegen")
    check(r.returncode != 0 and not os.path.exists(out), "a compiler that cannot start fails the step")

    before = len(entries())
    r = run(out)
    check(r.returncode == 0 and open(out, "rb").read() == want_a and len(entries()) == before,
          "a hit gives the same unit and stores nothing")

    os.utime(out, (1_000_000_000, 1_000_000_000))
    r = run(out)
    check(r.returncode == 0 and os.stat(out).st_mtime == 1_000_000_000,
          "a hit leaves an output that holds the unit untouched")

    write_doc(text_b)
    want_b = direct(os.path.join(work, "direct_b.cpp"))
    r = run(out)
    check(r.returncode == 0 and open(out, "rb").read() == want_b and want_b != want_a,
          "a changed text misses and gives its own unit")

    write_doc(text_a)
    write_qrc("Other/Main.qml")
    want_other = direct(os.path.join(work, "direct_other.cpp"))
    r = run(out)
    check(r.returncode == 0 and open(out, "rb").read() == want_other and want_other != want_a,
          "another resource path misses (the unit names its path)")

    # Every entry of text A under "App/Main.qml" replaced by one that stores another key and a wrong
    # unit under the same name: it must not be used.
    write_qrc("App/Main.qml")
    shutil.rmtree(cache)
    os.remove(out)
    run(out)
    poisoned = 0
    for e in entries():
        data = open(e, "rb").read()
        if data.endswith(want_a) and b"App/Main.qml" in data:
            head, _, rest = data.partition(b"\n")
            key = rest[:int(head)]
            bad_key = key.replace(b"property int a: 1", b"property int a: 9")
            with open(e, "wb") as f:
                f.write(str(len(bad_key)).encode() + b"\n" + bad_key + b"// not this unit\n")
            poisoned += 1
    os.remove(out)
    r = run(out)
    check(poisoned == 1 and r.returncode == 0 and open(out, "rb").read() == want_a,
          "an entry whose stored key differs is not used")
    for e in entries():
        with open(e, "wb") as f:
            f.write(b"12\nshort")
    os.remove(out)
    r = run(out)
    check(r.returncode == 0 and open(out, "rb").read() == want_a, "a damaged entry is not used")

    write_doc('import QtQuick 2.15\nItem { property int a: }\n')
    before = entries()
    os.remove(out)
    r = run(out)
    check(r.returncode != 0 and entries() == before, "the compiler's failure is passed on, nothing stored")

    write_doc(text_a)
    shutil.rmtree(cache)
    for switch in ({"CCACHE_DISABLE": "1"}, {"KESL_QML_CACHE_DISABLE": "1"}):
        r = run(out, env_extra=switch)
        check(r.returncode == 0 and open(out, "rb").read() == want_a and not os.path.exists(cache),
              f"{list(switch)[0]}=1 runs the compiler without the cache")

    other = os.path.join(work, "other_doc.qml")
    write_doc(text_a)
    shutil.copy(doc, other)
    r = run(out, args=[f"--resource={qrc}", other, "-o", out])
    plain = subprocess.run([qmlcachegen, f"--resource={qrc}", other, "-o", out], capture_output=True)
    check(r.returncode == plain.returncode and not os.path.exists(cache),
          "a document the list lacks runs the compiler as it is (which refuses it)")
    r = run(out, args=["--filter-resource-file", qrc, "-o", os.path.join(work, "rest.qrc")])
    check(r.returncode == 0 and os.path.exists(os.path.join(work, "rest.qrc")) and not os.path.exists(cache),
          "another command line runs the compiler as it is")

if failures:
    print(f"{len(failures)} check(s) failed")
    sys.exit(1)
