#!/usr/bin/env python3
"""Walkthrough: Calorvue used as a new user would, from a live camera to a saved workspace,
driven from outside with the simulator's live camera (640 x 512, 25 frames/s) of
scripts/run-calorvue.sh.

walkthrough.py <source root> <Calorvue> <ostrel-camsim> <address>; run under xvfb-run.

1. Settings: a new save folder, saved. Layout r1c2; the start workspace's camera module closed
   and the camera connected again from the camera popup ("Connect", "Place" in frame 0), so that
   it records into the new folder: live, its cold spot in the palette's bottom colour.
2. A rectangle drawn over RECT (image pixels) with the tool bar's rectangle tool, recoloured pure
   blue from the measurement dialog's picker: at least 90 % of its top and left edge pixels in
   frame 0 (those its label leaves free) are that blue.
3. The live view's chart button, "Chart_Time", the rectangle, "Max", "Place" in frame 1: the
   chart in frame 1 soon holds at least 100 pixels of the series' blue.
4. 3 s recorded with the live view's record button; the recording placed in frame 0 from the
   store's recent page; its Export, "ExportIrMp4", measurement items off, colour bar none,
   "Export": ffprobe counts an H.264 video of 640 x 512 with exactly the recording's frames. Frame
   0 shows the camera again (its module box).
5. The chart's Export, "ExportCsv", "walk" typed into the file dialog as it opens and Save
   clicked at once: "walk.csv" lies in the new save folder, where the dialog starts. Python's csv
   reads the header "Index" and one column titled "...-T-Max", every value in [25.03, 25.52] (the
   simulator's background under the rectangle is 25 to 25.5 degrees).
6. The workspace menu's "SaveWorkspaceAs", "walk": "walk.workspace" passes `xmllint --noout`,
   holds layout type 2 and the live camera, stream and time chart modules, the stream's
   `inputName` relative to the workspace's folder.
7. "NewWorkspace", "SaveAll": no tab is left, and "Device-CAMSIM-0001.conf" (read with Python's
   struct) holds the blue rectangle. "OpenWorkspace", "walk.workspace": the camera is live again
   in frame 0 with the blue rectangle; "SaveWorkspaceAs" "walk2" lists the same tabs, layout and
   modules as "walk" (`xmllint --xpath`).
"""
import csv
import glob
import json
import os
import struct
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import dialogs_and_prompts  # noqa: E402
import camsim_scene as scene  # noqa: E402
import e2e_harness as e2e  # noqa: E402
import settings_dialog  # noqa: E402

BLUE = (0, 0, 255)
WINDOW_COLOUR = (0x17, 0x17, 0x17)
RECT = (440, 320, 520, 360)


def probe(path):
    """(codec, width, height, counted frames) of the first video stream, by ffprobe."""
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                          "stream=codec_name,width,height,nb_read_frames", "-of", "json", path],
                         capture_output=True, text=True)
    if out.returncode != 0:
        return None
    st = json.loads(out.stdout)["streams"][0]
    return st["codec_name"], st["width"], st["height"], int(st["nb_read_frames"])
# "Device-%s.conf": the item count at byte 344, 216-byte items from 348; an item's colour word at
# its byte 64, its type at 68, its point count at 86 and its points (two 16-bit words each) from 88.
ITEM_COUNT_AT, ITEMS_AT, ITEM_SIZE = 344, 348, 216


def conf_items(path):
    """(colour, type, points) of each item of a camera's view record."""
    with open(path, "rb") as f:
        data = f.read()
    items = []
    for i in range(struct.unpack_from("<i", data, ITEM_COUNT_AT)[0]):
        at = ITEMS_AT + i * ITEM_SIZE
        colour, kind = struct.unpack_from("<IB", data, at + 64)
        n = data[at + 86]
        points = [struct.unpack_from("<HH", data, at + 88 + 4 * k) for k in range(n)]
        items.append((colour, kind, points))
    return items


def xpath(path, expr):
    return subprocess.run(["xmllint", "--xpath", expr, path], check=True, capture_output=True, text=True).stdout


def fraction_of_edge(s, colour, view):
    """Share of the rectangle's top and left edges (every 4th image pixel) drawn in `colour` where
    `view` shows the picture. The item's label box is drawn over its lower right, so those edges
    are not counted."""
    x0, y0, x1, y1 = RECT
    points = [(x, y0) for x in range(x0, x1 + 1, 4)] + [(x0, y) for y in range(y0 + 4, y1 + 1, 4)]
    hits = sum(1 for x, y in points if s.near(*view.at(x, y), lambda c: c == colour, tol=2))
    return hits / len(points)


def count_in(s, area, predicate):
    x0, y0, w, h = area
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if predicate(s.at(x, y)))


def picture(p):
    """Where frame 0 shows the camera's picture."""
    return p.control("tempCanvas", "frame0").fitted(scene.WIDTH, scene.HEIGHT)


class Scenario(dialogs_and_prompts.Scenario):
    def draw_rectangle(self, rect):
        """A rectangle over image `rect` in frame 0 with the tool bar's rectangle tool: a click at
        one corner, the pointer to the other, a right click there ends it."""
        x0, y0, x1, y1 = rect
        view, screen = picture(self.p), self.w
        self.p.click("btn3", "menuMeaTool")
        screen.click(*view.at(x0, y0))
        for k in range(1, 5):
            screen.move_to(*view.at(x0 + (x1 - x0) * k // 4, y0 + (y1 - y0) * k // 4))
        screen.click(*view.at(x1, y1), button=3)

    def save_through_dialog(self, name, folder):
        """The toolkit's save dialog: to `folder`, the file name typed, accepted with its button."""
        self.p.control("fileNameTextField")
        e2e.type_path_into_dialog(folder)
        self.p.click("fileNameTextField")
        e2e.key("ctrl+a")
        e2e.type_text(name)
        # Return hands the typed name to the dialog; its button then accepts it.
        e2e.key("Return")
        self.p.click("fileDialogAccept")
        self.p.gone("fileDialogAccept")

    def workspace_menu(self, entry):
        self.p.click("btnWorkspace", "menuBar")
        self.p.click(entry, "popupWorkspace")


def main():
    root, program, camsim, address = sys.argv[1:5]
    p = e2e.Program(root, program, address, "run-calorvue.sh", "Calorvue", env={"OSTREL_CAMSIM": camsim},
                    args=["spots"])
    shots = os.environ.get("E2E_SHOTS_DIR") or os.path.join(p.work, "shots")
    os.makedirs(shots, exist_ok=True)
    save_dir = os.path.join(p.work, "walk", "walk data")
    os.makedirs(save_dir)
    out_dir = os.path.join(p.work, "walk out")
    os.makedirs(out_dir)
    ok = False
    p.start()
    try:
        sc = Scenario.start_on_screen(p, shots)

        # 1. A new save folder.
        dialogs_and_prompts.set_save_dir(sc, save_dir)
        conf = os.path.join(p.config_dir, "AppConfig.bin")
        e2e.wait_until("the new save folder", lambda: os.path.exists(conf) and
                       settings_dialog.unpack(open(conf, "rb").read())["saveDir"] == save_dir)

        sc.set_layout("layout2")
        sc.wait("r1c2", sc.live_in("frame0"))
        sc.close_module_unasked()
        sc.reconnect()

        # 2. A rectangle in pure blue.
        sc.draw_rectangle(RECT)
        sc.recolour(BLUE, row=2)
        view = picture(p)
        s = sc.wait("blue", lambda s: fraction_of_edge(s, BLUE, view) >= 0.9)
        print(f"rectangle edge in blue: {fraction_of_edge(s, BLUE, view):.2f}")

        # 3. A time chart of the new rectangle's maximum in frame 1.
        p.click("btnChart", "frame0")
        p.click("menuEntry1", "AddChart")
        p.click("itemRow2", "AddChartTime")
        p.click("stats1", "Statistics")
        p.click("btnPlace", "frame1")
        chart = p.control("tempChart", "frame1").rect
        s = sc.wait("chart", lambda s: count_in(s, chart, lambda c: e2e.close(c, BLUE, 40)) >= 100, timeout=30)
        print(f"series pixels in frame 1: {count_in(s, chart, lambda c: e2e.close(c, BLUE, 40))}")

        # 4. A recording, placed from the store into frame 0 and exported as MP4.
        before = set(glob.glob(os.path.join(save_dir, "*.stream")))
        recording = sc.recording()
        p.click("btnRecord", "frame0")
        sc.wait("recording", recording)
        sc.off_record_button()
        time.sleep(3.0)  # the length of the recording, not a wait for an event
        p.click("btnRecord", "frame0")
        new = e2e.wait_until("the recording", lambda: sorted(set(glob.glob(os.path.join(save_dir, "*.stream"))) - before))
        assert len(new) == 1, f"recordings {new}"
        frames = e2e.wait_until("the recording to end", lambda: (lambda r: r[0] if r[3] == dialogs_and_prompts.CONF_BLOCK
                                                                 else None)(dialogs_and_prompts.read_stream(new[0])))
        print(f"recording {os.path.basename(new[0])}: {frames} frames")
        p.click("btnModeRecent", "store")
        tile = p.control("tile0", "pageRecent")
        # Its picture drawn.
        sc.wait("recent", lambda s: count_in(s, (tile.x, tile.y + 5, tile.w, tile.h - 10),
                                             lambda c: c != WINDOW_COLOUR) > 2000)
        sc.w.click(tile.centre[0], tile.centre[1] + 10)
        sc.w.click(*tile.centre)
        # Frame 0's Place button: a white icon and text over the darkened camera picture.
        place = p.control("btnPlace", "frame0")
        sc.wait("placing-stream", lambda s: count_in(s, place.rect, lambda c: min(c) > 220) > 100)
        p.click("btnPlace", "frame0")
        # The stream view's tool column holds the export button, the live view's none.
        p.click("btnExport", "frame0")
        p.click("btnExportIrMp4", "configExportIr")
        p.click("xcheckBox", "configExportIrMp4", "inputWithRoi")
        p.click("xcomboBox", "configExportIrMp4", "inputColorbar")
        p.click("xcomboEntry0")
        p.click("btnExport", "configExportIrMp4")
        p.gone("configExportIrMp4")
        mp4 = new[0][:-len(".stream")] + "-export.mp4"
        video = e2e.wait_until("the video", lambda: os.path.exists(mp4) and probe(mp4), timeout=120)
        assert video == ("h264", scene.WIDTH, scene.HEIGHT, frames), f"the video is {video}, the recording {frames} frames"
        p.click("cmbModule", "frame0")
        p.click("xcomboEntry0")
        # The recording's view goes (its tool column holds the export button, the live view's none).
        p.gone("btnExport", "frame0")
        sc.wait("camera-again", sc.live_in("frame0"))

        # 5. The chart's series as CSV.
        p.click("btnExport", "frame1")
        p.click("btnExportCsv", "ConfigExportChart")
        p.click("fileNameTextField")
        e2e.key("ctrl+a")
        e2e.type_text("walk")
        p.click("fileDialogAccept")
        csv_path = os.path.join(save_dir, "walk.csv")
        e2e.wait_until("walk.csv in the save folder", lambda: os.path.exists(csv_path))
        with open(csv_path, newline="") as f:
            rows = list(csv.reader(f))
        assert rows[0][0] == "Index", f"header {rows[0]}"
        assert len(rows[0]) == 2 and rows[0][1].endswith("-T-Max"), f"header {rows[0]}"
        values = [float(r[1]) for r in rows[1:] if len(r) > 1 and r[1] != ""]
        assert values, "no values in walk.csv"
        assert all(25.03 <= v <= 25.52 for v in values), f"values {min(values)}..{max(values)}"
        print(f"walk.csv: {len(values)} values in {min(values)}..{max(values)}")

        # 6. The workspace saved as "walk".
        sc.workspace_menu("btnSaveWorkspaceAs")
        sc.save_through_dialog("walk", out_dir)
        ws = os.path.join(out_dir, "walk.workspace")
        e2e.wait_until("walk.workspace", lambda: os.path.exists(ws))
        subprocess.run(["xmllint", "--noout", ws], check=True)
        tree = ET.parse(ws).getroot()
        tabs = tree.findall("./tabs/tab")
        assert len(tabs) == 1 and tabs[0].get("layoutType") == "2", "one tab of layout r1c2"
        types = sorted(m.get("moduleType") for m in tree.iter("module"))
        assert types == ["1", "3", "4"], f"module types {types}"
        stream = next(m for m in tree.iter("module") if m.get("moduleType") == "3").get("inputName")
        assert not os.path.isabs(stream) and os.path.normpath(os.path.join(out_dir, stream)) == new[0], \
            f"the stream's inputName {stream}"

        # 7. A new workspace, the camera's settings saved; the saved workspace opened again.
        tab, body = p.control("tab0", "tabStrip").centre, p.control("frame0", "tabBody").centre
        sc.workspace_menu("btnNewWorkspace")
        p.click("btnSaveAll", "commonSaveWorkspace")
        p.gone("commonSaveWorkspace")
        p.gone("tab0", "tabStrip")
        sc.wait("no-tab", lambda s: s.at(*tab) == WINDOW_COLOUR and s.at(*body) == WINDOW_COLOUR)
        conf = os.path.join(p.config_dir, "Device-CAMSIM-0001.conf")
        blue = [it for it in conf_items(conf) if it[0] == 0xFF0000FF]
        assert len(blue) == 1 and blue[0][1] == 9, f"blue items {blue}"
        (ax, ay), (bx, by) = blue[0][2][0], blue[0][2][-1]
        # The clicks land on whole window pixels, each 1.13 image pixels, and the canvas and the
        # positions above both round down: a few image pixels either way.
        assert max(abs(ax - RECT[0]), abs(ay - RECT[1]), abs(bx - RECT[2]), abs(by - RECT[3])) <= 3, \
            f"the blue rectangle from {(ax, ay)} to {(bx, by)}"
        sc.workspace_menu("btnOpenWorkspace")
        p.control("fileDialogListView")

        # The folder holds one workspace, listed with its name.
        def listed(s):
            rows = p.controls("fileDialogDelegate0", "fileDialogListView")
            return len(rows) == 1 and not p.controls("fileDialogDelegate1", "fileDialogListView") and \
                count_in(s, rows[0].rect, lambda c: max(c) < 100) > 20
        e2e.type_path_into_dialog(out_dir, sc.shows("workspace-shown", listed))
        p.click("fileDialogDelegate0", "fileDialogListView")
        p.click("fileDialogAccept")
        live = sc.live_in("frame0")
        view = picture(p)
        sc.wait("reopened", lambda s: live(s) and fraction_of_edge(s, BLUE, view) >= 0.9, timeout=30)
        sc.workspace_menu("btnSaveWorkspaceAs")
        sc.save_through_dialog("walk2", out_dir)
        ws2 = os.path.join(out_dir, "walk2.workspace")
        e2e.wait_until("walk2.workspace", lambda: os.path.exists(ws2))
        for expr in ("count(//tab)", "//tab/@layoutType", "//module/@moduleType", "//module/@inputName"):
            assert xpath(ws, expr) == xpath(ws2, expr), f"{expr}: {xpath(ws, expr)} against {xpath(ws2, expr)}"

        p.finish()
        print(f"Walkthrough passed; shots in {shots}")
        ok = True
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
