#!/usr/bin/env python3
"""Fails on calls the QML suites and benchmarks must not make, naming file, line and what to use.

TestCase.waitForRendering counts frames with a QSignalSpy on frameSwapped, which the threaded render
loop emits from its render thread: the spy's list grows there while the test thread reads and frees
it (a double free in the sanitizer pass). benchControl.waitForFrame(item) waits the same way with an
atomic count; benchControl.drawNow(item) also asks for the frame.
Usage: check_suites.py <folder>...
"""
import os
import re
import sys

RULES = [
    (re.compile(r'\bwaitForRendering\s*\('),
     "waitForRendering races with the render thread: use benchControl.waitForFrame(item), or drawNow(item) to ask for the frame"),
]


def code_of(line):
    """The line without a // comment (a // inside a string literal ends the code early: such a line
    is checked less, never wrongly)."""
    return line.split('//', 1)[0]


def main(folders):
    found = 0
    for folder in folders:
        for root, _dirs, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith(('.qml', '.js')):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        for pattern, why in RULES:
                            if pattern.search(code_of(line)):
                                print(f"{path}:{number}: {why}")
                                found += 1
    if found:
        print(f"{found} call(s) to mend")
        return 1
    print("no forbidden calls")
    return 0


if __name__ == '__main__':
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1])
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
