#!/usr/bin/env python3
"""qml_output_check.py <allow-list> -- <program> <arguments...>

Runs a test program and passes its output through unchanged; the run fails (status 1, after the
program's own status when that is 0) when the output holds a QML error or warning located in one of
the product's documents (qrc:/Kesl2/..., or a file under qml/Kesl2/), e.g.
"qrc:/Kesl2/Common/Button.qml:100: TypeError: ...". Warnings a test expects and declares with
ignoreWarning() never reach the output. The allow-list names, one regular expression a line (# starts
a comment), the few warnings that cannot be helped; a line that matches one of them is let through.
"""
import re
import subprocess
import sys

# The product's documents, and Qt's own QML modules, whose warnings come from how the product uses
# them (QtQuick/Controls/Button.qml:100 reads the __panel of a button the product made).
# Qt's test module (QtTest/) is the harness's own, not the product's.
PRODUCT = re.compile(r"(qrc:/+Kesl2/|/qml/Kesl2/|/qt5/qml/(?!QtTest/)|qrc:/+qt-project\.org/)[^\s:]+\.(qml|js|mjs):\d+")


def main(argv):
    if len(argv) < 4 or argv[2] != "--":
        sys.stderr.write(__doc__)
        return 2
    allowed = []
    with open(argv[1], encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                allowed.append(re.compile(line))
    found = []
    try:
        proc = subprocess.Popen(argv[3:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    except OSError as e:
        sys.stdout.write("qml_output_check: cannot run %s: %s (is it built?)\n" % (argv[3], e.strerror))
        return 127
    out = sys.stdout.buffer
    for raw in proc.stdout:
        out.write(raw)
        out.flush()
        text = raw.decode("utf-8", "replace").rstrip("\n")
        if PRODUCT.search(text) and not any(a.search(text) for a in allowed):
            found.append(text)
    status = proc.wait()
    if found:
        # One line per distinct message: a warning of a binding repeats with every change.
        distinct = list(dict.fromkeys(found))
        sys.stdout.write("\nqml_output_check: %d QML errors or warnings from the product's documents "
                         "(%d distinct):\n" % (len(found), len(distinct)))
        for line in distinct[:50]:
            sys.stdout.write("  %s\n" % line)
        sys.stdout.flush()
    if status != 0:
        return status if status > 0 else 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
