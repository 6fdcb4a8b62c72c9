#!/usr/bin/env python3
"""view-limits.py [--count] [views folder ...]

Finds number literals given as limits in the QML views below the folders (without one: both
programs' views and the shared panels, FOLDERS below this source tree): the views take an editor's
limits from its model's field table (fieldInfo, argumentRange), so a limit written as a number is a
bound the model does not know.

A limit written as a number is
1. the value of an editor's limit property (xmin, xmax, xrule_rangeMin, xrule_rangeMax,
   xrule_maxBytes, a slider's or spin box's from and to; also declared as `property real xmin:
   ...`) that is a number, or an expression holding a number other than 0 (a fallback of 0 while
   the table is not there yet is no limit);
2. a number among the arguments of a range check (Checks.badValues, Checks.firstBadCell,
   Checks.parseIntIn, Checks.parseRealIn);
3. an empty IntValidator {} or DoubleValidator {} (it takes any number: a bound nobody gives);
4. a property named ...Min or ...Max holding a number (`readonly property real xtempMax: 3276.7`);
5. a comparison with a decimal number (`emi > 0.01 && emi < 1.01`);
6. a text's byte count compared with a number other than 0 (`App.utf8Size(text) < 256`);
7. a bound of a range written out as an object (`({ min: 0.09, max: 1 })`, a number other than 0
   for min, max or maxBytes).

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
EMPTY_VALIDATOR = re.compile(r"\b(?:IntValidator|DoubleValidator)\s*\{\s*\}")
BOUND_PROPERTY = re.compile(r"\bproperty\s+\w+\s+(\w*(?:Min|Max))\s*:\s*([^;\n]*)")
DECIMAL_COMPARISON = re.compile(r"(?:[<>]=?|[!=]==?)\s*-?\d*\.\d+|(?<![\w.])-?\d+\.\d+\s*(?:[<>]=?|[!=]==?)")
# A name that counts a text's bytes (utf8Size, utf8Length, byteCount), called or read.
BYTE_COUNT = r"\b(?:\w+\.)*\w*(?:[Uu]tf8|[Bb]ytes?)\w*(?:\s*\([^()]*\))?"
BYTE_COMPARISON = re.compile(
    BYTE_COUNT + r"\s*(?:[<>]=?|[!=]==?)\s*(-?\d+(?:\.\d*)?)(?![\w.])"
    r"|(?<![\w.])(-?\d+(?:\.\d*)?)\s*(?:[<>]=?|[!=]==?)\s*" + BYTE_COUNT)
OBJECT_BOUND = re.compile(r"[{,]\s*(min|max|maxBytes)\s*:\s*(-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)(?![\w.])")
# The folders checked when none is given, from the source tree's root.
FOLDERS = ("workstation/program/Views", "devicetool/program/Views", "thermal/panels")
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
        for m in BOUND_PROPERTY.finditer(line):
            value = without_brackets(m.group(2)).strip().rstrip("}").strip()
            if NUMBER.fullmatch(value):
                found.append((no, m.group(0).strip()))
        for m in EMPTY_VALIDATOR.finditer(line):
            found.append((no, m.group(0)))
        for m in DECIMAL_COMPARISON.finditer(line):
            found.append((no, "comparison " + m.group(0).strip()))
        for m in BYTE_COMPARISON.finditer(line):
            if float(m.group(1) or m.group(2)) != 0:
                found.append((no, "byte count " + m.group(0).strip()))
        for m in OBJECT_BOUND.finditer(line):
            if float(m.group(2)) != 0:
                found.append((no, "bound %s: %s" % (m.group(1), m.group(2))))
        for m in RANGE_CHECK.finditer(line):
            args = without_brackets(call_arguments(line, m.end()))
            for n in NUMBER.findall(args):
                found.append((no, "Checks.%s(... %s ...)" % (m.group(1), n)))
    return found


def check_folder(root, count_only):
    """The fault lines of the views below `root` (paths shown from the source tree's root)."""
    faults = []
    shown_from = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for folder, _, files in sorted(os.walk(root)):
        for name in sorted(files):
            if not name.endswith((".qml", ".js")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            shown = os.path.relpath(path, shown_from).replace(os.sep, "/")
            found = limits_in(path)
            if count_only:
                if found:
                    print("%s: %d" % (shown, len(found)))
                continue
            allowed = ALLOWED.get(rel, 0)
            if len(found) > allowed:
                faults.append("%s: %d number literals given as limits, %d allowed" % (shown, len(found), allowed))
                faults.extend("%s:%d: %s" % (shown, no, text) for no, text in found)
    return faults


def main(argv):
    count_only = "--count" in argv
    args = [a for a in argv if a != "--count"]
    if not args:
        top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        args = [os.path.join(top, f) for f in FOLDERS if os.path.isdir(os.path.join(top, f))]
    if not args or not all(os.path.isdir(a) for a in args):
        print(__doc__.strip().split("\n")[0], file=sys.stderr)
        return 2
    faults = []
    for root in args:
        faults += check_folder(root, count_only)
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
