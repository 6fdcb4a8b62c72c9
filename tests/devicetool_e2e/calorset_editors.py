#!/usr/bin/env python3
"""CalorsetEditors: a copy of Calorset against the camera simulator (software id with "QF", its
calibration tables seeded by the run script), driven with xdotool as a new user would.

The lens editor: row 2's blackbody (30.0 in the seed) typed as 40, "Set", the editor closed and
opened again: the cell shows "40.0", pixel for pixel the text of row 3's seeded 40.0, and
the simulator's block 5, written out when it stops, holds 40.0 in all four shell tables (Python
struct, against the seed packed by tools/camsim/calib_blocks.py). Row 5, beyond the table's 3
rows in use, holds NaN: it blocks nothing and goes back byte for byte.
The bad-point editor: three points added, saved through the file dialog under a name typed
without its suffix (the file "three.bad" read with struct) while the point box holds an X it
does not take, deleted from the list, and loaded again
through the dialog: the list shows the same three rows.

Controls, the toolkit's file dialog's included, are found by name in the program's item map.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "camsim"))
import calib_blocks as cb  # noqa: E402
import camsim_scene as scene  # noqa: E402
import e2e_harness as e2e  # noqa: E402

# The detector's first and last rows and columns among them.
POINTS = [(5, 7), (scene.WIDTH - 1, scene.HEIGHT - 1), (100, 0)]


def weiju_seed():
    """The lens table's seed keywords with NaN as row 5's blackbody in every shell table."""
    p = cb.seed_weiju()
    p["rows1"][4] = (float("nan"), *p["rows1"][4][1:])
    p["bb_tables"] = {key: (float("nan") if key[1] == 4 else v) for key, v in p["bb_tables"].items()}
    return p


def text_mask(s, box):
    """The positions of the box whose pixel is light text."""
    x0, y0, x1, y1 = box
    return frozenset((x, y) for x in range(x0, x1) for y in range(y0, y1) if min(s.at(x, y)) >= 180)


def file_dialog(p):
    """A place in the file dialog's list, light while the dialog shows (the editor there is dark)."""
    view = p.control("fileDialogListView", timeout=30)
    return view.centre[0], view.y + view.h * 3 // 4


def dialog_shown(s, spot, shown=True):
    return (min(s.at(*spot)) >= 200) == shown


def type_into(p, field, text):
    p.click("xpanelValue", "deviceCom", field)
    e2e.key("ctrl+a")
    e2e.type_text(text)
    e2e.key("Return")


def main():
    root, program, camsim, address = sys.argv[1:5]
    p = e2e.Program(root, program, address, "run-calorset.sh", "Calorset", env={"OSTREL_CAMSIM": camsim})
    observe = os.path.join(p.work, "observed.hex")
    dump = os.path.join(p.work, "blocks")
    os.makedirs(dump)
    # The lens table's seed with NaN in row 5's blackbody, a row not in use (the seed uses 3); it
    # replaces the run script's seed of block 5.
    with open(os.path.join(p.work, "block5.bin"), "wb") as f:
        f.write(cb.weiju(**weiju_seed()))
    p.env["OSTREL_CAMSIM_ARGS"] = (f"--observe {observe} --software-id SW-QF-1 --dump-blocks {dump} "
                                   f"--block 5={os.path.join(p.work, 'block5.bin')}")
    shots = os.environ.get("CALORSET_EDITORS_DIR", p.work)
    os.makedirs(shots, exist_ok=True)
    files = os.path.join(p.work, "points")
    os.makedirs(files)
    ok = False
    p.start()
    try:
        p.window(60)
        w = e2e.Window.screen()
        probe = os.path.join(shots, "probe.png")
        p.control("deviceRow", "deviceList", timeout=e2e.START_TIMEOUT)

        # The lens editor: row 2's blackbody set to 40.0, sent with "Set". A cell's text lies
        # inside its box's one-pixel frame.
        def open_weiju(what):
            p.click("btnDeviceCali")
            p.click("btnDeviceWeiJu", "caliChooser")
            close_button = p.control("xcloseButton", "deviceWeiJu", timeout=60).centre
            row2, row3 = (p.control("cell_blackbody", "len1Table", r) for r in ("r1c0", "r2c0"))
            shot = w.wait_shot(what, probe, lambda s: e2e.close_button_shown(s, close_button) and
                               len(text_mask(s, row2.inner(1))) > 20, 60)
            return shot, close_button, row2, row3

        def closed(close_button):
            return lambda s: not e2e.close_button_shown(s, close_button)

        # Row 3's blackbody is 40.0 in the seed: row 2 shows "40.0" when its text pixels are row
        # 3's, one row higher.
        def forty(s):
            return {(x, y - row3.y + row2.y) for x, y in text_mask(s, row3.inner(1))}

        first, close_button, row2, row3 = open_weiju("the lens editor")
        assert forty(first) and text_mask(first, row2.inner(1)) != forty(first), "row 2 does not show 30.0"
        # The cell commits on Return and shows the row's value again: "40.0" (with the edit
        # cursor still in it). On a loaded display a key may be lost: then the number is typed again.
        def committed(s):
            return forty(s) < text_mask(s, row2.inner(1))

        for attempt in range(3):
            p.click("cell_blackbody", "len1Table", "r1c0")
            e2e.key("ctrl+a")
            e2e.type_text("40")
            e2e.key("Return")
            try:
                w.wait_shot("the typed 40 shown as 40.0", probe, committed, 20)
                break
            except AssertionError:
                if attempt == 2:
                    raise
        p.click("btnSet", "deviceWeiJu")
        uploads = e2e.wait_until("the upload of block 5", lambda: [d for t, d in e2e.observed(observe)
                                                                   if t == 80 and struct.unpack_from("<i", d, 4)[0] == 5], 30)
        w.shot(os.path.join(shots, "weiju-set.png"))
        length = struct.unpack_from("<i", uploads[0], 8)[0]
        assert length == 1088, f"block 5 sent with {length} bytes"
        p.click("xcloseButton", "deviceWeiJu")
        w.wait_shot("the lens editor to close", probe, closed(close_button), 30)
        again, close_button, row2, row3 = open_weiju("the lens editor again")
        again.image.save(os.path.join(shots, "weiju-reopened.png"))
        assert text_mask(again, row2.inner(1)) == forty(again), "the reopened editor does not show 40.0 in row 2"
        p.click("xcloseButton", "deviceWeiJu")
        w.wait_shot("the lens editor to close again", probe, closed(close_button), 30)

        # The bad-point editor: three points, saved, deleted, loaded. A row's text lies 4 pixels
        # inside it.
        p.click("tab1", "pageTabs")
        p.click("btnDeviceCom")
        close_button = p.control("xcloseButton", "deviceCom", timeout=30).centre
        w.wait_shot("the bad-point editor", probe, lambda s: e2e.close_button_shown(s, close_button), 30)
        type_into(p, "inDeviceId", "CAMSIM-0001")
        type_into(p, "inWidth", "640")
        type_into(p, "inHeight", "512")
        for k, (x, y) in enumerate(POINTS):
            type_into(p, "inX", str(x))
            type_into(p, "inY", str(y))
            # Leaving a field commits it too, should its Return have been lost on a loaded display.
            p.click("xpanelValue", "deviceCom", "inDeviceId")
            p.click("btnAdd", "deviceCom")
            row = p.control(f"point{k}", "pointTable").inner(4)
            w.wait_shot(f"point {k + 1} in the list", probe, lambda s: len(text_mask(s, row)) > 10, 30)
        listed = w.shot(os.path.join(shots, "com-points.png"))
        boxes = [p.control(f"point{k}", "pointTable").inner(4) for k in range(3)]
        rows = [text_mask(listed, box) for box in boxes]
        assert len(set(rows)) == 3, "the three rows do not differ"

        # The point box is not part of the file: an X it does not take, marked, does not stop the
        # save.
        type_into(p, "inX", "abc")
        x_right = p.control("xpanelValue", "deviceCom", "inX").right()
        w.wait_shot("the point's X marked", probe, lambda s: s.near(*x_right, e2e.is_red, tol=4), 15)
        p.click("btnSaveBad", "deviceCom")
        spot = file_dialog(p)
        w.wait_shot("the save dialog", probe, lambda s: dialog_shown(s, spot), 30)
        e2e.type_path_into_dialog(files)
        # The name typed without its suffix and Save clicked at once: the file takes the filter's
        # suffix, so the Load below lists it.
        p.click("fileNameTextField")
        e2e.key("ctrl+a")
        e2e.type_text("three")
        p.click("fileDialogAccept")
        saved = os.path.join(files, "three.bad")
        e2e.wait_until("the saved point file", lambda: os.path.exists(saved) and os.path.getsize(saved) == 56, 30)
        # The answer names the file written.
        e2e.wait_until("the save's notice", lambda: f"notice 0: Saved to {saved}" in p.log_text(), 30)
        with open(saved, "rb") as f:
            data = f.read()
        ident, width, height, count = struct.unpack_from("<32s3i", data)
        got = [struct.unpack_from("<2H", data, 44 + 4 * k) for k in range(count)]
        assert (ident.rstrip(b"\0"), width, height, got) == (b"CAMSIM-0001", scene.WIDTH, scene.HEIGHT, POINTS), \
            f"saved {ident!r} {width}x{height} {got}"

        for _ in range(3):
            p.click("btnDelete", "deviceCom")
        w.wait_shot("an empty list", probe, lambda s: dialog_shown(s, spot, False) and
                    all(len(text_mask(s, box)) == 0 for box in boxes), 30)
        p.click("btnLoadBad", "deviceCom")
        spot = file_dialog(p)
        w.wait_shot("the open dialog", probe, lambda s: dialog_shown(s, spot), 30)
        e2e.type_path_into_dialog(files)
        p.click("fileDialogDelegate0", "fileDialogListView")
        p.click("fileDialogAccept")
        loaded = w.wait_shot("the loaded points", probe, lambda s: dialog_shown(s, spot, False) and
                             all(text_mask(s, box) == rows[k] for k, box in enumerate(boxes)), 30)
        loaded.image.save(os.path.join(shots, "com-loaded.png"))

        p.finish()
        # The camera's block 5 as it holds it at the end: the seed with row 2's blackbody 40.0 in
        # every shell table, every byte the editor does not use as the seed had it, row 5's NaN too.
        with open(os.path.join(dump, "block5.bin"), "rb") as f:
            block5 = f.read()
        expected = cb.without_row(weiju_seed(), 1)
        expected["rows1"][1] = (40.0, *expected["rows1"][1][1:])
        assert block5 == cb.weiju(**expected), "block 5 differs from the seed with row 2's blackbody 40.0"
        assert all(struct.unpack_from("<f", block5, 128 + 192 * k + 12)[0] == 40.0 for k in range(4))
        print(f"editors: block 5 of {len(block5)} bytes with 40.0 in row 2; {count} points saved and loaded; "
              f"shots in {shots}")
        ok = True
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
