#!/usr/bin/env python3
"""SettingsDialog: the settings dialog of Calorvue, driven from outside with the camera live.

settings_dialog.py <source root> <Calorvue> <ostrel-camsim> <address>; run under xvfb-run.

The copy starts from a settings file written here with Python's struct (every field set), so the
file after Save can be compared field by field. Steps: the cog, then "Settings"; "abc" in
DisplayFpsMax draws the red validity frame over its value panel, and Return leaves the letters
there, marked; the folder dialog answered with a new leaf folder, then other letters typed and
Save clicked at once (no Return): the dialog stays open and says why, the field still marked, and
the file is byte-identical with the same modification time. Then "30" typed and Save clicked at
once: the file holds 30 and the folder, the rest as before. Then another language and folder,
Cancel: the file is byte-identical with the same modification time.
Another language saved: the file holds it and a notice says that it applies at the next start.
Last, AppInfo shows the program's name and version.
"""
import filecmp
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import camsim_scene as scene  # noqa: E402
import e2e_harness as e2e  # noqa: E402

RECORD = struct.Struct("<ii1024s1024siii")   # "AppConfig.bin": 2068 bytes
MAGIC = 20240101
SETTINGS = "appConfigSettings"
FPS = (SETTINGS, "inputDisplayFpsMax")


def pack(language, save_dir, workspace_last, file_mode, workspace_mode, fps):
    return RECORD.pack(MAGIC, language, save_dir.encode(), workspace_last.encode(), file_mode, workspace_mode, fps)


def unpack(data):
    assert len(data) == RECORD.size, f"AppConfig.bin has {len(data)} bytes"
    magic, language, save_dir, last, file_mode, ws_mode, fps = RECORD.unpack(data)
    return dict(magic=magic, language=language, saveDir=save_dir.rstrip(b"\0").decode(),
                workspaceLast=last.rstrip(b"\0").decode(), fileSaveMode=file_mode, workspaceSaveMode=ws_mode,
                displayFpsMax=fps)


def reddish(c):
    """A pixel of the save error's text ("color_danger", #F56C6C)."""
    return c[0] >= 160 and c[0] - c[1] >= 60 and c[0] - c[2] >= 60


def bright_pixels(s, box):
    """Pixels of text drawn in the theme's text colour (#E5EAF3) on a dark panel."""
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if min(s.at(x, y)) >= 200)


class Scenario:
    def __init__(self, program, window, shots):
        self.p, self.w, self.shots = program, window, shots
        self.n = 0

    @classmethod
    def start_on_screen(cls, program, shots):
        """The started program, once it draws through OpenGL and shows the live camera. The
        scenario works in screen coordinates, those of the program's map of named controls: shots
        are read and the live picture found from where the map puts them."""
        e2e.wait_until("the day log to name OpenGL", lambda: program.log_contains("OpenGL"), e2e.START_TIMEOUT)
        program.window()
        sc = cls(program, e2e.Window.screen(), shots)
        sc.wait("live", sc.live_in("frame0", timeout=e2e.START_TIMEOUT, tol=3), timeout=e2e.START_TIMEOUT)
        return sc

    def live_in(self, frame, timeout=30.0, tol=2):
        """A check that the camera module in `frame` shows a camera picture: the palette bar has
        two ends and the simulator's cold spot shows the palette's bottom colour. The canvas and
        the bar are read from the map at each shot: a view that replaces another (a layout, a
        module switched) takes their names over at another place."""
        self.p.control("tempCanvas", frame, timeout=timeout)

        def shown(s):
            canvases, bars = self.p.controls("tempCanvas", frame), self.p.controls("paletteImage", frame)
            if len(canvases) != 1 or len(bars) != 1:
                return False
            view, bar = canvases[0].fitted(scene.WIDTH, scene.HEIGHT), bars[0]
            top, bottom = s.at(bar.centre[0], bar.y + 3), s.at(bar.centre[0], bar.y + bar.h - 3)
            return not e2e.close(top, bottom) and bool(s.near(*view.at(*scene.COLD_SPOT), lambda c: e2e.close(c, bottom), tol=tol))
        return shown

    def open_config_entry(self, i, *shown):
        """Entry `i` of the cog menu (0 Settings, 1 AppInfo, 2 Update); returns the dialog's
        control named by `shown` (its name, then its named ancestors) once it shows."""
        self.p.click("btnConfig", "menuConfig")
        self.p.click(f"configEntry{i}", "popupConfig")
        return self.p.control(*shown)

    def pick_folder(self, folder, *button):
        """The toolkit's folder dialog, opened with the control named `button`: the path of
        `folder`'s parent typed into its location field (Ctrl+L), Return goes there; `folder`, the
        parent's only entry and a leaf, is chosen and the dialog accepted, answering with the
        folder chosen, not the one shown."""
        self.p.click(*button)
        self.p.control("fileDialogListView")

        # The parent shows its only entry, `folder` (a leaf), chosen.
        def only_entry_chosen(s):
            first = self.p.controls("folderDialogDelegate0", "fileDialogListView")
            if len(first) != 1 or self.p.controls("folderDialogDelegate1", "fileDialogListView"):
                return False
            c = s.at(*first[0].centre)
            return c[2] > 150 and c[0] < 120
        e2e.type_path_into_dialog(os.path.dirname(folder), self.shows("folder-shown", only_entry_chosen))
        self.p.click("folderDialogDelegate0", "fileDialogListView")
        self.p.click("folderDialogAccept")
        self.p.gone("folderDialogAccept")

    def shot(self, name):
        self.n += 1
        return self.w.shot(os.path.join(self.shots, f"{self.n:02d}-{name}.png"))

    def shows(self, name, predicate):
        """A check for `e2e.type_path_into_dialog`: one shot, returned when `predicate` holds."""
        return lambda: (lambda s: s if predicate(s) else None)(self.shot(name))

    def wait(self, name, predicate, timeout=15.0):
        self.n += 1
        return self.w.wait_shot(name, os.path.join(self.shots, f"{self.n:02d}-{name}.png"), predicate, timeout)

    # The settings dialog.
    def fps_marked(self, s):
        """Whether DisplayFpsMax shows its validity frame, one red pixel wide, exactly round its
        value panel: red columns at the panel's two edges only, and red top and bottom rows."""
        frames = self.p.controls("xvalidityFrame", *FPS)
        panels = self.p.controls("xpanelValue", *FPS)
        if len(frames) != 1 or len(panels) != 1 or frames[0].rect != panels[0].rect:
            return False
        x0, y0, x1, y1 = panels[0].box
        red = e2e.is_red
        return (s.columns(x0 - 6, x1 + 5, y0, y1 - 1, red) == [x0, x1 - 1] and not red(s.at(x0 + 1, (y0 + y1) // 2))
                and all(red(s.at(x, y0)) and red(s.at(x, y1 - 1)) for x in range(x0, x1)))

    def error_pixels(self, s):
        """Pixels of the save error's text under the settings (0 while no error shows)."""
        errors = self.p.controls("saveError", SETTINGS)
        return sum(1 for y in range(errors[0].y, errors[0].y + errors[0].h) for x in range(errors[0].x, errors[0].x + errors[0].w)
                   if reddish(s.at(x, y))) if errors else 0

    def refused(self, name):
        """Waits until the dialog, still open, says why it refused a Save with DisplayFpsMax marked."""
        return self.wait(name, lambda s: self.fps_marked(s) and self.error_pixels(s) > 20)

    def replace_fps_text(self, text):
        self.p.click("xpanelValue", *FPS)
        e2e.key("ctrl+a")
        e2e.type_text(text)

    def choose_language(self, i):
        self.p.click("xpanelValue", SETTINGS, "inputLanguage")
        self.p.click(f"xcomboEntry{i}")
        self.p.gone(f"xcomboEntry{i}")

    def save(self):
        self.p.click("btnSave", SETTINGS)

    def close_settings(self, button):
        self.p.click(button, SETTINGS)
        self.p.gone("btnSave", SETTINGS)


def program_and_shots(argv):
    """The scenario's copy of Calorvue (not started) for `<root> <Calorvue> <camsim> <address>`
    with the simulator's "spots" scene, and its shots folder."""
    root, program, camsim, address = argv[1:5]
    p = e2e.Program(root, program, address, "run-calorvue.sh", "Calorvue", env={"OSTREL_CAMSIM": camsim},
                    args=["spots"])
    shots = os.environ.get("E2E_SHOTS_DIR") or os.path.join(p.work, "shots")
    os.makedirs(shots, exist_ok=True)
    return p, shots


def main():
    p, shots = program_and_shots(sys.argv)
    conf = os.path.join(p.config_dir, "AppConfig.bin")
    os.makedirs(p.config_dir, exist_ok=True)
    first_dir = os.path.join(p.work, "first data")
    before = dict(language=0, saveDir=first_dir, workspaceLast="/e2e/last one.workspace", fileSaveMode=1,
                  workspaceSaveMode=2, displayFpsMax=25)
    with open(conf, "wb") as f:
        f.write(pack(before["language"], before["saveDir"], before["workspaceLast"], before["fileSaveMode"],
                     before["workspaceSaveMode"], before["displayFpsMax"]))
    # Each a leaf, the only entry of its parent.
    chosen = os.path.join(p.work, "chosen parent", "chosen folder")
    other = os.path.join(p.work, "other parent", "other folder")
    for d in (chosen, other):
        os.makedirs(d)
    ok = False
    p.start()
    try:
        sc = Scenario.start_on_screen(p, shots)

        # Settings; a text that is no number marks DisplayFpsMax.
        sc.open_config_entry(0, "btnSave", SETTINGS)
        sc.replace_fps_text("abc")
        sc.wait("abc-red-frame", sc.fps_marked)
        # Return takes no text that is no number: the letters stay, marked (seen once the folder
        # dialog has come and gone).
        e2e.key("Return")

        # A new folder, then letters typed and Save clicked at once: nothing is written, not even
        # the folder, and the dialog stays open saying why.
        sc.pick_folder(chosen, "btnSaveDir", SETTINGS)
        assert sc.fps_marked(sc.shot("abc-kept")), "Return took the letters out of DisplayFpsMax"
        stat = os.stat(conf)
        with open(conf, "rb") as f:
            kept = f.read()
        sc.replace_fps_text("xyz")
        sc.save()
        sc.refused("letters-refused")
        with open(conf, "rb") as f:
            now = f.read()
        assert now == kept, f"Save with letters in DisplayFpsMax wrote {unpack(now)}"
        assert os.stat(conf).st_mtime_ns == stat.st_mtime_ns, "Save with letters touched AppConfig.bin"

        # "30" typed and Save clicked at once: no Return, the field still in its edit.
        mtime = os.stat(conf).st_mtime_ns
        sc.replace_fps_text("30")
        sc.save()
        p.gone("btnSave", SETTINGS)
        e2e.wait_until("the settings file to be replaced", lambda: os.stat(conf).st_mtime_ns != mtime)
        with open(conf, "rb") as f:
            after = unpack(f.read())
        expected = dict(before, magic=MAGIC, displayFpsMax=30, saveDir=chosen)
        assert after == expected, f"AppConfig.bin holds {after}, expected {expected}"

        # Another language and folder, then Cancel: the file stays as it is.
        stat = os.stat(conf)
        keep = conf + ".kept"
        with open(conf, "rb") as src, open(keep, "wb") as dst:
            dst.write(src.read())
        sc.open_config_entry(0, "btnSave", SETTINGS)
        sc.choose_language(1)
        sc.pick_folder(other, "btnSaveDir", SETTINGS)
        sc.shot("changed-before-cancel")
        sc.close_settings("btnCancel")
        assert filecmp.cmp(conf, keep, shallow=False), "Cancel changed AppConfig.bin"
        assert os.stat(conf).st_mtime_ns == stat.st_mtime_ns, "Cancel touched AppConfig.bin"
        assert os.stat(conf).st_ino == stat.st_ino, "Cancel replaced AppConfig.bin"

        # Another language saved: a notice says that it applies at the next start.
        sc.open_config_entry(0, "btnSave", SETTINGS)
        sc.choose_language(1)
        sc.close_settings("btnSave")
        # The notice closes itself after 3 s, sooner than a loaded machine takes a few shots: it is
        # looked for in the map and in the log.
        p.control("notice")
        sc.shot("language-notice")
        e2e.wait_until("the language notice in the log",
                       lambda: any("notice " in line and "Calorvue" in line
                                   for line in p.log_text().splitlines()))
        with open(conf, "rb") as f:
            assert unpack(f.read())["language"] == 1, "the language was not saved"
        e2e.key("Escape")

        # AppInfo: text in both value panels (read-only: drawn on the dialog's black, no input
        # box, so a name as short as "Calorvue" lights fewer pixels than it did on a box).
        name = sc.open_config_entry(1, "xpanelValue", "appConfigInformation", "inputAppName")
        version = p.control("xpanelValue", "appConfigInformation", "inputAppVersion")
        sc.wait("app-info", lambda s: bright_pixels(s, name.box) > 10 and bright_pixels(s, version.box) > 10)
        e2e.key("Escape")

        p.finish()
        print(f"SettingsDialog passed; shots in {shots}")
        ok = True
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
