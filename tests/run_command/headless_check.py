#!/usr/bin/env python3
"""Runs the run command's start step (scripts/run-start.sh: no install, no build) with no display,
as on a server, and checks the screenshot file it announces with Pillow.

The program is a copy in a temporary folder (its own settings, view record and logs) on its own
simulator address. The live canvas and its palette bar are found by name in the program's item map
(tests/support's e2e_harness), which the program writes in the screenshot's screen coordinates.
The simulator's "room" scene (tools/camsim Scene.h) has, for a 640 x 512 picture, its cold object
(0 degC) centred on image pixel COLD, its hot object (80 degC) on HOT, and its body walking along
row BODY_ROW inside the rectangle item. The cold object is the picture's coldest part and lies
below the view record's stretch range (10..45 degC), the hot one its hottest and above it, so
whether the view stretches over the picture's range or over the record's, they take the palette's
first and last colours.

usage: headless_check.py <source root> <build folder> <Calorvue> <address>
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e_harness as e2e  # noqa: E402
from e2e_harness import close  # noqa: E402

WIDTH, HEIGHT = 640, 512
COLD, HOT = (480, 341), (160, 341)
BODY_ROW = 170
# The camera's preset rectangle item (scripts/write-device-conf.py), image columns 16..624.
ITEM_X0, ITEM_X1 = 16, 624


def placed(map_path):
    """Where frame 0's canvas shows the picture (fitted) and its palette bar, from the program's
    item map; None before both are shown."""
    data = e2e.read_geometry(map_path)
    if not data:
        return None
    found = {}
    for name in ("tempCanvas", "paletteImage"):
        shown = [e for e in data["items"].get(name, []) if "frame0" in e["path"] and e["w"] > 0 and e["h"] > 0]
        if len(shown) != 1:
            return None
        found[name] = e2e.Control(name, shown[0])
    return found["tempCanvas"].fitted(WIDTH, HEIGHT), found["paletteImage"]


def load(path):
    try:
        with Image.open(path) as im:
            return im.convert("RGB")
    except (OSError, SyntaxError):
        return None


def patch_share(image, x, y, colour, half=6):
    hits = total = 0
    for dy in range(-half, half + 1):
        for dx in range(-half, half + 1):
            total += 1
            hits += close(image.getpixel((x + dx, y + dy)), colour)
    return hits / total


def scene_shown(image, where):
    """None, or a description of what was found when the picture shows the scene. `where` is
    `placed`'s answer."""
    view, bar = where
    first, last = image.getpixel((bar.centre[0], bar.y + bar.h - 3)), image.getpixel((bar.centre[0], bar.y + 3))
    if close(first, last):
        return None
    cold = patch_share(image, *view.at(*COLD), first)
    hot = patch_share(image, *view.at(*HOT), last)
    if cold < 0.9 or hot < 0.9:
        return None
    # The body (48 image pixels wide): along its row inside the rectangle, a run of pixels unlike
    # the room just above the rectangle in the same column. The rectangle's label covers the
    # rectangle's left end, so the run is looked for right of it.
    row, above = view.y(BODY_ROW), view.y(BODY_ROW - 35)
    runs, start = [], None
    for x in range(view.x(ITEM_X0 + 104), view.x(ITEM_X1 - 4)):
        differs = not close(image.getpixel((x, row)), image.getpixel((x, above)), limit=40)
        if differs and start is None:
            start = x
        if not differs and start is not None:
            runs.append((start, x - 1))
            start = None
    if start is not None or len(runs) != 1 or not 35 <= runs[0][1] - runs[0][0] <= 65:
        return None
    body = runs[0]
    return (f"picture at {view.box}; cold object {cold:.0%} in the first colour {first}, hot object "
            f"{hot:.0%} in the last colour {last}; body over screen columns {body[0]}..{body[1]}")


def main():
    root, build, program, address = sys.argv[1:5]
    work = tempfile.mkdtemp(prefix="run-start-headless-")
    copy = os.path.join(work, "Calorvue")
    shutil.copy2(program, copy)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
    env.pop("QT_QPA_PLATFORM", None)
    geometry = os.path.join(work, "geometry.json")
    env[e2e.GEOMETRY_VARIABLE] = geometry
    run = subprocess.Popen(["bash", os.path.join(root, "scripts", "run-start.sh"), "--addr", address,
                            "--program", copy, build],
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                           start_new_session=True)
    lines = []
    reader = threading.Thread(target=lambda: lines.extend(run.stdout), daemon=True)
    reader.start()
    ok = False
    try:
        deadline = time.monotonic() + 60
        shot = None
        while shot is None and time.monotonic() < deadline:
            for line in list(lines):
                m = re.search(r"no display .* a screenshot every \d+ s goes to (\S+\.png)", line)
                if m:
                    shot = m.group(1)
            assert run.poll() is None, "run-start.sh ended early:\n" + "".join(lines)
            time.sleep(0.1)
        assert shot, "run-start.sh named no screenshot file:\n" + "".join(lines)
        assert os.path.dirname(shot) == os.path.join(work, "Calorvue-Log"), shot
        found = None
        while not found and time.monotonic() < deadline:
            assert run.poll() is None, "run-start.sh ended early:\n" + "".join(lines)
            where = placed(geometry)
            image = load(shot) if where and os.path.exists(shot) else None
            found = image and scene_shown(image, where)
            if not found:
                time.sleep(0.5)
        assert found, f"{shot} never showed the scene; output:\n" + "".join(lines)
        keep = os.environ.get("RUN_START_SCREENSHOT")
        if keep:
            shutil.copy(shot, keep)
        print(found)
        # Ctrl-C on the terminal: the group gets SIGINT; Calorvue closes normally and the
        # simulator stops.
        os.killpg(run.pid, signal.SIGINT)
        run.wait(timeout=30)
        reader.join(timeout=10)
        out = "".join(lines)
        print(out)
        assert run.returncode == 0, f"run-start.sh ended with {run.returncode}"
        assert "Calorvue exited with 0" in out, "Calorvue did not exit with 0"
        assert "simulator stopped" in out, "the simulator was not stopped"
        assert sum("no display" in line for line in lines) == 1
        ok = True
    finally:
        if run.poll() is None:
            # The X session runs in its own session: the script's signal path ends it.
            os.killpg(run.pid, signal.SIGINT)
            try:
                run.wait(timeout=30)
            except subprocess.TimeoutExpired:
                os.killpg(run.pid, signal.SIGKILL)
                run.wait()
        if ok:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("kept for inspection: " + work)


if __name__ == "__main__":
    main()
