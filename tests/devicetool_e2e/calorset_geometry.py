"""Where things are in Calorset's 1200 x 800 main window, worked out by hand from its views.

All positions are window coordinates (x right, y down, pixels).

Pages start at y 54; the live page's device panel at x 4, y 58, 240 wide, 738 high: its head 50
high, the device list 0.6 x 738 = 442.8 high (first row inset 4: x 8..236, y 108..168), the address
row 50 high, then the control grid of 3 x 4 cells of 60 x 50 at y 58 + 542.8 = 600.8: Play in its
first cell, centre (34, 625.8).
The image panel: x 248, 1200 - 240 - 280 - 16 = 664 wide (the side panel, 280 wide, follows at
x 916); its canvas area below a 50-pixel strip: y 108, 688 high. It fits the 640 x 512 image by
width (664 / 688 < 1.25): 664 x 531.2 at y 108 + (688 - 531.2) / 2 = 186.4, so image x maps to
248 + x x 664 / 640 and image y to 186.4 + y x 531.2 / 512.
Control grid cells are 60 x 50 from (4, 600.8): Play (34, 626).
The side panel's tabs (132 wide, inset 4, spacing 4): "Control" centred at (1122, 83). Its
control page fills x 916..1196, y 108..796: "FocusMF" head 30 high, then (spacing 4) a grid of
2 x 3 cells 80 high whose first cell, "FocusDeltaNear", is centred at (916 + 268 / 6, 142 + 20).
The page's scroll bar (10 wide) at its right edge, x 1186..1196.
"DeviceConfig": the fourth cell of the top bar, x 1200 - 5 - 50 - 360 + 10 = 795, y 9, 100 x 32.
The dialog's 800 x 600 box is centred: x 200, y 100; its content at (202, 144), 796 x 554; the
bottom bar 40 high at y 658; "ApplyAndClose" 200 wide ends 10 before the right edge: x 788..988,
centre (888, 678).
"""

TITLE = "Calorset v1.6.0.0330"
WINDOW_W, WINDOW_H = 1200, 800
IMG_W, IMG_H = 640, 512
PLAY = (34, 626)
FIRST_ROW = (122, 138)
LIST_BELOW_ROWS = (122, 400)
DEVICE_CONFIG = (845, 25)
APPLY_AND_CLOSE = (888, 678)
# The dialog's close button: its box's right edge 1000 less 8 and 28 / 2, the title bar's middle.
CLOSE_BUTTON = (978, 122)


# "Util" (shown while playing) in the control grid's first column, at y 700.
UTIL = (34, 725)
CONTROL_TAB = (1122, 83)
FOCUS_NEAR = (961, 162)
SCROLL_TOP = (1191, 114)
SCROLL_END = (1191, 800)


def view_x(ix):
    return 248 + int(ix * 664 / 640)


def view_y(iy):
    return int(186.4 + iy * 531.2 / 512)


# Pop-up views: a box of the view's own size centred in the window; its title bar (inset 2, 40
# high) holds the close button (28 x 28, 8 from the bar's right end), its content starts at (2, 44).
def popup_box(w, h):
    """The box's top-left corner."""
    return (WINDOW_W - w) // 2, (WINDOW_H - h) // 2


def popup_close(w, h):
    x, y = popup_box(w, h)
    return x + w - 2 - 8 - 14, y + 2 + 20


def popup_content(w, h):
    x, y = popup_box(w, h)
    return x + 2, y + 44


# The lens editor ("DeviceWeiJu", 700 x 730): the column at 5 in the content. Three rows of inputs
# (40 high, 5 apart), then the mode's block, 500 high, at 135: the count slider, the table at 180
# (690 wide: header 30, rows of 40, columns 50, then the remaining 640 shared 0.25 : 4 x 0.2): the
# blackbody column spans content x 55..207.4, its cell's box inset 4 (taken 5 here, inside its
# frame). The button grid (590 x 40, five cells) below the block at 640: "Set" is the second cell.
WEIJU_SIZE = (700, 730)
WEIJU_CLOSE = popup_close(*WEIJU_SIZE)
_WEIJU_X, _WEIJU_Y = popup_content(*WEIJU_SIZE)
_WEIJU_BB_X0 = _WEIJU_X + 5 + 50
_WEIJU_BB_X1 = int(_WEIJU_BB_X0 + 640 * 0.25 / (0.25 + 4 * 0.2))


def weiju_blackbody_box(row):
    """The text box of a table row's blackbody cell (row counted from 1): x0, y0, x1, y1."""
    top = _WEIJU_Y + 180 + 30 + 40 * (row - 1)
    return _WEIJU_BB_X0 + 5, top + 5, _WEIJU_BB_X1 - 5, top + 35


ROW2_BLACKBODY = ((_WEIJU_BB_X0 + _WEIJU_BB_X1) // 2, _WEIJU_Y + 180 + 30 + 40 + 20)
ROW2_BLACKBODY_BOX = weiju_blackbody_box(2)
ROW2_BLACKBODY_RIGHT = (ROW2_BLACKBODY_BOX[2], ROW2_BLACKBODY[1])  # the box's validity frame
WEIJU_SET = (_WEIJU_X + 5 + 590 * 3 // 10, _WEIJU_Y + 640 + 20)

# The bad-point editor ("DeviceCom", 652 x 450): a row at 4 in the content: the point list (300
# wide: header 30, rows of 40) and the inputs, whose value fields span content x 432..632, rows of
# 50 from 4: id, width, height, X, Y; then "Add" (160 x 40).
COM_SIZE = (652, 450)
COM_CLOSE = popup_close(*COM_SIZE)
_COM_X, _COM_Y = popup_content(*COM_SIZE)
COM_WIDTH, COM_HEIGHT, COM_X, COM_Y = ((_COM_X + 536, _COM_Y + 24 + 50 * k) for k in range(1, 5))
COM_X_RIGHT = (_COM_X + 635, COM_X[1])  # the right edge of the X box's validity frame
COM_ADD = (_COM_X + 392, _COM_Y + 273)


def com_row_box(k):
    """The text area of the point list's row k (from 0): x0, y0, x1, y1."""
    top = _COM_Y + 30 + 40 * k
    return _COM_X + 8, top + 4, _COM_X + 300, top + 36


# The V7R2K utility (600 x 320), shown from the live page's "Util": a column at 4 in the content:
# the register text, then the offset row at 228, 32 high: the value field after the 150-wide
# caption and 4 of spacing (200 wide), "Set" (80 wide) at 400.
UTIL_SIZE = (600, 320)
UTIL_CLOSE = popup_close(*UTIL_SIZE)
_UTIL_X, _UTIL_Y = popup_content(*UTIL_SIZE)
VOL_OFFSET = (_UTIL_X + 4 + 154 + 100, _UTIL_Y + 228 + 16)
VOL_OFFSET_RIGHT = (_UTIL_X + 4 + 154 + 199, VOL_OFFSET[1])  # the right edge of its validity frame
VOL_SET = (_UTIL_X + 4 + 440, VOL_OFFSET[1])
