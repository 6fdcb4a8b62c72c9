#!/usr/bin/env python3
"""Configures a folder the way the run command does (scripts/run-configure.sh) and checks that what
it builds for a user holds no test aid, without building it: none of the commands that build
Calorvue, Calorset, the SDK and the plug-in compiles the item map, and the sources among them that
name an aid, compiled as that folder compiles them, neither define nor call it.

usage: no_test_aids.py <source root> <folder> <ninja> <nm> [cmake arguments...]
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

AIDS = ("installItemGeometryMap", "algFailAllocAfter", "sdkFailInitStepForTest")
TARGETS = ("Calorvue", "Calorset", "OstrelSDK", "Kiv")
MAP_SOURCE = "ItemGeometryMap.cpp"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args, **kw):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)
    if done.returncode != 0:
        fail("%s failed (%d):\n%s" % (" ".join(args), done.returncode, done.stdout))
    return done.stdout


def object_command(entry, out):
    """The entry's compile command writing `out`, without the build's dependency file."""
    args = shlex.split(entry["command"])
    kept, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-MT", "-MF"):
            skip = True
        elif a != "-MD":
            kept.append(a)
    return kept + ["-o", out]


def main():
    root, folder, ninja, nm = sys.argv[1:5]
    root, folder = os.path.realpath(root), os.path.realpath(folder)
    extra = sys.argv[5:]
    run(["bash", os.path.join(root, "scripts", "run-configure.sh"), folder,
         "-DBUILD_TESTING=OFF", "-DOSTREL_BUILD_BENCH=OFF", "-DCMAKE_MAKE_PROGRAM=" + ninja] + extra)
    commands = run([ninja, "-C", folder, "-t", "commands"] + list(TARGETS))
    compiled = sorted(set(re.findall(r" -c (\S+)", commands)))
    shown = [c for c in compiled if os.path.basename(c) == MAP_SOURCE]
    if shown:
        fail("the run command's build compiles the item map: %s" % shown)

    with open(os.path.join(folder, "compile_commands.json"), encoding="utf-8") as f:
        entries = {e["file"]: e for e in json.load(f)}
    texts = {}
    for source in compiled:
        # Sources the build writes (moc, resources, compiled QML) are made from the files here.
        if source in entries and source.startswith(root + "/") and not source.startswith(folder + "/"):
            with open(source, encoding="utf-8", errors="replace") as f:
                texts[source] = f.read()
    naming = [s for s in texts if any(a in texts[s] for a in AIDS)]
    unnamed = [a for a in AIDS if not any(a in texts[s] for s in naming)]
    if unnamed:
        fail("no source of the run command's build names %s: this check would look at nothing" % unnamed)

    objects = os.path.join(folder, "aid-objects")
    os.makedirs(objects, exist_ok=True)

    def symbols(i, source):
        out = os.path.join(objects, "%d.o" % i)
        run(object_command(entries[source], out), cwd=entries[source]["directory"])
        return source, run([nm, "-C", out])

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(lambda p: symbols(*p), enumerate(naming)))
    found = []
    for source, table in results:
        for line in table.splitlines():
            if any(a in line for a in AIDS):
                found.append("%s: %s" % (os.path.relpath(source, root), line.strip()))
    if found:
        fail("the run command's build holds test aids:\n  " + "\n  ".join(found))
    print("no test aid in %d compiled sources naming one: %s" % (
        len(naming), ", ".join(os.path.relpath(s, root) for s in naming)))


if __name__ == "__main__":
    main()
