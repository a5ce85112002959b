#!/usr/bin/env python3
"""The coverage table gen_site_plugins.py writes counts what a stand-in really backs: the members its
hand-written class declares and the generated base's properties it keeps (a kKept list), and not a
member only the generated base declares, which holds its value for the run and nothing more.

Each case runs the generator on a small member table and header written here and reads its row.

usage: test_coverage.py gen_site_plugins.py
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

GENERATOR = None

TABLE = """[SettingsPlugin]
prop string lastUser ""
prop string exportPath ""
prop int language 31
method isNVR false
method alarmLayoutSetting null
"""

HEAD = "class SiteSettingsPlugin : public SiteSettingsPluginBase\n{\n    Q_OBJECT\npublic:\n"
TAIL = "\n};\n"
KEPT = '    static constexpr const char *kKeptInSettingsFile[] = {\n        "lastUser", "exportPath"};\n'
OWN = "    Q_INVOKABLE bool isNVR() const { return false; }\n"


def run(body):
    """The generator's exit status, its row of SettingsPlugin (cells) and its message."""
    with tempfile.TemporaryDirectory() as d:
        table, header, out = (os.path.join(d, n) for n in ("plugins.txt", "SitePlugins.h", "COVERAGE.md"))
        with open(table, "w", encoding="utf-8") as f:
            f.write(TABLE)
        with open(header, "w", encoding="utf-8") as f:
            f.write(HEAD + body + TAIL)
        r = subprocess.run([sys.executable, GENERATOR, "--coverage", table, header, out],
                           capture_output=True, text=True, timeout=60)
        if r.returncode != 0:
            return r.returncode, None, r.stderr
        with open(out, encoding="utf-8") as f:
            row = next(line for line in f if line.startswith("| `SettingsPlugin`"))
        return 0, [c.strip() for c in row.strip().strip("|").split("|")], r.stderr


def names(cell):
    return set(re.findall(r"`([\w:]+)`", cell))


class Coverage(unittest.TestCase):
    def test_backed_members(self):
        # (header body, backed count, not backed, what the "backed by" cell names)
        cases = [
            # Kept in the settings file: backed, the list named as the place.
            (OWN + KEPT, "3 of 5", {"language", "alarmLayoutSetting"},
             {"SiteSettingsPlugin", "SiteSettingsPlugin::kKeptInSettingsFile", "lastUser", "exportPath"}),
            # Only the generated base declares them: not backed.
            (OWN, "1 of 5", {"lastUser", "exportPath", "language", "alarmLayoutSetting"}, {"SiteSettingsPlugin"}),
            # A list left in a comment keeps nothing.
            (OWN + "    //" + KEPT.replace("\n", "\n    //", 1), "1 of 5",
             {"lastUser", "exportPath", "language", "alarmLayoutSetting"}, {"SiteSettingsPlugin"}),
        ]
        for body, count, missing, by in cases:
            with self.subTest(body=body):
                status, row, err = run(body)
                self.assertEqual(status, 0, err)
                self.assertEqual(row[1], count)
                self.assertEqual(names(row[2]), by)
                self.assertEqual(names(row[3]), missing)

    def test_kept_name_that_is_no_property_is_refused(self):
        # A method or an unknown name in the list would keep nothing: the generator stops and names it.
        for wrong in ("isNVR", "lastUsr"):
            with self.subTest(name=wrong):
                status, _, err = run(KEPT.replace('"exportPath"', '"%s"' % wrong))
                self.assertNotEqual(status, 0)
                self.assertIn("SiteSettingsPlugin::kKeptInSettingsFile", err)
                self.assertIn(wrong, err)


if __name__ == "__main__":
    GENERATOR = sys.argv.pop(1)
    unittest.main()
