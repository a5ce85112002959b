#!/usr/bin/env python3
"""Writes a large variant of a site description for benchmarks: the base site's server and users,
<stations> recording stations under the server and <cameras> cameras shared out evenly among them
(the last station takes the rest). The cameras have no media: they are listed, not streamed.

usage: gen_site.py <base site.json> <cameras> <stations> <out.json>
"""
import json
import sys


def variant(base, cameras, stations):
    site = {"epoch": base["epoch"], "server": base["server"], "users": base["users"], "stations": [], "cameras": []}
    per = cameras // stations
    for s in range(stations):
        sid = "S_%d" % (s + 1)
        site["stations"].append({"id": sid, "name": "Station %d" % (s + 1), "connected": True,
                                 "address": "10.%d.%d.254" % (s // 250, s % 250), "httpPort": 80, "httpsPort": 443})
        n = per if s < stations - 1 else cameras - per * (stations - 1)
        for i in range(n):
            connected = i % 7 != 0
            site["cameras"].append({"id": "C_%d" % (i + 1), "station": sid, "name": "S%d Camera %d" % (s + 1, i + 1),
                                    "type": (i % 11) + 1, "connected": connected,
                                    "recording": connected and i % 2 == 0, "ip": "10.0.1.%d" % (i % 250 + 1)})
    # Users limited to cameras of the base site see none of these.
    for u in site["users"]:
        if "*" not in u.get("cameras", []):
            u["cameras"] = []
    return site


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        base = json.load(f)
    cameras, stations = int(sys.argv[2]), int(sys.argv[3])
    if stations < 1 or cameras < 0:
        sys.exit("need at least one station and no negative camera count")
    with open(sys.argv[4], "w", encoding="utf-8") as f:
        json.dump(variant(base, cameras, stations), f)
        f.write("\n")


if __name__ == "__main__":
    main()
