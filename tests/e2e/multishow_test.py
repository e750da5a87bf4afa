"""The multiple photo display in the real screen saver: a grid that fills cell by cell and then
replaces its oldest photo, checked on screenshots at the cells' computed positions."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import COLOURS, E2ETest, close_to  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
GAP = 10
GREY = (128, 128, 128)
WHITE = (255, 255, 255)
SHOTS = os.environ.get("KIVRO_E2E_SHOTS", "")


def layout(columns, rows):
    """Cell width and height as the grid computes them."""
    return (WIDTH - GAP * (columns + 1)) // columns, (HEIGHT - GAP * (rows + 1)) // rows


def cell_rect(index, columns, rows):
    w, h = layout(columns, rows)
    c, r = index % columns, index // columns
    return GAP + c * (w + GAP), GAP + r * (h + GAP), w, h


def photo_rect(index, columns, rows, photo=(640, 480)):
    """Where a photo lands: fitted into its cell with its proportions, centred."""
    x, y, w, h = cell_rect(index, columns, rows)
    scale = min(w / photo[0], h / photo[1])
    pw, ph = int(photo[0] * scale), int(photo[1] * scale)
    return x + (w - pw) // 2, y + (h - ph) // 2, pw, ph


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


class Screenshot:
    """One screenshot of the root window as raw RGB, read pixel by pixel."""

    def __init__(self, x, name):
        path = os.path.join(x.tmp, name + ".png")
        x.screenshot(path)
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        self.data = raw
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            shutil.copy(path, os.path.join(SHOTS, name + ".png"))

    def at(self, x, y):
        i = (y * WIDTH + x) * 3
        return tuple(self.data[i:i + 3])

    def count(self, colour, x0, y0, x1, y1):
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if self.at(x, y) == colour)


class MultiShow(E2ETest):
    def setUp(self):
        super().setUp()
        self.x.tmp = tempfile.mkdtemp(prefix="kivro-shots-")
        self.addCleanup(shutil.rmtree, self.x.tmp, True)

    def started(self, columns, rows, count, extra=None):
        settings = {"SlideshowMode": "0100", "SSMultiHorz": str(columns), "SSMultiVert": str(rows),
                    "SlideshowDelay": "1", "BackgroundColour": "8421504", "BackgroundColour2": "8421504",
                    "MultiShowShadow": "-1", "ShowPositionInMultiShow": "-1"}
        settings.update(extra or {})
        home, app = self.start(count=count, settings=settings)
        if app.window() is None:
            self.fail("the screen-saver window did not appear: " + app.stop())
        return home, app

    def test_two_by_two_fills_then_replaces_the_oldest(self):
        columns, rows = 2, 2
        home, app = self.started(columns, rows, count=6)
        colours = [c for _, c in COLOURS]
        # Four photos fill the cells in order, each one framed in red when it arrives.
        for i in range(4):
            x, y = centre(photo_rect(i, columns, rows))
            self.wait_for_colour(colours[i], x, y, timeout=8)
        shot = Screenshot(self.x, "grid-filled")
        for i in range(4):
            self.assertTrue(close_to(shot.at(*centre(photo_rect(i, columns, rows))), colours[i]), i)
        # The gaps and the margins show the background.
        self.assertEqual(shot.at(3, 3), GREY)
        self.assertEqual(shot.at(WIDTH // 2, 5), GREY)
        # The newest cell (3) has the red frame in the gap around it; the others have none.
        x3, y3, w3, h3 = cell_rect(3, columns, rows)
        self.assertEqual(shot.at(x3 - 2, y3 + h3 // 2), (255, 0, 0))
        self.assertEqual(shot.at(x3 + w3 // 2, y3 - 2), (255, 0, 0))
        x0, y0, w0, h0 = cell_rect(0, columns, rows)
        self.assertEqual(shot.at(x0 - 2, y0 + h0 // 2), GREY)
        # The soft shadow darkens the background right of and below each photo.
        px, py, pw, ph = photo_rect(0, columns, rows)
        right = shot.at(px + pw + 2, py + ph // 2)
        below = shot.at(px + pw // 2, py + ph + 2)
        self.assertLess(sum(right), sum(GREY) - 60, right)
        self.assertLess(sum(below), sum(GREY) - 60, below)
        self.assertEqual(shot.at(px - 3, py + ph // 2), GREY)

        # The fifth and sixth photos replace the oldest: cell 0, then cell 1.
        self.wait_for_colour(colours[4], *centre(photo_rect(0, columns, rows)), timeout=8)
        self.wait_for_colour(colours[5], *centre(photo_rect(1, columns, rows)), timeout=8)
        shot = Screenshot(self.x, "grid-replaced")
        self.assertTrue(close_to(shot.at(*centre(photo_rect(0, columns, rows))), colours[4]))
        self.assertTrue(close_to(shot.at(*centre(photo_rect(1, columns, rows))), colours[5]))
        self.assertTrue(close_to(shot.at(*centre(photo_rect(2, columns, rows))), colours[2]))
        self.assertTrue(close_to(shot.at(*centre(photo_rect(3, columns, rows))), colours[3]))
        x1, y1, w1, h1 = cell_rect(1, columns, rows)
        self.assertEqual(shot.at(x1 - 2, y1 + h1 // 2), (255, 0, 0))
        self.assertEqual(shot.at(x3 - 2, y3 + h3 // 2), GREY)
        self.assertTrue(app.alive())
        self.x.run("xdotool", "key", "space")
        self.assertEqual(app.wait_exit(), 0)

    def test_three_by_two_with_a_caption_over_the_grid(self):
        columns, rows = 3, 2
        home, app = self.started(columns, rows, count=3, extra={
            "SSBottomTextDisplayText": "1", "SSBottomTextFontColor": "16777215", "SSBottomTextFontSize": "28",
            "MultiShowShadow": "0", "ShowPositionInMultiShow": "0"})
        colours = [c for _, c in COLOURS]
        for i in range(3):
            self.wait_for_colour(colours[i], *centre(photo_rect(i, columns, rows)), timeout=8)
        shot = Screenshot(self.x, "grid-caption")
        # The second row is still empty: background where its cells will be.
        for i in range(3, 6):
            self.assertEqual(shot.at(*centre(cell_rect(i, columns, rows))), GREY, i)
        # No shadow, no frame.
        px, py, pw, ph = photo_rect(0, columns, rows)
        self.assertEqual(shot.at(px + pw + 2, py + ph // 2), GREY)
        x2, y2, w2, h2 = cell_rect(2, columns, rows)
        self.assertEqual(shot.at(x2 - 2, y2 + h2 // 2), GREY)
        # The file name of the newest photo, in white, ends about 30 pixels above the bottom.
        white = shot.count(WHITE, 700, HEIGHT - 120, 1220, HEIGHT - 20)
        self.assertGreater(white, 100)
        self.assertEqual(shot.count(WHITE, 0, 0, WIDTH, HEIGHT - 200), 0)


if __name__ == "__main__":
    unittest.main()
