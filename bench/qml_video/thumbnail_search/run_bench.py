#!/usr/bin/env python3
"""The thumbnail grid's fill beside libavcodec making the same 100 thumbnails from the same source.

Ours: the bench program (a Qt Quick Test) filling the grid of 100 snapshots of location Loc5's
ten minutes, the pictures decoded from the stream fixture's clip as each cell asks for one; its
"BENCH thumbnail shown" line times the search to every cell's picture loaded and a frame drawn.
Peer: thumbnail_peer, libavformat and libavcodec in a process of their own making the same
pictures (the same clip, the same times, the cells' size), timed inside, without its start-up.
The two run in turn, one process each a round (KESL_BENCH_ROUNDS rounds, at least five); each
process times a warm-up pass first and reports its second. Prints both sides' medians with their
range and the ratio; the goals (ratio at most 1, under 5 ms a snapshot) are reported, not enforced.
A side that cannot run fails the benchmark.

usage: run_bench.py <thumbnail_peer> <bench program> [program arguments...]
"""
import os
import re
import statistics
import subprocess
import sys


def fail(why):
    print("benchmark failed: %s" % why, flush=True)
    sys.exit(1)


def ours(program, rest):
    run = subprocess.run([program] + rest, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    fill = re.search(r"BENCH thumbnail fill .*total_ms=(\d+)", run.stdout)
    shown = re.search(r"BENCH thumbnail shown .*total_ms=(\d+)", run.stdout)
    asked = re.search(r"BENCH thumbnail asked cell=(\d+)x(\d+) times=(\S+)", run.stdout)
    if run.returncode != 0 or not (fill and shown and asked):
        sys.stdout.write(run.stdout)
        fail("the grid's run gave no figure (exit %d)" % run.returncode)
    # the pictures of the ten-minute search, each once: the last 100 times asked (opening the search
    # asks for the pictures of its first range before the end is set; a cell may ask again)
    times = list(reversed(list(dict.fromkeys(reversed(asked.group(3).split(","))))))[-100:]
    locations = {t.split("@")[0] for t in times}
    if len(times) != 100 or len(locations) != 1:
        fail("the grid asked for %d pictures of %s" % (len(times), sorted(locations)))
    return (float(fill.group(1)), float(shown.group(1)), int(asked.group(1)), int(asked.group(2)),
            locations.pop(), [t.split("@")[1] for t in times])


def peer(tool, location, w, h, times):
    run = subprocess.run([tool, os.environ.get("KESL_MEDIA_FIXTURE", ""), os.environ.get("KESL_STREAM_CLIPS", ""),
                          location, str(w), str(h), "2"] + times,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    figures = re.findall(r"peer_ms=([\d.]+)", run.stdout)
    if run.returncode != 0 or len(figures) != 2:
        sys.stdout.write(run.stdout)
        fail("the peer did not run (exit %d)" % run.returncode)
    return float(figures[1])


def line(label, values):
    return "%s %.1f ms [%.1f .. %.1f]" % (label, statistics.median(values), min(values), max(values))


def main():
    tool, program, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    rounds = max(5, int(os.environ.get("KESL_BENCH_ROUNDS", "0") or 0))
    with open("/proc/loadavg") as f:
        print("load average at start: %s; %d interleaved rounds per side" % (" ".join(f.read().split()[:3]), rounds),
              flush=True)
    fills, shown, peers = [], [], []
    for _ in range(rounds):
        fill, show, w, h, location, times = ours(program, rest)
        fills.append(fill)
        shown.append(show)
        peers.append(peer(tool, location, w, h, times))
    print("BENCH thumbnail cells=100 cell=%dx%d location=%s" % (w, h, location))
    print("BENCH thumbnail %s  %s  %s" % (line("grid fill", fills), line("grid shown", shown),
                                          line("libavcodec peer", peers)))
    ratio = statistics.median(shown) / statistics.median(peers)
    per = statistics.median(shown) / 100
    print("BENCH thumbnail ratio of medians shown/peer=%.2f per_snapshot_ms=%.2f (goals: ratio <= 1, < 5 ms): %s"
          % (ratio, per, "met" if ratio <= 1 and per < 5 else "NOT met"), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
