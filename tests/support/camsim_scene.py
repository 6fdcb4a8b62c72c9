"""The camera simulator's "spots" picture as the scenarios look for it (tools/camsim draws it:
TempStreamServer.h's FrameContent).

Frame n is WIDTH x HEIGHT codes: the room, a cold 3 x 3 spot centred on COLD_SPOT and a hot 3 x 3
plateau on row HOT_ROW whose centre is at column 10 + n mod (WIDTH - 20), one column further each
frame. ROOM is a pixel of the room, away from both. Positions are the picture's own pixels; where the picture shows
on the screen comes from the canvas's rectangle in the program's item map (Control.fitted).
"""

WIDTH, HEIGHT = 640, 512
COLD_SPOT = 3 * WIDTH // 4, 2 * HEIGHT // 3      # 480, 341
HOT_ROW = HEIGHT // 3                            # 170
ROOM = WIDTH // 2, HEIGHT // 2                   # 320, 256

