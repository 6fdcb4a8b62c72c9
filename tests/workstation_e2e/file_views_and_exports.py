#!/usr/bin/env python3
"""FileViewsAndExports: a recording and a picture opened in Calorvue, played, and exported as an
MP4 video and a radiometric picture, driven from outside.

file_views_and_exports.py <source root> <Calorvue> <ostrel-camsim> <address>; run under
xvfb-run with VIEW_FIXTURE_TOOL naming the fixture writer.

The fixture: 100 frames of 640 x 512 at 20 degrees, frame i with a 9 x 9 block at 80 degrees
centred at block(i) (column 20 + 6 i, row 256), and a picture of frame 0; AWAY lies clear of every
block.

1. The recording through the open-file button (its folder typed into the toolkit's dialog),
   placed in frame 0 with "Place"; Stop; "50" and Return in the frame box: block 49's
   centre shows the palette bar's top colour, AWAY its bottom colour (the files' stored view
   stretches 20..80 degrees linearly).
2. Export, MP4, WithRoi off, colour bar none, Export: ffprobe counts 100 h264 frames of
   640 x 512; frame 49 decoded by ffmpeg has the top colour at block 49's centre within 12 levels.
2b. Export, ExportIrStream, SplitAsJpg on, End typed "3" and Export clicked at once, over a
   series "run-export/0001.jpg" .. "0003.jpg" that is there: the overwrite prompt comes first;
   "No" leaves the three files byte for byte; Export and "Yes" replace them with radiometric
   pictures of frames 1 .. 3 (read with Pillow and struct), and no fourth picture appears.
3. The picture opened and placed the same way, exported with WithTemp on and colour bar none:
   Pillow reads 640 x 512, and the file ends with its settings block and its temperature block,
   read with struct (frame 0's block at 80 degrees, the rest at 20).
4. A profile chart of the picture (maximum along X of the whole image) placed over it in frame 0,
   its CSV to a file that is there: the overwrite prompt comes first, "No" leaves the file byte
   for byte, "Yes" replaces it with 640 rows (the block's column at 80 degrees).
Each export's notice, logged as shown, reads "Export", the path and "Success".
"""
import csv
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import e2e_harness as e2e  # noqa: E402
import settings_dialog  # noqa: E402

W, H, P = 640, 512, 640 * 512
AWAY = W - 40, H // 5       # a pixel of the background in every frame


def block(i):
    """The image pixel at the centre of frame i's block."""
    return 20 + 6 * i, H // 2
CHECKED_BLUE = (0x40, 0x87, 0xF0)


def count_in(s, box, predicate):
    x0, y0, w, h = box
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if predicate(s.at(x, y)))


def near_levels(a, b, levels):
    return all(abs(x - y) <= levels for x, y in zip(a, b))


class Scenario(settings_dialog.Scenario):
    # A sanitizer build on a busy machine takes its time; the waits end as soon as they hold.
    TIMEOUT = 90.0

    def wait(self, name, predicate, timeout=None):
        return super().wait(name, predicate, timeout or self.TIMEOUT)

    def control(self, name, *parents):
        return self.p.control(name, *parents, timeout=self.TIMEOUT)

    def click(self, name, *parents):
        return self.p.click(name, *parents, timeout=self.TIMEOUT)

    def place(self, name):
        """"Place" in frame 0 once its white arrow shows over the darkened frame."""
        place = self.control("btnPlace", "frame0")
        self.wait(name + "-placing", lambda s: count_in(s, place.rect, lambda c: min(c) > 220) > 100)
        self.click("btnPlace", "frame0")

    def open_and_place(self, folder, name, player):
        """The open-file button, the toolkit's dialog taken to `folder` (its only file, `name`, is
        chosen) and Open, then "Place" in frame 0; returns once the screen shows the module's view:
        with the player's frame box when `player`, else without it. (The view before it may stay
        on the screen for a while after the log names the new one, its canvas of another size.)"""
        self.click("btnOpenFile", "menuBar")
        self.control("fileDialogListView")

        def only_entry(s):
            """The first entry highlighted and no second one: `folder` is shown."""
            first = self.p.controls("fileDialogDelegate0", "fileDialogListView")
            if len(first) != 1 or self.p.controls("fileDialogDelegate1", "fileDialogListView"):
                return False
            c = s.at(*first[0].centre)
            return c[2] > 150 and c[0] < 120
        e2e.type_path_into_dialog(folder, self.shows(name + "-shown", only_entry))
        self.click("fileDialogDelegate0", "fileDialogListView")
        self.click("fileDialogAccept")
        self.place(name)
        e2e.wait_until("the module view of " + name, lambda: self.p.log_contains(", inputName " + os.path.join(folder, name)),
                       timeout=self.TIMEOUT)
        if player:
            self.control("frameBox", "frame0")
        else:
            self.p.gone("frameBox", "frame0", timeout=self.TIMEOUT)
        bar = self.control("paletteImage", "frame0")
        self.ends = (bar.centre[0], bar.y + 3), (bar.centre[0], bar.y + bar.h - 3)

    def palette_ends(self, s):
        return s.at(*self.ends[0]), s.at(*self.ends[1])

    def checked(self, s, *row):
        """Whether the check box of the input row named `row` shows its blue fill (the tick leaves
        the fill's top-left part free)."""
        box = self.control("xcheckBox", *row)
        return s.at(box.x + 8, box.y + 11) == CHECKED_BLUE

    def colorbar_none(self, dialog, name):
        """The colour bar input of `dialog` set to its first entry, "EOverlayType_None"."""
        self.click("xcomboBox", dialog, "inputColorbar")
        self.control("xcomboEntry2")
        self.click("xcomboEntry0")
        self.p.gone("xcomboEntry0")
        self.shot(name + "-settings")

    def overwrite(self, answer):
        """The overwrite prompt answered with `answer` ("btnYes", "btnNo")."""
        self.click(answer, "commonOverwrite")
        self.p.gone(answer, "commonOverwrite")

    def notice(self, path):
        text = "notice Export " + path + " - Success"
        e2e.wait_until("the notice " + text, lambda: self.p.log_contains(text), timeout=2 * self.TIMEOUT)


def mp4_probe(path):
    r = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=codec_name,width,height,nb_read_frames", "-of", "json", path],
                       capture_output=True, text=True, check=True)
    return json.loads(r.stdout)["streams"][0]


def mp4_frame(path, index, png):
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", path, "-vf", f"select=eq(n\\,{index})", "-vsync", "0",
                    "-frames:v", "1", png], check=True, capture_output=True)
    return Image.open(png).convert("RGB")


def picture_blocks(path):
    """The blocks closing a radiometric picture, read back to front: TEMP (its trailer last), then
    CONF before it. Returns (conf payload, temp payload)."""
    with open(path, "rb") as f:
        data = f.read()
    tw, th, tdate, tlen, ttag = struct.unpack_from("<HHIi4s", data, len(data) - 36)
    assert (tw, th, tdate, ttag) == (W, H, 0, b"TEMP"), f"TEMP trailer {tw} {th} {tdate} {ttag}"
    assert tlen == 2 * P + 16640, f"TEMP length {tlen}"
    temp_start = len(data) - 36 - tlen - 8
    plen, ptag = struct.unpack_from("<i4s", data, temp_start)
    assert (plen, ptag) == (tlen, b"TEMP"), f"TEMP prefix {plen} {ptag}"
    cw, ch, cdate, clen, ctag = struct.unpack_from("<HHIi4s", data, temp_start - 36)
    assert (cw, ch, cdate, clen, ctag) == (W, H, 0, 7264, b"CONF"), f"CONF trailer {cw} {ch} {cdate} {clen} {ctag}"
    conf_start = temp_start - 36 - clen - 8
    assert struct.unpack_from("<i4s", data, conf_start) == (7264, b"CONF")
    return data, conf_start + 8, temp_start + 8


def main():
    root, program, camsim, address = sys.argv[1:5]
    tool = os.environ["VIEW_FIXTURE_TOOL"]
    p = e2e.Program(root, program, address, "run-calorvue.sh", "Calorvue", env={"OSTREL_CAMSIM": camsim},
                    args=["spots"])
    shots = os.environ.get("E2E_SHOTS_DIR") or os.path.join(p.work, "shots")
    os.makedirs(shots, exist_ok=True)
    # Each file in a folder of its own: the dialog's first entry is then the file.
    written = os.path.join(p.work, "fixture")
    os.makedirs(written)
    subprocess.run([tool, written], check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    stream_dir, picture_dir = os.path.join(p.work, "recordings"), os.path.join(p.work, "pictures")
    os.makedirs(stream_dir)
    os.makedirs(picture_dir)
    shutil.move(os.path.join(written, "run.stream"), stream_dir)
    shutil.move(os.path.join(written, "run.jpg"), picture_dir)
    ok = False
    p.start()
    try:
        sc = Scenario.start_on_screen(p, shots)

        # 1. The recording, stopped, frame 50.
        sc.open_and_place(stream_dir, "run.stream", player=True)
        sc.wait("stream-shown", lambda s: not e2e.close(*sc.palette_ends(s)))
        sc.click("btnStop", "frame0")
        sc.click("frameBox", "frame0")
        e2e.key("ctrl+a")
        e2e.type_text("50")
        e2e.key("Return")
        # Image pixels' centres where frame 0 shows the recording.
        view = sc.control("tempCanvas", "frame0").fitted(W, H)
        at = lambda ix, iy: view.at(ix + 0.5, iy + 0.5)  # noqa: E731

        def frame_50(s):
            top, bottom = sc.palette_ends(s)
            return e2e.close(s.at(*at(*block(49))), top) and e2e.close(s.at(*at(*AWAY)), bottom)
        s = sc.wait("frame-50", frame_50)
        top, bottom = sc.palette_ends(s)
        assert not e2e.close(top, bottom), f"palette ends {top} {bottom}"
        # Blocks 48 and 50 are not shown: the picture is frame 49's.
        assert e2e.close(s.at(*at(*block(48))), bottom), "block 48's place"
        assert e2e.close(s.at(*at(*block(50))), bottom), "block 50's place"

        # 2. MP4 of the whole recording, no items, no colour bar.
        mp4_dialog = "configExportIrMp4"
        sc.click("btnExport", "frame0")
        sc.click("btnExportIrMp4", "configExportIr")
        sc.control("xcheckBox", mp4_dialog, "inputWithRoi")
        assert sc.checked(sc.shot("mp4-roi"), mp4_dialog, "inputWithRoi"), "WithRoi starts on"
        sc.click("xcheckBox", mp4_dialog, "inputWithRoi")
        sc.wait("mp4-no-roi", lambda s: not sc.checked(s, mp4_dialog, "inputWithRoi"))
        sc.colorbar_none(mp4_dialog, "mp4")
        mp4 = os.path.join(stream_dir, "run-export.mp4")
        sc.click("btnExport", mp4_dialog)
        sc.notice(mp4)
        probe = mp4_probe(mp4)
        assert (probe["codec_name"], probe["width"], probe["height"]) == ("h264", W, H), probe
        assert int(probe["nb_read_frames"]) == 100, probe
        with tempfile.TemporaryDirectory() as d:
            video = mp4_frame(mp4, 49, os.path.join(d, "49.png"))
            shutil.copy(os.path.join(d, "49.png"), os.path.join(shots, "mp4-frame-49.png"))
        assert video.size == (W, H)
        got = video.getpixel(block(49))
        assert near_levels(got, top, 12), f"video frame 49 at {block(49)}: {got}, palette top {top}"

        # 2b. Pictures of frames 1 .. 3 over a series that is there.
        series = os.path.join(stream_dir, "run-export")
        os.makedirs(series)
        old = {}
        for k in (1, 2, 3):
            name = os.path.join(series, "%04d.jpg" % k)
            old[name] = b"an older picture %d " % k * 100
            with open(name, "wb") as f:
                f.write(old[name])
        stream_dialog = "configExportIrStream"
        sc.click("btnExport", "frame0")
        sc.click("btnExportIrStream", "configExportIr")
        sc.click("xcheckBox", stream_dialog, "inputSplitAsJpg")
        sc.wait("split-on", lambda s: sc.checked(s, stream_dialog, "inputSplitAsJpg"))
        sc.click("xpanelValue", stream_dialog, "inputStreamEnd")
        e2e.key("ctrl+a")
        e2e.type_text("3")
        sc.click("btnExport", stream_dialog)
        sc.overwrite("btnNo")
        sc.control("btnExport", stream_dialog)
        sc.shot("overwrite-declined")
        for name, data in old.items():
            with open(name, "rb") as f:
                assert f.read() == data, name + " changed after No"
        sc.click("btnExport", stream_dialog)
        sc.overwrite("btnYes")
        sc.notice(os.path.join(stream_dir, "run-export.stream"))
        assert sorted(os.listdir(series)) == ["0001.jpg", "0002.jpg", "0003.jpg"], os.listdir(series)
        for k in (1, 2, 3):
            name = os.path.join(series, "%04d.jpg" % k)
            assert Image.open(name).format == "PNG", name
            data, conf_at, temp_at = picture_blocks(name)
            head = temp_at + 16512
            scale, offset = struct.unpack_from("<Hh", data, head + 12)
            x, y = block(k - 1)
            code = struct.unpack_from("<h", data, head + 128 + 2 * (y * W + x))[0]
            assert code / scale + offset == 80, f"{name}: frame {k}'s block"
        assert not os.path.exists(os.path.join(stream_dir, "run-export.stream")), "the named file is not written"

        # 3. The picture, with its temperatures, no colour bar.
        sc.open_and_place(picture_dir, "run.jpg", player=False)
        first = sc.control("tempCanvas", "frame0").fitted(W, H).at(*(c + 0.5 for c in block(0)))

        def picture_shown(s):
            t, b = sc.palette_ends(s)
            return not e2e.close(t, b) and e2e.close(s.at(*first), t)
        sc.wait("picture-shown", picture_shown)
        jpg_dialog = "configExportIrJpg"
        sc.click("btnExport", "frame0")
        sc.control("xcheckBox", jpg_dialog, "inputWithTemp")
        assert sc.checked(sc.shot("jpg-withtemp"), jpg_dialog, "inputWithTemp"), "WithTemp is on"
        sc.colorbar_none(jpg_dialog, "jpg")
        jpg = os.path.join(picture_dir, "run-export.jpg")
        sc.click("btnExport", jpg_dialog)
        sc.notice(jpg)
        assert Image.open(jpg).size == (W, H)
        data, conf_at, temp_at = picture_blocks(jpg)
        assert struct.unpack_from("<HH", data, conf_at + 48) == (W, H), "the record's size"
        # The frame head at the payload's byte 16512: width, height, ..., scale (12), offset (14);
        # degrees = code / scale + offset.
        head = temp_at + 16512
        fw, fh = struct.unpack_from("<HH", data, head)
        scale, offset = struct.unpack_from("<Hh", data, head + 12)
        assert (fw, fh) == (W, H) and scale > 0, f"frame head {fw} x {fh}, scale {scale}"
        codes = head + 128

        def at(x, y):
            return struct.unpack_from("<h", data, codes + 2 * (y * W + x))[0] / scale + offset
        bx, by = block(0)
        assert at(bx, by) == 80 and at(bx - 4, by - 4) == 80 and at(bx + 4, by + 4) == 80, "frame 0's block"
        assert at(bx - 5, by) == 20 and at(*AWAY) == 20, "the background"
        # 4. A profile chart of the picture's maximum along X, its CSV over a file that is there:
        # the overwrite prompt comes first, "No" leaves the file byte for byte; "Yes" replaces it.
        sc.click("btnChart", "frame0")
        sc.click("menuEntry0", "AddChart")
        sc.click("itemRow0", "AddChartSpace")
        views = p.log_text().count("create module ")
        sc.click("statsX1", "Statistics")
        sc.place("chart")
        e2e.wait_until("the chart's view", lambda: p.log_text().count("create module ") > views, timeout=sc.TIMEOUT)
        # The module is made before its view replaces the picture's on the screen, whose own export
        # button stands at the same place: the chart must show before that button is the chart's.
        sc.control("tempChart", "frame0")
        csv_path = os.path.join(picture_dir, "profile.csv")
        older = b"an older table\n"
        with open(csv_path, "wb") as f:
            f.write(older)
        for answer in ("btnNo", "btnYes"):
            sc.click("btnExport", "frame0")
            sc.click("btnExportCsv", "ConfigExportChart")
            sc.click("fileNameTextField")
            e2e.key("ctrl+a")
            e2e.type_text(csv_path)
            sc.click("fileDialogAccept")
            sc.overwrite(answer)
            sc.shot("csv-overwrite-" + answer)
            if answer == "btnNo":
                with open(csv_path, "rb") as f:
                    assert f.read() == older, "profile.csv changed after No"
            else:
                sc.notice(csv_path)
        with open(csv_path, newline="") as f:
            rows = list(csv.reader(f))
        assert rows[0][0] == "Index" and rows[0][1].endswith("-X-Max"), rows[0]
        assert len(rows) == 1 + W, f"{len(rows) - 1} rows in profile.csv"
        assert max(float(r[1]) for r in rows[1:]) == 80.0, "the block's column"
        sc.shot("done")
        p.finish()
        ok = True
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
