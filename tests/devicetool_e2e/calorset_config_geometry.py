"""Where the configuration views are in Calorset's 1200 x 800 main window, worked out by hand.

The DeviceConfig dialog's content starts at (202, 144) (calorset_geometry); its group list is 200
wide. The panels start at x 202 + 204 = 406, 592 wide: the name column 45 % (266.4), 4 of spacing, the
value column 55 % less 16 (309.6), so a value field spans x 676..986. "Apply" is 100 wide, 10 left
of "ApplyAndClose" (788..988): x 678..778 on the bar at y 658..698.

The configuration page starts at y 54 with margins 4: the device table 746 / 2 = 373 high (y
58..431), the page tabs 50 high at y 435, the page below from y 489. The firmware page: the file
box 32 high (489..521), then rows of 200-wide buttons, 4 apart, 32 high at y 525 and 561.
"""

CONFIG_TAB = (225, 25)
FIELD_LEFT = 676  # the left edge of a panel's value field (and of its validity frame)
APPLY = (728, 678)
FILE_BOX = (600, 505)
UPLOAD_BIN = (104, 541)
