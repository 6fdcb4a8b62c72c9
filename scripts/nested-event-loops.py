#!/usr/bin/env python3
"""Finds nested event loops in the programs' and libraries' sources.

usage: nested-event-loops.py [REPOSITORY_ROOT]

A call of processEvents runs any queued event (a click, a close, a frame) inside the call that
makes it, which may then find its own object changed or deleted. Product code waits with a signal
or a continuation instead; only the tests and the benchmarks may spin the loop. Prints each C++,
QML or JavaScript line outside tests/ and bench/ (and outside build folders) that names
processEvents; exit status 1 when anything is printed.
"""
import os
import sys

SKIPPED = {"tests", "bench", ".git"}
SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".qml", ".js", ".mm")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    found = 0
    for folder, dirs, files in os.walk(root):
        if folder == root:
            dirs[:] = [d for d in dirs if d not in SKIPPED]
        # A build folder inside the tree holds generated and copied sources.
        dirs[:] = [d for d in dirs if not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
        for name in files:
            if not name.endswith(SUFFIXES):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if "processEvents" in line:
                        print(f"{os.path.relpath(path, root)}:{number}: {line.strip()}")
                        found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
