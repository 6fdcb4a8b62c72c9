#!/usr/bin/env python3
"""CalorsetXCali: a copy of Calorset against the camera simulator carrying the seeded XCali block,
driven with xdotool as a new user would: DeviceCali, DeviceXCali, the stage-2 table's first cell
changed and set, Refresh; "Upload" without a file and the first import button on an empty text (each says why,
nothing sent); then Escape and DeviceXCali again.

The simulator's block is fetched over its own command port with Python's struct (memory download
78 of block 8); the login count comes from its observation log (one clock set per login).
"""
import os
import socket
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import e2e_harness as e2e  # noqa: E402
from e2e_harness import close  # noqa: E402

ENTRY0_CALI2 = 64 + 320
CELL_TEMP1_ROW0 = ENTRY0_CALI2 + 80 + 288 * 1 + 4
TYPED = 77.5
SUCCESS_GREEN = (0x67, 0xC2, 0x3A)  # the success notice's icon
CELL = ("cell_temp1", "xcali2List", "r0c2")  # row 1's temp1 on the stage-2 page
VDDA_ENTRY0 = 64 + 64  # entry 0's VNR analog supply: u16 counts of 5 V / 4096



def logins(path):
    """Every login sets the camera's clock once (request-reply command 1)."""
    return sum(1 for t, d in e2e.observed(path) if t == 56 and struct.unpack_from("<i", d, 4)[0] == 1)


def recv_all(s, n):
    data = b""
    while len(data) < n:
        part = s.recv(n - len(data))
        if not part:
            raise AssertionError(f"the camera closed after {len(data)} of {n} bytes")
        data += part
    return data


def camera_block(address):
    """Memory block 8 as the camera holds it: request 78, reply 79 with status and length."""
    with socket.create_connection((address, 55502), timeout=10) as s:
        s.sendall(struct.pack("<HHi", 78, 8, 8))
        rtype, _, status, length = struct.unpack("<HHii", recv_all(s, 12))
        assert rtype == 79 and status == 0, f"download answered {rtype}, status {status}"
        return recv_all(s, length)


def crop(shot, box):
    x0, y0, x1, y1 = box
    return [shot.at(px, py) for py in range(y0, y1) for px in range(x0, x1)]


def main():
    root, program, camsim, address = sys.argv[1:5]
    p = e2e.Program(root, program, address, "run-calorset.sh", "Calorset", env={"OSTREL_CAMSIM": camsim})
    observe = os.path.join(p.work, "observed.hex")
    p.env["OSTREL_CAMSIM_ARGS"] = "--observe " + observe
    shots = os.environ.get("CALORSET_XCALI_DIR", p.work)
    os.makedirs(shots, exist_ok=True)
    probe = os.path.join(shots, "probe.png")
    ok = False
    p.start()
    try:
        p.window(60)
        w = e2e.Window.screen()
        p.control("deviceRow", "deviceList", timeout=60)
        before = camera_block(address)
        assert len(before) == 19488, f"block of {len(before)} bytes"
        assert struct.unpack_from("<f", before, CELL_TEMP1_ROW0)[0] == 20.5

        def open_editor():
            p.click("btnDeviceCali")
            p.click("btnDeviceXCali", "caliChooser")
            close_button = p.control("xcloseButton", "deviceXCali", timeout=60).centre
            shot = w.wait_shot("the DeviceXCali view", probe, lambda s: e2e.close_button_shown(s, close_button), 60)
            return close_button, shot

        def page_shown(what, button):
            # A write button is highlighted while its page shows.
            at = p.control(button).centre
            return w.wait_shot(what, probe, lambda s: s.at(*at) != head.at(*at), 30)

        first_logins = logins(observe)
        close_button, head = open_editor()
        head.image.save(os.path.join(shots, "head-page.png"))
        # The resolution the block names current (index 1) carries the green bar; row 0 does not.
        bar = p.control("resCurrentBar", "xcaliResList", "res1")
        row0, row1 = p.control("res0", "xcaliResList"), p.control("res1", "xcaliResList")
        assert head.at(*bar.centre) == (0, 255, 0), f"row 1's bar is {head.at(*bar.centre)}"
        assert head.at(bar.centre[0], bar.centre[1] - row1.y + row0.y) != (0, 255, 0)
        assert logins(observe) == first_logins + 1

        p.click("tab1", "xcaliTabs")
        page_shown("the stage-1 page", "btnSetCali1").image.save(os.path.join(shots, "cali1-page.png"))

        # The camera's own 5.0 V in the analog supply (4096 counts, beyond the converter's span) is
        # kept as it came and blocks no write: stage 1 set untouched succeeds, the block unchanged.
        successes = p.log_text().count("notice 0: Success")
        p.click("btnSetCali1")
        e2e.wait_until("the untouched stage-1 set's notice",
                       lambda: p.log_text().count("notice 0: Success") > successes, 30)
        assert camera_block(address) == before, "an untouched stage-1 set changed the camera's block"
        p.shown_then_gone("xnotifyIcon", timeout=30)

        # Voltages beyond the converter's 0..4.9987793 V, typed and written at once (100 V in the
        # analog supply, -1 V in the output supply), are refused: the camera's block is unchanged.
        refusals = p.log_text().count("notice 2: Invalid input")
        vdda = p.click("xvalueField", "ad_vdda").inner(2)
        e2e.key("ctrl+a")
        e2e.type_text("100")
        p.click("xvalueField", "ad_vddo")
        e2e.key("ctrl+a")
        # xdotool would take a leading "-" for an option of its own.
        e2e.key("minus")
        e2e.type_text("1")
        p.click("btnSetCali1")
        e2e.wait_until("the refusal of the voltages",
                       lambda: p.log_text().count("notice 2: Invalid input") > refusals, 30)
        assert camera_block(address) == before, "a voltage beyond the converter's span was written"
        p.shown_then_gone("xnotifyIcon", timeout=30)
        p.click("xvalueField", "ad_vddo")
        e2e.key("ctrl+a")
        e2e.type_text(f"{struct.unpack_from('<H', before, VDDA_ENTRY0 + 2)[0] * 5 / 4096:.6f}")

        # The analog supply takes 4.9987793 V, the voltage a field shows for the top count, typed
        # and set at once: the camera gets 4095, and the field shows that voltage right after the
        # write, as a fresh read of the camera's block shows it (checked after Refresh below).
        successes = p.log_text().count("notice 0: Success")
        p.click("xvalueField", "ad_vdda")
        e2e.key("ctrl+a")
        e2e.type_text("4.9987793")
        p.click("btnSetCali1")
        e2e.wait_until("the camera's analog supply of 4095 counts",
                       lambda: struct.unpack_from("<H", camera_block(address), VDDA_ENTRY0)[0] == 4095, 30)
        # Only the register changed in the camera's block.
        after_vdda = camera_block(address)
        changed = [i for i in range(len(after_vdda)) if after_vdda[i] != before[i]]
        assert changed == [VDDA_ENTRY0, VDDA_ENTRY0 + 1], f"bytes {changed} changed"
        before = after_vdda
        e2e.wait_until("the stage-1 set's notice", lambda: p.log_text().count("notice 0: Success") > successes, 30)
        # The notice may lie over the field: the shot is taken once it has closed.
        p.shown_then_gone("xnotifyIcon", timeout=30)
        vdda_set = w.shot(os.path.join(shots, "cali1-set.png"))

        # The stage-2 table: row 1's temp1 (20.5 in the seed) becomes 77.5 and is set.
        p.click("tab2", "xcaliTabs")
        initial = page_shown("the stage-2 page", "btnSetCali2")
        initial.image.save(os.path.join(shots, "cali2-before.png"))
        cell = p.click(*CELL).inner(1)
        e2e.key("ctrl+a")
        e2e.type_text(f"{TYPED}")
        e2e.key("Return")
        w.wait_shot("the typed value", probe, lambda s: crop(s, cell) != crop(initial, cell), 30)
        updates = len([1 for t, _ in e2e.observed(observe) if t == 80])
        p.click("btnSetCali2")
        block = e2e.wait_until(
            "the camera's block to hold the cell",
            lambda: (lambda b: b if struct.unpack_from("<f", b, CELL_TEMP1_ROW0)[0] == TYPED else None)(
                camera_block(address)), 30)
        # Only that cell changed in the camera's block.
        changed = [i for i in range(len(block)) if block[i] != before[i]]
        assert all(CELL_TEMP1_ROW0 <= i < CELL_TEMP1_ROW0 + 4 for i in changed), f"bytes {changed} changed"
        assert len([1 for t, _ in e2e.observed(observe) if t == 80]) == updates + 1, "not one update"
        # The cell as the set left it: the reference for what Refresh must show. The camera holds
        # the block before the program has the reply, so a shot taken now may still show the cell
        # being edited (its cursor); the success notice opens once the set has returned, and the
        # picture that shows it shows the cell after the edit ended. Its icon's disc is above the
        # icon's middle.
        icon = p.control("xnotifyIcon")
        disc = (icon.centre[0], icon.y + icon.h // 4)
        edited = w.wait_shot("the set's success notice", os.path.join(shots, "cali2-edited.png"),
                             lambda s: close(s.at(*disc), SUCCESS_GREEN, 8), 30)

        # Refresh reads the block again; the cell shows what the camera holds.
        p.click("tab0", "xcaliTabs")
        downloads = len([1 for t, _ in e2e.observed(observe) if t == 78])
        p.click("btnXCaliRefresh")
        e2e.wait_until("the block's second read",
                       lambda: len([1 for t, _ in e2e.observed(observe) if t == 78]) > downloads)
        p.click("tab2", "xcaliTabs")
        after = w.wait_shot("the stage-2 page again", probe,
                            lambda s: crop(s, cell) == crop(edited, cell), 30)
        after.image.save(os.path.join(shots, "cali2-refreshed.png"))
        p.click("tab1", "xcaliTabs")
        w.wait_shot("the analog supply as read again", os.path.join(shots, "cali1-refreshed.png"),
                    lambda s: crop(s, vdda) == crop(vdda_set, vdda), 30)

        # Refusals say why in words: "Upload" with no file chosen, and the first import button on a text with no
        # row it can read (nothing is sent, nothing changes).
        def notice(kind, words, act):
            before = p.log_text().count(f"notice {kind}: {words}")
            act()
            e2e.wait_until(f"the notice {words!r}", lambda: p.log_text().count(f"notice {kind}: {words}") > before, 30)

        sent = len(e2e.observed(observe))
        p.click("tab1", "xcaliTabs")
        page_shown("the stage-1 page again", "btnSetCali1")
        notice(1, "No file chosen", lambda: p.click("btnUploadCali1File"))
        p.click("tab2", "xcaliTabs")
        p.click("btnImportMode")
        notice(2, "Nothing imported", lambda: p.click("btnImport0"))
        w.shot(os.path.join(shots, "import-refused.png"))
        p.click("btnImportMode")
        assert len(e2e.observed(observe)) == sent, "a refused upload or import sent something"

        # Escape closes the view and gives the login back; DeviceXCali logs in again.
        w.escape_until("the view to close on Escape", probe, lambda s: not e2e.close_button_shown(s, close_button))
        n = logins(observe)
        close_button, _ = open_editor()
        e2e.wait_until("the second login", lambda: logins(observe) == n + 1, 30)
        w.escape_until("the view to close again", probe, lambda s: not e2e.close_button_shown(s, close_button))

        p.finish()
        print(f"xcali: cell {CELL_TEMP1_ROW0} now {TYPED}; {logins(observe)} logins; shots in {shots}")
        ok = True
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
