#!/usr/bin/env python3
"""CalorsetTypedInput: a copy of Calorset against the camera simulator, driven with xdotool as a new
user would: a value is typed and the button clicked at once (no Return, no Tab), and values no field
should take are typed too. What reached the camera is read from the simulator's observation log
with Python's struct; a refused value must leave no trace there, and its field a red frame.

A refusal sends nothing, so it has no message of its own to wait for: each refused click is followed
by a valid one on the same button, and the log then holds exactly the valid one's message.

- The live page's "Add": "not-an-ip" and "300.300.1.1" add no camera, a loopback address does;
  Play on that address, where no camera answers, says why in words.
- The control page's light box: 999 sends nothing and stays marked as typed; 200 is sent.
- DeviceConfig, one panel of each kind: MTU 99999 and "abc", a static address 300.1.1.1, then,
  with the camera's MTU a valid 1400, "abc" and an emptied MTU over it; a window
  transmittance of 1.5, an emissivity of 0, a transmittance of 0.9555 (the field shows three
  decimals: refused, not rounded), OSD TimeX -5, destripe radius -1 and 70000, a serial address 300, an empty
  device name and one of 55 characters (the record holds 31 bytes) with ApplyAndClose (the dialog
  stays open); then the typed valid values, each checked in the record sent. Each refusal's notice
  lies clear of the marked field; the transmittance typed as 0.955 reads the same
  when its panel is read again.
- The live page's image settings, manual range on: a high end of 5000 and a low end of -500 are
  marked. The settings' display
  rate 5 is refused and marked and AppConfig.bin (read with struct) keeps its rate; 30 is stored.
- The live page's detector utility: an offset of 99 V (a count beyond the command's 16 bits) sends
  nothing and is marked; 1 V is sent as 819 counts.
- The configuration page's firmware upload with the file name typed and "Upload .bin" clicked.
- The lens editor: a blackbody of -9999999 and Set: no upload; 40 and Set: the camera's block holds
  40.0. The bad-point editor: x 700, y 600 on a 640 x 512 detector is not added, x 5, y 7 is.

Controls are found by name in the program's item map (tests/support's e2e_harness).
"""
import os
import re
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import camsim_scene as scene  # noqa: E402
import e2e_harness as e2e  # noqa: E402
from e2e_harness import close, is_red  # noqa: E402

# DeviceConfig's inputs by panel (the panels' and their inputs' names).
NETWORK, FIX = "cameraNetworkInfo", "fixInfo"


def expect(ok, message):
    assert ok, message


def text_pixels(s, box):
    x0, y0, x1, y1 = box
    return sum(1 for x in range(x0, x1) for y in range(y0, y1) if min(s.at(x, y)) >= 180)


class Scenario:
    def __init__(self, p, w, observe, shots):
        self.p, self.w, self.observe, self.shots = p, w, observe, shots
        self.probe = os.path.join(shots, "probe.png")

    def messages(self, kind=None):
        return [d for t, d in e2e.observed(self.observe) if kind is None or t == kind]

    def type_at(self, field, text):
        """Clicks a field (a control's name and its parents' names), replaces its text by typing;
        no Return, no Tab."""
        self.p.click(*field)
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
    w, p = sc.w, sc.p
    # "Add" with no address, then a loopback address of this run.
    ip_box = ("ipBox",)
    ip_right = p.control(*ip_box).right()
    for bad in ("not-an-ip", "300.300.1.1"):
        sc.type_at(ip_box, bad)
        p.click("btnAdd")
        sc.marked("the address box after " + bad, ip_right)
    added = address.rsplit(".", 1)[0] + "." + str(int(address.rsplit(".", 1)[1]) + 2)
    sc.type_at(ip_box, added)
    p.click("btnAdd")
    first, second = e2e.wait_until("the added camera's row", lambda: (
        lambda rows: rows if len(rows) == 2 else None)(p.controls("deviceRow", "deviceList")), 30)
    # A row differs from the list's empty ground at its foot; where a third row would be shows
    # that ground.
    listing = p.control("deviceList")
    ground = (listing.centre[0], listing.y + listing.h - 20)
    third = (second.centre[0], second.centre[1] + second.y - first.y)
    listed = w.wait_shot("the added camera's row drawn", sc.probe,
                         lambda s: not close(s.at(*second.centre), s.at(*ground), 8), 30)
    assert close(listed.at(*third), listed.at(*ground), 8), "a refused address became a row"
    listed.image.save(os.path.join(sc.shots, "added.png"))

    # Play on the added address, where no camera answers: the notice says why in words.
    before = len(re.findall(r"notice 3: Fail -\d+: \w", sc.p.log_text()))
    w.click(*second.centre)
    p.click("btnPlay")
    e2e.wait_until("the failed start's notice in words",
                   lambda: len(re.findall(r"notice 3: Fail -\d+: \w", sc.p.log_text())) > before, 60)
    w.shot(os.path.join(sc.shots, "play-failed.png"))

    # The control page's light box, after Play.
    w.click(*first.centre)
    p.click("btnPlay")
    view = p.control("canvasArea").fitted(scene.WIDTH, scene.HEIGHT)
    w.wait_shot("the live image", sc.probe, lambda s: sum(s.at(*view.at(*scene.ROOM))) > 30, 60)
    p.click("tab1", "sideTabs")
    focus_near = p.control("btnFocusNear", "controlPage").centre
    enabled = lambda s: sum(s.at(*focus_near)) > 500  # noqa: E731
    w.wait_shot("the control page", sc.probe, enabled, 60)

    # The light box lies below the page's end: its scroll bar dragged past its end.
    page, bar = p.control("controlPage"), p.control("controlScrollBar", "controlPage")

    def scrolled():
        c = p.control("btnSetLight", "controlPage")
        return page.y <= c.y and c.y + c.h <= page.y + page.h

    for attempt in range(3):
        e2e.drag_to_end(bar)
        try:
            e2e.wait_until("the page scrolled to the light box", scrolled, 20)
            break
        except AssertionError:
            if attempt == 2:
                raise

    # The light's level travels in one byte: 999 is refused where it was typed, marked and left as
    # typed; only the 200 typed next goes out.
    def light_sets():
        return [d[5] for d in sc.control_requests(14) if d[4] == 30]

    light = ("lightBox", "controlPage")
    sc.type_at(light, "999")
    p.click("btnSetLight")
    sc.marked("the light box after 999", p.control(*light).right()).image.save(
        os.path.join(sc.shots, "light-refused.png"))
    sc.type_at(light, "200")
    p.click("btnSetLight")
    e2e.wait_until("the light's request", light_sets, 30)
    assert light_sets() == [200], f"light levels sent: {light_sets()}"


def image_range_and_rate(sc):
    """The stretch temperatures and the display rate: refused values are marked and take no effect."""
    w, p = sc.w, sc.p
    p.click("tab0", "sideTabs")
    low, high = ("xvalueField", "imageRange", "inTemp0"), ("xvalueField", "imageRange", "inTemp1")
    p.click("xcheckBox", "imageRange", "inEnable")
    for field, other, bad in ((high, low, "5000"), (low, high, "-500")):
        sc.type_at(field, bad)
        p.click(*other)
        sc.marked(f"the range's end after {bad}", p.control("xpanelValue", *field[1:]).right())
    p.click("xcheckBox", "imageRange", "inEnable")

    # The display rate: 5 is refused where it was typed and the file keeps its rate.
    conf = os.path.join(p.config_dir, "AppConfig.bin")

    def stored_rate():
        if not os.path.exists(conf):
            return None
        with open(conf, "rb") as f:
            data = f.read()
        assert len(data) == 1048, f"AppConfig.bin holds {len(data)} bytes"
        return struct.unpack_from("<i", data, 1044)[0]

    before = stored_rate()
    p.click("btnAppConfig")
    rate = ("xvalueField", "appConfig", "inputDisplayFpsMax")
    sc.type_at(rate, "5")
    p.click("btnAppConfigSave")
    sc.marked("the display rate after 5", p.control("xpanelValue", *rate[1:]).right())
    assert stored_rate() == before, f"AppConfig.bin's rate {stored_rate()} after 5, {before} before"
    sc.type_at(rate, "30")
    p.click("btnAppConfigSave")
    e2e.wait_until("the stored display rate", lambda: stored_rate() == 30, 30)
    p.gone("btnAppConfigSave")


def detector_offset(sc):
    """The live page's "Util" (a V7R2K camera): 99 V, a count of 81081 that the command's signed
    16-bit value cannot carry, is refused where it is typed and nothing is sent; 1 V goes out as
    819 counts."""
    w, p = sc.w, sc.p
    p.click("btnUtil")
    close_button = p.control("xcloseButton", "deviceUtilV7R2K").centre
    w.wait_shot("the detector utility", sc.probe, lambda s: e2e.close_button_shown(s, close_button), 30)
    offset = ("xpanelValue", "deviceUtilV7R2K", "inVolOffset")
    sc.type_at(offset, "99")
    p.click("btnVolOffsetSet")
    sc.marked("the offset after 99", p.control(*offset).right()).image.save(
        os.path.join(sc.shots, "offset-refused.png"))
    sc.type_at(offset, "1")
    p.click("btnVolOffsetSet")
    e2e.wait_until("the offset's request", lambda: sc.control_requests(16), 30)
    sent = [struct.unpack_from("<i", d, 4)[0] for d in sc.control_requests(16)]
    assert sent == [819], f"voltage offsets sent: {sent}"
    w.shot(os.path.join(sc.shots, "offset-set.png"))
    p.click("xcloseButton", "deviceUtilV7R2K")
    w.wait_shot("the detector utility to close", sc.probe, lambda s: not e2e.close_button_shown(s, close_button), 30)


def device_config(sc):
    w, p = sc.w, sc.p
    p.click("btnDeviceConfig")
    close_button = p.control("xcloseButton", "deviceConfig", timeout=60).centre
    w.wait_shot("the DeviceConfig dialog", sc.probe, lambda s: e2e.close_button_shown(s, close_button), 60)

    def choose(panel):
        before = len(sc.messages())
        p.click("nav" + panel, "deviceConfig")
        if panel == "CameraBasicInfo":  # read when the dialog opened, not again until the next login
            return 9
        # Its read: the first request after the click that is not the login's clock set.
        reads = e2e.wait_until(panel + "'s read", lambda: [t for t, _ in e2e.observed(sc.observe)[before:]
                                                           if t != 56], 30)
        return reads[0] + 2  # the channel's set

    def apply_checked(panel, refusals, valid, check, button="btnApply"):
        """Types each refused set of values and clicks at once (the field marked), then the valid
        one: exactly one set reaches the camera from here on, the valid one. Values are given by
        the input's and its panel's names."""
        first = len(sc.messages())
        set_type = choose(panel)
        for values, mark in refusals:
            for at, text in values:
                sc.type_at(field(*at), text)
            notices = sc.notices()
            marked = p.control(*field(*mark))
            p.click(button, "deviceConfig")
            sc.marked(f"{panel}: {values}", marked.right()).image.save(os.path.join(sc.shots, panel + "-refused.png"))
            # The refusal's notice leaves the marked field in view.
            sc.notice_clear_of(f"{panel}: {values}", marked.box, notices)
        for at, text in valid:
            sc.type_at(field(*at), text)
        p.click(button, "deviceConfig")
        sets = e2e.wait_until(panel + "'s set", lambda: [d for t, d in e2e.observed(sc.observe)[first:]
                                                         if t == set_type], 30)
        assert len(sets) == 1, f"{panel}: {len(sets)} sets"
        check(sets[0][4:])
        return sets[0]

    def field(panel, name):
        return ("xpanelValue", panel, name)

    mtu, static_ip = (NETWORK, "mtu"), (NETWORK, "staticIp")
    apply_checked("CameraNetworkInfo",
                  [([(mtu, "99999")], mtu), ([(mtu, "abc")], mtu), ([(mtu, "1500"), (static_ip, "300.1.1.1")], static_ip)],
                  [(static_ip, "10.1.2.3"), (mtu, "1400")],
                  lambda r: expect((struct.unpack_from("<H", r, 26)[0], r[4:8]) == (1400, bytes([3, 2, 1, 10])),
                                   f"network set: MTU {struct.unpack_from('<H', r, 26)[0]}, address {r[4:8].hex()}"))
    # The panel read again holds MTU 1400, a number the field takes: letters or nothing typed over
    # it and Apply clicked at once send nothing, and the field keeps what was typed, marked; the
    # 1400 held before must not go out in its place.
    apply_checked("CameraNetworkInfo", [([(mtu, "abc")], mtu), ([(mtu, "")], mtu)], [(mtu, "1300")],
                  lambda r: expect(struct.unpack_from("<H", r, 26)[0] == 1300,
                                   f"network set: MTU {struct.unpack_from('<H', r, 26)[0]}"))
    # The simulator's correction record holds values beyond their fields (its pattern bytes): they
    # are marked as read, and mended with the first refusal, so that each later refusal has its one
    # reason: a transmittance of 1.5; an emissivity of 0 (the radiometry divides by it); 0.9555 in
    # the three-decimal transmittance (refused, never rounded).
    trans, emissivity = (FIX, "infraredWindowTrans"), (FIX, "globalEmissivity")
    mended = [((FIX, name), text) for name, text in (("atmosphericTemperature", "20"), ("relativeHumidity", "50"),
                                                     ("snowfallIntensity", "0"), ("targetDistance", "1000"),
                                                     ("infraredWindowTempOffset", "0"))]
    fix_sets = []
    apply_checked("FixInfo", [(mended + [(trans, "1.5")], trans),
                              ([(trans, "0.95"), (emissivity, "0")], emissivity),
                              ([(emissivity, "0.97"), (trans, "0.9555")], trans)],
                  [(trans, "0.955")], fix_sets.append)
    r = fix_sets[0]
    expect(struct.unpack_from("<6f", r, 0)[:2] == (20.0, 50.0) and struct.unpack_from("<f", r, 20)[0] == 1000.0
           and struct.unpack_from("<2f", r, 24) == struct.unpack("<2f", struct.pack("<2f", 0.97, 0.955)),
           f"correction record sent: {struct.unpack_from('<8f', r, 0)}")
    # Read again, the transmittance's field shows what the camera's record holds, 0.955 as typed.
    # (Another panel shown between, the panel is read anew when chosen again.)
    trans_field, emissivity_field = p.control(*field(*trans)), p.control(*field(*emissivity))
    x0, y0, x1, y1 = trans_field.inner(2)
    # (Once drawn without the keyboard: its box as plain as the emissivity's.)
    typed = w.wait_shot("the transmittance as typed, not being edited", sc.probe, lambda s: close(
        s.at(*trans_field.right(7)), s.at(*emissivity_field.right(7)), 2), 30)

    def same_box(s):
        return all(close(typed.at(x, y), s.at(x, y), 8) for x in range(x0, x1, 2) for y in range(y0, y1, 2))

    p.click("navCameraBasicInfo", "deviceConfig")
    w.wait_shot("another panel", sc.probe, lambda s: not same_box(s), 30)
    before = len(sc.messages())
    p.click("navFixInfo", "deviceConfig")
    e2e.wait_until("FixInfo's read again", lambda: [t for t, _ in e2e.observed(sc.observe)[before:] if t != 56], 30)
    w.wait_shot("the transmittance read again as typed", sc.probe, same_box, 30)
    time_x = ("cameraOSDInfo", "time_x")
    apply_checked("CameraOSDInfo", [([(time_x, "-5")], time_x)], [(time_x, "7")],
                  lambda r: expect(struct.unpack_from("<H", r, 8)[0] == 7,
                                   f"OSD TimeX {struct.unpack_from('<H', r, 8)[0]} sent"))
    radius = ("destripInfo", "s0_radius")
    apply_checked("DestripInfo", [([(radius, "-1")], radius), ([(radius, "70000")], radius)], [(radius, "12")],
                  lambda r: expect(struct.unpack_from("<H", r, 6)[0] == 12,
                                   f"destripe radius {struct.unpack_from('<H', r, 6)[0]} sent"))
    port = ("serialPortInfo", "portAddr")
    apply_checked("SerialPortInfo", [([(port, "300")], port)], [(port, "17")],
                  lambda r: expect(r[1] == 17, f"serial address {r[1]} sent"))
    # ApplyAndClose with an empty name, or one of 55 bytes where the record holds 31, keeps the
    # dialog open and sends nothing (a name is never cut); with a name it sends and closes.
    name = ("cameraBasicInfo", "cameraName")
    apply_checked("CameraBasicInfo", [([(name, "")], name), ([(name, "n" * 55)], name)], [(name, "e2e-cam")],
                  lambda r: expect(r[32:40] == b"e2e-cam\0", f"name {r[32:64]!r} sent"), "btnApplyAndClose")
    w.wait_shot("the dialog to close", sc.probe, lambda s: not e2e.close_button_shown(s, close_button), 30)


def editors(sc, firmware):
    w, p = sc.w, sc.p
    # The firmware upload: the name typed, the button clicked at once.
    p.click("tab1", "pageTabs")
    sc.type_at(("fileBox",), firmware)
    p.click("btnUploadBin")
    uploads = e2e.wait_until("the firmware upload", lambda: sc.messages(35), 60)
    kind, _, length = struct.unpack_from("<HHi", uploads[0], 4)
    assert kind == 0 and length == os.path.getsize(firmware), f"upload of type {kind}, {length} bytes"

    # The bad-point editor: a point off the 640 x 512 detector, then one on it.
    p.click("btnDeviceCom")
    close_button = p.control("xcloseButton", "deviceCom", timeout=30).centre
    w.wait_shot("the bad-point editor", sc.probe, lambda s: e2e.close_button_shown(s, close_button), 30)
    point_x, point_y = ("xpanelValue", "deviceCom", "inX"), ("xpanelValue", "deviceCom", "inY")
    sc.type_at(("xpanelValue", "deviceCom", "inWidth"), "640")
    sc.type_at(("xpanelValue", "deviceCom", "inHeight"), "512")
    sc.type_at(point_x, "700")
    sc.type_at(point_y, "600")
    p.click("btnAdd", "deviceCom")
    sc.marked("the point's x", p.control(*point_x).right())
    sc.type_at(point_x, "5")
    sc.type_at(point_y, "7")
    p.click("btnAdd", "deviceCom")
    # A row's text lies 4 pixels inside it; a second row would follow the first.
    row = p.control("point0", "pointTable", timeout=30)
    listed = w.wait_shot("the point in the list", sc.probe, lambda s: text_pixels(s, row.inner(4)) > 10, 30)
    x0, y0, x1, y1 = row.inner(4)
    assert text_pixels(listed, (x0, y0 + row.h, x1, y1 + row.h)) == 0, "the point off the detector was added"
    listed.image.save(os.path.join(sc.shots, "com-points.png"))
    p.click("xcloseButton", "deviceCom")
    w.wait_shot("the bad-point editor to close", sc.probe, lambda s: not e2e.close_button_shown(s, close_button), 30)

    # The lens editor: row 2's blackbody.
    p.click("btnDeviceCali")
    p.click("btnDeviceWeiJu", "caliChooser")
    close_button = p.control("xcloseButton", "deviceWeiJu", timeout=60).centre
    w.wait_shot("the lens editor", sc.probe, lambda s: e2e.close_button_shown(s, close_button), 60)

    def block5_uploads():
        return [d for d in sc.messages(80) if struct.unpack_from("<i", d, 4)[0] == 5]

    blackbody = ("cell_blackbody", "len1Table", "r1c0")
    sc.type_at(blackbody, "-9999999")
    p.click("btnSet", "deviceWeiJu")
    sc.marked("the blackbody cell", p.control(*blackbody).right()).image.save(
        os.path.join(sc.shots, "weiju-refused.png"))
    sc.type_at(blackbody, "40")
    p.click("btnSet", "deviceWeiJu")
    e2e.wait_until("the upload of block 5", block5_uploads, 30)
    assert len(block5_uploads()) == 1, f"{len(block5_uploads())} uploads of block 5"
    p.click("xcloseButton", "deviceWeiJu")
    w.wait_shot("the lens editor to close", sc.probe, lambda s: not e2e.close_button_shown(s, close_button), 30)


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
        p.window()
        sc = Scenario(p, e2e.Window.screen(), observe, shots)
        p.control("deviceRow", "deviceList", timeout=e2e.START_TIMEOUT)
        live_page(sc, address)
        image_range_and_rate(sc)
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
