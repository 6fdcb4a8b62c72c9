#!/usr/bin/env python3
"""ToolsAndPopups: the measurement tool bar, the palette and manual-range popups and the file
store of Calorvue, driven from outside with the simulator's "spots" camera filling the tab.

tools_and_popups.py <source root> <Calorvue> <ostrel-camsim> <address>; run under xvfb-run.

The camera's view record (scripts/write-device-conf.py) starts with IronBow over the manual
range 10..45 degC; the scene has a background of 25.00..25.53, a cold 3 x 3 spot of -5 (centre
-8) and a hot 3 x 3 plateau of 90 (centre 95) walking along its row (tests/support's camsim_scene).

1. Rectangle tool, a rectangle around the cold spot (image 360,240 .. 520,390): while its corner
   follows the pointer the canvas's top-left corner shows how to finish it in white label text,
   gone after the right click; the measurement list grows from two rows to three, and >= 90 % of
   the pixels on the rectangle's four edges have the new item's colour ("#008000", the second item
   colour), the pointer moved away.
2. The palette button: the popup's borders lie at the module view's top-left corner (inside,
   next to the left bar). "Jet" (dark blue to dark red), popup closed: the cold spot shows the
   bar's new bottom colour, the hot plateau its new top colour. The image popup: the gain's
   handle stands on its track where the record's gain (2.0) lies within 0.1..10.
3. Manual range 40..50, then 30..40, Apply: the background takes the bar's bottom colour and
   the top box shows what the bottom box showed for 40.0.
4. The store linked to a folder of two of our pictures: each tile shows its picture; a first
   click opens the detail, a second arms the placement: the frame body darkens to under a fifth
   of its brightness, its Place button aside; Escape cancels.
"""
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import camsim_scene as scene  # noqa: E402
import e2e_harness as e2e  # noqa: E402
import settings_dialog  # noqa: E402

NEW_ITEM = (0x00, 0x80, 0x00)
HOVER_BORDER = (0x18, 0xAA, 0xE2)
SELECTED_TOOL = (0x18, 0xAA, 0xE2)
POPUP_BORDER = (0x3a, 0x3a, 0x3a)
STORE_BACKGROUND = (0x27, 0x27, 0x27)
COLD, HOT_ROW = scene.COLD_SPOT, scene.HOT_ROW
# Its label box (about 85 x 80, at its top-left corner inside) leaves the cold spot and the other
# edges free.
RECT = ((360, 240), (520, 390))
PALETTE, MT, IMAGE = "ModuleConfigPalette", "ModuleConfigImageMT", "ModuleConfigImage"
# "Device-%s.conf": the gain (f32) of the stretch settings after the 276-byte head and the palette
# word; the gain slider's range.
GAIN_AT = 276 + 4 + 8
GAIN_RANGE = (0.1, 10.0)


def text_mask(s, box):
    """Positions of the bold white digits in a palette-bar box."""
    x0, y0, x1, y1 = box
    return frozenset((x - x0, y - y0) for y in range(y0 + 2, y1 - 2) for x in range(x0 + 2, x1 - 2)
                     if min(s.at(x, y)) >= 128)


def popup_box(p, name, inside):
    """The popup named `name` (its outer box), once its control `inside` shows at rest."""
    p.control(inside, name)
    return next(c for c in p.controls(name) if not c.path)


def popup_at(s, box):
    x0, y0, w, h = box.rect
    return all(s.at(*q) == POPUP_BORDER for q in
               ((x0, y0 + h // 2), (x0 + w - 1, y0 + h // 2), (x0 + w // 2, y0), (x0 + w // 2, y0 + h - 1)))


class Scenario(settings_dialog.Scenario):
    def wait(self, name, predicate, timeout=30.0):
        # A loaded machine may take seconds to redraw after a click.
        return super().wait(name, predicate, timeout)

    def place(self):
        """Where the camera's picture, the palette bar and its boxes are shown."""
        self.view = self.p.control("tempCanvas", "frame0").fitted(scene.WIDTH, scene.HEIGHT)
        self.canvas = self.p.control("tempCanvas", "frame0")
        bar = self.p.control("paletteImage", "frame0")
        self.bar_top, self.bar_bottom = (bar.centre[0], bar.y + 1), (bar.centre[0], bar.y + bar.h - 2)
        self.top_box = self.p.control("paletteMax", "frame0").box
        self.bottom_box = self.p.control("paletteMin", "frame0").box

    def hint_pixels(self, s):
        """Light text pixels where the canvas tells how to finish a drawing (its top-left corner)."""
        c = self.canvas
        return sum(1 for y in range(c.y, c.y + 20) for x in range(c.x, c.x + 200) if min(s.at(x, y)) >= 200)

    def bar_ends(self, s):
        return s.at(*self.bar_top), s.at(*self.bar_bottom)

    def hot_x(self, s, colour):
        """The first view column of the hot plateau's rows in `colour`, None when there is none. The
        maximum's marker sits on the plateau's upper part: its lower rows show between the marks."""
        v = self.view
        for y in range(v.y(HOT_ROW - 1), v.y(HOT_ROW + 2) + 1):
            x = next((x for x in range(v.x(8), v.x(632)) if e2e.close(s.at(x, y), colour)), None)
            if x is not None:
                return x
        return None

    def rectangle_edges(self, s):
        """Share of the pixels on the four edges of the rectangle drawn over RECT that have the new
        item's colour. The fit rule puts an image pixel's edge on a fraction of a view pixel and the
        line is 2 wide: each edge pixel is looked for within 2 pixels."""
        (ix0, iy0), (ix1, iy1) = RECT
        (x0, y0), (x1, y1) = self.view.at(ix0, iy0), self.view.at(ix1, iy1)
        edge = [(x, y0) for x in range(x0, x1 + 1)] + [(x, y1) for x in range(x0, x1 + 1)]
        edge += [(x0, y) for y in range(y0, y1 + 1)] + [(x1, y) for y in range(y0, y1 + 1)]
        hits = sum(1 for x, y in edge if s.near(x, y, lambda c: e2e.close(c, NEW_ITEM, 16), tol=2))
        return hits / len(edge)

    def mea_rows(self):
        """Rows of the measurement list's drop-down."""
        self.p.click("cmbMeaList", "menuMeaList")
        self.p.control("meaRow0", "meaListView")
        n = 0
        while self.p.controls(f"meaRow{n}", "meaListView"):
            n += 1
        self.shot("mea-list")
        e2e.key("Escape")
        self.p.gone("meaListView")
        return n

    def type_into(self, row, text):
        self.p.click("xvalueField", MT, row)
        e2e.key("ctrl+a")
        e2e.type_text(text)
        e2e.key("Return")


def main():
    p, shots = settings_dialog.program_and_shots(sys.argv)
    # Two of our radiometric pictures (the format's own writer), one under an upper-case suffix,
    # in a folder without sub-folders, the only entry of its parent.
    golden = os.path.join(p.work, "golden")
    os.makedirs(golden)
    subprocess.run([sys.executable, os.path.join(p.root, "tests", "sdk_files", "make_golden.py"), golden],
                   check=True, capture_output=True)
    folder = os.path.join(p.work, "store", "pictures")
    os.makedirs(folder)
    for i, (src, dst) in enumerate((("pic_plain.jpg", "first.jpg"), ("pic_conf.jpg", "Upper.JPG"))):
        shutil.copyfile(os.path.join(golden, src), os.path.join(folder, dst))
        os.utime(os.path.join(folder, dst), (1_700_000_000 + i, 1_700_000_000 + i))
    ok = False
    p.start()
    try:
        sc = Scenario.start_on_screen(p, shots)
        sc.place()
        screen, view = sc.w, sc.view

        # 1. A rectangle around the cold spot.
        before = sc.mea_rows()
        assert before == 2, f"{before} rows in the measurement list at start"
        p.click("btn3", "menuMeaTool")
        mark = p.control("xselectionBar", "btn3").centre
        sc.wait("rectangle-tool", lambda s: s.near(*mark, lambda c: e2e.close(c, SELECTED_TOOL, 40), tol=4))
        (ix0, iy0), (ix1, iy1) = RECT
        screen.click(*view.at(ix0, iy0))
        screen.move_to(*view.at(ix1, iy1))
        sc.wait("finish-hint", lambda s: sc.hint_pixels(s) >= 40)
        e2e.xdotool("click", 3)
        # Away from the item, so that no hover label covers its edges.
        screen.move_to(*p.control("expander").centre)
        s = sc.wait("rectangle", lambda s: sc.rectangle_edges(s) >= 0.9 and sc.hint_pixels(s) == 0)
        print(f"rectangle edges: {sc.rectangle_edges(s):.1%} in its colour")
        after = sc.mea_rows()
        assert after == before + 1, f"{after} rows in the measurement list after drawing"

        # 2. The palette popup at the module view's corner; Jet.
        ends_before = sc.bar_ends(sc.shot("before-palette"))
        p.click("btnPalette", "frame0")
        popup = popup_box(p, PALETTE, "gridPalette")
        assert (popup.x, popup.y) == (sc.canvas.x, sc.canvas.y), f"the palette popup at {popup.rect}, the picture at {sc.canvas.rect}"
        s = sc.wait("palette-popup", lambda s: popup_at(s, popup))
        assert s.at(popup.x - 1, popup.centre[1]) != POPUP_BORDER, "the popup starts at the left bar's edge"
        # The pointer is on the palette button, outside the popup: no cell is marked as hovered.
        cells = [p.control(f"paletteCell{k}", PALETTE) for k in range(9)]
        marked = [k for k, c in enumerate(cells) if s.at(c.x + 3, c.centre[1]) == HOVER_BORDER]
        assert not marked, f"palette cells {marked} marked as under the pointer"
        screen.click(*cells[6].centre)
        s = sc.wait("jet", lambda s: not e2e.close(sc.bar_ends(s)[1], ends_before[1]))
        top, bottom = sc.bar_ends(s)
        assert e2e.close(bottom, (0, 0, 127)) and e2e.close(top, (131, 0, 0)), f"Jet's ends on the bar: {bottom} .. {top}"
        p.click("btnPalette", "frame0")
        p.gone("gridPalette", PALETTE)
        s = sc.wait("palette-closed", lambda s: not popup_at(s, popup) and sc.hot_x(s, top) is not None)
        assert s.near(*view.at(*COLD), lambda c: e2e.close(c, bottom), tol=2), "the cold spot in the bar's bottom colour"

        # The image popup: the gain's handle stands where the camera's record puts the gain.
        with open(os.path.join(p.config_dir, "Device-CAMSIM-0001.conf"), "rb") as f:
            gain = struct.unpack_from("<f", f.read(), GAIN_AT)[0]
        p.click("btnImage", "frame0")
        track = p.control("xsliderTrack", IMAGE, "inGain")
        handle = p.control("xsliderHandle", IMAGE, "inGain")
        share = (gain - GAIN_RANGE[0]) / (GAIN_RANGE[1] - GAIN_RANGE[0])
        expected = track.x + share * (track.w - handle.w)
        sc.shot("image-popup")
        assert abs(handle.x - expected) <= 2, f"gain {gain:.1f}: its handle at x {handle.x}, {expected:.0f} expected on {track}"
        p.click("btnImage", "frame0")
        p.gone("inGain", IMAGE)

        # 3. Manual range: 40..50 shows "40.0" in the bottom box, the reference for the top box.
        p.click("btnMT", "frame0")
        mt = popup_box(p, MT, "inTemp0")
        s = sc.wait("mt-popup", lambda s: popup_at(s, mt))
        top_45 = text_mask(s, sc.top_box)
        bottom_10 = text_mask(s, sc.bottom_box)
        sc.type_into("inTemp1", "50")
        sc.type_into("inTemp0", "40")
        p.click("btnApply", MT)
        # The top box tells that the range is in: the bottom one may have been under the MT
        # button's tooltip in the popup's first shot. Both boxes change in one redraw; the
        # bottom one is read once two shots agree.
        last = [None]

        def applied(s):
            bottom = text_mask(s, sc.bottom_box)
            steady, last[0] = bottom == last[0], bottom
            return text_mask(s, sc.top_box) not in (top_45, frozenset()) and bottom and steady
        s = sc.wait("mt-40-50", applied)
        reads_40 = text_mask(s, sc.bottom_box)
        assert reads_40 != bottom_10, "the bottom box still reads as before"
        sc.type_into("inTemp0", "30")
        sc.type_into("inTemp1", "40")
        p.click("btnApply", MT)
        s = sc.wait("mt-30-40", lambda s: text_mask(s, sc.top_box) == reads_40)
        assert reads_40 != top_45, "40.0 and 45.0 read differently"
        bottom = sc.bar_ends(s)[1]
        # Clear of the items, their labels and the popup (image columns from 535 lie under it).
        background = [view.at(ix, iy) for ix in (40, 200, 320) for iy in (40, 260, 480)]
        wrong = [(x, y, s.at(x, y)) for x, y in background if not e2e.close(s.at(x, y), bottom)]
        assert not wrong, f"background not in the bar's bottom colour {bottom}: {wrong}"

        screen.escape_until("mt-closed", os.path.join(shots, "mt-closed.png"), lambda s: not p.controls("inTemp0", MT))

        # 4. The store on our folder.
        sc.pick_folder(folder, "btnFolder", "pageDir")
        pictures = [p.control("tileImage", "pageDir", f"tile{i}") for i in range(2)]

        def tiles_shown(s):
            for c in pictures:
                x0, y0, x1, y1 = c.box
                px = sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2)
                         if not e2e.close(s.at(x, y), STORE_BACKGROUND, 6))
                if px < 0.5 * (c.w // 2) * (c.h // 2):
                    return False
            return True
        s = sc.wait("tiles", tiles_shown)
        tile = p.control("tile1", "pageDir")
        assert not p.controls("tile2", "pageDir"), "a third tile"
        assert e2e.close(s.at(tile.x + tile.w * 3 // 2, tile.y + 40), STORE_BACKGROUND, 6), "a third tile drawn"
        screen.click(tile.centre[0], tile.centre[1] + 10)
        # The detail popup above the tile.
        detail = p.control("detailName", "popupDetail")
        assert detail.y < tile.y, f"the detail at {detail.rect}, the tile at {tile.rect}"
        screen.click(*tile.centre)
        place = p.control("btnPlace", "frame0")
        body = p.control("frameBody", "frame0")
        # Every 7th pixel of frame 0's body outside its Place button.
        points = [(x, y) for y in range(body.y + 3, body.y + body.h - 3, 7) for x in range(body.x + 3, body.x + body.w - 3, 7)
                  if not (place.x - 2 <= x < place.x + place.w + 2 and place.y - 2 <= y < place.y + place.h + 2)]
        lit = sum(sum(s.at(x, y)) for x, y in points)
        s = sc.wait("placing", lambda s: sum(sum(s.at(x, y)) for x, y in points) * 5 < lit)
        assert any(min(s.at(x, place.centre[1])) > 150 for x in range(place.x, place.x + place.w)), "the Place button stays lit"
        e2e.key("Escape")
        sc.wait("cancelled", lambda s: sum(sum(s.at(x, y)) for x, y in points) * 2 > lit)

        p.finish()
        print(f"ToolsAndPopups passed; shots in {shots}")
        ok = True
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
