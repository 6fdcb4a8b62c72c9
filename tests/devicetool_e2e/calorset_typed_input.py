#!/usr/bin/env python3
"""CalorsetTypedInput: a copy of Calorset against the camera simulator, driven with xdotool as a new
user would: a value is typed and the button clicked at once (no Return, no Tab), and values no field
should take are typed too. What reached the camera is read from the simulator's observation log
with Python's struct; a refused value must leave no trace there, and its field a red frame.

A refusal sends nothing, so it has no message of its own to wait for: each refused click is followed
by a valid one on the same button, and the log then holds exactly the valid one's message.

- The live page's "Add": "not-an-ip" and "300.300.1.1" add no camera, a loopback address does;
  Play on that address, where no camera answers, says why in words.
- The control page's motor-focus and pan-tilt boxes: "abc", "-99999999999", "99999999999" send
  nothing; numbers are sent as typed. The light box: 999 sends nothing and stays marked as typed.
- DeviceConfig, one panel of each kind: MTU 99999 and "abc", a static address 300.1.1.1, then,
  with the camera's MTU a valid 1400, "abc" and an emptied MTU over it; a window
  transmittance of 1.5, an emissivity of 0, a transmittance of 0.9555 (the field shows three
  decimals: refused, not rounded), OSD TimeX -5, destripe radius -1 and 70000, a serial address 300, an empty
  device name and one of 55 characters (the record holds 31 bytes) with ApplyAndClose (the dialog
  stays open); then the typed valid values, each checked in the record sent. Each refusal's notice
  lies clear of the marked field; the transmittance typed as 0.955 reads the same
  when its panel is read again.
- The live page's detector utility: an offset of 99 V (a count beyond the command's 16 bits) sends
  nothing and is marked; 1 V is sent as 819 counts.
- The configuration page's firmware upload with the file name typed and "Upload .bin" clicked.
- The lens editor: a blackbody of -9999999 and Set: no upload; 40 and Set: the camera's block holds
  40.0. The bad-point editor: (700, 600) on a 640 x 512 detector is not added, (5, 7) is.

Positions: calorset_geometry and calorset_config_geometry, and below.
"""
import os
import re
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import calorset_config_geometry as c  # noqa: E402
import calorset_geometry as g  # noqa: E402
import e2e_harness as e2e  # noqa: E402
from e2e_harness import close, is_red  # noqa: E402

# The live page's address row: below the device list (108..550.8), 50 high; the box 150 wide at x 4,
# "Add" 80 wide at x 164, both 32 high from y 559.8.
IP_BOX = (79, 576)
IP_BOX_RIGHT = (153, 576)
ADD = (204, 576)
SECOND_ROW = (122, 202)
THIRD_ROW = (122, 266)
# The control page (x 916, 268 wide, from y 108): FocusMF head 30, its grid 80, FocusAF head 30 and
# button 30, FocusXF head 30, then its grid of 2 x 3 cells (89.3 x 40) at y 328: the box in the
# second row's middle cell, "Set" right of it.
XF_BOX = (1050, 388)
XF_BOX_RIGHT = (1094, 388)
XF_SET = (1139, 388)
# Scrolled to its end (the preset list's 300 ending at 796) the pan-tilt grid (3 x 3 cells of 33.3
# high) lies at y 387..487: pan, tilt and "Set" in its last row.
# Above it, past a separator (1 high) and the spacing of 4: the light's row (36 high) at y 342, its
# box 120 x 32 at x 916 and "SetLight" 100 wide 4 right of it.
LIGHT_BOX = (976, 358)
LIGHT_BOX_RIGHT = (1034, 358)
LIGHT_SET = (1090, 358)
PAN_BOX = (961, 470)
PAN_BOX_RIGHT = (1004, 470)
TILT_BOX = (1050, 470)
PTZ_SET = (1139, 470)
# The live page's "Util" and its popup in calorset_geometry.
UTIL = g.UTIL
UTIL_CLOSE = g.UTIL_CLOSE
VOL_OFFSET, VOL_OFFSET_RIGHT, VOL_SET = g.VOL_OFFSET, g.VOL_OFFSET_RIGHT, g.VOL_SET
# DeviceConfig: panel rows are 32 high, 2 apart, from y 144 (after a 30-high head where a panel has
# one); value fields span x 676..986. The navigation rows (x 300) by panel.
NAV = {"CameraBasicInfo": 199, "FixInfo": 229, "CameraNetworkInfo": 299, "SerialPortInfo": 429,
       "CameraOSDInfo": 489, "DestripInfo": 589}
FIELD_X = 831
FIELD_RIGHT = 985


def row_y(k, head=False):
    return 144 + (32 if head else 0) + 34 * k + 16


NAME_Y = row_y(0, head=True)
STATIC_IP_Y, MTU_Y = row_y(1), row_y(7)
TRANS_Y = 496  # FixInfo: two heads, the tenth input
EMISSIVITY_Y = TRANS_Y - 34
PORT_ADDR_Y = S0_RADIUS_Y = row_y(1)
TIME_X_Y = row_y(5)
# The lens editor and the bad-point editor, as in calorset_editors.
DEVICE_CALI, CHOOSER_WEIJU, CHOOSER_GAP = (1085, 25), (1089, 61), (1089, 79)
WEIJU_CLOSE, WEIJU_SET = g.WEIJU_CLOSE, g.WEIJU_SET
ROW2_BLACKBODY, ROW2_BLACKBODY_RIGHT = g.ROW2_BLACKBODY, g.ROW2_BLACKBODY_RIGHT
DEVICE_COM, COM_CLOSE = (512, 577), g.COM_CLOSE
COM_WIDTH, COM_HEIGHT, COM_X, COM_Y, COM_ADD = g.COM_WIDTH, g.COM_HEIGHT, g.COM_X, g.COM_Y, g.COM_ADD
COM_X_RIGHT = g.COM_X_RIGHT


def expect(ok, message):
    assert ok, message


def text_pixels(s, box):
    x0, y0, x1, y1 = box
    return sum(1 for x in range(x0, x1) for y in range(y0, y1) if min(s.at(x, y)) >= 180)


com_row = g.com_row_box


class Scenario:
    def __init__(self, p, w, observe, shots):
        self.p, self.w, self.observe, self.shots = p, w, observe, shots
        self.probe = os.path.join(shots, "probe.png")

    def messages(self, kind=None):
        return [d for t, d in e2e.observed(self.observe) if kind is None or t == kind]

    def type_at(self, at, text):
        """Clicks a field, replaces its text by typing; no Return, no Tab."""
        self.w.click(*at)
        e2e.key("ctrl+a")
        if text:
            # "--" ends xdotool's options: a typed "-5" is text, not an option.
            e2e.xdotool("type", "--clearmodifiers", "--delay", "15", "--", text)
        else:
            e2e.key("BackSpace")

    def marked(self, what, at):
        """Waits for the red frame of an invalid value near `at` (a right border)."""
        return self.w.wait_shot(what + " marked", self.probe, lambda s: s.near(*at, is_red, tol=4), 15)

    def notice_clear_of(self, what, box, notices):
        """Waits for the notice after `notices` earlier ones and checks where the program placed
        it: clear of `box` (x0, y0, x1, y1), the field it asks to correct."""
        # Clear by its logged place, or by where the program's map of named items shows it drawn:
        # the first can be taken before the marks settle, the second can be missed once the
        # notice has closed (3 s). Covering by both, 5 s after it was logged, is a fault.
        x0, y0, x1, y1 = box
        seen = {}

        def clear(r):
            return r[0] + r[2] <= x0 or r[0] >= x1 or r[1] + r[3] <= y0 or r[1] >= y1

        def looked():
            parts = (e2e.read_geometry(self.p.geometry) or {}).get("items", {}).get("notify", [])
            if parts:
                seen["drawn"] = [(e["x"], e["y"], e["w"], e["h"]) for e in parts]
                if all(clear(r) for r in seen["drawn"]):
                    return True
            placed = re.findall(r"notice placed at (-?[\d.]+),(-?[\d.]+) ([\d.]+)x([\d.]+)",
                                self.p.log_text())[notices:]
            if placed:
                seen["logged"] = tuple(float(v) for v in placed[0])
                if clear(seen["logged"]):
                    return True
                seen.setdefault("since", time.monotonic())
                assert time.monotonic() - seen["since"] < 5, \
                    f"{what}: the notice (logged {seen['logged']}, drawn {seen.get('drawn')}) covers the marked field {box}"
            return False

        e2e.wait_until(what + ": the notice's place", looked, 30)

    def notices(self):
        return len(re.findall(r"notice placed at", self.p.log_text()))

    def control_requests(self, request):
        return [d[4:] for d in self.messages(56) if struct.unpack_from("<i", d, 4)[0] == request]


def live_page(sc, address):
    w = sc.w
    # "Add" with no address, then a loopback address of this run.
    for bad in ("not-an-ip", "300.300.1.1"):
        sc.type_at(IP_BOX, bad)
        w.click(*ADD)
        sc.marked("the address box after " + bad, IP_BOX_RIGHT)
    added = address.rsplit(".", 1)[0] + "." + str(int(address.rsplit(".", 1)[1]) + 2)
    sc.type_at(IP_BOX, added)
    w.click(*ADD)
    listed = w.wait_shot("the added camera's row", sc.probe,
                         lambda s: not close(s.at(*SECOND_ROW), s.at(*g.LIST_BELOW_ROWS), 8), 30)
    assert close(listed.at(*THIRD_ROW), listed.at(*g.LIST_BELOW_ROWS), 8), "a refused address became a row"
    listed.image.save(os.path.join(sc.shots, "added.png"))

    # Play on the added address, where no camera answers: the notice says why in words.
    before = len(re.findall(r"notice 3: Fail -\d+: \w", sc.p.log_text()))
    w.click(*SECOND_ROW)
    w.click(*g.PLAY)
    e2e.wait_until("the failed start's notice in words",
                   lambda: len(re.findall(r"notice 3: Fail -\d+: \w", sc.p.log_text())) > before, 60)
    w.shot(os.path.join(sc.shots, "play-failed.png"))

    # The control page's boxes, after Play.
    w.click(*g.FIRST_ROW)
    w.click(*g.PLAY)
    w.wait_shot("the live image", sc.probe, lambda s: sum(s.at(g.view_x(320), g.view_y(256))) > 30, 60)
    w.click(*g.CONTROL_TAB)
    enabled = lambda s: sum(s.at(*g.FOCUS_NEAR)) > 500  # noqa: E731
    w.wait_shot("the control page", sc.probe, enabled, 60)
    for bad in ("abc", "-99999999999", ""):
        sc.type_at(XF_BOX, bad)
        w.click(*XF_SET)
        sc.marked(f"the focus box after {bad!r}", XF_BOX_RIGHT)
    sc.type_at(XF_BOX, "1234")
    w.click(*XF_SET)
    e2e.wait_until("the focus position's request", lambda: sc.control_requests(17), 30)
    sent = [struct.unpack_from("<i", d, 4)[0] for d in sc.control_requests(17)]
    assert sent == [1234], f"motor positions sent: {sent}"
    w.wait_shot("the page enabled again", sc.probe, enabled, 60)

    for attempt in range(3):
        e2e.xdotool("mousemove", w.x + g.SCROLL_TOP[0], w.y + g.SCROLL_TOP[1], "mousedown", "1")
        for y in range(g.SCROLL_TOP[1], g.SCROLL_END[1] + 1, 40):
            e2e.xdotool("mousemove", w.x + g.SCROLL_END[0], w.y + y)
        e2e.xdotool("mousemove", w.x + g.SCROLL_END[0], w.y + g.SCROLL_END[1], "mouseup", "1")
        try:
            w.wait_shot("the page scrolled to its end", sc.probe, lambda s: sum(s.at(*g.FOCUS_NEAR)) < 300, 20)
            break
        except AssertionError:
            if attempt == 2:
                raise

    def ptz_sets():
        return [struct.unpack_from("<ii", d, 8) for d in sc.control_requests(14) if d[4] == 19]

    sc.type_at(PAN_BOX, "abc")
    sc.type_at(TILT_BOX, "99999999999")
    w.click(*PTZ_SET)
    sc.marked("the pan box", PAN_BOX_RIGHT)
    sc.type_at(PAN_BOX, "120")
    sc.type_at(TILT_BOX, "-45")
    w.click(*PTZ_SET)
    e2e.wait_until("the pan-tilt position's request", ptz_sets, 30)
    assert ptz_sets() == [(120, -45)], f"pan-tilt positions sent: {ptz_sets()}"
    w.shot(os.path.join(sc.shots, "control-page.png"))

    # The light's level travels in one byte: 999 is refused where it was typed, marked and left as
    # typed; only the 200 typed next goes out.
    def light_sets():
        return [d[5] for d in sc.control_requests(14) if d[4] == 30]

    # The page takes input again once the pan-tilt command has ended: the box's ground is then the
    # theme's plain input colour (#303040), not the disabled grey.
    w.wait_shot("the page enabled after the pan-tilt command", sc.probe,
                lambda s: close(s.at(LIGHT_BOX[0] + 34, LIGHT_BOX[1]), (0x30, 0x30, 0x40), 6), 60)
    sc.type_at(LIGHT_BOX, "999")
    w.click(*LIGHT_SET)
    sc.marked("the light box after 999", LIGHT_BOX_RIGHT).image.save(os.path.join(sc.shots, "light-refused.png"))
    sc.type_at(LIGHT_BOX, "200")
    w.click(*LIGHT_SET)
    e2e.wait_until("the light's request", light_sets, 30)
    assert light_sets() == [200], f"light levels sent: {light_sets()}"


def detector_offset(sc):
    """The live page's "Util" (a V7R2K camera): 99 V, a count of 81081 that the command's signed
    16-bit value cannot carry, is refused where it is typed and nothing is sent; 1 V goes out as
    819 counts."""
    w = sc.w
    w.click(*UTIL)
    w.wait_shot("the detector utility", sc.probe, lambda s: e2e.close_button_shown(s, UTIL_CLOSE), 30)
    sc.type_at(VOL_OFFSET, "99")
    w.click(*VOL_SET)
    sc.marked("the offset after 99", VOL_OFFSET_RIGHT).image.save(os.path.join(sc.shots, "offset-refused.png"))
    sc.type_at(VOL_OFFSET, "1")
    w.click(*VOL_SET)
    e2e.wait_until("the offset's request", lambda: sc.control_requests(16), 30)
    sent = [struct.unpack_from("<i", d, 4)[0] for d in sc.control_requests(16)]
    assert sent == [819], f"voltage offsets sent: {sent}"
    w.shot(os.path.join(sc.shots, "offset-set.png"))
    w.click(*UTIL_CLOSE)
    w.wait_shot("the detector utility to close", sc.probe, lambda s: not e2e.close_button_shown(s, UTIL_CLOSE), 30)


def device_config(sc):
    w = sc.w
    w.click(*g.DEVICE_CONFIG)
    w.wait_shot("the DeviceConfig dialog", sc.probe, lambda s: e2e.close_button_shown(s, g.CLOSE_BUTTON), 60)

    def choose(panel):
        before = len(sc.messages())
        if panel == "CameraBasicInfo":  # read when the dialog opened, not again until the next login
            w.click(300, NAV[panel])
            return 9
        w.click(300, NAV[panel])
        # Its read: the first request after the click that is not the login's clock set.
        reads = e2e.wait_until(panel + "'s read", lambda: [t for t, _ in e2e.observed(sc.observe)[before:]
                                                           if t != 56], 30)
        return reads[0] + 2  # the channel's set

    def apply_checked(panel, refusals, valid, check, button=c.APPLY):
        """Types each refused set of values and clicks at once (the field marked), then the valid
        one: exactly one set reaches the camera from here on, the valid one."""
        first = len(sc.messages())
        set_type = choose(panel)
        for values, mark in refusals:
            for at, text in values:
                sc.type_at(at, text)
            notices = sc.notices()
            w.click(*button)
            sc.marked(f"{panel}: {values}", mark).image.save(os.path.join(sc.shots, panel + "-refused.png"))
            # The refusal's notice leaves the marked field (32 high) in view.
            sc.notice_clear_of(f"{panel}: {values}", (c.FIELD_LEFT, mark[1] - 16, FIELD_RIGHT + 1, mark[1] + 16), notices)
        for at, text in valid:
            sc.type_at(at, text)
        w.click(*button)
        sets = e2e.wait_until(panel + "'s set", lambda: [d for t, d in e2e.observed(sc.observe)[first:]
                                                         if t == set_type], 30)
        assert len(sets) == 1, f"{panel}: {len(sets)} sets"
        check(sets[0][4:])
        return sets[0]

    def field(y):
        return (FIELD_X, y)

    def right(y):
        return (FIELD_RIGHT, y)

    apply_checked("CameraNetworkInfo",
                  [([(field(MTU_Y), "99999")], right(MTU_Y)), ([(field(MTU_Y), "abc")], right(MTU_Y)),
                   ([(field(MTU_Y), "1500"), (field(STATIC_IP_Y), "300.1.1.1")], right(STATIC_IP_Y))],
                  [(field(STATIC_IP_Y), "10.1.2.3"), (field(MTU_Y), "1400")],
                  lambda r: expect((struct.unpack_from("<H", r, 26)[0], r[4:8]) == (1400, bytes([3, 2, 1, 10])),
                                   f"network set: MTU {struct.unpack_from('<H', r, 26)[0]}, address {r[4:8].hex()}"))
    # The panel read again holds MTU 1400, a number the field takes: letters or nothing typed over
    # it and Apply clicked at once send nothing, and the field keeps what was typed, marked; the
    # 1400 held before must not go out in its place.
    apply_checked("CameraNetworkInfo",
                  [([(field(MTU_Y), "abc")], right(MTU_Y)), ([(field(MTU_Y), "")], right(MTU_Y))],
                  [(field(MTU_Y), "1300")],
                  lambda r: expect(struct.unpack_from("<H", r, 26)[0] == 1300,
                                   f"network set: MTU {struct.unpack_from('<H', r, 26)[0]}"))
    # The simulator's correction record holds values beyond their fields (its pattern bytes): they
    # are marked as read, and mended with the first refusal, so that each later refusal has its one
    # reason: a transmittance of 1.5; an emissivity of 0 (the radiometry divides by it); 0.9555 in
    # the three-decimal transmittance (refused, never rounded).
    mended = [(field(y), text) for y, text in ((row_y(1, True), "20"), (row_y(2, True), "50"),
                                               (row_y(5, True), "0"), (row_y(6, True), "1000"),
                                               (TRANS_Y + 34, "0"))]
    fix_sets = []
    apply_checked("FixInfo", [(mended + [(field(TRANS_Y), "1.5")], right(TRANS_Y)),
                              ([(field(TRANS_Y), "0.95"), (field(EMISSIVITY_Y), "0")], right(EMISSIVITY_Y)),
                              ([(field(EMISSIVITY_Y), "0.97"), (field(TRANS_Y), "0.9555")], right(TRANS_Y))],
                  [(field(TRANS_Y), "0.955")], fix_sets.append)
    r = fix_sets[0]
    expect(struct.unpack_from("<6f", r, 0)[:2] == (20.0, 50.0) and struct.unpack_from("<f", r, 20)[0] == 1000.0
           and struct.unpack_from("<2f", r, 24) == struct.unpack("<2f", struct.pack("<2f", 0.97, 0.955)),
           f"correction record sent: {struct.unpack_from('<8f', r, 0)}")
    # Read again, the transmittance's field shows what the camera's record holds, 0.955 as typed.
    # (Another panel shown between, the panel is read anew when chosen again.)
    x0, y0, x1, y1 = c.FIELD_LEFT + 2, TRANS_Y - 14, FIELD_RIGHT - 2, TRANS_Y + 14
    # (Once drawn without the keyboard: its box as plain as the emissivity's.)
    typed = w.wait_shot("the transmittance as typed, not being edited", sc.probe, lambda s: close(
        s.at(FIELD_RIGHT - 6, TRANS_Y), s.at(FIELD_RIGHT - 6, EMISSIVITY_Y), 2), 30)

    def same_box(s):
        return all(close(typed.at(x, y), s.at(x, y), 8) for x in range(x0, x1, 2) for y in range(y0, y1, 2))

    w.click(300, NAV["CameraBasicInfo"])
    w.wait_shot("another panel", sc.probe, lambda s: not same_box(s), 30)
    before = len(sc.messages())
    w.click(300, NAV["FixInfo"])
    e2e.wait_until("FixInfo's read again", lambda: [t for t, _ in e2e.observed(sc.observe)[before:] if t != 56], 30)
    w.wait_shot("the transmittance read again as typed", sc.probe, same_box, 30)
    apply_checked("CameraOSDInfo", [([(field(TIME_X_Y), "-5")], right(TIME_X_Y))], [(field(TIME_X_Y), "7")],
                  lambda r: expect(struct.unpack_from("<H", r, 8)[0] == 7,
                                   f"OSD TimeX {struct.unpack_from('<H', r, 8)[0]} sent"))
    apply_checked("DestripInfo", [([(field(S0_RADIUS_Y), "-1")], right(S0_RADIUS_Y)),
                                  ([(field(S0_RADIUS_Y), "70000")], right(S0_RADIUS_Y))],
                  [(field(S0_RADIUS_Y), "12")],
                  lambda r: expect(struct.unpack_from("<H", r, 6)[0] == 12,
                                   f"destripe radius {struct.unpack_from('<H', r, 6)[0]} sent"))
    apply_checked("SerialPortInfo", [([(field(PORT_ADDR_Y), "300")], right(PORT_ADDR_Y))],
                  [(field(PORT_ADDR_Y), "17")],
                  lambda r: expect(r[1] == 17, f"serial address {r[1]} sent"))
    # ApplyAndClose with an empty name, or one of 55 bytes where the record holds 31, keeps the
    # dialog open and sends nothing (a name is never cut); with a name it sends and closes.
    apply_checked("CameraBasicInfo", [([(field(NAME_Y), "")], right(NAME_Y)),
                                      ([(field(NAME_Y), "n" * 55)], right(NAME_Y))],
                  [(field(NAME_Y), "e2e-cam")],
                  lambda r: expect(r[32:40] == b"e2e-cam\0", f"name {r[32:64]!r} sent"), g.APPLY_AND_CLOSE)
    w.wait_shot("the dialog to close", sc.probe, lambda s: not e2e.close_button_shown(s, g.CLOSE_BUTTON), 30)


def editors(sc, firmware):
    w = sc.w
    # The firmware upload: the name typed, the button clicked at once.
    w.click(*c.CONFIG_TAB)
    sc.type_at(c.FILE_BOX, firmware)
    w.click(*c.UPLOAD_BIN)
    uploads = e2e.wait_until("the firmware upload", lambda: sc.messages(35), 60)
    kind, _, length = struct.unpack_from("<HHi", uploads[0], 4)
    assert kind == 0 and length == os.path.getsize(firmware), f"upload of type {kind}, {length} bytes"

    # The bad-point editor: a point off the 640 x 512 detector, then one on it.
    w.click(*DEVICE_COM)
    w.wait_shot("the bad-point editor", sc.probe, lambda s: e2e.close_button_shown(s, COM_CLOSE), 30)
    sc.type_at(COM_WIDTH, "640")
    sc.type_at(COM_HEIGHT, "512")
    sc.type_at(COM_X, "700")
    sc.type_at(COM_Y, "600")
    w.click(*COM_ADD)
    sc.marked("the point's x", COM_X_RIGHT)
    sc.type_at(COM_X, "5")
    sc.type_at(COM_Y, "7")
    w.click(*COM_ADD)
    listed = w.wait_shot("the point in the list", sc.probe, lambda s: text_pixels(s, com_row(0)) > 10, 30)
    assert text_pixels(listed, com_row(1)) == 0, "the point off the detector was added"
    listed.image.save(os.path.join(sc.shots, "com-points.png"))
    w.click(*COM_CLOSE)
    w.wait_shot("the bad-point editor to close", sc.probe, lambda s: not e2e.close_button_shown(s, COM_CLOSE), 30)

    # The lens editor: row 2's blackbody.
    w.click(*DEVICE_CALI)
    w.wait_shot("the calibration chooser", sc.probe, lambda s: s.near(*CHOOSER_GAP, lambda c: c == (0, 0, 0)), 30)
    w.click(*CHOOSER_WEIJU)
    w.wait_shot("the lens editor", sc.probe, lambda s: e2e.close_button_shown(s, WEIJU_CLOSE), 60)

    def block5_uploads():
        return [d for d in sc.messages(80) if struct.unpack_from("<i", d, 4)[0] == 5]

    sc.type_at(ROW2_BLACKBODY, "-9999999")
    w.click(*WEIJU_SET)
    sc.marked("the blackbody cell", ROW2_BLACKBODY_RIGHT).image.save(os.path.join(sc.shots, "weiju-refused.png"))
    sc.type_at(ROW2_BLACKBODY, "40")
    w.click(*WEIJU_SET)
    e2e.wait_until("the upload of block 5", block5_uploads, 30)
    assert len(block5_uploads()) == 1, f"{len(block5_uploads())} uploads of block 5"
    w.click(*WEIJU_CLOSE)
    w.wait_shot("the lens editor to close", sc.probe, lambda s: not e2e.close_button_shown(s, WEIJU_CLOSE), 30)


def main():
    root, program, camsim, address = sys.argv[1:5]
    p = e2e.Program(root, program, address, "run-calorset.sh", "Calorset", env={"OSTREL_CAMSIM": camsim})
    observe = os.path.join(p.work, "observed.hex")
    dump = os.path.join(p.work, "blocks")
    os.makedirs(dump)
    # "V7R2K" and "QPX": the detector utility is offered; "QF": two custom correction ranges.
    p.env["OSTREL_CAMSIM_ARGS"] = f"--observe {observe} --software-id V7R2K-QPX-QF-1 --dump-blocks {dump}"
    shots = os.environ.get("CALORSET_TYPED_DIR", p.work)
    os.makedirs(shots, exist_ok=True)
    firmware = os.path.join(p.work, "TOVMA_typed.bin")
    with open(firmware, "wb") as f:
        f.write(bytes(range(256)) * 40)
    ok = False
    p.start()
    try:
        w = e2e.Window.wait(g.TITLE, e2e.START_TIMEOUT, program=p)
        sc = Scenario(p, w, observe, shots)
        w.wait_shot("the simulator's row in the device list", sc.probe,
                    lambda s: not close(s.at(*g.FIRST_ROW), s.at(*g.LIST_BELOW_ROWS), 8), e2e.START_TIMEOUT)
        live_page(sc, address)
        detector_offset(sc)
        device_config(sc)
        editors(sc, firmware)
        p.finish()
        # The camera's block 5 as it holds it at the end: row 2's blackbody is 40.0 in every shell
        # table (the first float of each 12-byte entry of the four tables from byte 128).
        with open(os.path.join(dump, "block5.bin"), "rb") as f:
            block5 = f.read()
        got = [struct.unpack_from("<f", block5, 128 + 192 * k + 12)[0] for k in range(4)]
        assert got == [40.0] * 4, f"row 2's blackbody in the camera: {got}"
        print(f"typed input: every refusal sent nothing and marked its field; shots in {shots}")
        ok = True
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
