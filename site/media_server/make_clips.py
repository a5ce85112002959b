#!/usr/bin/env python3
"""Makes the clips of a stream fixture with ffmpeg: per camera stream a 10 s (or the stream's
"duration" in seconds) H.264 MP4 in the
camera's colour with the frame number drawn at the top left, no B-frames, a key frame per second,
the index at the front (so that a file cut short still opens). A clip is kept while what it is made
from (the camera's colour and lens, the stream's description, the encoder's options) is unchanged: that
is written beside it as "<clip>.key". The fixture file itself is rewritten at every start of the local
site, so its time says nothing about whether a clip is still right.
A stream's "pattern" draws another picture: "testsrc" (ffmpeg's test pattern), "fields" (the test
pattern's two fields stacked, the even rows above the odd ones), "stereo" (the test pattern as the
left half of a side-by-side pair, the camera's colour as the right half) or "fisheye" (the camera's
fisheyeInfo circle with concentric rings and a cross through its centre, black around it).

usage: make_clips.py <fixture.json> <out folder>
"""
import json
import os
import re
import subprocess
import sys


def clip_name(camera, index):
    return "%s_s%d.mp4" % (re.sub(r"[^A-Za-z0-9_-]", "_", camera), index)


def fisheye_picture(cam, w, h, png):
    """One still picture of a fisheye lens: rings every tenth of the radius, a cross 5 px wide."""
    info = cam.get("facts", {}).get("fisheyeInfo", {})
    cx, cy = info.get("centerPos", {}).get("x", w / 2), info.get("centerPos", {}).get("y", h / 2)
    r = info.get("radius", min(w, h) / 2)
    d = "hypot(X-%g,Y-%g)" % (cx, cy)
    cross = "lt(abs(X-%g),3)+lt(abs(Y-%g),3)" % (cx, cy)
    ring = "mod(floor(%s/%g),2)" % (d, r / 10)

    def channel(on, off):
        return "if(lte(%s,%g),if(%s,255,if(%s,%d,%d)),0)" % (d, r, cross, ring, on, off)

    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=black:s=%dx%d:d=1:r=1" % (w, h),
                    "-vf", "geq=r='%s':g='%s':b='%s'" % (channel(230, 30), channel(200, 60), channel(40, 200)),
                    "-frames:v", "1", png], check=True)


def pattern_source(cam, s, colour, w, h, fps, tmp):
    pattern = s.get("pattern", "")
    d = int(s.get("duration", 10))
    if pattern == "testsrc":
        return ["-f", "lavfi", "-i", "testsrc=s=%dx%d:r=%s:d=%d" % (w, h, fps, d)]
    if pattern == "fields":
        return ["-f", "lavfi", "-i", "testsrc=s=%dx%d:r=%s:d=%d,il=l=d:c=d" % (w, h, fps, d)]
    if pattern == "stereo":
        return ["-f", "lavfi", "-i", "testsrc=s=%dx%d:r=%s:d=%d,pad=%d:%d:0:0:color=0x%s" % (w // 2, h, fps, d, w, h, colour)]
    if pattern == "fisheye":
        png = tmp + ".png"
        fisheye_picture(cam, w, h, png)
        return ["-loop", "1", "-framerate", str(fps), "-t", str(d), "-i", png]
    size = max(12, h // 6)
    return ["-f", "lavfi", "-i", "color=c=0x%s:s=%dx%d:r=%s:d=%d" % (colour, w, h, fps, d),
            "-vf", "drawtext=text='%%{frame_num}':fontsize=%d:fontcolor=white:x=8:y=8" % size]


def read_key(path):
    """What the clip at `path` was made from, or None when that is not known."""
    try:
        with open(path + ".key") as f:
            return f.read()
    except OSError:
        return None


def main():
    fixture, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with open(fixture) as f:
        doc = json.load(f)
    for cam_id, cam in doc["cameras"].items():
        colour = cam["colour"].lstrip("#")
        for s in cam["streams"]:
            fps = s.get("fps", 25)
            w, h = s.get("width", 640), s.get("height", 360)
            path = os.path.join(out, s.get("clip", clip_name(cam_id, s.get("index", 1))))
            tmp = path + ".part.mp4"
            encode = ["-c:v", "libx264", "-preset", "ultrafast", "-bf", "0", "-g", str(fps),
                      "-keyint_min", str(fps), "-sc_threshold", "0", "-pix_fmt", "yuv420p",
                      "-movflags", "+faststart"]
            key = json.dumps({"colour": colour, "stream": s, "size": [w, h], "fps": fps, "encode": encode,
                              "lens": cam.get("facts", {}).get("fisheyeInfo")}, sort_keys=True)
            if os.path.exists(path) and read_key(path) == key:
                continue
            source = pattern_source(cam, s, colour, w, h, fps, tmp)
            subprocess.run(["ffmpeg", "-v", "error", "-y"] + source + encode + [tmp], check=True)
            os.replace(tmp, path)
            if os.path.exists(tmp + ".png"):
                os.remove(tmp + ".png")
            with open(path + ".key.part", "w") as f:
                f.write(key)
            os.replace(path + ".key.part", path + ".key")
            print("made", path)


if __name__ == "__main__":
    main()
