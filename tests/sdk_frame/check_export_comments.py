#!/usr/bin/env python3
"""Checks that every function the shared library exports states its contract in the public header.

usage: check_export_comments.py LIBRARY HEADER_FOLDER

Reads the library's defined dynamic symbols (nm -D --defined-only) and looks up each one's
declaration (`OSTREL_API ... name(`) in the headers under HEADER_FOLDER. Each must be declared
once, and the line right above the line where its declaration begins must close a comment
("*/"): a comment shared by several declarations above the first of them does not count for the
others. Prints every export without a declaration or without its own comment; exit status 1 then.
"""
import os
import re
import subprocess
import sys

DECLARATION = re.compile(r"^\s*OSTREL_API\b[^;]*?\b(\w+)\s*\(", re.M | re.S)


def exported(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True,
                         text=True).stdout
    names = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 3 and fields[1] in "TtWiu":
            names.add(fields[2].split("@")[0])
    return names


def declarations(folder):
    found = {}
    for base, _, files in os.walk(folder):
        for name in sorted(files):
            if not name.endswith(".h"):
                continue
            path = os.path.join(base, name)
            text = open(path, encoding="utf-8").read()
            lines = text.split("\n")
            for m in DECLARATION.finditer(text):
                line = text.count("\n", 0, m.start())
                above = lines[line - 1].rstrip() if line > 0 else ""
                found.setdefault(m.group(1), []).append((os.path.relpath(path, folder), line + 1, above))
    return found


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    names = exported(sys.argv[1])
    if not names:
        print("no exported functions in " + sys.argv[1])
        return 1
    found = declarations(sys.argv[2])
    faults = []
    for name in sorted(names):
        places = found.get(name, [])
        if not places:
            faults.append("%s: exported but not declared in the public header" % name)
        elif len(places) > 1:
            faults.append("%s: declared %d times" % (name, len(places)))
        elif not places[0][2].endswith("*/"):
            path, line, _ = places[0]
            faults.append("%s:%d: %s has no comment directly above its declaration" % (path, line, name))
    for fault in faults:
        print(fault)
    if faults:
        print("%d of %d exports lack a declaration with its own comment" % (len(faults), len(names)))
        return 1
    print("%d exports, each declared once with its own comment" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
