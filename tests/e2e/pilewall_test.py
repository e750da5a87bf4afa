"""The photo pile and the memory wall in the real screen saver under Xvfb.

Screenshots go to $KIVRO_SHOTS when it is set (to look at them), else to the test's HOME."""

import functools
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import COLOURS, KIVRO, E2ETest, Frame, close_to  # noqa: E402

PROGRAM = os.path.dirname(KIVRO) if KIVRO else ""
PICTURE_COLOURS = [rgb for _, rgb in COLOURS]
WHITE = (255, 255, 255)


def pixels(path, scale="25%"):
    """The screenshot scaled down with point sampling, as a list of (x, y, (r, g, b)).

    Read as binary PPM: ImageMagick's text output takes seconds per screenshot on a loaded
    machine, long enough for the wall to pan by unseen."""
    out = subprocess.run(["convert", path, "-sample", scale, "-depth", "8", "ppm:-"],
                         capture_output=True, check=True).stdout
    frame = Frame(out)
    return [(x, y, frame.pixel(x, y)) for y in range(frame.height) for x in range(frame.width)]


@functools.lru_cache(maxsize=None)
def matching_pictures(c):
    """The picture colours a screen colour stands for (a screenshot has few distinct colours)."""
    return tuple(rgb for rgb in PICTURE_COLOURS if close_to(c, rgb, 30))


def colour_counts(found):
    """How many sampled pixels show each picture colour, and how many are print-white."""
    counts = {rgb: 0 for rgb in PICTURE_COLOURS}
    white = 0
    for _, _, c in found:
        for rgb in matching_pictures(c):
            counts[rgb] += 1
        white += close_to(c, WHITE, 8)
    return counts, white


def picture_centre(found):
    """The centre of the picture-coloured pixels, as fractions of the screen; None when none."""
    inside = [(x, y) for x, y, c in found if matching_pictures(c)]
    if not inside:
        return None
    width = max(x for x, _, _ in found) + 1
    height = max(y for _, y, _ in found) + 1
    return (sum(x for x, _ in inside) / len(inside) / width, sum(y for _, y in inside) / len(inside) / height)


def shown_colours(found, least=40):
    counts, _ = colour_counts(found)
    return {rgb for rgb, n in counts.items() if n >= least}


class PileAndWall(E2ETest):
    def setUp(self):
        super().setUp()
        # A temporary folder of this run alone, to see that nothing lands in it.
        self.tmp = tempfile.mkdtemp(prefix="kivro-tmp-")
        self.x.env["TMPDIR"] = self.tmp
        self.shots = os.environ.get("KIVRO_SHOTS") or None

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def shot(self, home, name):
        folder = self.shots or home.dir
        os.makedirs(folder, exist_ok=True)
        return self.x.screenshot(os.path.join(folder, name))

    def pile_file(self, home):
        """The composed picture lives in the user's private runtime folder, readable by them alone,
        and never in the shared temporary folder."""
        path = os.path.join(home.dir, "runtime", "~pop.bmp")
        if os.path.exists(path):
            self.assertEqual(os.stat(path).st_mode & 0o777, 0o600)
            self.assertEqual([n for n in os.listdir(self.tmp) if "pop" in n], [])
        return path

    def wait_for(self, test, timeout=15, step=0.2):
        end = time.time() + timeout
        while time.time() < end:
            if test():
                return True
            time.sleep(step)
        return False

    def test_photo_pile_grows_and_the_0_key_clears_it(self):
        home, app = self.start(count=6, settings={
            "SlideshowMode": "0010", "SlideshowDelay": "3", "PileOfPixImageSize": "35",
            "PileOfPixMaxRotate": "30", "PileOfPixMaxBAndW": "0", "MaximumPileOfPix": "100"})
        if app.window() is None:
            self.fail("no screen-saver window: " + app.stop())
        pile = self.pile_file(home)
        if not self.wait_for(lambda: os.path.exists(pile)):
            self.fail("no pile file: " + app.stop())
        first = self.shot(home, "pile-1.png")
        self.assertGreaterEqual(len(shown_colours(pixels(first), 20)), 1)

        # Five more photos land on the same pile: more prints, each with its white border.
        self.assertTrue(self.wait_for(lambda: len(shown_colours(pixels(self.shot(home, "pile-n.png")))) >= 4, timeout=30),
                        f"the pile did not grow: {colour_counts(pixels(os.path.join(self.shots or home.dir, 'pile-n.png')))}")
        grown = self.shot(home, "pile-grown.png")
        counts, white = colour_counts(pixels(grown))
        self.assertGreater(white, 200, "no print borders")
        self.assertTrue(app.alive())

        # 0 clears the pile: the next photo starts a new one, alone on the background.
        self.x.run("xdotool", "key", "0")
        self.assertTrue(self.wait_for(lambda: not os.path.exists(pile), timeout=2), "the pile file stayed")
        self.assertTrue(self.wait_for(lambda: len(shown_colours(pixels(self.shot(home, "pile-cleared.png")), 20)) == 1,
                                      timeout=20), "the pile was not cleared")
        self.assertTrue(app.alive())
        self.x.run("xdotool", "key", "Escape")
        self.assertEqual(app.wait_exit(), 0)
        self.assertFalse(os.path.exists(pile), "the pile file outlived the slideshow")

    def test_memory_wall_pans_framed_pictures_over_the_wallpaper(self):
        paper = os.path.join(PROGRAM, "Wallpaper", "Yellow Shaded Stripes.jpg")
        self.assertTrue(os.path.exists(paper), paper)
        home, app = self.start(count=6, settings={
            "SlideshowMode": "0001", "SlideshowDelay": "1", "MemoryWallImageSize": "60",
            "MemoryWallMaxBAndW": "0", "MemoryWallTransDuration": "4500", "MemoryWallBGFile": paper,
            "TransEnabled": "-1"})  # the old wall stays in the view until the new one pushes it out
        if app.window() is None:
            self.fail("no screen-saver window: " + app.stop())
        if not self.wait_for(lambda: os.path.exists(self.pile_file(home))):
            self.fail("no wall picture: " + app.stop())
        time.sleep(0.3)
        first = self.shot(home, "wall-1.png")
        corner = self.x.pixel(20, 20)
        self.assertTrue(corner[0] > 180 and corner[1] > 150 and corner[2] < 170, f"no wallpaper: {corner}")
        self.assertEqual(len(shown_colours(pixels(first))), 1)

        # Watch the next pans ("Slow": 4.5 s each, so a loaded machine still catches them): while
        # one runs, the pictures are off the middle of the screen, or two are on it at once.
        seen, panning, i = set(), 0, 0
        end = time.time() + 90  # ends as soon as both are seen; a loaded machine pans slowly
        while time.time() < end and (panning < 3 or len(seen) < 4):
            path = self.shot(home, f"wall-{i:02d}.png")
            found = pixels(path)
            colours = shown_colours(found, 20)
            seen |= colours
            centre = picture_centre(found)
            moved = centre is not None and (abs(centre[0] - 0.5) > 0.05 or abs(centre[1] - 0.5) > 0.05)
            if len(colours) >= 2 or moved:
                panning += 1
                if self.shots:
                    shutil.copy(path, os.path.join(self.shots, f"wall-pan-{panning}.png"))
            i += 1
        self.assertGreaterEqual(len(seen), 4, "the wall did not move on")
        self.assertGreaterEqual(panning, 2, "no pan seen")
        self.assertTrue(app.alive())
        self.x.run("xdotool", "key", "Escape")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
