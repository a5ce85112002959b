#!/usr/bin/env python3
"""scripts/build-progress against a build that is still running: each progress line must come out
while the build's output is still open (a line at a time, as ninja writes them), and every line goes
to the log.

    test_build_progress.py <path of build-progress>
"""
import os
import select
import subprocess
import sys
import tempfile

SCRIPT = sys.argv[1]
PATIENCE = 10.0  # seconds a progress line may take to come out


def read_until(proc, want, buffered):
    """Reads the filter's output until it holds `want`; what came in is returned."""
    while want not in buffered:
        ready, _, _ = select.select([proc.stdout], [], [], PATIENCE)
        if not ready:
            raise AssertionError("no %r within %.0f s while the build runs; output so far: %r"
                                 % (want, PATIENCE, buffered))
        chunk = os.read(proc.stdout.fileno(), 4096).decode()
        if not chunk:
            raise AssertionError("output ended before %r: %r" % (want, buffered))
        buffered += chunk
    return buffered


# (terminal, the build's lines, the progress each line must bring before the next is written)
CASES = [
    # A terminal: the line is rewritten at every step.
    ("1", ["[1/3] cc a.o", "[2/3] cc b.o", "warning: x", "[3/3] link p"],
     ["\rscripts/run: building 1 of 3", "\rscripts/run: building 2 of 3", None,
      "\rscripts/run: building 3 of 3"]),
    # A log file: a line at each tenth, and at once when ninja counts anew (CMake ran again).
    ("0", ["[1/20] cc a.o", "[2/20] cc b.o", "[3/20] cc c.o", "[4/20] cc d.o", "[1/40] re-run cmake",
           "[2/40] cc e.o"],
     ["scripts/run: building 1 of 20", "scripts/run: building 2 of 20", None,
      "scripts/run: building 4 of 20", "scripts/run: building 1 of 40", None]),
    # A total that shrinks at every step (outputs that did not change spare later steps) is no new
    # count: still a line a tenth, not one a step.
    ("0", ["[1/20] moc a", "[2/18] moc b", "[3/16] moc c", "[4/14] moc d"],
     ["scripts/run: building 1 of 20", "scripts/run: building 2 of 18", None, None]),
]

for tty, lines, progress in CASES:
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "build.log")
        proc = subprocess.Popen([SCRIPT, log, tty], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        out = ""
        for line, want in zip(lines, progress):
            proc.stdin.write((line + "\n").encode())
            proc.stdin.flush()
            if want is not None:
                out = read_until(proc, want, out)
        proc.stdin.close()
        rest = proc.stdout.read().decode()
        assert proc.wait(PATIENCE) == 0
        out += rest
        # no progress line for the steps between the tenths
        if tty == "0":
            for quiet in ("building 3 of 20", "building 2 of 40", "building 3 of 16"):
                assert quiet not in out, out
        else:
            assert out.endswith("\n"), repr(out)
        with open(log) as f:
            assert f.read().splitlines() == lines, "the log lost lines"
print("build-progress: %d cases passed" % len(CASES))
