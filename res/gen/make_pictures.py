#!/usr/bin/env python3
"""Draws Tumo's button bitmaps and program icon.

Writes res/bitmaps/<NAME>.bmp (4 bits per pixel, the 16-colour VGA palette) and
res/icons/IDR_MAINFRAME.ico (32x32 and 16x16, 4 bits per pixel with AND mask), plus a
contact sheet PNG, scaled up, for a person to look at.

    python3 res/gen/make_pictures.py [--preview /tmp/tumo-pictures.png]

With --hicolor DIR it writes only the desktop's icons instead, the same pictures at 16, 32 and
48 pixels as PNGs with transparency, DIR/<N>x<N>/apps/tumo.png, and the 48 picture drawn as
shapes: smoothed PNGs at 64, 128 and 256 pixels and DIR/scalable/apps/tumo.svg (the build does
this).

Standard library only, so anyone can remake the pictures.
"""

import argparse
import os
import struct
import zlib

# The standard 16-colour palette, in the order of a 4-bit Windows bitmap.
PALETTE = [
    (0, 0, 0),        # 0 black
    (128, 0, 0),      # 1 maroon
    (0, 128, 0),      # 2 green
    (128, 128, 0),    # 3 olive
    (0, 0, 128),      # 4 navy
    (128, 0, 128),    # 5 purple
    (0, 128, 128),    # 6 teal
    (192, 192, 192),  # 7 silver (button face)
    (128, 128, 128),  # 8 grey
    (255, 0, 0),      # 9 red
    (0, 255, 0),      # 10 lime
    (255, 255, 0),    # 11 yellow
    (0, 0, 255),      # 12 blue
    (255, 0, 255),    # 13 fuchsia
    (0, 255, 255),    # 14 aqua
    (255, 255, 255),  # 15 white
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

FACE = SILVER


# ---------------------------------------------------------------------------
# A small pixel font: capitals and digits 5 wide, lower case 4 wide (i and l narrower),
# all 7 rows high with the lower case on rows 2..6 and ascenders from row 0.

FONT = {
    'A': [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    'C': [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    'D': ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    'E': ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    'F': ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    'G': [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    'H': ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'I': ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    'K': ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    'L': ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    'M': ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    'N': ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    'O': [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'P': ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    'R': ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    'S': [".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."],
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    'U': ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'W': ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    'X': ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    '_': [".....", ".....", ".....", ".....", ".....", ".....", "#####"],
    '0': [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    '1': ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    '2': [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    '3': [".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."],
    '4': ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    '5': ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    '6': ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    '7': ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    '8': [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    '9': [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    'x': [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    ' ': ["..", "..", "..", "..", "..", "..", ".."],
    'a': ["....", "....", "###.", "...#", ".###", "#..#", ".###"],
    'c': ["....", "....", ".###", "#...", "#...", "#...", ".###"],
    'e': ["....", "....", ".##.", "#..#", "####", "#...", ".###"],
    'h': ["#...", "#...", "###.", "#..#", "#..#", "#..#", "#..#"],
    'l': ["#", "#", "#", "#", "#", "#", "#"],
    'n': ["....", "....", "###.", "#..#", "#..#", "#..#", "#..#"],
    'r': ["...", "...", "#.#", "##.", "#..", "#..", "#.."],
}
FONT_HEIGHT = 7


def text_width(text, gap=1):
    return sum(len(FONT[ch][0]) for ch in text) + gap * (len(text) - 1)


# ---------------------------------------------------------------------------
# Drawing on a grid of palette indices.

class Canvas:
    def __init__(self, width, height, fill=FACE):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]
        self.dx = 0  # offset applied to everything drawn: the pressed picture's shift
        self.dy = 0

    def put(self, x, y, colour):
        x += self.dx
        y += self.dy
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def fill_rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame_rect(self, x0, y0, x1, y1, colour):
        self.fill_rect(x0, y0, x1, y0, colour)
        self.fill_rect(x0, y1, x1, y1, colour)
        self.fill_rect(x0, y0, x0, y1, colour)
        self.fill_rect(x1, y0, x1, y1, colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polygon(self, points, colour):
        """Fills the pixels whose centres lie inside the polygon (even-odd rule)."""
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            cy = y + 0.5
            xs = []
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay <= cy) != (by <= cy):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(a + 0.5), int(b + 0.5)):
                    self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        """Fills the pixels whose centres lie within r of (cx, cy)."""
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def ring(self, cx, cy, r_out, r_in, colour):
        for y in range(int(cy - r_out) - 1, int(cy + r_out) + 2):
            for x in range(int(cx - r_out) - 1, int(cx + r_out) + 2):
                d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if r_in * r_in < d <= r_out * r_out:
                    self.put(x, y, colour)

    def text(self, x, y, text, colour, gap=1):
        for ch in text:
            glyph = FONT[ch]
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == '#':
                        self.put(x + col, y + row, colour)
            x += len(glyph[0]) + gap


def raised_edge(c):
    w, h = c.width, c.height
    c.dx = c.dy = 0
    c.fill_rect(0, 0, w - 1, 0, WHITE)
    c.fill_rect(0, 0, 0, h - 1, WHITE)
    c.fill_rect(1, h - 2, w - 2, h - 2, GREY)
    c.fill_rect(w - 2, 1, w - 2, h - 2, GREY)
    c.fill_rect(0, h - 1, w - 1, h - 1, BLACK)
    c.fill_rect(w - 1, 0, w - 1, h - 1, BLACK)


def sunken_edge(c):
    w, h = c.width, c.height
    c.dx = c.dy = 0
    c.fill_rect(0, 0, w - 1, 0, BLACK)
    c.fill_rect(0, 0, 0, h - 1, BLACK)
    c.fill_rect(1, 1, w - 2, 1, GREY)
    c.fill_rect(1, 1, 1, h - 2, GREY)
    c.fill_rect(0, h - 1, w - 1, h - 1, WHITE)
    c.fill_rect(w - 1, 0, w - 1, h - 1, WHITE)


# ---------------------------------------------------------------------------
# The symbols. Each draws the raised picture's layout; the pressed picture draws the same
# through the canvas offset. `pressed` is passed for the one symbol that changes (CLOSE).

def triangle(c, top_y, pointing_up, cx=10, half=6):
    """A red triangle with a maroon outline, rows top_y..top_y + half, base 2 * half + 1 wide."""
    for i in range(half + 1):
        y = top_y + i if pointing_up else top_y + half - i
        c.fill_rect(cx - i, y, cx + i, y, MAROON)
        if 0 < i < half:
            c.fill_rect(cx - i + 1, y, cx + i - 1, y, RED)


def draw_up(c, pressed):
    triangle(c, 7, True)


def draw_down(c, pressed):
    triangle(c, 7, False)


def draw_top(c, pressed):
    c.fill_rect(4, 5, 16, 6, BLACK)
    triangle(c, 9, True)


def draw_bottom(c, pressed):
    triangle(c, 5, False)
    c.fill_rect(4, 14, 16, 15, BLACK)


def draw_add(c, pressed):
    # grey sheet with a folded corner and text lines
    c.fill_rect(2, 3, 11, 18, GREY)
    c.frame_rect(2, 3, 11, 18, BLACK)
    for x, y in ((9, 3), (10, 3), (11, 3), (10, 4), (11, 4), (11, 5)):
        c.put(x, y, FACE)
    c.line(9, 3, 11, 5, BLACK)
    c.put(9, 4, BLACK)
    c.put(9, 5, BLACK)
    c.put(10, 5, BLACK)
    for y in (7, 9, 11, 13, 15):
        c.fill_rect(4, y, 9 if y in (9, 13) else 8, y, WHITE)
    # blue arrow pointing down
    c.fill_rect(14, 4, 16, 11, BLUE)
    for i in range(4):
        c.fill_rect(12 + i, 12 + i, 18 - i, 12 + i, BLUE)
    c.put(15, 16, BLUE)
    # dark outline on the arrow's right and lower edges for depth
    c.fill_rect(17, 4, 17, 11, NAVY)
    for i in range(4):
        c.put(19 - i, 12 + i, NAVY)
    c.put(16, 16, NAVY)


def draw_new(c, pressed):
    # white page with a folded corner and text lines
    c.fill_rect(3, 5, 13, 19, WHITE)
    c.frame_rect(3, 5, 13, 19, BLACK)
    for y in (8, 10, 12, 14, 16):
        c.fill_rect(5, y, 11 if y != 16 else 9, y, GREY)
    # yellow spark at the top right corner
    cx, cy = 14, 5
    for d in range(-3, 4):
        c.put(cx + d, cy, YELLOW)
        c.put(cx, cy + d, YELLOW)
    for d in (-2, 2):
        c.put(cx + d, cy + d, YELLOW)
        c.put(cx + d, cy - d, YELLOW)
    c.fill_rect(cx - 1, cy - 1, cx + 1, cy + 1, YELLOW)
    c.put(cx, cy, WHITE)
    # olive tips so the spark stands out on the face
    for x, y in ((cx - 4, cy), (cx + 4, cy), (cx, cy - 4), (cx, cy + 4)):
        c.put(x, y, OLIVE)
    for d in (-3, 3):
        c.put(cx + d, cy + d, OLIVE)
        c.put(cx + d, cy - d, OLIVE)


def red_cross(c, x0, y0, size, thick=2):
    """A red X in the square (x0, y0)..(x0+size-1, y0+size-1) with a maroon shadow."""
    n = size - 1
    for i in range(size):
        for t in range(-thick + 1, thick):
            c.put(x0 + i + 1, y0 + i + t + 1, MAROON)
            c.put(x0 + n - i + 1, y0 + i + t + 1, MAROON)
    for i in range(size):
        for t in range(-thick + 1, thick):
            for x, y in ((x0 + i, y0 + i + t), (x0 + n - i, y0 + i + t)):
                if x0 <= x <= x0 + n and y0 <= y <= y0 + n:
                    c.put(x, y, RED)


def draw_delete(c, pressed):
    red_cross(c, 4, 4, 13)


def draw_close(c, pressed):
    # doorway in the wall: black frame, dark opening
    fx0, fy0, fx1, fy1 = 18, 4, 30, 31
    c.fill_rect(fx0, fy0, fx1, fy1, BLACK)
    c.fill_rect(fx0 - 1, fy1 + 1, fx1 + 5, fy1 + 1, GREY)  # floor
    if not pressed:
        # the door swung open towards us, hinged on the right of the frame
        door = [(fx1 + 1, fy0), (fx1 + 6, fy0 - 2), (fx1 + 6, fy1 + 3), (fx1 + 1, fy1 + 1)]
        c.polygon(door, TEAL)
        c.line(fx1 + 1, fy0, fx1 + 6, fy0 - 2, BLACK)
        c.line(fx1 + 6, fy0 - 2, fx1 + 6, fy1 + 3, BLACK)
        c.line(fx1 + 6, fy1 + 3, fx1 + 1, fy1 + 1, BLACK)
        c.line(fx1 + 1, fy0, fx1 + 1, fy1 + 1, BLACK)
        c.put(fx1 + 4, 18, YELLOW)
        c.put(fx1 + 4, 19, YELLOW)
        # cyan arrow from the left into the opening
        ay = 18
        c.fill_rect(3, ay - 2, 19, ay + 2, AQUA)
        for i in range(7):
            c.fill_rect(20 + i, ay - 6 + i, 20 + i, ay + 6 - i, AQUA)
        # dark outline so the arrow reads on the grey face
        c.line(3, ay - 3, 19, ay - 3, BLACK)
        c.line(3, ay + 3, 19, ay + 3, BLACK)
        c.line(2, ay - 3, 2, ay + 3, BLACK)
        c.line(19, ay - 7, 19, ay - 3, BLACK)
        c.line(19, ay + 3, 19, ay + 7, BLACK)
        c.line(19, ay - 7, 26, ay, TEAL)
        c.line(19, ay + 7, 26, ay, TEAL)
    else:
        # the door shut: teal panels filling the frame, a knob on the left
        c.fill_rect(fx0 + 1, fy0 + 1, fx1 - 1, fy1, TEAL)
        c.frame_rect(fx0 + 3, fy0 + 3, fx1 - 3, fy0 + 11, BLACK)
        c.frame_rect(fx0 + 3, fy0 + 15, fx1 - 3, fy1 - 3, BLACK)
        c.put(fx0 + 2, 18, YELLOW)
        c.put(fx0 + 2, 19, YELLOW)


def draw_cancel(c, pressed):
    red_cross(c, 12, 3, 15, thick=2)
    w = text_width("Cancel")
    c.text((c.width - 2 - w) // 2, 23, "Cancel", BLACK)


def draw_search(c, pressed):
    # globe: blue sea, green land, navy rim
    gx, gy, r = 9.5, 10.0, 7.0
    c.disc(gx, gy, r, BLUE)
    land = [
        (5, 5), (6, 5), (7, 5), (8, 5), (5, 6), (6, 6), (7, 6), (8, 6), (9, 6), (4, 7), (5, 7),
        (6, 7), (7, 7), (8, 7), (5, 8), (6, 8), (7, 8), (6, 9), (7, 9), (7, 10), (8, 10), (7, 11),
        (8, 11), (8, 12), (12, 4), (13, 4), (11, 5), (12, 5), (13, 5), (14, 5), (12, 6), (13, 6),
        (14, 6), (15, 7), (14, 7), (11, 10), (12, 10), (12, 11), (13, 11), (12, 12), (4, 12),
        (5, 13), (6, 14), (7, 15), (8, 15),
    ]
    for x, y in land:
        if (x + 0.5 - gx) ** 2 + (y + 0.5 - gy) ** 2 <= (r - 0.8) ** 2:
            c.put(x, y, LIME)
    c.ring(gx, gy, r, r - 1.0, NAVY)
    # magnifying glass in front of the globe's lower right
    mx, my, mr = 15.0, 13.0, 4.0
    c.disc(mx, my, mr - 1.0, AQUA)
    c.put(14, 11, WHITE)
    c.put(13, 12, WHITE)
    c.ring(mx, my, mr, mr - 1.2, BLACK)
    for i in range(5):
        c.fill_rect(17 + i, 16 + i, 18 + i, 16 + i, MAROON)
        if i < 4:
            c.put(18 + i, 17 + i, BLACK)
    c.text(26, 7, "Search", BLACK)


# (caption, size, symbol)
BUTTONS = [
    ("UP", (22, 23), draw_up),
    ("DOWN", (22, 23), draw_down),
    ("TOP", (22, 23), draw_top),
    ("BOTTOM", (22, 23), draw_bottom),
    ("ADD", (22, 23), draw_add),
    ("NEW", (22, 23), draw_new),
    ("DELETE", (22, 23), draw_delete),
    ("CLOSE", (40, 38), draw_close),
    ("CANCEL", (40, 38), draw_cancel),
    ("SEARCH", (64, 24), draw_search),
]


def make_button(size, symbol, pressed):
    c = Canvas(*size)
    c.dx = c.dy = 1 if pressed else 0
    symbol(c, pressed)
    # the edge must not cover the symbol: raised leaves 1..size-3 free, sunken 2..size-2
    lo, hi = (2, 2) if pressed else (1, 3)
    for y in range(c.height):
        for x in range(c.width):
            inside = lo <= x <= c.width - hi and lo <= y <= c.height - hi
            if c.get(x, y) != FACE and not inside:
                raise ValueError("symbol reaches the edge at %d,%d of a %dx%d picture"
                                 % (x, y, c.width, c.height))
    (sunken_edge if pressed else raised_edge)(c)
    return c


# ---------------------------------------------------------------------------
# The icon: an open book with lines of text and a red bookmark. None marks a transparent pixel.

def make_icon(size):
    c = Canvas(size, size, fill=None)
    if size == 32:
        mid = 16
        # covers (navy) and pages (white), the pages curving down to the spine
        c.polygon([(1, 7), (mid, 9), (31, 7), (31, 27), (mid, 29), (1, 27)], NAVY)
        c.polygon([(2, 5), (mid - 1, 7), (mid - 1, 27), (2, 25)], WHITE)
        c.polygon([(mid + 1, 7), (30, 5), (30, 25), (mid + 1, 27)], WHITE)
        c.line(2, 5, mid - 1, 7, BLACK)
        c.line(mid + 1, 7, 30, 5, BLACK)
        c.line(2, 5, 2, 25, BLACK)
        c.line(30, 5, 30, 25, BLACK)
        c.line(2, 25, mid - 1, 27, GREY)
        c.line(mid + 1, 27, 30, 25, GREY)
        c.fill_rect(mid, 8, mid, 28, BLACK)  # spine
        # text lines following the slope of each page
        for k in range(6):
            y = 10 + 3 * k
            c.line(4, y - 1, mid - 3, y, BLACK if k != 0 else NAVY)
            c.line(mid + 3, y, 28 if k != 5 else 24, y - 1, BLACK if k != 0 else NAVY)
        # bookmark ribbon hanging out below the spine
        c.fill_rect(mid + 1, 26, mid + 2, 31, RED)
        c.put(mid + 1, 31, None)
    elif size == 48:
        # the 32 picture drawn half as large again, with two more lines of text
        mid = 24
        c.polygon([(1, 11), (mid, 14), (47, 11), (47, 41), (mid, 44), (1, 41)], NAVY)
        c.polygon([(3, 8), (mid - 1, 11), (mid - 1, 41), (3, 38)], WHITE)
        c.polygon([(mid + 1, 11), (45, 8), (45, 38), (mid + 1, 41)], WHITE)
        c.line(3, 8, mid - 1, 11, BLACK)
        c.line(mid + 1, 11, 45, 8, BLACK)
        c.line(3, 8, 3, 38, BLACK)
        c.line(45, 8, 45, 38, BLACK)
        c.line(3, 38, mid - 1, 41, GREY)
        c.line(mid + 1, 41, 45, 38, GREY)
        c.fill_rect(mid, 12, mid, 42, BLACK)  # spine
        for k in range(8):
            y = 15 + 3 * k
            c.line(6, y - 1, mid - 4, y, BLACK if k != 0 else NAVY)
            c.line(mid + 4, y, 42 if k != 7 else 36, y - 1, BLACK if k != 0 else NAVY)
        c.fill_rect(mid + 1, 39, mid + 3, 47, RED)
        c.put(mid + 2, 47, None)
    else:
        mid = 8
        c.polygon([(0, 4), (mid, 5), (16, 4), (16, 14), (mid, 15), (0, 14)], NAVY)
        c.polygon([(1, 3), (mid, 4), (mid, 14), (1, 13)], WHITE)
        c.polygon([(mid, 4), (15, 3), (15, 13), (mid, 14)], WHITE)
        c.fill_rect(mid, 4, mid, 14, BLACK)
        for y in (6, 8, 10, 12):
            c.fill_rect(2, y, mid - 2, y, BLACK)
            c.fill_rect(mid + 2, y, 14 if y != 12 else 12, y, BLACK)
        c.put(mid + 1, 14, RED)
        c.put(mid + 1, 15, RED)
    return c


# ---------------------------------------------------------------------------
# The icon for large sizes: the 48 picture as shapes on a 48-unit square, a pixel (x, y) there
# being the unit square from (x, y) to (x + 1, y + 1). The same shapes give the SVG and the
# smoothed PNGs, so they cannot differ.

ICON_UNITS = 48


def stroke(x0, y0, x1, y1):
    """The quadrilateral a one-pixel line between pixels (x0, y0) and (x1, y1) covers."""
    ax, ay, bx, by = x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5
    length = ((bx - ax) ** 2 + (by - ay) ** 2) ** 0.5
    ux, uy = (bx - ax) / length / 2, (by - ay) / length / 2  # half a unit along the line
    nx, ny = -uy, ux                                          # and across it
    ax, ay, bx, by = ax - ux, ay - uy, bx + ux, by + uy       # square ends, as the pixels
    return [(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)]


def block(x0, y0, x1, y1):
    """The pixels from (x0, y0) to (x1, y1), both included, as in Canvas.fill_rect."""
    return [(x0, y0), (x1 + 1, y0), (x1 + 1, y1 + 1), (x0, y1 + 1)]


def icon_shapes():
    """The 48 picture of make_icon as (colour, polygon) pairs, painted in order."""
    mid = 24
    shapes = [
        (NAVY, [(1, 11), (mid, 14), (47, 11), (47, 41), (mid, 44), (1, 41)]),
        (WHITE, [(3, 8), (mid - 1, 11), (mid - 1, 41), (3, 38)]),
        (WHITE, [(mid + 1, 11), (45, 8), (45, 38), (mid + 1, 41)]),
        (BLACK, stroke(3, 8, mid - 1, 11)),
        (BLACK, stroke(mid + 1, 11, 45, 8)),
        (BLACK, stroke(3, 8, 3, 38)),
        (BLACK, stroke(45, 8, 45, 38)),
        (GREY, stroke(3, 38, mid - 1, 41)),
        (GREY, stroke(mid + 1, 41, 45, 38)),
        (BLACK, block(mid, 12, mid, 42)),
    ]
    for k in range(8):
        y = 15 + 3 * k
        colour = BLACK if k != 0 else NAVY
        shapes.append((colour, stroke(6, y - 1, mid - 4, y)))
        shapes.append((colour, stroke(mid + 4, y, 42 if k != 7 else 36, y - 1)))
    # the bookmark, its end cut in a V where the picture leaves out a pixel
    shapes.append((RED, [(mid + 1, 39), (mid + 4, 39), (mid + 4, 48), (mid + 2.5, 47), (mid + 1, 48)]))
    return shapes


def icon_svg():
    def number(v):
        return ("%.3f" % v).rstrip("0").rstrip(".")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % ((ICON_UNITS,) * 4)]
    for colour, points in icon_shapes():
        lines.append('  <polygon fill="#%02x%02x%02x" points="%s"/>'
                     % (PALETTE[colour] + (" ".join(number(x) + "," + number(y) for x, y in points),)))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def smooth_icon_rows(size, samples=4):
    """The shapes at `size` pixels as RGBA rows, each pixel the mean of samples x samples points."""
    n = size * samples
    scale = n / ICON_UNITS
    grid = [bytearray(n) for _ in range(n)]  # palette index + 1; 0 is transparent
    for colour, points in icon_shapes():
        pts = [(x * scale, y * scale) for x, y in points]
        value = bytes([colour + 1])
        for j in range(n):
            cy = j + 0.5
            xs = []
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
                if (ay <= cy) != (by <= cy):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                lo, hi = max(0, int(a + 0.5)), min(n, int(b + 0.5))
                if hi > lo:
                    grid[j][lo:hi] = value * (hi - lo)
    tables = [bytes([0] + [PALETTE[v][ch] for v in range(16)] + [0] * 239) for ch in range(3)]
    covered = bytes([0] + [1] * 16 + [0] * 239)
    rows = []
    for y in range(size):
        band = grid[y * samples:(y + 1) * samples]
        channels = [[row.translate(t) for row in band] for t in tables + [covered]]
        row = bytearray()
        for x in range(size):
            lo, hi = x * samples, (x + 1) * samples
            sums = [sum(sum(r[lo:hi]) for r in ch) for ch in channels]
            count = sums[3]
            if count == 0:
                row += b"\0\0\0\0"
            else:
                row += bytes([(sums[0] + count // 2) // count, (sums[1] + count // 2) // count,
                              (sums[2] + count // 2) // count, (255 * count + samples * samples // 2) // (samples * samples)])
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------
# File formats.

def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)


def rows_4bpp(c, transparent=BLACK):
    """The pixel rows bottom-up, two pixels a byte, each row padded to 4 bytes."""
    stride = ((c.width * 4 + 31) // 32) * 4
    out = bytearray()
    for y in range(c.height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(c.width):
            v = c.get(x, y)
            v = transparent if v is None else v
            if x % 2 == 0:
                row[x // 2] |= v << 4
            else:
                row[x // 2] |= v
        out += row
    return bytes(out)


def mask_rows(c):
    """The AND mask bottom-up, one bit a pixel (1 = transparent), rows padded to 4 bytes."""
    stride = ((c.width + 31) // 32) * 4
    out = bytearray()
    for y in range(c.height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(c.width):
            if c.get(x, y) is None:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def info_header(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 0, 0, 16, 0)


def bmp_bytes(c):
    pixels = rows_4bpp(c)
    offset = 14 + 40 + 64
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info_header(c.width, c.height, len(pixels)) + palette_bytes() + pixels


def ico_bytes(images):
    blobs = []
    for c in images:
        xor, mask = rows_4bpp(c), mask_rows(c)
        # an icon's header counts the XOR and the AND bitmap together in its height
        blobs.append(info_header(c.width, 2 * c.height, len(xor) + len(mask)) + palette_bytes()
                     + xor + mask)
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, blob in zip(images, blobs):
        out += struct.pack("<BBBBHHII", c.width % 256, c.height % 256, 16, 0, 1, 4, len(blob),
                           offset)
        offset += len(blob)
    return out + b"".join(blobs)


def png_bytes(width, height, rows, alpha=False):
    """A PNG of rows of RGB bytes, or of RGBA bytes with alpha."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    colour_type = 6 if alpha else 2
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def icon_png_bytes(c):
    rows = [b"".join(bytes(PALETTE[v]) + b"\xff" if v is not None else b"\0\0\0\0"
                     for v in row) for row in c.pixels]
    return png_bytes(c.width, c.height, rows, alpha=True)


PIXEL_ICON_SIZES = (16, 32, 48)
SMOOTH_ICON_SIZES = (64, 128, 256)


def write_hicolor(folder):
    def apps(name):
        path = os.path.join(folder, name, "apps")
        os.makedirs(path, exist_ok=True)
        return path
    for size in PIXEL_ICON_SIZES:
        with open(os.path.join(apps("%dx%d" % (size, size)), "tumo.png"), "wb") as f:
            f.write(icon_png_bytes(make_icon(size)))
    for size in SMOOTH_ICON_SIZES:
        with open(os.path.join(apps("%dx%d" % (size, size)), "tumo.png"), "wb") as f:
            f.write(png_bytes(size, size, smooth_icon_rows(size), alpha=True))
    with open(os.path.join(apps("scalable"), "tumo.svg"), "w", encoding="utf-8") as f:
        f.write(icon_svg())


# ---------------------------------------------------------------------------
# Contact sheet: each pair at its own size and scaled up, with its name.

SCALE = 4
SHEET_BG = (236, 236, 236)


class Sheet:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [bytearray(SHEET_BG * width) for _ in range(height)]

    def put(self, x, y, rgb):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][3 * x:3 * x + 3] = bytes(rgb)

    def blit(self, c, x0, y0, scale, checker=False):
        for y in range(c.height):
            for x in range(c.width):
                v = c.get(x, y)
                for sy in range(scale):
                    for sx in range(scale):
                        if v is None:
                            light = checker and ((x * scale + sx) // 4 + (y * scale + sy) // 4) % 2
                            rgb = (255, 255, 255) if light else (210, 210, 210)
                        else:
                            rgb = PALETTE[v]
                        self.put(x0 + x * scale + sx, y0 + y * scale + sy, rgb)

    def text(self, x, y, text, scale=2):
        for ch in text:
            glyph = FONT[ch]
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == '#':
                        for sy in range(scale):
                            for sx in range(scale):
                                self.put(x + col * scale + sx, y + row * scale + sy, (0, 0, 0))
            x += (len(glyph[0]) + 1) * scale


def write_sheet(path, pairs, icons):
    label_w, gap = 200, 12
    widest = max(u.width for _, u, _ in pairs)
    small_w = 2 * widest + 3 * gap
    width = label_w + small_w + 2 * widest * SCALE + 3 * gap
    height = gap
    for _, u, _ in pairs:
        height += max(u.height * SCALE, 2 * FONT_HEIGHT * 2) + gap
    height += max(icon.height for icon in icons) * SCALE + 2 * gap
    sheet = Sheet(width, height)
    y = gap
    for name, up, down in pairs:
        sheet.text(gap, y, name)
        sheet.text(gap, y + 2 * FONT_HEIGHT + 4, "%dx%d" % (up.width, up.height))
        x = label_w
        sheet.blit(up, x, y, 1)
        sheet.blit(down, x + widest + gap, y, 1)
        x = label_w + small_w
        sheet.blit(up, x, y, SCALE)
        sheet.blit(down, x + widest * SCALE + gap, y, SCALE)
        y += max(up.height * SCALE, 2 * FONT_HEIGHT * 2) + gap
    sheet.text(gap, y, "IDR_MAINFRAME")
    x = label_w
    for icon in icons:
        sheet.blit(icon, x, y, 1, checker=True)
        x += icon.width + gap
    x = label_w + small_w
    for icon in icons:
        sheet.blit(icon, x, y, SCALE, checker=True)
        x += icon.width * SCALE + gap
    with open(path, "wb") as f:
        f.write(png_bytes(sheet.width, sheet.height, sheet.rows))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", default="/tmp/tumo-pictures.png",
                        help="where to write the contact sheet PNG")
    parser.add_argument("--hicolor", metavar="DIR",
                        help="write only the desktop's icons, under DIR/<N>x<N>/apps/")
    args = parser.parse_args()
    if args.hicolor:
        write_hicolor(args.hicolor)
        return

    res = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    bitmaps = os.path.join(res, "bitmaps")
    icons = os.path.join(res, "icons")
    os.makedirs(bitmaps, exist_ok=True)
    os.makedirs(icons, exist_ok=True)

    pairs = []
    for caption, size, symbol in BUTTONS:
        up = make_button(size, symbol, pressed=False)
        down = make_button(size, symbol, pressed=True)
        for suffix, c in (("U", up), ("D", down)):
            with open(os.path.join(bitmaps, caption + suffix + ".bmp"), "wb") as f:
                f.write(bmp_bytes(c))
        pairs.append((caption, up, down))

    icon_images = [make_icon(32), make_icon(16)]
    with open(os.path.join(icons, "IDR_MAINFRAME.ico"), "wb") as f:
        f.write(ico_bytes(icon_images))

    write_sheet(args.preview, pairs, icon_images + [make_icon(48)])
    print("wrote %d bitmaps, 1 icon, preview %s" % (2 * len(pairs), args.preview))


if __name__ == "__main__":
    main()
