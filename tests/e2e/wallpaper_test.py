"""The desktop wallpaper from the screen saver: W and the random wallpaper at the start, on a bare X
session (the root window's pixmap) and on a desktop reached through its settings tool."""

import os
import time
import unittest

from harness import COLOURS, E2ETest, close_to

RED, LIME = COLOURS[0][1], COLOURS[1][1]
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "fake-desktop-tools")


class Wallpaper(E2ETest):
    def root_pixmap(self):
        out = self.x.run("xprop", "-root", "_XROOTPMAP_ID").stdout
        return out.split("#", 1)[1].strip() if "#" in out else None

    def test_w_puts_the_photo_on_screen_on_the_root_window(self):
        home, app = self.start(settings={"SlideshowDelay": "30"})
        self.wait_for_colour(RED)
        self.assertIsNone(self.root_pixmap())
        self.x.run("xdotool", "key", "w")
        self.wait_until(lambda: self.root_pixmap() is not None, "W set no root pixmap")
        first = self.root_pixmap()
        self.assertTrue(app.alive(), "W ended the session")
        self.x.run("xdotool", "key", "Right")
        self.wait_for_colour(LIME)
        self.x.run("xdotool", "key", "w")
        self.wait_until(lambda: self.root_pixmap() not in (None, first), "a second W kept the old pixmap")
        self.x.run("xdotool", "key", "Escape")
        self.assertEqual(app.wait_exit(10), 0)
        # The desktop now shows the second photo, centred on black.
        self.assertTrue(close_to(self.x.pixel(960, 540), LIME), self.x.pixel(960, 540))
        self.assertTrue(close_to(self.x.pixel(100, 100), (0, 0, 0)), self.x.pixel(100, 100))
        data = os.path.join(home.dir, ".local", "share", "Tolvan", "Kivro", "KivroWP.bmp")
        self.assertTrue(os.path.isfile(data))
        with open(home.registry_path(), encoding="utf-8") as f:
            store = f.read()
        self.assertIn("[Control Panel\\Desktop]", store)
        self.assertIn(f"Wallpaper={data}", store)

    def test_the_random_wallpaper_is_set_once_when_the_screen_saver_starts(self):
        home, app = self.start(settings={"RandomWallpaper": "1", "WallpaperStyle": "2", "SlideshowDelay": "1"})
        self.wait_until(lambda: self.root_pixmap() is not None, "no wallpaper at the start", timeout=15)
        first = self.root_pixmap()
        time.sleep(3)  # more steps: the wallpaper stays
        self.assertEqual(self.root_pixmap(), first)
        self.x.run("xdotool", "key", "Escape")
        self.assertEqual(app.wait_exit(10), 0)
        # Stretched: a photo colour reaches the corner of the screen.
        corner = self.x.pixel(5, 5)
        self.assertTrue(any(close_to(corner, c) for _, c in COLOURS[:3]), corner)

    def test_on_mate_w_goes_through_its_settings_schema(self):
        log = os.path.join(self.x.env.get("TMPDIR", "/tmp"), f"kivro-gsettings-{os.getpid()}.log")
        self.addCleanup(lambda: os.path.exists(log) and os.remove(log))
        env = {"XDG_CURRENT_DESKTOP": "MATE", "PATH": TOOLS + ":" + os.environ["PATH"], "KIVRO_FAKE_LOG": log,
               "KIVRO_FAKE_STATE": log + ".state"}
        self.addCleanup(lambda: os.path.exists(log + ".state") and os.remove(log + ".state"))
        home, app = self.start(settings={"SlideshowDelay": "30"}, extra_env=env)

        def calls():
            if not os.path.exists(log):
                return []
            with open(log) as f:
                return f.read().splitlines()

        self.wait_for_colour(RED)
        self.x.run("xdotool", "key", "w")
        wallpaper = os.path.join(home.dir, ".local", "share", "Tolvan", "Kivro", "KivroWP.bmp")
        expected = f"gsettings set org.mate.background picture-filename '{wallpaper}'"
        self.wait_until(lambda: expected in calls(), "no call to gsettings")
        self.assertIn("gsettings set org.mate.background picture-options centered", calls())
        self.assertIsNone(self.root_pixmap(), "the root window was changed under a desktop")


if __name__ == "__main__":
    unittest.main()
