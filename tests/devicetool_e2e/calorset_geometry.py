"""What Calorset's scenarios know of its window without looking: its title and size, and the size of
the simulator's picture. Controls are found by name in the program's item map (e2e_harness)."""

TITLE = "Calorset v1.6.0.0330"
WINDOW_W, WINDOW_H = 1200, 800
IMG_W, IMG_H = 640, 512
