#!/usr/bin/env python3
"""Compiler cache for moc.

Automoc runs moc on every header with a meta-object in every target, a few hundred runs of half a second
to a second each: in a build whose objects come out of the compiler cache that is the largest share of
the time. moc's output is a function of its arguments, the header and every file the header pulls in
(moc's own dependency file lists them), so this keeps each output with that list and hands it out again
while every file on it is unchanged.

Usage (the wrapper CMake writes into the build folder):
  moc-cache.py --moc REAL_MOC --source SRC --binary BIN -- MOC_ARGUMENTS...

The folders of the clone are stored as placeholders, so a clone elsewhere finds what another clone
stored. Files inside the clone are compared by content; files outside it (Qt's and the compiler's
headers) by size and modification time, which a package upgrade changes.
Off with KESL_MOC_CACHE=0 or CCACHE_DISABLE=1; the store is KESL_MOC_CACHE_DIR
(default ~/.cache/kesl-moc).
"""

import hashlib
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

# Entries kept per argument set (one per state of the headers it pulls in), and in all.
MAX_VARIANTS = 8
MAX_ENTRIES = 40000


def run_moc(moc, args):
    return subprocess.call([moc] + args)


class Paths:
    def __init__(self, source, binary):
        # The longer folder first: the build folder usually sits inside the clone.
        self.pairs = sorted([(os.path.abspath(binary), "@BIN@"), (os.path.abspath(source), "@SRC@")],
                            key=lambda p: -len(p[0]))

    def to_token(self, text):
        for path, token in self.pairs:
            text = text.replace(path, token)
        return text

    def from_token(self, text):
        for path, token in self.pairs:
            text = text.replace(token, path)
        return text

    def inside(self, path):
        return any(path == p or path.startswith(p + os.sep) for p, _ in self.pairs)


def digest_file(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def signature(paths, path):
    """How a dependency is recognised: content inside the clone, size and time outside it."""
    try:
        if paths.inside(path):
            return "c:" + digest_file(path)
        st = os.stat(path)
        return "s:%d:%d" % (st.st_size, st.st_mtime_ns)
    except OSError:
        return None


def parse_depfile(text):
    """moc writes 'OUT: DEP \\' and then one dependency a line."""
    body = text.replace("\\\n", " ")
    _, _, deps = body.partition(": ")
    return [d.replace("\\ ", " ") for d in deps.split() if d]


def atomic_write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".tmp")
    with os.fdopen(fd, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def prune(store):
    entries = []
    for root, _, files in os.walk(store):
        entries += [os.path.join(root, f) for f in files if f.endswith(".json")]
    if len(entries) <= MAX_ENTRIES:
        return
    entries.sort(key=lambda p: os.stat(p).st_mtime)
    for path in entries[: len(entries) - MAX_ENTRIES * 3 // 4]:
        try:
            os.remove(path)
        except OSError:
            pass


def main(argv):
    sep = argv.index("--")
    opts = dict(zip(argv[0:sep:2], argv[1:sep:2]))
    moc, args = opts["--moc"], argv[sep + 1:]
    off = os.environ.get("KESL_MOC_CACHE") == "0" or os.environ.get("CCACHE_DISABLE", "") not in ("", "0")
    # Only the runs automoc makes are cached: one header, its output and a dependency file.
    if off or "-o" not in args or "--output-dep-file" not in args or args[-1].startswith("-"):
        return run_moc(moc, args)
    out = args[args.index("-o") + 1]
    header = args[-1]
    depfile = out + ".d"
    paths = Paths(opts["--source"], opts["--binary"])
    store = os.environ.get("KESL_MOC_CACHE_DIR") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "kesl-moc")

    mst = os.stat(moc)
    key_parts = [os.path.realpath(moc), mst.st_size, mst.st_mtime_ns, [paths.to_token(a) for a in args]]
    # moc names the header by its path from the output's folder ("../../../src/x.h"), so the output
    # depends on where the build folder sits against the clone. The usual <clone>/build keeps the key
    # it always had (every stored entry was made there); any other place has keys of its own.
    where = os.path.relpath(os.path.abspath(opts["--source"]), os.path.abspath(opts["--binary"]))
    if where != "..":
        key_parts.append(where)
    key = hashlib.sha256(json.dumps(key_parts).encode()).hexdigest()
    folder = os.path.join(store, key[:2], key)

    # Look for a stored run whose dependencies all still match.
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".json"):
                continue
            try:
                with open(os.path.join(folder, name)) as f:
                    entry = json.load(f)
            except (OSError, ValueError):
                continue
            if all(signature(paths, paths.from_token(d)) == s for d, s in entry["deps"]):
                try:
                    with open(os.path.join(folder, name[:-5] + ".out"), "rb") as f:
                        output = f.read()
                except OSError:
                    continue
                atomic_write(out, paths.from_token(output.decode("utf-8", "surrogateescape"))
                             .encode("utf-8", "surrogateescape"))
                atomic_write(depfile, paths.from_token(entry["depfile"]).encode())
                sys.stderr.write(paths.from_token(entry.get("stderr", "")))
                os.utime(os.path.join(folder, name))
                return 0

    proc = subprocess.run([moc] + args, stderr=subprocess.PIPE)
    err = proc.stderr.decode("utf-8", "replace")
    sys.stderr.write(err)
    if proc.returncode != 0:
        return proc.returncode
    try:
        with open(depfile) as f:
            deptext = f.read()
        with open(out, "rb") as f:
            output = f.read()
        deps = [os.path.abspath(d) for d in parse_depfile(deptext)]
        sigs = [signature(paths, d) for d in deps]
        if header not in deps and os.path.abspath(header) not in deps:
            return 0  # a list that does not name the header itself is not one to trust
        if any(s is None for s in sigs):
            return 0
        entry = {"deps": [[paths.to_token(d), s] for d, s in zip(deps, sigs)],
                 "depfile": paths.to_token(deptext), "stderr": paths.to_token(err)}
        variant = hashlib.sha256(json.dumps(entry["deps"]).encode()).hexdigest()[:16]
        atomic_write(os.path.join(folder, variant + ".out"),
                     paths.to_token(output.decode("utf-8", "surrogateescape")).encode("utf-8", "surrogateescape"))
        atomic_write(os.path.join(folder, variant + ".json"), json.dumps(entry).encode())
        # Older states of the same header's inputs go first.
        stored = sorted((p for p in os.listdir(folder) if p.endswith(".json")),
                        key=lambda p: os.stat(os.path.join(folder, p)).st_mtime)
        for old in stored[:-MAX_VARIANTS]:
            for ext in (".json", ".out"):
                try:
                    os.remove(os.path.join(folder, old[:-5] + ext))
                except OSError:
                    pass
        if random.random() < 0.01:
            prune(store)
    except OSError:
        pass  # the store is a help, never a reason to fail the build
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
