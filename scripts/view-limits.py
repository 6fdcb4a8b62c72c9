#!/usr/bin/env python3
"""view-limits.py [--count] <views folder>

Finds number literals given as limits in the QML views below the folder (the device tool's
devicetool/program/Views): the views take an editor's limits from its record's field table
(fieldInfo), so a limit written as a number is a bound the model does not know.

A limit written as a number is
1. the value of an editor's limit property (xmin, xmax, xrule_rangeMin, xrule_rangeMax,
   xrule_maxBytes, a slider's or spin box's from and to; also declared as `property real xmin:
   ...`) that is a number, or an expression holding a number other than 0 (a fallback of 0 while
   the table is not there yet is no limit);
2. a number among the arguments of a range check (Checks.badValues, Checks.firstBadCell,
   Checks.parseIntIn, Checks.parseRealIn).

Numbers inside brackets (an index: modelData[0]) are not limits. A view may hold no more limits
than ALLOWED gives it (none). Exit code 0 when no view holds more than it is allowed, 1 with one
line per limit otherwise (file:line: text), 2 on a usage error. --count prints every view's
count and exits 0.
"""
import os
import re
import sys

# Views allowed limits of their own, which may only fall: none, every limit is the model's.
ALLOWED = {}

LIMIT_PROPERTY = re.compile(
    r"(?<![\w.])(?:property\s+\w+\s+)?(xmin|xmax|xrule_rangeMin|xrule_rangeMax|xrule_maxBytes|from|to)\s*:\s*([^;\n]*)")
RANGE_CHECK = re.compile(r"\bChecks\.(badValues|firstBadCell|parseIntIn|parseRealIn)\s*\(")
NUMBER = re.compile(r"(?<![\w.$])-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?(?![\w.])")


def strip_comment(line):
    """The line without a // comment (a "//" inside a string is rare in the views and kept)."""
    quote = None
    for i, c in enumerate(line):
        if quote:
            if c == quote and line[i - 1] != "\\":
                quote = None
        elif c in "\"'`":
            quote = c
        elif line.startswith("//", i):
            return line[:i]
    return line


def without_brackets(text):
    """The text with every [...] part emptied (indices are no limits)."""
    out, depth = [], 0
    for c in text:
        if c == "[":
            depth += 1
        elif c == "]" and depth > 0:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def call_arguments(text, start):
    """The text of a call's arguments from `start` (just after its opening parenthesis)."""
    depth = 1
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return text[start:i]
    return text[start:]


def limits_in(path):
    """(line number, text) of every number literal given as a limit in one view."""
    found = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for no, raw in enumerate(lines, 1):
        line = strip_comment(raw)
        for m in LIMIT_PROPERTY.finditer(line):
            value = without_brackets(m.group(2)).strip().rstrip("}").strip()
            numbers = NUMBER.findall(value)
            if NUMBER.fullmatch(value) or any(float(n) != 0 for n in numbers):
                found.append((no, m.group(0).strip()))
        for m in RANGE_CHECK.finditer(line):
            args = without_brackets(call_arguments(line, m.end()))
            for n in NUMBER.findall(args):
                found.append((no, "Checks.%s(... %s ...)" % (m.group(1), n)))
    return found


def main(argv):
    count_only = "--count" in argv
    args = [a for a in argv if a != "--count"]
    if len(args) != 1 or not os.path.isdir(args[0]):
        print(__doc__.strip().split("\n")[0], file=sys.stderr)
        return 2
    root = args[0]
    faults = []
    for folder, _, files in sorted(os.walk(root)):
        for name in sorted(files):
            if not name.endswith((".qml", ".js")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            found = limits_in(path)
            if count_only:
                if found:
                    print("%s: %d" % (rel, len(found)))
                continue
            if len(found) > ALLOWED.get(rel, 0):
                allowed = ALLOWED.get(rel, 0)
                faults.append("%s: %d number literals given as limits, %d allowed" % (rel, len(found), allowed))
                faults.extend("%s:%d: %s" % (rel, no, text) for no, text in found)
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
