#!/usr/bin/env python3
"""site/media_server/make_clips.py keeps a clip while what it is made from is unchanged, even when the
fixture file is written again (the local site writes it at every start, and remaking every clip cost
the start about 45 s), and makes it again when the camera's description changes.

    test_make_clips.py <path of make_clips.py>
"""
import json
import os
import subprocess
import sys
import tempfile
import time

SCRIPT = sys.argv[1]


def write_fixture(path, colour):
    doc = {"cameras": {"C_1": {"colour": colour,
                               "streams": [{"index": 1, "width": 64, "height": 36, "fps": 5, "duration": 1}]}}}
    with open(path, "w") as f:
        json.dump(doc, f)


def run(fixture, out):
    done = subprocess.run([sys.executable, SCRIPT, fixture, out], capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise AssertionError("make_clips failed: %s" % done.stderr)
    return [l for l in done.stdout.splitlines() if l.startswith("made ")]


def main():
    with tempfile.TemporaryDirectory() as tmp:
        fixture, out = os.path.join(tmp, "streams.json"), os.path.join(tmp, "clips")
        clip = os.path.join(out, "C_1_s1.mp4")
        write_fixture(fixture, "#336699")
        if run(fixture, out) != ["made " + clip]:
            raise AssertionError("the first run must make the clip")
        first = os.stat(clip).st_mtime_ns
        time.sleep(0.05)
        write_fixture(fixture, "#336699")  # written again, as every start of the site does
        made = run(fixture, out)
        if made or os.stat(clip).st_mtime_ns != first:
            raise AssertionError("an unchanged camera's clip was made again: %r" % made)
        write_fixture(fixture, "#993366")
        if run(fixture, out) != ["made " + clip]:
            raise AssertionError("a camera whose colour changed kept its old clip")
    print("ok")


if __name__ == "__main__":
    main()
