"""A session replays the same choices from the same seed."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import COLOURS, E2ETest, close_to  # noqa: E402


class Replay(E2ETest):
    def shown_sequence(self, seed, pictures=8, timeout=40):
        """The colours a random-order slideshow shows, in order, under one seed."""
        self.x.env["KIVRO_SEED"] = str(seed)
        home, app = self.start(count=len(COLOURS), settings={"SlideshowDirection": "2", "SlideshowDelay": "1"})
        if app.window() is None:
            self.fail("the screen-saver window did not appear: " + app.stop())
        seen = []
        end = time.time() + timeout
        while len(seen) < pictures and time.time() < end:
            pixel = self.x.pixel(960, 540)
            name = next((n for n, rgb in COLOURS if close_to(pixel, rgb)), None)
            if name and (not seen or seen[-1] != name):
                seen.append(name)
            time.sleep(0.05)
        # The next run needs the instance lock.
        app.stop()
        self.assertEqual(len(seen), pictures, f"only {seen} were shown")
        return seen

    def test_the_same_seed_shows_the_same_pictures_in_the_same_order(self):
        first = self.shown_sequence(4711)
        # Random order: more than one round of all the pictures, not the folder's order.
        self.assertEqual(set(first[:len(COLOURS)]), {n for n, _ in COLOURS}, first)
        self.assertNotEqual(first[:len(COLOURS)], [n for n, _ in COLOURS], first)
        self.assertEqual(self.shown_sequence(4711), first)


if __name__ == "__main__":
    unittest.main()
