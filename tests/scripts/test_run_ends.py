#!/usr/bin/env python3
"""scripts/run ended by SIGTERM while the client's window is up, with a display and without one (the client
under xvfb-run): the script ends at once and takes the client, its X server and the local site with it.
With a display the client once ran in the foreground, so the script's trap waited for the user to close
its window and the site ran on until then; without one, xvfb-run ran in the foreground and the script
ended only once the client's screenshot time (RUN_SECONDS) had passed.

    test_run_ends.py <path of scripts/run> <build bin folder> <stream clips folder>

Runs under a display of its own (DISPLAY set; the case without a display unsets it for the script). The script runs from a tree of its own: its scripts/ and
site/ are links to the real ones, its set-up step is a no-op and its build folder links the built
programs with the script's "built" marks in place, so the script neither configures nor builds the
build folder this test is part of (nor changes its build type).
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

RUN, BIN, CLIPS = sys.argv[1:4]
SCRIPTS = os.path.dirname(os.path.realpath(RUN))
SITE = os.path.join(os.path.dirname(SCRIPTS), "site")
# The programs the script starts: the client and the local site's three (and, without a display, the
# client's X server).
PROGRAMS = {"Kesl2", "kesl_media_server", "kesl_site_recorder", "kesl_loopback_server"}
HEADLESS_PROGRAMS = PROGRAMS | {"Xvfb"}
START_DEADLINE = 180  # the site's first start records a few seconds; a loaded machine is slow
END_DEADLINE = 20  # about 1 s here; a sanitizer build on a loaded machine ends its client slower


def proc_stat(pid):
    """(state, session id) of a process, or None once it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            rest = f.read().rsplit(")", 1)[1].split()
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return None
    return rest[0], int(rest[3])


def program_of(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return os.path.basename(f.read().split(b"\0")[0].decode(errors="replace"))
    except (FileNotFoundError, ProcessLookupError):
        return ""


def session_members(sid):
    """The live processes of a session (zombies are ended already)."""
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            st = proc_stat(int(entry))
            if st and st[1] == sid and st[0] != "Z":
                pids.append(int(entry))
    return pids


def window_up():
    listing = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    for line in listing.splitlines():
        wid = line.split()[0] if line.split() else ""
        if wid.startswith("0x"):
            info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
            if "Map State: IsViewable" in info:
                return True
    return False


def wait_for(cond, deadline, what, out):
    end = time.monotonic() + deadline
    while not cond():
        if time.monotonic() > end:
            raise AssertionError("%s within %d s: %s" % (what, deadline, out()[-3000:]))
        time.sleep(0.1)


def make_tree(tmp):
    root = os.path.join(tmp, "tree")
    os.makedirs(os.path.join(root, "scripts"))
    for name in os.listdir(SCRIPTS):
        if name != "setup":
            os.symlink(os.path.join(SCRIPTS, name), os.path.join(root, "scripts", name))
    with open(os.path.join(root, "scripts", "setup"), "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(os.path.join(root, "scripts", "setup"), 0o755)
    os.symlink(SITE, os.path.join(root, "site"))
    for name in ("platform", "models", "tests", "bench"):
        os.mkdir(os.path.join(root, name))
    build = os.path.join(root, "build")
    os.mkdir(build)
    os.symlink(os.path.realpath(BIN), os.path.join(build, "bin"))
    os.symlink(os.path.realpath(CLIPS), os.path.join(build, "stream-clips"))
    for name in ("build.ninja", "CMakeCache.txt", ".run-configured", ".run-built"):
        open(os.path.join(build, name), "w").close()
    # The marks last: nothing of the tree is newer than them.
    time.sleep(0.01)
    for name in (".run-configured", ".run-built"):
        os.utime(os.path.join(build, name))
    return root


def run_case(headless):
    """One start of the script, ended by SIGTERM once the client's window is up."""
    programs = HEADLESS_PROGRAMS if headless else PROGRAMS
    with tempfile.TemporaryDirectory() as tmp:
        root = make_tree(tmp)
        home = os.path.join(tmp, "home")
        os.mkdir(home)
        env = dict(os.environ, HOME=home, KESL_SITE_STORAGE=os.path.join(tmp, "storage"), KESL_SITE_HISTORY="0",
                   KESL_SITE_PORT="0", QTWEBENGINE_DISABLE_SANDBOX="1")
        for name in ("KESL_SITE", "KESL_SITE_STORAGE_LIMIT", "BUILD_DIR", "XDG_CACHE_HOME", "KESL2_PASSWORD"):
            env.pop(name, None)
        if headless:
            # Far longer than the deadline below: the script must not wait for the screenshot.
            env.pop("DISPLAY", None)
            env["RUN_SECONDS"] = "600"
        log_path = os.path.join(tmp, "run.log")
        log = open(log_path, "w")

        def out():
            with open(log_path) as f:
                return f.read()

        # A session of its own: every process the script starts stays in it.
        run = subprocess.Popen([os.path.join(root, "scripts", "run")], stdout=log, stderr=subprocess.STDOUT,
                               env=env, start_new_session=True)
        try:
            wait_for(lambda: "scripts/run: starting the client" in out() or run.poll() is not None,
                     START_DEADLINE, "no client started", out)
            if run.poll() is not None:
                raise AssertionError("scripts/run ended (%d) before its client: %s" % (run.returncode, out()[-3000:]))
            if headless:
                wait_for(lambda: "the client's window is up" in out(), START_DEADLINE, "no window shown", out)
            else:
                wait_for(window_up, START_DEADLINE, "no window shown", out)
            members = session_members(run.pid)
            started = {program_of(p) for p in members}
            if not programs <= started:
                raise AssertionError("not all of %s run: %s" % (sorted(programs), sorted(started)))

            run.send_signal(signal.SIGTERM)
            end = time.monotonic() + END_DEADLINE
            while run.poll() is None and time.monotonic() < end:
                time.sleep(0.05)
            if run.poll() is None:
                raise AssertionError("scripts/run still runs %d s after SIGTERM: %s"
                                     % (END_DEADLINE, sorted(program_of(p) for p in session_members(run.pid))))
            if run.returncode != 143:
                raise AssertionError("scripts/run ended with %d after SIGTERM, not 143" % run.returncode)
            # What the script started is ended by then; whatever those started goes with them shortly.
            left = [p for p in members if proc_stat(p) and proc_stat(p)[0] != "Z"]
            named = sorted(program_of(p) for p in left if program_of(p) in programs)
            if named:
                raise AssertionError("still running after scripts/run ended: %s" % named)
            wait_for(lambda: not session_members(run.pid), END_DEADLINE, "processes left",
                     lambda: " ".join(sorted(program_of(p) for p in session_members(run.pid))))
        finally:
            for pid in session_members(run.pid):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            if run.poll() is None:
                run.wait()
            # Killed processes take a moment to go; the folder they run from is removed next.
            end = time.monotonic() + END_DEADLINE
            while session_members(run.pid) and time.monotonic() < end:
                time.sleep(0.05)
            log.close()


def main():
    if not os.environ.get("DISPLAY"):
        raise AssertionError("no DISPLAY: run under a display of its own (cmake/own-display.sh)")
    for headless in (False, True):
        try:
            run_case(headless)
        except AssertionError as e:
            raise AssertionError("%s: %s" % ("without a display" if headless else "with a display", e))
    print("ok")


if __name__ == "__main__":
    main()
