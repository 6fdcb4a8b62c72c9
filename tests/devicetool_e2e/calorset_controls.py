#!/usr/bin/env python3
"""CalorsetControls: the live page's controls as a new user tries them, on a copy of Calorset
started by scripts/run-calorset.sh against a simulator whose software id is "V7R2K-QPX-QF".

- Play, then Snap twice within one second: two pictures in the save folder, each read by the
  snapshot reader (Python struct and Pillow) of tests/devicetool_core.
- The control page's "FocusDeltaNear" and preset 3's "go to": their records in the simulator's
  observation log (hex lines: the 4-byte message head, then the record).
- The detector utility: an offset with more decimals than its field shows is refused as typed
  (nothing sent); 1.001 V goes out as 819 counts, and the field then shows what the register
  holds, as the utility opened again reads it from the camera.
- The trend chart, open for 5 s at the default interval of 1 s: its plot holds the series' colours.
- The NETD text: absent while NETD is off (this run has no "debug.json"); a second short run with
  NETD on in "debug.json" shows it in cyan.
Controls are found by name in the program's item map (tests/support's e2e_harness).
"""
import json
import os
import re
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import camsim_scene as scene  # noqa: E402
import e2e_harness as e2e  # noqa: E402

READER = os.path.join(HERE, "..", "devicetool_core", "snapshot_reader.py")


def records(path, message_type):
    """The records of one message type in the observation log, without their 4-byte heads."""
    out = []
    if not os.path.exists(path):
        return out
    with open(path) as f:
        for line in f:
            data = bytes.fromhex(line.strip())
            if len(data) >= 4 and struct.unpack_from("<H", data)[0] == message_type:
                out.append(data[4:])
    return out


def crop(shot, box):
    x0, y0, x1, y1 = box
    return [shot.at(px, py) for py in range(y0, y1) for px in range(x0, x1)]


def is_cyan(c):
    return c[0] < 90 and c[1] > 170 and c[2] > 170


def count(s, box, predicate):
    x0, y0, x1, y1 = box
    return sum(1 for x in range(x0, x1, 2) for y in range(y0, y1, 2) if predicate(s.at(x, y)))


def start(root, program, camsim, address, netd):
    p = e2e.Program(root, program, address, "run-calorset.sh", "Calorset", env={"OSTREL_CAMSIM": camsim})
    observe = os.path.join(p.work, "observed.hex")
    p.env["OSTREL_CAMSIM_ARGS"] = "--observe " + observe + " --software-id V7R2K-QPX-QF"
    if netd:
        os.makedirs(p.config_dir, exist_ok=True)
        with open(os.path.join(p.config_dir, "debug.json"), "w") as f:
            json.dump({"netdEnable": 1, "netdFrameCount": 10, "netdCalcInterval": 1000}, f)
    p.start()
    e2e.wait_until("the log to name OpenGL", lambda: p.log_contains("renders with OpenGL"), e2e.START_TIMEOUT)
    p.window(60)
    screen = e2e.Window.screen()
    probe = os.path.join(p.work, "probe.png")
    p.control("deviceRow", "deviceList", timeout=60)
    p.click("btnPlay")
    canvas = p.control("canvasArea")
    view = canvas.fitted(scene.WIDTH, scene.HEIGHT)
    # Live once the canvas shows something other than the empty black.
    screen.wait_shot("the live image", probe, lambda s: sum(s.at(*view.at(*scene.ROOM))) > 30, 60)
    # The canvas below the picture, where the NETD text shows.
    below = (canvas.x, view.box[3], canvas.x + canvas.w, canvas.y + canvas.h)
    return p, screen, observe, probe, below


def main():
    root, program, camsim, address, netd_address = sys.argv[1:6]
    shots = os.environ.get("CALORSET_CONTROLS_DIR")
    ok = False
    p, w, observe, probe, below = start(root, program, camsim, address, netd=False)
    shots = shots or p.work
    os.makedirs(shots, exist_ok=True)
    try:
        # Snapshots: two clicks in quick succession.
        save = os.path.join(p.work, "Calorset-Data")
        # Two clicks 0.5 s apart (longer than a double click): within one second.
        e2e.xdotool("mousemove", "--sync", *p.control("btnSnap").centre)
        e2e.xdotool("click", "--repeat", "2", "--delay", "500", "1")
        pictures = e2e.wait_until("two pictures", lambda: sorted(
            n for n in os.listdir(save) if n.endswith(".jpg")) if len(
            [n for n in os.listdir(save) if n.endswith(".jpg")]) == 2 else None, 60)
        # Each snapshot's notice names its file.
        said = e2e.wait_until("the snapshots' notices", lambda: (lambda n: n if len(n) == 2 else None)(
            [os.path.basename(t) for t in re.findall(r"notice 0: Saved to (\S+\.jpg)", p.log_text())]), 30)
        assert sorted(said) == pictures, f"the notices name {said}, the folder holds {pictures}"
        for name in pictures:
            out = subprocess.run([sys.executable, READER, os.path.join(save, name)], capture_output=True, text=True)
            assert out.returncode == 0, f"{name}: {out.stderr}"
            r = json.loads(out.stdout)
            assert (r["width"], r["height"], r["jpegSize"]) == (640, 512, [640, 512]), f"{name}: {r['width']}x{r['height']}"
            assert r["cameraId"] == "CAMSIM-0001", r["cameraId"]
            assert abs(r["time"] / 1e7 - 11644473600 - time.time()) < 30, "the picture's time is not now"

        # No NETD text while NETD is off.
        s = w.shot(os.path.join(shots, "controls-live.png"))
        assert count(s, below, is_cyan) == 0, "NETD text shown with NETD off"

        # Focus near and preset 3 from the control page.
        p.click("tab1", "sideTabs")
        focus_near = p.control("btnFocusNear", "controlPage").centre

        # The page is enabled while no command runs: its "FocusDeltaNear" icon is drawn in #cccccc
        # (#ffffff while hovered), disabled in #505050.
        def enabled(s):
            return sum(s.at(*focus_near)) > 500

        w.wait_shot("the control page", probe, enabled, 60)
        p.click("btnFocusNear", "controlPage")
        focus = bytes([34, 0, 0x9C, 0xFF]) + bytes(6)
        e2e.wait_until("the focus step's record", lambda: focus in records(observe, 6), 60)
        w.wait_shot("the page enabled again", probe, enabled, 60)

        # The presets lie below the page's end: its scroll bar dragged from its top past its end.
        page, bar = p.control("controlPage"), p.control("controlScrollBar", "controlPage")

        def scrolled():
            c = p.control("btnPresetGoTo", "preset3")
            return page.y <= c.y and c.y + c.h <= page.y + page.h

        for attempt in range(3):
            e2e.drag_to_end(bar)
            try:
                e2e.wait_until("the page scrolled to preset 3", scrolled, 20)
                break
            except AssertionError:
                if attempt == 2:
                    raise
        w.shot(os.path.join(shots, "controls-presets.png"))
        p.click("btnPresetGoTo", "preset3")
        preset3 = struct.pack("<i", 14) + bytes([17, 3]) + bytes(62)
        e2e.wait_until("preset 3's record", lambda: preset3 in records(observe, 56), 60)
        assert len(records(observe, 6)) == 1, "more than the one one-way command"

        # The detector utility's voltage offset (request-reply command 16, its count at 4).
        def offsets():
            return [struct.unpack_from("<i", r, 4)[0] for r in records(observe, 56)
                    if len(r) >= 8 and struct.unpack_from("<i", r)[0] == 16]

        def type_offset(text):
            p.click("xvalueField", "inVolOffset")
            e2e.key("ctrl+a")
            e2e.type_text(text)

        p.click("btnUtil")
        p.control("inVolOffset", timeout=60)
        refusals = p.log_text().count("notice 2: Invalid input")
        type_offset("1.0005")
        p.click("btnVolOffsetSet")
        e2e.wait_until("the offset's refusal", lambda: p.log_text().count("notice 2: Invalid input") > refusals, 30)
        assert offsets() == [], f"offsets {offsets()} sent for 1.0005"
        p.shown_then_gone("xnotifyIcon", timeout=30)
        # The answer's notice names the camera and the offset the camera now holds.
        said = f"notice 0: CAMSIM-0001 ({address}), Voltage offset 1.000 V: Success"
        successes = p.log_text().count(said)
        type_offset("1.001")
        p.click("btnVolOffsetSet")
        e2e.wait_until("the offset's 819 counts", lambda: offsets() == [819], 30)
        e2e.wait_until("the offset's notice", lambda: p.log_text().count(said) > successes, 30)
        p.shown_then_gone("xnotifyIcon", timeout=30)
        field = p.control("xvalueField", "inVolOffset").inner(2)
        set_shot = w.shot(os.path.join(shots, "controls-util-set.png"))
        e2e.key("Escape")
        p.gone("inVolOffset", timeout=30)
        p.click("btnUtil")
        p.control("inVolOffset", timeout=60)
        w.wait_shot("the offset as the camera holds it", os.path.join(shots, "controls-util-reread.png"),
                    lambda s: crop(s, field) == crop(set_shot, field), 30)
        e2e.key("Escape")
        p.gone("inVolOffset", timeout=30)

        # The trend chart: one sample a second; after 5 s the plot shows the three series.
        p.click("btnChart")
        plot = p.control("chartArea", "deviceChart").box
        time.sleep(5.0)  # the chart is watched for 5 s of sampling, not waited on for an event

        def colours(s):
            return (count(s, plot, lambda c: c[0] > 200 and c[1] < 60 and c[2] < 60),
                    count(s, plot, lambda c: c[1] > 200 and c[0] < 60 and c[2] < 60),
                    count(s, plot, is_cyan))

        # A loaded machine may have drawn fewer samples by then: the lines need two.
        chart = w.wait_shot("the three series in the plot", os.path.join(shots, "controls-chart.png"),
                            lambda s: all(colours(s)), 60)
        red, green, cyan = colours(chart)
        e2e.key("Escape")
        p.finish()
        ok = True
    finally:
        p.close(ok)

    # A second run with NETD on: the cyan text appears under the picture.
    ok = False
    p, w, observe, probe, below = start(root, program, camsim, netd_address, netd=True)
    try:
        netd = p.control("netdText", timeout=60).box
        w.wait_shot("the NETD text", probe, lambda s: count(s, netd, is_cyan) > 20, 60)
        w.shot(os.path.join(shots, "controls-netd.png"))
        p.finish()
        ok = True
    finally:
        p.close(ok)
    print(f"controls: two pictures {pictures}, focus and preset records, chart colours red {red}, "
          f"green {green}, cyan {cyan}; shots in {shots}")


if __name__ == "__main__":
    main()
