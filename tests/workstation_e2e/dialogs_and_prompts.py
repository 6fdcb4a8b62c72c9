#!/usr/bin/env python3
"""DialogsAndPrompts: layout, recorder, measurement and save prompts of Calorvue, driven from
outside with the simulator's live camera and the green rectangle of scripts/run-calorvue.sh.

dialogs_and_prompts.py <source root> <Calorvue> <ostrel-camsim> <address>; run under xvfb-run.

1. The tab's grid button, layout r1c2, OK: two frame heads side by side, the second from x 702;
   the cold spot, mapped into frame 0 by the canvas's fit rule, keeps the palette's bottom colour.
2. Recorder settings: prefix on, "wt", pre-record on, 1 s; closed.
3. The save folder set in the settings to one the program cannot write (read-only in its own
   mount namespace, even for root): the snapshot button writes nothing there, and its notice
   names the file and the failure, logged as shown, beside one log line of the recorder. The
   record button there starts nothing (it stays grey), writes nothing, and its notice "Start
   recording <file> - Fail -200: ..." and one log line say so.
4. The save folder set to another, writable one, and 3 s recorded. The new "wt-*.stream" lies in
   the new folder, not in the one the program started with; read with struct: consecutive head
   indices, about 100 frames, and the file's size equal to head, frames and the trailing
   settings block.
5. The frame's close button: the camera's settings equal its file (as the run command writes
   it), so the module closes without the save prompt; "Device-CAMSIM-0001.conf" byte-identical.
5b. The camera popup's manual row: "abc" and ManualCreate: the box is marked red and a notice says
   it is no address; an unanswered loopback address: a notice says no camera answers there; a
   second simulated camera's address: it is listed under the first.
6. Reconnected, the rectangle recoloured "#FF00FF" in the measurement dialog (from the menu's
   measurement list), closed with "Save": the rectangle's colour word in the file is 0xFFFF00FF.
7. Reconnected, the second camera placed in frame 1: its FFC button reaches that camera (its
   one-way command 32) and a notice says so; the first recoloured "#00FFFF" and its
   recorder's prefix changed to "yy"; the window's close button (WM_DELETE_WINDOW): the quit
   prompt; "SaveNone" ends the program with 0 and leaves the file as step 6 wrote it, and
   "RecorderConfig.bin" (read with struct) holds "yy": the second camera's untouched recorder
   settings do not overwrite it.
"""
import ctypes
import filecmp
import glob
import os
import shutil
import socket
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import calorvue_geometry as g  # noqa: E402
import e2e_harness as e2e  # noqa: E402
import settings_dialog  # noqa: E402

MAGENTA, CYAN = (255, 0, 255), (0, 255, 255)
# The camera popup's second row (rows 130 high) and frame 1's Place button in r1c2 (frame 1's body
# x 702..1399, as frame 0's moved by 702).
CONNECT_SECOND = (g.CONNECT_FIRST[0], g.CONNECT_FIRST[1] + 130)
FRAME1_PLACE = (g.FRAME0_PLACE[0] + g.FRAME1_X, g.FRAME0_PLACE[1])
# Frame 1's FFC button, the live control bar's fourth cell, as frame 0's moved by 702.
FRAME1_FFC = (52 + 175 + g.FRAME1_X, g.LIVE_SNAP[1])
# "Device-%s.conf": a 276-byte head, the palette (4), the stretch settings (64), the item count
# (4), then 216-byte items; an item's colour word is at its byte 64. Item 1 is the rectangle.
ITEMS_AT, ITEM_SIZE = 276 + 4 + 64 + 4, 216
# Stream files: bitmap head 64, cover 4 P, reserved 1024, file head 128, then frames of a 128-byte
# head and 2 P codes; the recorder closes the file with its 7264-byte settings record in a
# 7308-byte block.
CONF_BLOCK = 7264 + 44


def send_wm_delete(window_id):
    """What a window manager's close button sends: WM_PROTOCOLS with WM_DELETE_WINDOW."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]

    class XEvent(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = x11.XOpenDisplay(None)
    assert display, "no X display"
    ev = XEvent()
    ev.xclient.type = 33  # ClientMessage
    ev.xclient.window = window_id
    ev.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.l[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    assert x11.XSendEvent(display, window_id, 0, 0, ctypes.byref(ev)) != 0
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def window_id(title):
    out = subprocess.run(["xdotool", "search", "--name", "^" + title + "$"], capture_output=True, text=True)
    ids = out.stdout.split()
    assert ids, "no window named " + title
    return int(ids[0])


def item_colour(conf, index):
    with open(conf, "rb") as f:
        data = f.read()
    return struct.unpack_from("<I", data, ITEMS_AT + index * ITEM_SIZE + 64)[0]


def read_stream(path):
    """(frame count, head indices, head times in 100 ns, tail bytes) of a stream file, read with
    struct: w and h from the bitmap head (h stored negative), the file head's own size at
    4 P + 1088 + 40, each frame's index at byte 10 and time at byte 32 of its head."""
    size = os.path.getsize(path)
    with open(path, "rb") as f:
        bitmap = f.read(64)
        assert bitmap[:2] == b"BM", "no bitmap head"
        w, h = struct.unpack_from("<ii", bitmap, 18)
        h = -h
        assert (w, h) == (g.IMG_W, g.IMG_H), f"stream of {w} x {h}"
        p = w * h
        head, frame = 4 * p + 1216, 2 * p + 128
        f.seek(4 * p + 1088 + 40)
        fw, fh = struct.unpack("<HH", f.read(4))
        assert (fw, fh) == (w, h), f"file head says {fw} x {fh}"
        k = max(0, (size - head) // frame)
        indices, times = [], []
        for i in range(k):
            f.seek(head + i * frame + 10)
            indices.append(struct.unpack("<H", f.read(2))[0])
            f.seek(head + i * frame + 32)
            times.append(struct.unpack("<q", f.read(8))[0])
    return k, indices, times, size - head - k * frame


def start_second_camera(camsim, address, observe):
    """A second simulated camera with its own identity on `address`, writing what it receives to
    `observe`, once it takes connections on its command port."""
    sim = subprocess.Popen([camsim, "--addr", address, "--id", "CAMSIM-0002", "--scene", "spots", "--observe", observe])

    def listening():
        assert sim.poll() is None, f"the second simulator ended with {sim.returncode}"
        try:
            socket.create_connection((address, 55502), timeout=1).close()
            return True
        except OSError:
            return False
    e2e.wait_until("the second simulator", listening)
    return sim


def recorder_prefix(path):
    """(fnPrefixEnable, fnPrefix) of "RecorderConfig.bin", read with struct."""
    with open(path, "rb") as f:
        data = f.read()
    assert len(data) == 576, f"{path} has {len(data)} bytes"
    on, text = struct.unpack_from("<i256s", data, 16)
    return on, text.split(b"\0", 1)[0].decode("utf-8")


def head_colour(s, x):
    return s.at(x, g.FRAME_HEAD_Y) in g.FRAME_HEAD_COLOURS


def is_recording_red(c):
    """The record button's colour while recording."""
    return c[0] > 200 and c[1] < 60 and c[2] < 60


class Scenario(settings_dialog.Scenario):
    """Numbered shots and waits as in SettingsDialog, and the steps of this scenario."""

    def set_layout(self, layout):
        """The tab's layout button, the layout named `layout` ("layout2" is r1c2), OK."""
        self.p.click("btnTabLayout", "tab0")
        self.p.click(layout, "configTabLayout")
        self.p.click("btnOK", "configTabLayout")
        self.p.gone("btnOK", "configTabLayout")

    def open_recorder(self, frame="frame0"):
        """The recorder settings of the live module in `frame`."""
        self.p.click("btnRecorderConfig", frame)
        self.p.control("inFnPrefix", "configRecorder")

    def tick(self, *row):
        """The check box of the row named `row` clicked and seen checked."""
        box = self.p.click("xcheckBox", *row)
        self.wait("checked", lambda s: s.near(*box.centre, lambda c: e2e.close(c, g.CHECKED_BLUE, 8), tol=4))

    def type_into(self, *names, text):
        """The control named `names` clicked, its text replaced by `text` (no Return)."""
        self.p.click(*names)
        e2e.key("ctrl+a")
        e2e.type_text(text)

    def recording(self, frame="frame0"):
        """A check that the record button of the live module in `frame` shows red."""
        button = self.p.control("btnRecord", frame).centre
        return lambda s: bool(s.near(*button, is_recording_red, tol=8))

    def off_record_button(self, frame="frame0"):
        """The pointer just above the record button: a click there next needs a real move."""
        x, y = self.p.control("btnRecord", frame).centre
        e2e.xdotool("mousemove", "--sync", x, y - 10)

    def close_frame_module(self, answer):
        """Frame 0's close button and, in the prompt that asks about the camera's settings,
        `answer` ("btnSave", "btnSaveNone"): the module goes."""
        self.p.click("btnModuleDelete", "frame0")
        self.p.click(answer, "commonSaveModule")
        self.p.gone(answer, "commonSaveModule")
        self.p.gone("tempCanvas", "frame0")

    def choose_measurement(self, row):
        """Row `row` of the menu bar's measurement list chosen and its dialog opened."""
        self.p.click("cmbMeaList", "menuMeaList")
        self.p.click(f"meaRow{row}", "meaListView")
        self.p.click("btnMeaEdit", "menuMeaList")
        self.p.control("inMeaName", "configMea")

    def live_in_frame0(self, s):
        """The r1c2 frame 0 shows the camera: two palette ends, the cold spot in the bottom colour."""
        top = s.at(g.R1C2_PALETTE_X, g.PALETTE_TOP + 3)
        bottom = s.at(g.R1C2_PALETTE_X, g.PALETTE_BOTTOM - 3)
        if e2e.close(top, bottom):
            return False
        return bool(s.near(g.r1c2_x(480), g.r1c2_y(341), lambda c: e2e.close(c, bottom), tol=2))

    def rectangle_in(self, colour):
        """The rectangle's top edge (image row 150) drawn in `colour` along its middle."""
        def drawn(s):
            hits = sum(1 for ix in range(100, 540, 20)
                       if s.near(g.r1c2_x(ix), g.r1c2_y(150), lambda c: c == colour, tol=2))
            return hits >= 18
        return drawn

    def close_module(self, answer):
        self.w.click(*g.FRAME0_CLOSE)
        self.wait("module-prompt", lambda s: s.at(*g.MODULE_PROMPT_HEAD) == g.DIALOG_HEAD)
        self.w.click(*answer)
        # The frame's body shows its own grey once the module and its view are gone.
        self.wait("module-closed", lambda s: s.at(350, 400) == g.FRAME_BODY_COLOUR and
                  s.at(*g.MODULE_PROMPT_HEAD) != g.DIALOG_HEAD)

    def close_module_unasked(self):
        """The frame's close button on a camera whose settings equal its file: the module goes at
        once, without the save prompt."""
        self.w.click(*g.FRAME0_CLOSE)
        s = self.wait("module-closed-unasked", lambda s: s.at(350, 400) == g.FRAME_BODY_COLOUR)
        assert s.at(*g.MODULE_PROMPT_HEAD) != g.DIALOG_HEAD, "asked about settings nobody edited"

    def reconnect(self):
        self.w.click(*g.CAMERA_BUTTON)
        # The popup's black covers the empty frame 0 from (202, 40).
        self.wait("camera-popup", lambda s: s.at(g.CONNECT_FIRST[0] - 120, g.CONNECT_FIRST[1]) == (0, 0, 0))
        self.w.click(*g.CONNECT_FIRST)
        # The placement overlay darkens every frame, frame 1 too, which the popup never covered.
        self.wait("placing", lambda s: max(s.at(1000, 400)) < 0x20)
        self.w.click(*g.FRAME0_PLACE)
        self.wait("reconnected", self.live_in_frame0, timeout=30)

    def recolour(self, preset, colour):
        """The rectangle (row 1 of the measurement list) recoloured in the measurement dialog."""
        self.w.click(*g.MEA_LIST_BOX)
        self.wait("mea-list", lambda s: s.at(*g.mea_list_row(1)) in ((0x2f, 0x2f, 0x37), (0x48, 0x48, 0x4f)))
        self.w.click(*g.mea_list_row(1))
        self.w.click(*g.MEA_LIST_EDIT)
        self.wait("mea-dialog", lambda s: s.at(*g.MEA_HEAD) == g.DIALOG_HEAD)
        self.w.click(*g.MEA_SWATCH)
        self.wait("mea-presets", lambda s: s.at(*g.mea_preset(preset)) == colour)
        self.w.click(*g.mea_preset(preset))
        self.wait("mea-colour", lambda s: s.at(*g.MEA_SWATCH) == colour)
        self.w.click(*g.MEA_OK)
        self.wait("mea-recoloured", lambda s: s.at(*g.MEA_HEAD) != g.DIALOG_HEAD and self.rectangle_in(colour)(s))


def set_save_dir(sc, folder):
    """The settings from the cog menu: `folder` (its parent's only entry) chosen, Save."""
    sc.open_menu_entry(0, settings_dialog.settings_shown)
    sc.choose_folder(folder)
    sc.w.click(*g.SAVE)
    sc.wait("settings-saved", lambda s: not settings_dialog.settings_shown(s))


def main():
    root, program, camsim, address = sys.argv[1:5]
    p = e2e.Program(root, program, address, "run-calorvue.sh", "Calorvue", env={"OSTREL_CAMSIM": camsim},
                    args=["spots"])
    # Each its parent's only entry, for the folder dialog.
    read_only_dir = os.path.join(p.work, "read-only parent", "read-only folder")
    data_dir = os.path.join(p.work, "new parent", "new folder")
    for d in (read_only_dir, data_dir):
        os.makedirs(d)
    p.wrap = e2e.read_only_folders(read_only_dir)
    shots = os.environ.get("E2E_SHOTS_DIR") or os.path.join(p.work, "shots")
    os.makedirs(shots, exist_ok=True)
    conf = os.path.join(p.config_dir, "Device-CAMSIM-0001.conf")
    first_dir = os.path.join(p.work, "Calorvue-Data")
    second = None
    ok = False
    p.start()
    try:
        sc = Scenario.start(p, shots)
        w = sc.w

        # 1. Layout r1c2.
        w.click(*g.TAB_GRID_BUTTON)
        sc.wait("layout-dialog", lambda s: s.at(*g.LAYOUT_HEAD) == g.DIALOG_HEAD)
        w.click(*g.LAYOUT_R1C2)
        w.click(*g.LAYOUT_OK)
        s = sc.wait("r1c2", lambda s: s.at(*g.LAYOUT_HEAD) != g.DIALOG_HEAD and s.at(g.FRAME1_X, 300) == g.FRAME_BORDER
                    and sc.live_in_frame0(s))
        for x in range(g.FRAME1_X - 4, g.FRAME1_X):
            assert s.at(x, g.FRAME_HEAD_Y) == g.WINDOW_COLOUR, f"gap between the frames at x {x}: {s.at(x, g.FRAME_HEAD_Y)}"
        assert s.at(g.FRAME1_X - 5, 300) == g.FRAME_BORDER, "frame 0's right border at x 697"
        assert head_colour(s, 600) and head_colour(s, g.FRAME1_X + 600), "two frame heads side by side"

        # 2. Recorder settings, taken by the recorder as the dialog closes.
        w.click(*g.LIVE_RECORDER_CONFIG)
        sc.wait("recorder-dialog", lambda s: s.at(*g.RECORDER_HEAD) == g.DIALOG_HEAD)
        for box in (g.PREFIX_ENABLE, g.PREBUFFER_ENABLE):
            w.click(*box)
            sc.wait("checked", lambda s: s.near(*box, lambda c: e2e.close(c, g.CHECKED_BLUE, 8), tol=4))
        w.click(*g.PREFIX_FIELD)
        e2e.key("ctrl+a")
        e2e.type_text("wt")
        w.click(*g.PREBUFFER_FIELD)
        e2e.key("ctrl+a")
        e2e.type_text("1")
        e2e.key("Return")
        e2e.key("Escape")
        sc.wait("recorder-closed", lambda s: s.at(*g.RECORDER_HEAD) != g.DIALOG_HEAD)

        # 3. A snapshot into a folder the program cannot write: nothing written, the notice says
        # so, one log line.
        set_save_dir(sc, read_only_dir)
        w.click(*g.LIVE_SNAP)
        shown = "notice Export " + read_only_dir + "/"
        line = e2e.wait_until("the failed snapshot's notice", lambda: next(
            (x for x in p.log_text().splitlines() if shown in x), None))
        assert line.endswith(" - Fail -200: cannot open the file"), f"the notice reads {line}"
        sc.shot("snapshot-failed")
        assert os.listdir(read_only_dir) == [], f"written into the read-only folder: {os.listdir(read_only_dir)}"
        logged = [x for x in p.log_text().splitlines() if "not written: Read-only file system" in x]
        assert len(logged) == 1, f"log lines of the failed snapshot: {logged}"
        # The record button there: no recording, and the notice says why.
        w.click(*g.LIVE_RECORD)
        shown = "notice Start recording " + read_only_dir + "/wt-"
        line = e2e.wait_until("the failed recording's notice", lambda: next(
            (x for x in p.log_text().splitlines() if shown in x), None))
        assert line.endswith(".stream - Fail -200: cannot open the file"), f"the notice reads {line}"
        s = sc.shot("recording-failed")
        assert not s.near(*g.LIVE_RECORD, lambda c: c[0] > 200 and c[1] < 60 and c[2] < 60, tol=8), "recording"
        assert os.listdir(read_only_dir) == [], f"written into the read-only folder: {os.listdir(read_only_dir)}"
        logged = [x for x in p.log_text().splitlines() if "not started: Read-only file system" in x]
        assert len(logged) == 1, f"log lines of the failed recording: {logged}"

        # 4. Another save folder, and 3 s recorded in that folder: the recorder's settings were
        # last taken before either change.
        first_before = set(glob.glob(os.path.join(first_dir, "*.stream")))
        set_save_dir(sc, data_dir)
        before = set(glob.glob(os.path.join(data_dir, "*.stream")))
        clicked_at = time.monotonic()
        w.click(*g.LIVE_RECORD)
        # The record button turns red while recording.
        sc.wait("recording", lambda s: s.near(*g.LIVE_RECORD, lambda c: c[0] > 200 and c[1] < 60 and c[2] < 60, tol=8))
        started_at = time.monotonic()
        # A synchronous pointer move to where the pointer already is waits for a move that never
        # comes: the pointer leaves the button first.
        w.move_to(g.LIVE_RECORD[0], g.LIVE_RECORD[1] - 10)
        time.sleep(3.0)  # the length of the recording, not a wait for an event
        w.click(*g.LIVE_RECORD)
        stopped_at = time.monotonic()
        sc.wait("stopped", lambda s: not s.near(*g.LIVE_RECORD, lambda c: c[0] > 200 and c[1] < 60 and c[2] < 60, tol=8))
        stop_seen_at = time.monotonic()
        new = e2e.wait_until("the recording in the new save folder",
                             lambda: sorted(set(glob.glob(os.path.join(data_dir, "wt-*.stream"))) - before))
        assert len(new) == 1, f"recordings {new}"
        assert set(glob.glob(os.path.join(first_dir, "*.stream"))) == first_before, "a recording in the first save folder"
        # The file is complete once the settings block closes it.
        frames, indices, times, _ = e2e.wait_until(
            "the recording to end", lambda: (lambda r: r if r[3] == CONF_BLOCK else None)(read_stream(new[0])))
        assert all((b - a) % 65536 == 1 for a, b in zip(indices, indices[1:])), f"head indices {indices}"
        # The simulated camera stamps each frame as it sends it. On a loaded machine it sends fewer
        # than 25 a second (it keeps its pace rather than bursting after a stall, and a slow reader
        # holds it back through the socket), so the count of frames says little and their stamps
        # say what the recording covers. A frame can wait in the socket buffers (up to 36 MiB, over
        # two seconds of frames) before it is read, so the stamps are compared with the clicks only
        # as a span, which moves only as much as that wait changes.
        span = (times[-1] - times[0]) / 1e7
        rate = (frames - 1) / span if span > 0 else 0.0
        print(f"recording {os.path.basename(new[0])}: {frames} frames, indices {indices[0]}..{indices[-1]}, "
              f"{span:.2f} s by the frames' own times ({rate:.1f} frames/s)")
        # 3 s recorded and the pre-record's 25 frames (a second at the declared rate). A loaded
        # machine takes the clicks late, so the recording lies between the start shown and the stop
        # click (at least) and between the start click and the stop shown (at most); a second of
        # slack each way. The pre-record counts only at the upper bound: under load it may not be
        # full yet.
        shortest, longest = stopped_at - started_at, stop_seen_at - clicked_at
        pre = 25 / rate if rate > 0 else 0.0
        assert shortest - 1.0 <= span <= longest + pre + 1.0, \
            f"a recording of {span:.2f} s for {shortest:.1f} to {longest:.1f} s of recording and {pre:.1f} s of pre-record"

        # 5. Close: nothing was edited, so nothing is asked and the camera's file stays as it was.
        kept = conf + ".before"
        shutil.copyfile(conf, kept)
        sc.close_module_unasked()
        assert filecmp.cmp(conf, kept, shallow=False), "closing changed " + conf

        # 5b. A camera added by hand: "abc" is marked where it was typed and told in a notice; an
        # address nobody answers on is told in a notice, and no camera is added.
        unanswered = ".".join(address.split(".")[:3] + ["19"])
        w.click(*g.CAMERA_BUTTON)
        sc.wait("camera-popup-manual", lambda s: s.at(g.CONNECT_FIRST[0] - 120, g.CONNECT_FIRST[1]) == (0, 0, 0))
        for text, notice in (("abc", "notice Not an IPv4 address: abc"),
                             (unanswered, "notice No camera answers at " + unanswered + " - ")):
            w.click(*g.MANUAL_ADDRESS)
            e2e.key("ctrl+a")
            e2e.type_text(text)
            w.click(*g.MANUAL_CREATE)
            e2e.wait_until("the notice " + notice, lambda: p.log_contains(notice))
            s = sc.wait("manual-" + text, lambda s: g.notice_shown(s, e2e.close))
            marked = s.columns(g.MANUAL_ADDRESS_SPAN[0], g.MANUAL_ADDRESS_SPAN[1], g.MANUAL_ROW_Y + 8,
                               g.MANUAL_ROW_Y + 32, e2e.is_red)
            assert (len(marked) >= 2) == (text == "abc"), f"address box red columns for {text}: {marked}"
        # A second camera, listed under the first.
        second_address = ".".join(address.split(".")[:3] + ["18"])
        second_observed = os.path.join(p.work, "second-camera.observed")
        second = start_second_camera(os.path.realpath(camsim), second_address, second_observed)
        w.click(*g.MANUAL_ADDRESS)
        e2e.key("ctrl+a")
        e2e.type_text(second_address)
        w.click(*g.MANUAL_CREATE)
        sc.wait("second-listed", lambda s: s.at(*CONNECT_SECOND) == s.at(*g.CONNECT_FIRST) != (0, 0, 0))
        # A press outside closes the popup: the empty end of the tab strip.
        w.click(1000, g.TAB_AREA_Y + 20)
        sc.wait("camera-popup-closed", lambda s: s.at(350, 400) == g.FRAME_BODY_COLOUR)

        # 6. Reconnected, recoloured, Save: the colour in the file.
        sc.reconnect()
        sc.recolour(24, MAGENTA)
        sc.close_module(g.MODULE_PROMPT_SAVE)
        colour = item_colour(conf, 1)
        assert colour == 0xFFFF00FF, f"the rectangle's colour in the file is {colour:#010x}"
        shutil.copyfile(conf, kept)

        # 7. Reconnected, the second camera beside it, recoloured again and its recorder's prefix
        # changed; the window's close asks; SaveNone quits with 0.
        sc.reconnect()
        w.click(*g.CAMERA_BUTTON)
        sc.wait("camera-popup-second", lambda s: s.at(g.CONNECT_FIRST[0] - 120, g.CONNECT_FIRST[1]) == (0, 0, 0))
        w.click(*CONNECT_SECOND)
        sc.wait("placing-second", lambda s: max(s.at(1000, 400)) < 0x20)
        w.click(*FRAME1_PLACE)
        sc.wait("second-live", lambda s: not e2e.close(s.at(g.R1C2_PALETTE_X + g.FRAME1_X, g.PALETTE_TOP + 3),
                                                        s.at(g.R1C2_PALETTE_X + g.FRAME1_X, g.PALETTE_BOTTOM - 3)),
                timeout=30)
        w.click(*FRAME1_FFC)
        e2e.wait_until("the second camera's flat-field correction", lambda: any(
            t == 6 and len(b) >= 6 and struct.unpack_from("<H", b, 4)[0] == 32 for t, b in e2e.observed(second_observed)))
        e2e.wait_until("the FFC notice", lambda: p.log_contains("notice Flat-field correction - Done"))
        sc.recolour(28, CYAN)
        w.click(*g.LIVE_RECORDER_CONFIG)
        sc.wait("recorder-dialog-yy", lambda s: s.at(*g.RECORDER_HEAD) == g.DIALOG_HEAD)
        w.click(*g.PREFIX_FIELD)
        e2e.key("ctrl+a")
        e2e.type_text("yy")
        e2e.key("Return")
        e2e.key("Escape")
        sc.wait("recorder-closed-yy", lambda s: s.at(*g.RECORDER_HEAD) != g.DIALOG_HEAD)
        send_wm_delete(window_id(g.TITLE))
        sc.wait("quit-prompt", lambda s: s.at(*g.WORKSPACE_PROMPT_HEAD) == g.DIALOG_HEAD)
        p.check_running()
        # Two inputs listed: the buttons one 30-high input row further down.
        w.click(g.WORKSPACE_PROMPT_SAVENONE[0], g.WORKSPACE_PROMPT_SAVENONE[1] + 30)
        p.output, _ = p.process.communicate(timeout=30)
        print(p.output)
        assert p.process.returncode == 0, f"run-calorvue.sh ended with {p.process.returncode}"
        assert "Calorvue exited with 0" in p.output, "Calorvue did not exit with 0"
        assert "simulator stopped" in p.output, "the simulator was not stopped"
        assert filecmp.cmp(conf, kept, shallow=False), "SaveNone in the quit prompt changed " + conf
        prefix = recorder_prefix(os.path.join(p.config_dir, "RecorderConfig.bin"))
        assert prefix == (1, "yy"), f"RecorderConfig.bin holds the prefix {prefix}, not the edited (1, 'yy')"
        print(f"DialogsAndPrompts passed; shots in {shots}")
        ok = True
    finally:
        if second is not None:
            second.terminate()
            second.wait(timeout=30)
        p.close(ok)


if __name__ == "__main__":
    main()
