"""The configuration window under Xvfb, driven through the accessibility interface as a screen
reader would, against a real settings file."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import E2ETest  # noqa: E402
import accessibility  # noqa: E402

MODES = ("Full Screen Display", "Multiple Photo Display", "Photo Pile Effect", "Memory Wall Effect")


class ConfigurationWindow(E2ETest):
    accessible = True

    def open(self, count=3, settings=None):
        home, app = self.start(count=count, settings=settings, args=())
        self.assertIsNotNone(app.window(name="Kivro"), "the configuration window did not open")
        return home, app, accessibility.application("Kivro")

    def registry(self, home):
        with open(home.registry_path(), "rb") as f:
            return f.read()

    def page(self, ui, name):
        ui.find("list item", name).press()
        self.wait_page(ui, name)
        return ui.find("filler", name)

    def wait_page(self, ui, name):
        def shown():
            try:
                return ui.find("filler", name, timeout=0.2).showing()
            except AssertionError:
                return False
        self.wait_until(shown, f"the {name} page is not shown")

    def test_cancel_writes_nothing_and_ok_writes_the_changes(self):
        home, app, ui = self.open()
        time.sleep(0.5)
        before = self.registry(home)
        page = self.page(ui, "Display")
        page.find("check box", "Multiple Photo Display").press()
        ui.find("push button", "Cancel").press()
        self.assertEqual(app.wait_exit(10), 0)
        self.assertEqual(self.registry(home), before, "Cancel changed the settings file")

        app = self.start_again(home)
        ui = accessibility.application("Kivro")
        self.assertFalse(self.page(ui, "Display").find("check box", "Multiple Photo Display").checked())
        self.page(ui, "Display").find("check box", "Photo Pile Effect").press()
        ui.find("push button", "OK").press()
        self.assertEqual(app.wait_exit(10), 0)
        self.assertEqual(home.read_value("SlideshowMode"), "1010")

    def test_the_close_box_saves(self):
        wm = self.x.window_manager()
        self.addCleanup(wm.wait)
        self.addCleanup(wm.terminate)
        home, app, ui = self.open()
        self.page(ui, "Display").find("check box", "Memory Wall Effect").press()
        wid = app.window(name="Kivro")
        self.x.run("xdotool", "windowactivate", "--sync", wid)
        self.x.run("xdotool", "key", "alt+F4")
        self.assertEqual(app.wait_exit(10), 0)
        self.assertEqual(home.read_value("SlideshowMode"), "1001")

    def test_ok_stays_open_on_the_page_that_needs_attention(self):
        home, app, ui = self.open(count=0)
        display = self.page(ui, "Display")
        for mode in MODES:
            box = display.find("check box", mode)
            if box.checked():
                box.press()
        ui.find("push button", "OK").press()
        box = ui.find("alert", timeout=5)
        self.assertIn("There are no files in the selected folder", " ".join(n.name for n in box.walk()))
        box.find("push button", "OK").press()
        self.wait_page(ui, "Files")
        self.assertTrue(app.alive())

        # Files now, but no display mode.
        self.x.run("convert", "-size", "64x48", "xc:red", os.path.join(home.pictures, "red.jpg"))
        files = ui.find("filler", "Files")
        folder = files.find("text", "Folder")
        folder.set_text(home.pictures + "/")
        ui.find("push button", "OK").press()
        box = ui.find("alert", timeout=5)
        self.assertIn("You have not selected any display modes for your slideshow.",
                      " ".join(n.name for n in box.walk()))
        box.find("push button", "OK").press()
        self.wait_page(ui, "Display")
        self.assertTrue(app.alive())
        self.assertNotEqual(home.read_value("SlideshowMode"), "0000")

    def choose(self, ui, combo, keys):
        """Opens a list with a click and picks an item with the keyboard, as a person would."""
        combo.click(self.x)
        time.sleep(0.3)
        for key in keys + ["Return"]:
            self.x.run("xdotool", "key", key)
        time.sleep(0.2)

    def atspi(self):
        from gi.repository import Atspi
        return Atspi

    def test_other_page_values_are_stored_and_shown_again(self):
        home, app, ui = self.open(settings={"DefaultVideoZoom": "100", "LaunchBigMMSize": "35"})
        wid = app.window(name="Kivro")
        self.x.run("xdotool", "windowactivate", "--sync", wid)
        other = self.page(ui, "Other")
        self.choose(ui, other.find_labelled("combo box", "Default Video Size:"), ["Home"])
        skip = other.find("check box", "Skip playback of videos larger than")
        self.assertTrue(skip.checked())
        size = other.find("spin button", "Skip playback of videos larger than")
        skip.press()
        self.wait_until(lambda: not skip.checked(), "the box stayed checked")
        self.assertEqual(size.value(), 35)  # the number is kept for the next time the box is checked
        delay = other.find("slider", "Show each photo for:")
        delay_text = other.find("text", "Show each photo for:")
        for position, text in ((11, "15 sec"), (12, "20 sec"), (20, "60 sec"), (3, "3 sec")):
            delay.set_value(position)
            self.wait_until(lambda: delay_text.text() == text, f"position {position}: {delay_text.text()!r}")
        ui.find("push button", "OK").press()
        self.assertEqual(app.wait_exit(10), 0)
        self.assertEqual(home.read_value("DefaultVideoZoom"), "50")
        self.assertEqual(home.read_value("LaunchBigMMSize"), "0")
        self.assertEqual(home.read_value("SlideshowDelay"), "3")

        self.start_again(home)
        ui = accessibility.application("Kivro")
        other = self.page(ui, "Other")
        # On Linux a list's own name is the item it shows.
        self.assertEqual(other.find_labelled("combo box", "Default Video Size:").name, "Half Size")
        self.assertFalse(other.find("check box", "Skip playback of videos larger than").checked())

    def test_a_caption_chosen_here_shows_in_the_next_session(self):
        home, app, ui = self.open(count=1, settings={"SSTopTextDisplayText": "0", "SSTopTextFontColor": "clYellow",
                                                     "SSTopTextFontSize": "20"})
        wid = app.window(name="Kivro")
        self.x.run("xdotool", "windowactivate", "--sync", wid)
        other = self.page(ui, "Other")
        self.choose(ui, other.find_labelled("combo box", "Display:"), ["Down"])  # "Filename"
        ui.find("push button", "OK").press()
        self.assertEqual(app.wait_exit(10), 0)
        self.assertEqual(home.read_value("SSTopTextDisplayText"), "1")
        from harness import Kivro
        session = Kivro(self.x, home, "/s")
        self.apps.append(session)
        self.assertIsNotNone(session.window())
        self.wait_for_colour((255, 0, 0))
        top = self.x.run("import", "-window", "root", "-crop", "1920x80+0+0", "-depth", "8", "txt:-").stdout
        self.assertIn("#FFFF00", top.upper())  # the yellow file name in the top band

    def test_change_wallpaper_now_sets_the_desktop_picture(self):
        home, app, ui = self.open(count=1)
        other = self.page(ui, "Other")
        button = other.find("push button", "Change Wallpaper Now")
        self.assertFalse(button.enabled())  # only with the random wallpaper box
        other.find("check box", "Set random desktop wallpaper when screen saver starts").press()
        self.wait_until(button.enabled, "the button stayed disabled")
        self.choose(ui, other.find_labelled("combo box", "Wallpaper Style:"), ["End"])  # "Stretch"
        button.press()

        def root_pixmap():
            out = self.x.run("xprop", "-root", "_XROOTPMAP_ID").stdout
            return "#" in out
        self.wait_until(root_pixmap, "no desktop picture was set", timeout=10)
        # Stretched over the whole bare X screen: the red photo is in a corner too.
        self.wait_until(lambda: self.x.pixel(5, 5)[0] > 200 and self.x.pixel(5, 5)[1] < 60,
                        f"the corner shows {self.x.pixel(5, 5)}")
        self.assertTrue(app.alive())

    def start_again(self, home):
        from harness import Kivro
        app = Kivro(self.x, home)
        self.apps.append(app)
        self.assertIsNotNone(app.window(name="Kivro"))
        return app


if __name__ == "__main__":
    unittest.main(verbosity=2)
