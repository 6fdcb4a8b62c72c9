#!/usr/bin/env python3
"""CalorsetNonFinite: a camera whose correction record (FixInfo) and video output record
(TvoutInfo) hold NaN and infinity. A new user opens DeviceConfig, shows each panel and presses
"Apply" on it without changing anything: nothing goes back to the camera (the simulator's
observation log holds no set of either record), where a finite record would be sent.

Its XCali block holds them too (xcali_seed.py --nonfinite): in the stage-2 global environment
temperature, which no view shows, in rows beyond the counts, and in a shell and cells in use. Set
on stage 2 first refuses and marks the cell; with the shown shell and cell typed over (the button
clicked at once), stage 2 is written, and so are the custom points with their cell in use typed
over. The camera's block, dumped when the simulator stops, differs from the seed only in the typed
cells' bytes: every non-finite byte not shown or not in use is the camera's own.

    calorset_nonfinite.py ROOT CALORSET CAMSIM ADDRESS
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "camsim"))
import e2e_harness as e2e  # noqa: E402
import xcali_seed  # noqa: E402
from e2e_harness import is_red  # noqa: E402

GET_FIX, SET_FIX, GET_TVOUT, SET_TVOUT, GET_NETWORK = 23, 25, 31, 33, 11


def fix_record():
    """72 bytes: the nine floats from 0, the atmosphere switch at 36, the window offset at 40."""
    floats = (20.0, math.nan, 20.0, 0.0, 0.0, math.inf, -math.inf, 1.0, 0.0)
    return struct.pack("<9f", *floats) + bytes([1, 0, 0, 0]) + struct.pack("<f", math.nan) + bytes(28)


def tvout_record():
    """40 bytes: palette 5, zoom 1, the gain at 8 infinite, bit rate and group size of the encoder."""
    rec = bytearray(40)
    rec[1] = 5
    rec[5] = 1
    struct.pack_into("<f", rec, 8, math.inf)
    struct.pack_into("<iH", rec, 12, 4000000, 50)
    return bytes(rec)


def count(observe, kind):
    return sum(1 for t, _ in e2e.observed(observe) if t == kind)


# Entry 0 of the XCali block: the stage-2 part at 64 + 320, the custom part at 64 + 1552.
CALI2, CUST = 64 + 320, 64 + 1552
SHELL2_AT = CALI2 + 72                       # NaN in the seed, shown: typed over
ROW3_TEMP1_AT = CALI2 + 80 + 288 + 12 * 3 + 4  # NaN, row 3 of 5 in use: typed over
CUST_ROW2_AT = CUST + 64 + 12 * 2 + 4          # infinity, row 2 of 4 in use: typed over
TYPED = {SHELL2_AT: 40.0, ROW3_TEMP1_AT: 50.5, CUST_ROW2_AT: 33.5}


def xcali(w, p, observe, shots, probe):
    """Stage 2 and the custom points of the non-finite block written after typing over only the
    shown values that are not numbers."""
    notices = lambda text: p.log_text().count(text)  # noqa: E731
    p.click("btnDeviceCali")
    p.click("btnDeviceXCali", "caliChooser")
    close_button = p.control("xcloseButton", "deviceXCali", timeout=60).centre
    w.wait_shot("the DeviceXCali view", probe, lambda s: e2e.close_button_shown(s, close_button), 60)
    p.click("tab2", "xcaliTabs")
    row3_temp1 = ("cell_temp1", "xcali2List", "r3c2")
    right = p.control(*row3_temp1).right(2)
    shell2 = ("xpanelValue", "XCali2_shell2")
    shell2_right = p.control(*shell2).right()
    w.wait_shot("the stage-2 page with row 3's NaN marked", probe, lambda s: s.near(*right, is_red, tol=4), 30)

    # Set as it came: refused, nothing sent, the cell it is about marked on the page shown.
    updates = count(observe, 80)
    refused = notices("notice 2: Invalid input")
    p.click("btnSetCali2")
    e2e.wait_until("the refusal's notice", lambda: notices("notice 2: Invalid input") > refused, 30)
    shot = w.shot(os.path.join(shots, "xcali-cali2-refused.png"))
    assert shot.near(*right, is_red, tol=4) and shot.near(*shell2_right, is_red, tol=4), "no mark"

    def typed(control, text):
        p.click(*control)
        e2e.key("ctrl+a")
        e2e.type_text(text)

    def set_and_wait(button, what):
        before = notices("notice 0: Success")
        p.click(button)
        e2e.wait_until(what, lambda: notices("notice 0: Success") > before, 30)

    typed(shell2, "40")
    typed(row3_temp1, "50.5")
    set_and_wait("btnSetCali2", "stage 2's write")
    w.shot(os.path.join(shots, "xcali-cali2-set.png"))
    p.click("tab3", "xcaliTabs")
    typed(("cell_temp0", "xcaliCustList", "r2c1"), "33.5")
    set_and_wait("btnSetCust", "the custom points' write")
    w.shot(os.path.join(shots, "xcali-cust-set.png"))
    assert count(observe, 80) == updates + 2, f"{count(observe, 80) - updates} updates, 2 expected"
    w.escape_until("the view to close", probe, lambda s: not e2e.close_button_shown(s, close_button))


def check_xcali_block(dump):
    seed = xcali_seed.block(nonfinite=True)
    with open(os.path.join(dump, "block8.bin"), "rb") as f:
        held = f.read()
    assert len(held) == len(seed), f"block of {len(held)} bytes"
    changed = {i for i in range(len(seed)) if held[i] != seed[i]}
    allowed = {at + k for at in TYPED for k in range(4)}
    assert changed and changed <= allowed, f"bytes changed beyond the typed cells: {sorted(changed - allowed)}"
    for at, v in TYPED.items():
        assert struct.unpack_from("<f", held, at)[0] == v, f"byte {at}: {struct.unpack_from('<f', held, at)[0]}"
    # The seed's non-finite values not shown or not in use, in every entry, byte for byte.
    kept = 0
    for k in range(10):
        at = xcali_seed.ENTRY_BASE + xcali_seed.ENTRY_SIZE * k
        for part, off, _ in xcali_seed.NONFINITE:
            i = at + (320 if part == "cali2" else 1552) + off
            if i in TYPED:
                continue
            assert held[i:i + 4] == seed[i:i + 4] and not math.isfinite(struct.unpack_from("<f", held, i)[0]), i
            kept += 1
    return kept


def main():
    root, program, camsim, address = sys.argv[1:5]
    p = e2e.Program(root, program, address, "run-calorset.sh", "Calorset", env={"OSTREL_CAMSIM": camsim})
    observe = os.path.join(p.work, "observed.hex")
    fix_file = os.path.join(p.work, "fix.bin")
    tvout_file = os.path.join(p.work, "tvout.bin")
    with open(fix_file, "wb") as f:
        f.write(fix_record())
    with open(tvout_file, "wb") as f:
        f.write(tvout_record())
    dump = os.path.join(p.work, "blocks")
    os.makedirs(dump)
    p.env["OSTREL_CAMSIM_ARGS"] = (f"--observe {observe} --record 23={fix_file} --record 31={tvout_file} "
                                   f"--dump-blocks {dump}")
    p.env["OSTREL_CAMSIM_NONFINITE"] = "1"
    shots = os.environ.get("CALORSET_NONFINITE_DIR", p.work)
    os.makedirs(shots, exist_ok=True)
    ok = False
    p.start()
    try:
        p.window(60)
        w = e2e.Window.screen()
        probe = os.path.join(shots, "probe.png")
        p.control("deviceRow", "deviceList", timeout=60)
        p.click("btnDeviceConfig")
        close_button = p.control("xcloseButton", "deviceConfig", timeout=60).centre
        w.wait_shot("the DeviceConfig dialog", probe, lambda s: e2e.close_button_shown(s, close_button), 60)

        # Each panel is read when shown; "Apply" right after.
        for row, get, name in (("navFixInfo", GET_FIX, "fix-info"), ("navTvoutInfo", GET_TVOUT, "tvout")):
            before = count(observe, get)
            p.click(row, "deviceConfig")
            e2e.wait_until(f"the {name} read", lambda: count(observe, get) > before, 30)
            p.click("btnApply", "deviceConfig")
            w.shot(os.path.join(shots, name + "-applied.png"))
        # The window handles clicks in order: once the network panel's read has come, both
        # "Apply" clicks before it have been handled.
        before = count(observe, GET_NETWORK)
        p.click("navNetwork", "deviceConfig")
        e2e.wait_until("the network read", lambda: count(observe, GET_NETWORK) > before, 30)
        sent = [t for t, _ in e2e.observed(observe) if t in (SET_FIX, SET_TVOUT)]
        assert not sent, f"records with NaN or infinity were sent back: types {sent}"

        # The same "Apply" on a finite panel does send: the clicks above reached the button.
        p.click("btnApply", "deviceConfig")
        e2e.wait_until("the network set after Apply", lambda: count(observe, 13) > 0, 30)
        w.escape_until("the dialog to close", probe, lambda s: not e2e.close_button_shown(s, close_button))

        xcali(w, p, observe, shots, probe)
        p.finish()
        kept = check_xcali_block(dump)
        ok = True
        print(f"non-finite records: read, shown, nothing sent back; XCali written, {kept} non-finite values kept")
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
