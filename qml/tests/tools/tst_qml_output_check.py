#!/usr/bin/env python3
"""The output check of the QML test runs (qml_output_check.py) on made-up program output: a warning
located in a product document fails a run that passed, an allowed one and one of a test document do
not, and the program's own failure stays a failure."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "qml_output_check.py")


def run(lines, status=0, allowed=()):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("# test allow-list\n")
        for a in allowed:
            f.write(a + "\n")
        allow = f.name
    script = "".join("echo '%s'\n" % line for line in lines) + "exit %d\n" % status
    try:
        p = subprocess.run([sys.executable, CHECK, allow, "--", "sh", "-c", script],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=60)
    finally:
        os.unlink(allow)
    return p.returncode, p.stdout


class OutputCheck(unittest.TestCase):
    def test_cases(self):
        button = "QWARN  : Suite::test() qrc:/Kesl2/Common/Button.qml:100: TypeError: Cannot read property"
        cases = [
            ("clean output", ["PASS   : Suite::test()"], 0, (), 0),
            ("product warning, qrc", [button], 0, (), 1),
            ("product warning, file", ["file:///src/qml/Kesl2/Login/Login.qml:12:5: Unable to assign"], 0, (), 1),
            ("product script", ["qrc:///Kesl2/js/Logger.js:7: ReferenceError: x is not defined"], 0, (), 1),
            ("Qt control the product uses",
             ["file:///usr/lib/x86_64-linux-gnu/qt5/qml/QtQuick/Controls/Button.qml:100: TypeError: "
              "Cannot read property width of null"], 0, (), 1),
            ("allowed", [button], 0, (r"Button\.qml:100: TypeError",), 0),
            ("test document", ["file:///src/qml/tests/pos/tst_pos.qml:40: TypeError"], 0, (), 0),
            ("Qt's test module", ["file:///usr/lib/x86_64-linux-gnu/qt5/qml/QtTest/SignalSpy.qml:258: Error: x"], 0, (), 0),
            ("program failed as well", [button], 3, (), 3),
            ("program failed alone", ["FAIL!  : Suite::test()"], 2, (), 2),
        ]
        for name, lines, status, allowed, expected in cases:
            with self.subTest(name):
                code, out = run(lines, status, allowed)
                self.assertEqual(code, expected, out)
                for line in lines:
                    self.assertIn(line, out)  # the output passes through
                if expected == 1:
                    self.assertIn("QML errors or warnings from the product's documents", out)


if __name__ == "__main__":
    unittest.main()
