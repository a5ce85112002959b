#!/usr/bin/env python3
"""Makes the clips of a stream fixture with ffmpeg: per camera stream a 10 s H.264 MP4 in the
camera's colour with the frame number drawn at the top left, no B-frames, a key frame per second,
the index at the front (so that a file cut short still opens). A clip newer than the fixture is kept.

usage: make_clips.py <fixture.json> <out folder>
"""
import json
import os
import re
import subprocess
import sys


def clip_name(camera, index):
    return "%s_s%d.mp4" % (re.sub(r"[^A-Za-z0-9_-]", "_", camera), index)


def main():
    fixture, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with open(fixture) as f:
        doc = json.load(f)
    stamp = os.path.getmtime(fixture)
    for cam_id, cam in doc["cameras"].items():
        colour = cam["colour"].lstrip("#")
        for s in cam["streams"]:
            fps = s.get("fps", 25)
            w, h = s.get("width", 640), s.get("height", 360)
            path = os.path.join(out, s.get("clip", clip_name(cam_id, s.get("index", 1))))
            if os.path.exists(path) and os.path.getmtime(path) >= stamp:
                continue
            tmp = path + ".part.mp4"
            size = max(12, h // 6)
            cmd = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi",
                   "-i", "color=c=0x%s:s=%dx%d:r=%s:d=10" % (colour, w, h, fps),
                   "-vf", "drawtext=text='%%{frame_num}':fontsize=%d:fontcolor=white:x=8:y=8" % size,
                   "-c:v", "libx264", "-preset", "ultrafast", "-bf", "0", "-g", str(fps),
                   "-keyint_min", str(fps), "-sc_threshold", "0", "-pix_fmt", "yuv420p",
                   "-movflags", "+faststart", tmp]
            subprocess.run(cmd, check=True)
            os.replace(tmp, path)
            print("made", path)


if __name__ == "__main__":
    main()
