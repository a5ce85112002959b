#!/usr/bin/env python3
"""The thumbnail grid's fill beside ffmpeg making the same 100 thumbnails, in one run.

Peer: a 10-minute clip of one camera (made here by site/media_server/make_clips.py), turned by
ffmpeg into one picture of 10 x 10 thumbnails, one every 6 s at the grid's cell size
(fps=1/6,scale=W:H,tile=10x10), timed as a whole (median of 3). Ours: the bench program's median
fill of 100 cells ("BENCH thumbnail fill" line). Prints both and the ratio; the goals (ratio at most
1, under 5 ms a snapshot) are reported, not enforced.

usage: run_bench.py <make_clips.py> <bench program> [program arguments...]
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    make_clips, program, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory() as tmp:
        fixture = os.path.join(tmp, "streams.json")
        with open(fixture, "w") as f:
            json.dump({"cameras": {"C_1": {"colour": "#c83c28", "streams": [
                {"index": 1, "width": 640, "height": 360, "fps": 25, "duration": 600}]}}}, f)
        subprocess.run([sys.executable, make_clips, fixture, tmp], check=True, stdout=subprocess.DEVNULL)
        clip = os.path.join(tmp, "C_1_s1.mp4")
        # the grid's cell at five a row in 1920 px (40 px margins), less 4 px
        w = (1920 - 80) // 5 - 4
        h = int(w * 9 / 16) // 2 * 2
        peer = []
        for _ in range(3):
            out = os.path.join(tmp, "tiles.png")
            t = time.monotonic()
            subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", clip, "-vf",
                            "fps=1/6,scale=%d:%d,tile=10x10" % (w, h), "-frames:v", "1", out], check=True)
            peer.append((time.monotonic() - t) * 1000)
        peer_ms = statistics.median(peer)
        print("BENCH thumbnail peer ffmpeg tile=10x10 clip=600s cell=%dx%d total_ms=%.0f runs=%s"
              % (w, h, peer_ms, ",".join("%.0f" % p for p in peer)), flush=True)
    run = subprocess.run([program] + rest, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    sys.stdout.write(run.stdout)
    m = re.search(r"BENCH thumbnail fill .*total_ms=(\d+) per_snapshot_ms=([\d.]+)", run.stdout)
    if not m:
        print("BENCH thumbnail no fill figure")
        return 1
    ours = float(m.group(1))
    print("BENCH thumbnail ratio ours/ffmpeg=%.2f per_snapshot_ms=%s (goals: ratio <= 1, < 5 ms)"
          % (ours / peer_ms, m.group(2)))
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())
