#!/usr/bin/env python3
"""scripts/run-headless, as scripts/run starts the client where there is no display: the client keeps
running for the seconds asked, its window is reported up, and the screenshot shows it (the deadline
was once printed by awk as 1.7975e+09, long past: the client was shot black and ended at once).

    test_run_headless.py <path of run-headless> <client> <settings bundle>
"""
import os
import subprocess
import sys
import tempfile
import time

SCRIPT, CLIENT, RCC = sys.argv[1:4]
SECONDS = 30


def main():
    with tempfile.TemporaryDirectory() as tmp:
        shot = os.path.join(tmp, "shot.png")
        env = dict(os.environ, QTWEBENGINE_DISABLE_SANDBOX="1", HOME=tmp)
        env.pop("KESL2_PASSWORD", None)
        start = time.time()
        # Port 1: nothing answers, the client stays on its sign-in form.
        done = subprocess.run(["xvfb-run", "-a", "--server-args=-screen 0 1920x1080x24", SCRIPT, CLIENT, shot,
                               str(SECONDS), "%.6f" % start, "--host", "127.0.0.1", "--port", "1", "-n",
                               "--rcc", RCC, "--user", "admin"],
                              capture_output=True, text=True, timeout=SECONDS + 120, env=env)
        took = time.time() - start
        out = done.stdout + done.stderr
        if "window is up" not in out:
            raise AssertionError("no window reported up within %d s: %s" % (SECONDS, out[-2000:]))
        if took < SECONDS:
            raise AssertionError("the client was ended after %.1f s, before its %d s" % (took, SECONDS))
        if not os.path.exists(shot):
            raise AssertionError("no screenshot: %s" % out[-2000:])
        brightest = subprocess.run(["identify", "-format", "%[fx:maxima]", shot], capture_output=True,
                                   text=True, check=True).stdout.strip()
        if float(brightest) <= 0.05:
            raise AssertionError("the screenshot is black (brightest %s)" % brightest)
    print("ok")


if __name__ == "__main__":
    main()
