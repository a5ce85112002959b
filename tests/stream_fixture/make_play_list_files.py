#!/usr/bin/env python3
"""Makes the folder of recording files the standalone player's play list is tried on: short H.264
clips made with ffmpeg as make_clips.py makes the stream clips (".mp4" and one ".3gp"), a text file
named ".mp4" that no player opens, a note that is no recording, a sub-folder holding one clip and an
empty sub-folder. Files that are already there are kept.

usage: make_play_list_files.py <out folder>
"""
import os
import subprocess
import sys

CLIPS = {
    "alpha.mp4": "1f77b4",
    "beta.3gp": "ff7f0e",
    "delta.mp4": "2ca02c",
    "epsilon.mp4": "d62728",
    "gamma.mp4": "9467bd",
    "locked_a.mp4": "8c564b",
    "locked_b.mp4": "e377c2",
    "locked_c.mp4": "7f7f7f",
    os.path.join("archive", "older.mp4"): "17becf",
}


def make_clip(path, colour):
    if os.path.exists(path):
        return
    tmp = path + ".part" + os.path.splitext(path)[1]
    size = "176x144" if path.endswith(".3gp") else "320x180"
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=0x%s:s=%s:r=25:d=2" % (colour, size),
                    "-c:v", "libx264", "-preset", "ultrafast", "-bf", "0", "-g", "25", "-pix_fmt", "yuv420p",
                    "-movflags", "+faststart", tmp], check=True)
    os.replace(tmp, path)


def main():
    out = sys.argv[1]
    for sub in ("archive", "empty"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    for name, colour in CLIPS.items():
        make_clip(os.path.join(out, name), colour)
    with open(os.path.join(out, "unsupported.mp4"), "w") as f:
        f.write("not a recording\n")
    with open(os.path.join(out, "notes.txt"), "w") as f:
        f.write("what was exported\n")


if __name__ == "__main__":
    main()
