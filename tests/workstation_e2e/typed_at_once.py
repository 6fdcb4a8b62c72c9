#!/usr/bin/env python3
"""TypedAtOnce: Calorvue takes what was just typed when a button is clicked right after it, with
no Return and no Tab, and a click that closes a dialog does nothing else.

typed_at_once.py <source root> <Calorvue> <ostrel-camsim> <address>; run under xvfb-run.

1. Layout r1c2, as in DialogsAndPrompts.
2. Recorder settings: prefix on, "once" typed, and the record button clicked at once: that click
   only closes the settings (the button stays grey). The next click records, the one after stops:
   exactly one new recording, named with the typed prefix, complete (its settings block read with
   struct), and the button grey again.
3. The rectangle's measurement dialog: Escape right after it opens closes it; opened again,
   "typed-once" typed as its name and OK clicked at once.
4. The workspace menu's "SaveWorkspaceAs": an absolute path in another folder typed as the name
   and the dialog's Save clicked at once: the workspace is written there (`xmllint`), and nothing
   in the folder the dialog showed.
4a. The workspace menu's "ScanDevices": the menu closes and the cameras are searched, as the
   refresh button does (the search's log lines; no simulator here answers a search).
4b. The manual-range popup: "-500" typed as the low end and Apply clicked at once: the end is
   marked and a notice says why.
4c. The camera's pan-tilt module placed in the second frame: "999" typed as the light's level and
   "Set light" clicked at once: the box is marked and nothing reaches the camera (the simulator's
   observation log); "200" typed and clicked: the camera receives exactly one light command, 200.
5. The frame's close button, "Save": the camera's file holds "typed-once" as the rectangle's name
   (the item's 64-byte name field, read with struct) and the manual range it held before 4b.
6. AppInfo from the cog menu: Escape right after it opens closes it.
"""
import glob
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import dialogs_and_prompts  # noqa: E402
import e2e_harness as e2e  # noqa: E402

# "Device-%s.conf": the stretch settings after the 276-byte head and the palette word; the manual
# range's low end (tenths of a degree, 16 bits) at their byte 12.
MAN_TEMP0_AT = 276 + 4 + 12
NAME = "typed-once"
MT = "ModuleConfigImageMT"


def item_name(conf, index):
    with open(conf, "rb") as f:
        data = f.read()
    raw = struct.unpack_from("<64s", data, dialogs_and_prompts.ITEMS_AT + index * dialogs_and_prompts.ITEM_SIZE)[0]
    return raw.split(b"\0", 1)[0].decode("utf-8")


def main():
    root, program, camsim, address = sys.argv[1:5]
    p = e2e.Program(root, program, address, "run-calorvue.sh", "Calorvue", env={"OSTREL_CAMSIM": camsim},
                    args=["spots"])
    shots = os.environ.get("E2E_SHOTS_DIR") or os.path.join(p.work, "shots")
    os.makedirs(shots, exist_ok=True)
    conf = os.path.join(p.config_dir, "Device-CAMSIM-0001.conf")
    observe = os.path.join(p.work, "observed.hex")
    p.env["OSTREL_CAMSIM_ARGS"] = "--observe " + observe
    data_dir = os.path.join(p.work, "Calorvue-Data")
    typed_dir = os.path.join(p.work, "typed dir")
    os.makedirs(typed_dir)
    ok = False
    p.start()
    try:
        sc = dialogs_and_prompts.Scenario.start_on_screen(p, shots)

        # 1. Layout r1c2.
        sc.set_layout("layout2")
        sc.wait("r1c2", sc.live_in("frame0"))

        # 2. The prefix typed, then the record button clicked while the settings are open.
        sc.open_recorder()
        sc.tick("configRecorder", "inFnPrefixEnable")
        sc.type_into("xpanelValue", "configRecorder", "inFnPrefix", text="once")
        before = set(glob.glob(os.path.join(data_dir, "*.stream")))
        recording = sc.recording()
        p.click("btnRecord", "frame0")
        p.gone("configRecorder")
        sc.off_record_button()
        s = sc.shot("not-recording")
        assert not recording(s), "the click that closed the recorder settings started a recording"
        assert set(glob.glob(os.path.join(data_dir, "*.stream"))) == before, "a recording file appeared"
        p.click("btnRecord", "frame0")
        sc.wait("recording", recording)
        e2e.wait_until("the recording's file", lambda: set(glob.glob(os.path.join(data_dir, "*.stream"))) - before)
        sc.off_record_button()
        p.click("btnRecord", "frame0")
        sc.wait("stopped", lambda s: not recording(s))
        new = sorted(set(glob.glob(os.path.join(data_dir, "*.stream"))) - before)
        assert len(new) == 1, f"recordings {new}"
        assert os.path.basename(new[0]).startswith("once-"), f"the recording {new[0]} lacks the typed prefix"
        e2e.wait_until("the recording to end",
                       lambda: dialogs_and_prompts.read_stream(new[0])[3] == dialogs_and_prompts.CONF_BLOCK)
        assert not recording(sc.shot("still-stopped")), "a recording runs again"

        # 3. The measurement dialog: Escape right after it opens closes it. Opened again, the
        # rectangle's name typed and OK clicked at once.
        sc.choose_measurement(1)
        e2e.key("Escape")
        p.gone("configMea")
        sc.choose_measurement(1)
        sc.type_into("xpanelValue", "configMea", "inMeaName", text=NAME)
        p.click("btnOK", "configMea")
        p.gone("configMea")

        # 4. The workspace saved under a typed absolute path, Save clicked at once.
        p.click("btnWorkspace", "menuBar")
        p.click("btnSaveWorkspaceAs", "popupWorkspace")
        sc.type_into("fileNameTextField", text=os.path.join(typed_dir, "typed"))
        p.click("fileDialogAccept")
        p.gone("fileDialogAccept")
        ws = os.path.join(typed_dir, "typed.workspace")
        e2e.wait_until("typed.workspace", lambda: os.path.exists(ws))
        subprocess.run(["xmllint", "--noout", ws], check=True)
        stray = glob.glob(os.path.join(p.work, "**", "*typed*.workspace"), recursive=True)
        assert stray == [ws], f"workspaces written: {stray}"

        # 4a. The workspace menu's camera search searches.
        searches = p.log_text().count("camera search: ")
        p.click("btnWorkspace", "menuBar")
        p.click("btnScanDevices", "popupWorkspace")
        p.gone("btnScanDevices", "popupWorkspace")
        e2e.wait_until("the camera search", lambda: p.log_text().count("camera search: ") > searches)
        assert "camera search started" in p.log_text(), "the search did not start"

        # 4b. The manual range's low end typed below absolute zero and Apply clicked at once: the
        # end is marked, a notice says why, and the camera keeps its range (its file after Save).
        with open(conf, "rb") as f:
            man_temp0 = struct.unpack_from("<h", f.read(), MAN_TEMP0_AT)[0]
        p.click("btnMT", "frame0")
        p.click("xvalueField", MT, "inTemp0")
        e2e.key("ctrl+a")
        # xdotool would take a leading "-" for an option of its own.
        e2e.key("minus")
        e2e.type_text("500")
        p.click("btnApply", MT)
        e2e.wait_until("the invalid-input notice", lambda: p.log_contains("notice Invalid input"))
        # The validity frame over the low end's value panel: red columns over the row's height.
        x0, y0, x1, y1 = p.control("xpanelValue", MT, "inTemp0").box
        sc.wait("mt-refused", lambda s: len(s.columns(x0 - 4, x1 + 6, y0, y1 - 1, e2e.is_red)) >= 2)
        sc.w.escape_until("mt-closed", os.path.join(shots, "mt-closed.png"), lambda s: not p.controls("inTemp0", MT))

        # 4c. The pan-tilt module's light: the level travels in one byte, so 999 is refused where it
        # was typed and only the 200 typed next goes out.
        def light_levels():
            # Control command (56), pan-tilt request (14), act 30 (light) and its one-byte level.
            return [d[9] for t, d in e2e.observed(observe)
                    if t == 56 and struct.unpack_from("<i", d, 4)[0] == 14 and d[8] == 30]
        notices = p.log_text().count("notice Invalid input")
        p.click("btnPtz", "frame0")
        p.click("btnPlace", "frame1")
        sc.type_into("lightBox", "frame1", text="999")
        p.click("btnSetLight", "frame1")
        light = p.control("lightBox", "frame1")
        x0, y0, x1, y1 = light.box
        sc.wait("light-refused", lambda s: len(s.columns(x0 - 2, x1 + 2, y0 + 2, y1 - 2, e2e.is_red)) >= 2)
        e2e.wait_until("the light's invalid-input notice",
                       lambda: p.log_text().count("notice Invalid input") > notices)
        assert light_levels() == [], f"light levels sent after 999: {light_levels()}"
        sc.type_into("lightBox", "frame1", text="200")
        p.click("btnSetLight", "frame1")
        e2e.wait_until("the light's command", light_levels, 30)
        assert light_levels() == [200], f"light levels sent: {light_levels()}"

        # 5. Closed with Save: the typed name in the camera's file.
        sc.close_frame_module("btnSave")
        name = e2e.wait_until("the camera's file to hold the name",
                              lambda: os.path.exists(conf) and item_name(conf, 1) == NAME and NAME)
        assert name == NAME
        with open(conf, "rb") as f:
            kept = struct.unpack_from("<h", f.read(), MAN_TEMP0_AT)[0]
        assert kept == man_temp0, f"the manual range's low end is {kept / 10} degrees, was {man_temp0 / 10}"

        # 6. AppInfo from the cog menu: Escape right after it opens closes it.
        sc.open_config_entry(1, "inputAppName", "appConfigInformation")
        e2e.key("Escape")
        p.gone("inputAppName", "appConfigInformation")
        sc.shot("info-escaped")
        print(f"TypedAtOnce passed; shots in {shots}")
        ok = True
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
