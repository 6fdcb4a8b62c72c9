#!/usr/bin/env python3
"""CalorsetConfiguration: a copy of Calorset against the camera simulator, driven with xdotool as a
new user would: the DeviceConfig dialog's network panel with an MTU beyond its field (refused, its
range shown in its own row and nowhere once its panel or the dialog is gone), the shutter panel's
read-only counts (no input box), then the configuration page's misnamed firmware (refused, the whole
reason as the result cell's tip), firmware upload, log download, a refused address change (a notice,
the row's earlier result cleared, nothing sent) and the clock.

What the camera received is read from the simulator's observation log with Python's struct; the
downloaded log is compared with the simulator's log text, written out here independently; the clock
set is checked against the simulator's own report of its new time.
"""
import calendar
import os
import re
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import e2e_harness as e2e  # noqa: E402
from e2e_harness import close  # noqa: E402

CAMERA_ID = "CAMSIM-0001"



def simulator_log_text():
    return (f"[boot] camera {CAMERA_ID} started\n[net] link up, 1000 Mb/s\n[ffc] shutter calibrated\n"
            "[stream] temperature stream ready\n").encode()


def find_file(top, name):
    for folder, _, files in os.walk(top):
        if name in files:
            return os.path.join(folder, name)
    return None


def text_pixels(s, box):
    """How many pixels of the box are near the text's white."""
    x0, y0, x1, y1 = box
    return sum(1 for x in range(x0 + 2, x1 - 2) for y in range(y0 + 2, y1 - 2)
               if all(v >= 200 for v in s.at(x, y)))


def tip_shown(s, box):
    """Whether a tip's frame (a line of at least 20 pixels of its grey border, #a0a0a0) lies in
    the box: no other part of the window draws that grey."""
    x0, y0, x1, y1 = box
    for y in range(y0, y1):
        run = 0
        for x in range(x0, x1):
            run = run + 1 if s.at(x, y) == (160, 160, 160) else 0
            if run >= 20:
                return True
    return False


def tip_wider_than(s, box, width):
    """Whether a tip's frame in the box has a line longer than `width`."""
    x0, y0, x1, y1 = box
    for y in range(y0, y1):
        run = 0
        for x in range(x0, x1):
            run = run + 1 if s.at(x, y) == (160, 160, 160) else 0
            if run > width:
                return True
    return False


INPUT_SHADES = [(0x30, 0x30, 0x40), (0x40, 0x40, 0x50), (0x50, 0x50, 0x60), (0x50, 0x50, 0x50)]


def main():
    root, program, camsim, address = sys.argv[1:5]
    p = e2e.Program(root, program, address, "run-calorset.sh", "Calorset", env={"OSTREL_CAMSIM": camsim})
    observe = os.path.join(p.work, "observed.hex")
    p.env["OSTREL_CAMSIM_ARGS"] = "--observe " + observe
    shots = os.environ.get("CALORSET_CONFIG_DIR", p.work)
    os.makedirs(shots, exist_ok=True)
    firmware = os.path.join(p.work, "TOVMA_e2e.bin")
    with open(firmware, "wb") as f:
        f.write(bytes(range(256)) * 300)
    misnamed = os.path.join(p.work, "e2e_misnamed.bin")
    with open(misnamed, "wb") as f:
        f.write(bytes(range(256)))
    ok = False
    p.start()
    try:
        p.window(60)
        w = e2e.Window.screen()
        probe = os.path.join(shots, "probe.png")
        p.control("deviceRow", "deviceList", timeout=60)
        window = p.control("Main").box

        # DeviceConfig: the network panel, MTU 70000, Apply.
        p.click("btnDeviceConfig")
        close_button = p.control("xcloseButton", "deviceConfig", timeout=60).centre
        w.wait_shot("the DeviceConfig dialog", probe, lambda s: e2e.close_button_shown(s, close_button), 60)
        p.click("navNetwork", "deviceConfig")
        e2e.wait_until("the network channel's read", lambda: any(t == 11 for t, _ in e2e.observed(observe)), 30)
        mtu_right = p.control("xpanelValue", "cameraNetworkInfo", "mtu").right()
        mtu_name = p.control("xnamePanel", "cameraNetworkInfo", "mtu").box
        # An MTU beyond the field is marked and refused; the next valid one is the one set sent.
        for typed in ("70000", "1500"):
            p.click("xpanelValue", "cameraNetworkInfo", "mtu")
            e2e.key("ctrl+a")
            e2e.type_text(typed)
            e2e.key("Return")
            p.click("btnApply", "deviceConfig")
            if typed == "70000":
                w.wait_shot("the MTU field marked", probe, lambda s: s.near(*mtu_right, e2e.is_red, tol=4),
                            15).image.save(os.path.join(shots, "network-panel.png"))
                # Its range shows in its own name panel once the refusal's notice is gone.
                w.wait_shot("the MTU's range tip", probe, lambda s: tip_shown(s, mtu_name), 15).image.save(
                    os.path.join(shots, "mtu-tip.png"))
        sets = e2e.wait_until("the network channel's set",
                              lambda: [d for t, d in e2e.observed(observe) if t == 13], 30)
        assert len(sets) == 1 and len(sets[0]) == 4 + 52, f"{len(sets)} network sets, of {len(sets[0])} bytes"
        mtu = struct.unpack_from("<H", sets[0], 4 + 26)[0]
        assert mtu == 1500, f"MTU {mtu} sent after 1500 typed"
        reads = [d for t, d in e2e.observed(observe) if t == 11]

        # The shutter panel's three counts are the camera's: they look like values, not boxes to
        # type into, also when clicked and typed over.
        p.click("navFFCInfo", "deviceConfig")
        e2e.wait_until("the shutter channel's read", lambda: any(t == 23 for t, _ in e2e.observed(observe)), 30)
        count_right = p.click("xpanelValue", "fFCInfo", "frames_skipped_after_open").right(11)
        e2e.type_text("77")
        # The network panel's field below the pointer is in an input shade too: the shutter panel
        # has replaced it once no shade is left there.
        counts = w.wait_shot("the clicked count without an input box", probe,
                             lambda s: not any(close(s.at(*count_right), k, 4) for k in INPUT_SHADES), 15)
        counts.image.save(os.path.join(shots, "ffc-panel.png"))
        shade = counts.at(*count_right)

        # A range tip shows only with its field: the MTU left invalid, another panel shown, the
        # dialog closed by Escape leave no tip anywhere.
        p.click("navNetwork", "deviceConfig")
        w.wait_shot("the network panel again", probe, lambda s: not close(s.at(*count_right), shade, 4), 30)
        p.click("xpanelValue", "cameraNetworkInfo", "mtu")
        e2e.key("ctrl+a")
        e2e.type_text("70000")
        w.wait_shot("the MTU's range tip again", probe, lambda s: tip_shown(s, mtu_name), 15)
        dialog = p.control("xcontent", "deviceConfig").box
        p.click("navCameraTimeInfo", "deviceConfig")
        w.wait_shot("the time panel without the MTU's tip", probe, lambda s: not tip_shown(s, dialog), 15).image.save(
            os.path.join(shots, "time-panel.png"))
        p.click("navNetwork", "deviceConfig")
        w.wait_shot("the MTU's range tip with its panel", probe, lambda s: tip_shown(s, mtu_name), 30)
        closed = w.escape_until("the dialog to close on Escape", probe,
                                lambda s: not e2e.close_button_shown(s, close_button))
        closed.image.save(os.path.join(shots, "dialog-closed.png"))
        assert not tip_shown(closed, window), "a range tip outlived its dialog"

        # The configuration page: a firmware whose name the camera does not take is refused, and
        # the row's cut result shows whole as the tip of its cell.
        p.click("tab1", "pageTabs")
        notices = p.log_text().count("notice 3: ")
        p.click("fileBox")
        e2e.key("ctrl+a")
        e2e.type_text(misnamed)
        p.click("btnUploadBin")
        e2e.wait_until("the misnamed firmware's refusal", lambda: p.log_text().count("notice 3: ") > notices, 60)
        assert not [d for t, d in e2e.observed(observe) if t == 35], "the misnamed firmware was sent"
        message = p.control("message0", "configDeviceTable")
        table = p.control("configDeviceTable")
        w.move_to(*message.centre)
        w.wait_shot("the whole result as the cell's tip", probe,
                    lambda s: tip_wider_than(s, (window[0], table.y, window[2], table.y + table.h), message.w),
                    15).image.save(os.path.join(shots, "result-tip.png"))
        w.move_to(*p.control("fileBox").centre)

        # A firmware upload.
        # On a loaded display a typed key may repeat; a path that is then no file is refused by
        # the upload (and logged), and typed again.
        uploads = []
        for _ in range(3):
            refusals = p.log_text().count("CDeviceConfiger::uploadFile")
            p.click("fileBox")
            e2e.key("ctrl+a")
            e2e.type_text(firmware)
            e2e.key("Return")
            p.click("btnUploadBin")
            e2e.wait_until("the firmware upload or its refusal",
                           lambda: [d for t, d in e2e.observed(observe) if t == 35]
                           or p.log_text().count("CDeviceConfiger::uploadFile") > refusals, 60)
            uploads = [d for t, d in e2e.observed(observe) if t == 35]
            if uploads:
                break
        assert uploads, "the firmware was never uploaded"
        kind, _, length = struct.unpack_from("<HHi", uploads[0], 4)
        assert kind == 0 and length == os.path.getsize(firmware), f"upload of type {kind}, {length} bytes"

        # The log download: under the camera's id and address, byte-equal to the camera's log.
        p.click("btnDownloadLog")
        name = f"{CAMERA_ID}-{address}.log"
        target = e2e.wait_until("the downloaded log", lambda: find_file(p.work, name), 30)
        e2e.wait_until("the whole log", lambda: open(target, "rb").read() == simulator_log_text(), 10)
        # The file box played no part: the notice says where the file went.
        said = e2e.wait_until("the notice naming the file", lambda: re.findall(
            r"notice 0: Saved to (\S+\.log)", p.log_text()), 30)
        assert os.path.realpath(said[-1]) == os.path.realpath(target), f"the notice names {said[-1]}"
        w.shot(os.path.join(shots, "config-page.png"))

        # The clock: read, set, read again. Every login sets the camera's clock too (the camera
        # link's own step); the set asked for here is the one after the click.
        def clock_requests(since, kind):
            return [d for t, d in e2e.observed(observe)[since:]
                    if t == 56 and struct.unpack_from("<i", d, 4)[0] == kind]

        p.click("tab1", "configTabs")
        time_box = p.control("timeBox").box
        w.wait_shot("the network page", probe, lambda s: text_pixels(s, time_box) == 0, 10)

        # An address change refused for a bad address says so and leaves no earlier result in the
        # row: the download's "Success" goes. Nothing is sent.
        assert text_pixels(w.shot(probe), message.box) > 20, "the download's result is not shown"
        refusals = p.log_text().count("notice 2: ")
        n = len(e2e.observed(observe))
        p.click("xpanelValue", "networkSimple", "staticIp")
        e2e.key("ctrl+a")
        e2e.type_text("300.1.1.1")
        p.click("btnConfigIp")
        e2e.wait_until("the refused address change's notice", lambda: p.log_text().count("notice 2: ") > refusals, 30)
        w.wait_shot("the row's result cleared", probe, lambda s: text_pixels(s, message.box) == 0, 15).image.save(
            os.path.join(shots, "address-refused.png"))
        assert len(e2e.observed(observe)) == n, "a refused address change sent something"
        n = len(e2e.observed(observe))
        p.click("btnGetTime")
        e2e.wait_until("the clock read", lambda: clock_requests(n, 0), 30)
        w.wait_shot("the camera's time", probe, lambda s: text_pixels(s, time_box) > 20, 30).image.save(
            os.path.join(shots, "time-read.png"))
        n = len(e2e.observed(observe))
        before_set = time.time()
        p.click("btnSetTime")
        e2e.wait_until("the login's and the command's clock sets", lambda: len(clock_requests(n, 1)) == 2, 30)
        after_set = time.time()
        fields = struct.unpack_from("<6i", clock_requests(n, 1)[-1], 8)
        sent_epoch = calendar.timegm((*fields, 0, 0, 0))
        # The time of the click's handling: between the click and the request's arrival.
        assert int(before_set) <= sent_epoch <= after_set + 1, \
            f"clock set to {fields}, clicked at {time.gmtime(before_set)}, seen by {time.gmtime(after_set)}"
        n = len(e2e.observed(observe))
        p.click("btnGetTime")
        e2e.wait_until("the clock read again", lambda: clock_requests(n, 0), 30)
        w.wait_shot("the camera's time again", probe, lambda s: text_pixels(s, time_box) > 20, 30).image.save(
            os.path.join(shots, "time-again.png"))

        p.finish()
        reported = [int(t) for t in re.findall(r"clock set to (\d+)", p.output)]
        assert sent_epoch in reported, f"the simulator's clock never went to {sent_epoch}: {reported}"
        print(f"configuration: MTU {mtu}, 70000 refused; {len(reads)} network read(s); firmware of {length} bytes; "
              f"log of {os.path.getsize(target)} bytes; clock set to {fields}; shots in {shots}")
        ok = True
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
