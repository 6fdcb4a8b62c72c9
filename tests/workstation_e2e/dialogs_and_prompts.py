#!/usr/bin/env python3
"""DialogsAndPrompts: layout, recorder, measurement and save prompts of Calorvue, driven from
outside with the simulator's live camera and the green rectangle of scripts/run-calorvue.sh.

dialogs_and_prompts.py <source root> <Calorvue> <ostrel-camsim> <address>; run under xvfb-run.

1. The tab's grid button, layout r1c2, OK: two frame heads side by side, the second from x 702;
   the cold spot, mapped into frame 0 by the canvas's fit rule, keeps the palette's bottom colour.
2. Recorder settings: prefix on, "wt", pre-record on, 1 s; closed.
3. The save folder set in the settings to one the program cannot write (read-only in its own
   mount namespace, even for root): a notice naming it says at once that it cannot be written,
   logged as shown. The snapshot button writes nothing there, and its notice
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
   one-way command 32) and a notice naming it says so; the first recoloured "#00FFFF"; the
   second camera's recorder counter digits set to 6 and prefix to "bq", then the first's prefix
   to "bk"; the window's close button (WM_DELETE_WINDOW): the quit prompt; "SaveNone" ends the
   program with 0 and leaves the file as step 6 wrote it, and "RecorderConfig.bin" (read with
   struct) holds "bk", the last edit, and the second camera's 6 digits: neither camera's copy
   overwrites a field the other changed.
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
import camsim_scene as scene  # noqa: E402
import e2e_harness as e2e  # noqa: E402
import settings_dialog  # noqa: E402

MAGENTA, CYAN = (255, 0, 255), (0, 255, 255)
CHECKED_BLUE = (0x40, 0x87, 0xF0)
# A frame's 1-pixel border and the window's colour between two frames; a frame head's colour, the
# selected frame's included.
FRAME_BORDER, WINDOW_COLOUR = (0x66, 0x66, 0x66), (0x17, 0x17, 0x17)
FRAME_HEAD_COLOURS = ((0x55, 0x58, 0x59), (0x0f, 0x6b, 0x8e))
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
        assert (w, h) == (scene.WIDTH, scene.HEIGHT), f"stream of {w} x {h}"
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
    """((fnPrefixEnable, fnPrefix), fnCountLen) of "RecorderConfig.bin", read with struct."""
    with open(path, "rb") as f:
        data = f.read()
    assert len(data) == 576, f"{path} has {len(data)} bytes"
    on, text = struct.unpack_from("<i256s", data, 16)
    digits, = struct.unpack_from("<i", data, 284)
    return (on, text.split(b"\0", 1)[0].decode("utf-8")), digits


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
        self.wait("checked", lambda s: s.near(*box.centre, lambda c: e2e.close(c, CHECKED_BLUE, 8), tol=4))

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

    def rectangle_in(self, colour):
        """The rectangle's top edge (image row 150) drawn in `colour` along its middle in frame 0."""
        view = self.p.control("tempCanvas", "frame0").fitted(scene.WIDTH, scene.HEIGHT)

        def drawn(s):
            hits = sum(1 for ix in range(100, 540, 20) if s.near(*view.at(ix, 150), lambda c: c == colour, tol=2))
            return hits >= 18
        return drawn

    def close_module_unasked(self):
        """The frame's close button on a camera whose settings equal its file: the module goes at
        once, without the save prompt."""
        self.p.click("btnModuleDelete", "frame0")
        self.p.gone("tempCanvas", "frame0")
        assert not self.p.controls("buttonBar", "commonSaveModule"), "asked about settings nobody edited"
        self.shot("module-closed-unasked")

    def open_cameras(self):
        """The camera popup of the menu bar."""
        self.p.click("btnDevice", "menuBar")
        self.p.control("manualAddress", "popupDevice")

    def connect(self, row, frame):
        """The camera in row `row` of the camera popup connected and placed in `frame`."""
        self.open_cameras()
        self.p.click("btnConnect", f"deviceRow{row}")
        self.p.click("btnPlace", frame)

    def reconnect(self):
        self.connect(0, "frame0")
        self.wait("reconnected", self.live_in("frame0"), timeout=30)

    def recolour(self, colour, row=1):
        """Item `row` of the measurement list (1: the rectangle) recoloured in the measurement
        dialog with the picker's preset of `colour`, wherever the picker keeps it."""
        self.choose_measurement(row)
        swatch = self.p.click("xcolorSwatch", "configMea", "inMeaColor").centre
        preset = self.p.control("xcolorPreset#%02x%02x%02x" % colour, "xpalettePopup").centre
        self.wait("mea-presets", lambda s: s.at(*preset) == colour)
        e2e.Window.screen().click(*preset)
        self.wait("mea-colour", lambda s: s.at(*swatch) == colour)
        self.p.click("btnOK", "configMea")
        self.p.gone("configMea")


def set_save_dir(sc, folder):
    """The settings from the cog menu: `folder` (its parent's only entry) chosen, Save."""
    sc.open_config_entry(0, "btnSaveDir", "appConfigSettings")
    sc.pick_folder(folder, "btnSaveDir", "appConfigSettings")
    sc.p.click("btnSave", "appConfigSettings")
    sc.p.gone("btnSave", "appConfigSettings")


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
        sc = Scenario.start_on_screen(p, shots)

        # 1. Layout r1c2.
        sc.set_layout("layout2")
        f0, f1 = p.control("frame0", "tabBody"), p.control("frame1", "tabBody")
        head_y, y = f0.y + 15, f0.centre[1]
        s = sc.wait("r1c2", lambda s: s.at(f1.x, y) == FRAME_BORDER and sc.live_in("frame0")(s))
        for x in range(f0.x + f0.w, f1.x):
            assert s.at(x, head_y) == WINDOW_COLOUR, f"gap between the frames at x {x}: {s.at(x, head_y)}"
        assert s.at(f0.x + f0.w - 1, y) == FRAME_BORDER, f"frame 0's right border at x {f0.x + f0.w - 1}"
        # Right of the heads' boxes and buttons.
        assert all(s.at(f.x + f.w * 6 // 7, head_y) in FRAME_HEAD_COLOURS for f in (f0, f1)), "two frame heads side by side"

        # 2. Recorder settings, taken by the recorder as the dialog closes.
        sc.open_recorder()
        for row in ("inFnPrefixEnable", "inPreBufferEnable"):
            sc.tick("configRecorder", row)
        sc.type_into("xpanelValue", "configRecorder", "inFnPrefix", text="wt")
        sc.type_into("xvalueField", "configRecorder", "inPreBuffer", text="1")
        e2e.key("Return")
        e2e.key("Escape")
        p.gone("configRecorder")

        # 3. A snapshot into a folder the program cannot write: nothing written, the notice says
        # so, one log line.
        set_save_dir(sc, read_only_dir)
        e2e.wait_until("the unwritable folder's notice",
                       lambda: "notice The save folder cannot be written: " + read_only_dir in p.log_text())
        p.shown_then_gone("notice")
        p.click("btnSnap", "frame0")
        shown = "notice Export " + read_only_dir + "/"
        line = e2e.wait_until("the failed snapshot's notice", lambda: next(
            (x for x in p.log_text().splitlines() if shown in x), None))
        assert line.endswith(" - Fail -200: cannot open the file"), f"the notice reads {line}"
        sc.shot("snapshot-failed")
        assert os.listdir(read_only_dir) == [], f"written into the read-only folder: {os.listdir(read_only_dir)}"
        logged = [x for x in p.log_text().splitlines() if "not written: Read-only file system" in x]
        assert len(logged) == 1, f"log lines of the failed snapshot: {logged}"
        # The record button there: no recording, and the notice says why.
        recording = sc.recording()
        p.click("btnRecord", "frame0")
        shown = "notice Start recording " + read_only_dir + "/wt-"
        line = e2e.wait_until("the failed recording's notice", lambda: next(
            (x for x in p.log_text().splitlines() if shown in x), None))
        assert line.endswith(".stream - Fail -200: cannot open the file"), f"the notice reads {line}"
        s = sc.shot("recording-failed")
        assert not recording(s), "recording"
        assert os.listdir(read_only_dir) == [], f"written into the read-only folder: {os.listdir(read_only_dir)}"
        logged = [x for x in p.log_text().splitlines() if "not started: Read-only file system" in x]
        assert len(logged) == 1, f"log lines of the failed recording: {logged}"

        # 4. Another save folder, and 3 s recorded in that folder: the recorder's settings were
        # last taken before either change.
        first_before = set(glob.glob(os.path.join(first_dir, "*.stream")))
        set_save_dir(sc, data_dir)
        before = set(glob.glob(os.path.join(data_dir, "*.stream")))
        clicked_at = time.monotonic()
        p.click("btnRecord", "frame0")
        # The record button turns red while recording.
        sc.wait("recording", recording)
        started_at = time.monotonic()
        # A synchronous pointer move to where the pointer already is waits for a move that never
        # comes: the pointer leaves the button first.
        sc.off_record_button()
        time.sleep(3.0)  # the length of the recording, not a wait for an event
        p.click("btnRecord", "frame0")
        stopped_at = time.monotonic()
        sc.wait("stopped", lambda s: not recording(s))
        stop_seen_at = time.monotonic()
        new = e2e.wait_until("the recording in the new save folder",
                             lambda: sorted(set(glob.glob(os.path.join(data_dir, "wt-*.stream"))) - before))
        assert len(new) == 1, f"recordings {new}"
        assert set(glob.glob(os.path.join(first_dir, "*.stream"))) == first_before, "a recording in the first save folder"
        # The file is complete once the settings block closes it.
        frames, indices, times, _ = e2e.wait_until(
            "the recording to end", lambda: (lambda r: r if r[3] == CONF_BLOCK else None)(read_stream(new[0])))
        if not all((b - a) % 65536 == 1 for a, b in zip(indices, indices[1:])):
            # The simulator numbers its frames across all its stream connections: a gap says who
            # else was reading its temperature stream.
            held = subprocess.run(["ss", "-tn", "state", "established", f"src {address}:55503"],
                                  capture_output=True, text=True).stdout
            raise AssertionError(f"head indices {indices}; connections to the stream port:\n{held}")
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
        sc.open_cameras()
        address_box = p.control("manualAddress", "popupDevice")
        for text, notice in (("abc", "notice Not an IPv4 address: abc"),
                             (unanswered, "notice No camera answers at " + unanswered + " - ")):
            sc.type_into("manualAddress", "popupDevice", text=text)
            p.click("btnManualCreate", "popupDevice")
            e2e.wait_until("the notice " + notice, lambda: p.log_contains(notice))
            p.control("noticeText")
            s = sc.shot("manual-" + text)
            x0, y0, x1, y1 = address_box.box
            marked = s.columns(x0 - 4, x1 + 4, y0 + 5, y1 - 3, e2e.is_red)
            assert (len(marked) >= 2) == (text == "abc"), f"address box red columns for {text}: {marked}"
        # A second camera, listed under the first.
        second_address = ".".join(address.split(".")[:3] + ["18"])
        second_observed = os.path.join(p.work, "second-camera.observed")
        second = start_second_camera(os.path.realpath(camsim), second_address, second_observed)
        sc.type_into("manualAddress", "popupDevice", text=second_address)
        p.click("btnManualCreate", "popupDevice")
        first, listed = p.control("deviceRow0", "deviceListView"), p.control("deviceRow1", "deviceListView")
        assert listed.y >= first.y + first.h, f"the second camera at {listed.rect}, the first at {first.rect}"
        connects = [p.control("btnConnect", row).centre for row in ("deviceRow0", "deviceRow1")]
        sc.wait("second-listed", lambda s: s.at(*connects[1]) == s.at(*connects[0]) != (0, 0, 0))
        # A press outside closes the popup: the empty end of the tab strip.
        strip = p.control("tabStrip")
        e2e.Window.screen().click(strip.x + strip.w - 20, strip.centre[1])
        p.gone("deviceListView")

        # 6. Reconnected, recoloured, Save: the colour in the file.
        sc.reconnect()
        sc.recolour(MAGENTA)
        sc.wait("mea-recoloured", sc.rectangle_in(MAGENTA))
        sc.close_frame_module("btnSave")
        colour = item_colour(conf, 1)
        assert colour == 0xFFFF00FF, f"the rectangle's colour in the file is {colour:#010x}"
        shutil.copyfile(conf, kept)

        # 7. Reconnected, the second camera beside it, recoloured again and its recorder's prefix
        # changed; the window's close asks; SaveNone quits with 0.
        sc.reconnect()
        sc.connect(1, "frame1")
        bar = p.control("paletteImage", "frame1")
        ends = (bar.centre[0], bar.y + 3), (bar.centre[0], bar.y + bar.h - 3)
        sc.wait("second-live", lambda s: not e2e.close(s.at(*ends[0]), s.at(*ends[1])), timeout=30)
        p.click("btnFFC", "frame1")
        e2e.wait_until("the second camera's flat-field correction", lambda: any(
            t == 6 and len(b) >= 6 and struct.unpack_from("<H", b, 4)[0] == 32 for t, b in e2e.observed(second_observed)))
        e2e.wait_until("the FFC notice", lambda: p.log_contains(
            "notice Flat-field correction CAMSIM-0002 [" + second_address + "] - Success"))
        sc.recolour(CYAN)
        sc.wait("mea-recoloured", sc.rectangle_in(CYAN))
        # The second camera's recorder first: its digits and prefix; then the first camera's
        # prefix, the last edit.
        sc.open_recorder("frame1")
        sc.type_into("xvalueField", "configRecorder", "inFnCountLen", text="6")
        sc.type_into("xpanelValue", "configRecorder", "inFnPrefix", text="bq")
        e2e.key("Return")
        e2e.key("Escape")
        p.gone("configRecorder")
        sc.open_recorder("frame0")
        sc.type_into("xpanelValue", "configRecorder", "inFnPrefix", text="bk")
        e2e.key("Return")
        e2e.key("Escape")
        p.gone("configRecorder")
        send_wm_delete(window_id(p.title))
        p.control("btnSaveNone", "commonSaveWorkspace")
        sc.shot("quit-prompt")
        # Two inputs listed.
        assert len(p.controls("saveRow1", "commonSaveWorkspace")) == 1, "the quit prompt lists not both inputs"
        p.click("btnSaveNone", "commonSaveWorkspace")
        p.output, _ = p.process.communicate(timeout=30)
        print(p.output)
        assert p.process.returncode == 0, f"run-calorvue.sh ended with {p.process.returncode}"
        assert "Calorvue exited with 0" in p.output, "Calorvue did not exit with 0"
        assert "simulator stopped" in p.output, "the simulator was not stopped"
        assert filecmp.cmp(conf, kept, shallow=False), "SaveNone in the quit prompt changed " + conf
        prefix, digits = recorder_prefix(os.path.join(p.config_dir, "RecorderConfig.bin"))
        assert prefix == (1, "bk"), f"RecorderConfig.bin holds the prefix {prefix}, not the last edited (1, 'bk')"
        assert digits == 6, f"RecorderConfig.bin holds {digits} counter digits, not the second camera's 6"
        print(f"DialogsAndPrompts passed; shots in {shots}")
        ok = True
    finally:
        if second is not None:
            second.terminate()
            second.wait(timeout=30)
        p.close(ok)


if __name__ == "__main__":
    main()
