#!/usr/bin/env python3
"""The moc output cache against the real moc: hits give moc's own output, every change of the header
or of a file it pulls in is a miss, and a clone in another folder finds the outputs of the first.

test_moc_cache.py MOC_CACHE_SCRIPT REAL_MOC
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT, REAL_MOC = sys.argv[1], sys.argv[2]

HEADER = """#include <QObject>
#include "names.h"
class Probe : public QObject {
    Q_OBJECT
signals:
    void SIGNAL_NAME();
};
"""


class MocCache(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.store = os.path.join(self.tmp, "store")
        # a moc that counts its runs: a hit must not run it
        self.count = os.path.join(self.tmp, "runs")
        self.moc = os.path.join(self.tmp, "counting-moc")
        with open(self.moc, "w") as f:
            f.write('#!/bin/sh\necho run >> "%s"\nexec "%s" "$@"\n' % (self.count, REAL_MOC))
        os.chmod(self.moc, 0o755)
        self.clone = self.make_clone("clone-a")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def make_clone(self, name, signal="changed"):
        root = os.path.join(self.tmp, name)
        os.makedirs(os.path.join(root, "src"))
        os.makedirs(os.path.join(root, "build"))
        self.write(root, "probe.h", HEADER)
        self.write(root, "names.h", "#define SIGNAL_NAME %s\n" % signal)
        return root

    def write(self, root, name, text):
        with open(os.path.join(root, "src", name), "w") as f:
            f.write(text)

    def runs(self):
        if not os.path.exists(self.count):
            return 0
        with open(self.count) as f:
            return len(f.readlines())

    def moc_through_cache(self, root, extra_env=None, build=None):
        build = build or os.path.join(root, "build")
        out = os.path.join(build, "moc_probe.cpp")
        for stale in (out, out + ".d"):
            if os.path.exists(stale):
                os.remove(stale)
        env = dict(os.environ, KESL_MOC_CACHE_DIR=self.store, KESL_MOC_CACHE="1", CCACHE_DISABLE="")
        env.update(extra_env or {})
        rc = subprocess.call(["python3", SCRIPT, "--moc", self.moc, "--source", root, "--binary", build, "--", "-I" + os.path.join(root, "src"),
                              "--output-dep-file", "-o", out, os.path.join(root, "src", "probe.h")], env=env)
        self.assertEqual(rc, 0)
        with open(out) as f, open(out + ".d") as d:
            return f.read(), d.read()

    def real_moc(self, root, build=None):
        out = os.path.join(build or os.path.join(root, "build"), "moc_probe.cpp")
        subprocess.check_call([REAL_MOC, "-I" + os.path.join(root, "src"), "--output-dep-file", "-o", out,
                               os.path.join(root, "src", "probe.h")])
        with open(out) as f:
            return f.read()

    def test_hits_and_misses(self):
        first, _ = self.moc_through_cache(self.clone)
        self.assertEqual(self.runs(), 1)
        self.assertIn('"changed"', first)
        again, _ = self.moc_through_cache(self.clone)
        self.assertEqual(self.runs(), 1, "the second run is a hit")
        self.assertEqual(again, first)

        # a file the header pulls in changes what moc writes: a miss, and moc's new output
        self.write(self.clone, "names.h", "#define SIGNAL_NAME moved\n")
        renamed, _ = self.moc_through_cache(self.clone)
        self.assertEqual(self.runs(), 2)
        self.assertIn('"moved"', renamed)
        self.assertEqual(renamed, self.real_moc(self.clone))

        # the header itself changes
        self.write(self.clone, "probe.h", HEADER.replace("void SIGNAL_NAME();", "void SIGNAL_NAME(int);"))
        with_argument, _ = self.moc_through_cache(self.clone)
        self.assertEqual(self.runs(), 3)
        self.assertIn("Probe::moved(int", with_argument)

    def test_other_clone_and_earlier_state(self):
        first, dep = self.moc_through_cache(self.clone)
        other = self.make_clone("clone-b")
        moved, moved_dep = self.moc_through_cache(other)
        self.assertEqual(self.runs(), 1, "a clone elsewhere finds the first clone's output")
        self.assertEqual(moved, self.real_moc(other))
        self.assertIn(os.path.join(other, "src", "names.h"), moved_dep)
        self.assertNotIn(self.clone, moved_dep)

        # back and forth between two states of an included file: both stay stored
        self.write(other, "names.h", "#define SIGNAL_NAME moved\n")
        self.moc_through_cache(other)
        self.write(other, "names.h", "#define SIGNAL_NAME changed\n")
        self.moc_through_cache(other)
        self.assertEqual(self.runs(), 2)

    def test_build_folder_outside_the_clone(self):
        # moc names the header by its path from the output's folder: a build folder outside the clone
        # must not get the output made for the one inside it
        inside, _ = self.moc_through_cache(self.clone)
        outside = os.path.join(self.tmp, "elsewhere", "build")
        os.makedirs(outside)
        output, _ = self.moc_through_cache(self.clone, build=outside)
        self.assertEqual(output, self.real_moc(self.clone, build=outside))
        self.assertNotEqual(output, inside)
        self.moc_through_cache(self.clone, build=outside)
        self.assertEqual(self.runs(), 2, "each place has its output stored")

    def test_off_and_failures_pass_through(self):
        self.moc_through_cache(self.clone, {"KESL_MOC_CACHE": "0"})
        self.moc_through_cache(self.clone, {"KESL_MOC_CACHE": "0"})
        self.assertEqual(self.runs(), 2, "switched off, moc runs every time")
        self.assertFalse(os.path.exists(self.store))

        self.write(self.clone, "probe.h", "#include <QObject>\nclass Broken : public QObject { Q_OBJECT Q_PROPERTY(int) };\n")
        out = os.path.join(self.clone, "build", "moc_probe.cpp")
        args = ["python3", SCRIPT, "--moc", self.moc, "--source", self.clone, "--binary",
                os.path.join(self.clone, "build"), "--", "--output-dep-file", "-o", out,
                os.path.join(self.clone, "src", "probe.h")]
        env = dict(os.environ, KESL_MOC_CACHE_DIR=self.store, KESL_MOC_CACHE="1", CCACHE_DISABLE="")
        for _ in range(2):
            proc = subprocess.run(args, env=env, stderr=subprocess.PIPE)
            self.assertNotEqual(proc.returncode, 0)
            self.assertIn(b"Parse error", proc.stderr)
        self.assertEqual(self.runs(), 4, "a failed run is never stored")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
