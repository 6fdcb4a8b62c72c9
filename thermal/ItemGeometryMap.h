// Test aid for the end-to-end scenarios, active only when the environment variable
// OSTREL_E2E_GEOMETRY names a file: the program then keeps in that file, as JSON, where each shown
// Qt Quick item with an objectName is on the screen, so a scenario clicks a control by its name.
// Unset, nothing is installed and nothing is written. Built only with OSTREL_TEST_AIDS: a user's
// build has no map at all.
#pragma once

// Call once on the GUI thread after the main view is loaded. The file holds what the screen shows:
// each window's items as the frame last swapped onto the screen placed them. It is rewritten (a
// temporary file renamed over it, so a reader never sees half of it) after each frame, and each
// shown window draws a frame five times a second:
//   {"seq": n, "windows": [{"title", "objectName", "x", "y", "w", "h"}, ...],
//    "items": {"<objectName>": [{"x", "y", "w", "h", "window", "path": [outer names...]}, ...]}}
// Rectangles are in root-window (screen) pixels; "window" indexes "windows"; "path" holds the
// objectNames of the item's named ancestors, outermost first. A popup's own name stands for its
// box; the accept button of the toolkit's own file or folder dialog, which has no name, is
// "fileDialogAccept" or "folderDialogAccept". Items that are hidden or fully transparent, and all
// they hold, are left out.
void installItemGeometryMap();
