#!/usr/bin/env python3
"""Runs a copy of Calorvue from a temporary folder through scripts/run-calorvue.sh against the
camera simulator and checks two screen shots of its live camera view with Pillow.

The canvas and the palette bar are found by name in the program's item map, the simulator's
picture placed in the canvas's rectangle (tests/support's camsim_scene and e2e_harness, which
also starts the program, takes shots and waits).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import camsim_scene as scene  # noqa: E402
import e2e_harness as e2e  # noqa: E402
from e2e_harness import close  # noqa: E402

TOL = 3
GREEN = (0, 255, 0)
LABEL_W = 100                             # the rectangle's label, with a margin
# The camera's preset rectangle item (scripts/write-device-conf.py): image columns and rows.
ITEM_X0, ITEM_Y0, ITEM_X1, ITEM_Y1 = 16, 150, 624, 190


class Live:
    """Where the live module of frame 0 shows the picture and its palette bar."""

    def __init__(self, p):
        self.view = p.control("tempCanvas", "frame0").fitted(scene.WIDTH, scene.HEIGHT)
        bar = p.control("paletteImage", "frame0")
        self.bar_x, self.bar_top, self.bar_bottom = bar.centre[0], bar.y + 3, bar.y + bar.h - 3

    def ends(self, s):
        return s.at(self.bar_x, self.bar_top), s.at(self.bar_x, self.bar_bottom)

    def hot_columns(self, s, top):
        """Screen columns of the hot row's pixels coloured like the palette's top."""
        v = self.view
        y = v.y(scene.HOT_ROW)
        return [x for x in range(v.x(0), v.x(scene.WIDTH - 1) + 1) if any(close(s.at(x, y + d), top) for d in (-1, 0, 1))]

    def plateau_x(self, s):
        """The middle column of the hot plateau in a shot of the live picture, or None."""
        top, bottom = self.ends(s)
        if close(top, bottom) or not s.near(*self.view.at(*scene.COLD_SPOT), lambda c: close(c, bottom)):
            return None
        cols = self.hot_columns(s, top)
        return (min(cols) + max(cols)) // 2 if cols else None

    def check(self, s, label):
        v = self.view
        top, bottom = self.ends(s)
        assert not close(top, bottom), f"{label}: palette bar shows one colour {top}"
        cold = s.near(*v.at(*scene.COLD_SPOT), lambda c: close(c, bottom))
        assert cold, f"{label}: cold spot {s.at(*v.at(*scene.COLD_SPOT))} is not the palette's bottom {bottom}"
        cols = self.hot_columns(s, top)
        assert cols, f"{label}: no pixel of the hot row has the palette's top colour {top}"
        # The hot plateau is 3 image pixels wide: about 3 screen pixels.
        assert max(cols) - min(cols) <= 8, f"{label}: hot colour over columns {cols[:20]}"
        hot_x = (min(cols) + max(cols)) // 2
        # The room between the cold spot and the hot row, and two corners of it.
        for ix, iy in (scene.ROOM, (100, 400), (560, 60)):
            c = s.at(*v.at(ix, iy))
            assert not close(c, top) and not close(c, bottom), f"{label}: background at {ix},{iy} is {c}"
        hot_y = v.y(scene.HOT_ROW)
        # The maximum marker: a red triangle with its tip on the maximum, 8 pixels high, above it.
        if v.x(20) <= hot_x <= v.x(scene.WIDTH - 20):
            red = s.near(hot_x, hot_y - 5, lambda c: c[0] >= 200 and c[1] <= 60 and c[2] <= 60, tol=4)
            assert red, f"{label}: no red marker above the hot plateau at x {hot_x}"
        # The rectangle's four edges are drawn in its exact green, but where its label (about
        # 85 x 75, hanging from just inside its top-left corner) covers the bottom edge.
        x0, x1, y0, y1 = v.x(ITEM_X0), v.x(ITEM_X1), v.y(ITEM_Y0), v.y(ITEM_Y1)

        # Where the plateau passes under a side edge, its marker (9 pixels wide, 8 high, tip on
        # the hot row) and the plateau itself cover that edge's middle rows.
        def side(x):
            covered = abs(x - hot_x) <= 5 + TOL
            return [(x, y) for y in range(y0, y1 + 1) if not (covered and hot_y - 9 <= y <= hot_y + 2)]

        edges = [[(x, y0) for x in range(x0, x1 + 1)], [(x, y1) for x in range(x0 + LABEL_W, x1 + 1)], side(x0), side(x1)]
        for n, edge in enumerate(edges):
            horizontal = n < 2
            hits = 0
            for x, y in edge:
                around = [(x, y + d) if horizontal else (x + d, y) for d in range(-TOL, TOL + 1)]
                if any(s.at(px, py) == GREEN for px, py in around):
                    hits += 1
            share = hits / len(edge)
            assert share >= 0.9, f"{label}: edge {n} green on {share:.0%} of its pixels"
        return hot_x


def main():
    root, program, camsim, address = sys.argv[1:5]
    p = e2e.Program(root, program, address, "run-calorvue.sh", "Calorvue", env={"OSTREL_CAMSIM": camsim},
                    args=["spots"])
    shots = os.environ.get("LIVE_SCREENSHOT_DIR", p.work)
    os.makedirs(shots, exist_ok=True)
    ok = False
    p.start()
    try:
        e2e.wait_until("the day log to name OpenGL", lambda: p.log_contains("OpenGL"), e2e.START_TIMEOUT)
        p.window()
        live = Live(p)
        screen = e2e.Window.screen()
        first = screen.wait_shot("the canvas to show an image", os.path.join(shots, "live-1.png"),
                                 lambda s: live.plateau_x(s) is not None, e2e.START_TIMEOUT)
        x1 = live.check(first, "first shot")
        # The plateau walks one image pixel a frame and passes under the rectangle's label once a
        # lap: the second shot is one where it shows again, elsewhere.
        second = screen.wait_shot("the hot plateau to move", os.path.join(shots, "live-2.png"),
                                  lambda s: live.plateau_x(s) not in (None, x1))
        x2 = live.check(second, "second shot")
        assert x1 != x2, f"the hot plateau stayed at x {x1}"
        print(f"hot plateau at screen x {x1}, then {x2}; shots in {shots}")
        p.finish()
        ok = True
    finally:
        p.close(ok)


if __name__ == "__main__":
    main()
