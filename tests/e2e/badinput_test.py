"""Broken pictures, vanishing folders and wrong arguments never stop the real program."""

import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import COLOURS, E2ETest, Kivro, close_to  # noqa: E402

RED, LIME = COLOURS[0][1], COLOURS[1][1]
DATA = os.path.join(os.path.dirname(__file__), "..", "data")


class BadInput(E2ETest):
    def test_broken_pictures_are_skipped_quickly(self):
        home, app = self.start(count=2, settings={"SlideshowDelay": "2"})
        # Bad files sort between the two good ones (01-red.jpg, 02-lime.jpg).
        for name in ("truncated.jpg", "zero-byte.jpg", "huge-header.png", "not-an-image.jpg"):
            src = os.path.join(DATA, name)
            if os.path.exists(src):
                shutil.copy(src, os.path.join(home.pictures, "01-z-" + name))
        with open(os.path.join(home.pictures, "01-z-clip.mp4"), "wb") as f:
            f.write(b"\0" * 64)
        app.stop()
        again = Kivro(self.x, home, "/s")
        self.apps.append(again)
        self.assertIsNotNone(again.window())
        self.wait_for_colour(RED)
        started = time.time()
        self.wait_for_colour(LIME, timeout=12)
        # Two seconds for red, then five failures at 100 ms each, not five delays.
        self.assertLess(time.time() - started, 7)
        self.assertTrue(again.alive())

    def test_a_folder_that_vanishes_keeps_the_session_alive(self):
        home, app = self.start(count=3, settings={"SlideshowDelay": "3"})
        self.assertIsNotNone(app.window())
        self.wait_for_colour(RED)
        shutil.rmtree(home.pictures)
        time.sleep(4)
        if not app.alive():
            self.fail(f"ended with {app.proc.returncode}: {app.stop()}")
        self.x.run("xdotool", "key", "Right")
        time.sleep(0.5)
        if not app.alive():
            self.fail(f"ended with {app.proc.returncode}: {app.stop()}")
        self.x.run("xdotool", "key", "Escape")
        self.assertEqual(app.wait_exit(), 0)

    def test_a_wrong_preview_window_ends_cleanly(self):
        for arg in (["/p", "not-a-number"], ["/p", "123456789"], ["/p"]):
            home, app = self.start(count=1, args=tuple(arg))
            self.assertEqual(app.wait_exit(10), 0, arg)

    def test_preview_draws_into_a_foreign_window_and_stops_with_it(self):
        try:
            import tkinter  # noqa: F401
        except ImportError:
            self.skipTest("tkinter missing")
        # The window id as a second argument or after a colon, in decimal or hex.
        forms = (lambda w: ("/p", w), lambda w: (f"/p:{w}",),
                 lambda w: ("/P", hex(int(w))), lambda w: (f"-p:{hex(int(w)).upper()}",))
        for form in forms:
            probe = subprocess.Popen(["python3", "-c", PREVIEW_HOST], env=self.x.env,
                                     stdout=subprocess.PIPE, text=True)
            self.addCleanup(probe.kill)
            wid = probe.stdout.readline().strip()
            self.assertTrue(wid.isdigit())
            args = form(wid)
            home, app = self.start(count=1, args=args)
            time.sleep(1.5)
            self.assertTrue(app.alive(), f"{args} ended at once")
            colour = self.x.pixel(20, 20)
            self.assertFalse(close_to(colour, (255, 255, 255), 10), f"{args}: {colour}")  # the host painted white
            probe.kill()
            probe.wait()
            self.assertEqual(app.wait_exit(10), 0, args)


# A plain X window of 200x150 at (0,0) that stays until killed; prints its id.
PREVIEW_HOST = r"""
import subprocess, sys, time
import tkinter
root = tkinter.Tk()
root.geometry("200x150+0+0")
root.configure(background="white")
root.update()
print(root.winfo_id(), flush=True)
root.mainloop()
"""


if __name__ == "__main__":
    unittest.main(verbosity=2)
