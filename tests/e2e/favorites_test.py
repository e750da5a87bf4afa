"""A Favorites List made in the configuration window through the accessibility interface, as a
screen-reader user would: files added with the wizard, reordered, one removed, a description typed;
then the real screen saver plays the list in that order with the description as the caption."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import E2ETest, Kivro, close_to  # noqa: E402
import accessibility  # noqa: E402

RED, LIME, BLUE, MAGENTA = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 0, 255)
# Character order would put "photo 10" and "photo 11" before "photo 2".
PICTURES = [("photo 1.jpg", "red"), ("photo 2.jpg", "lime"), ("photo 10.jpg", "blue"), ("photo 11.jpg", "magenta")]


class FavoritesList(E2ETest):
    accessible = True

    def grid_names(self, files):
        """The file names in the grid, top to bottom."""
        cells = [n for n in files.walk() if n.role == "table cell" and n.name.endswith(".jpg")]
        return [c.name for c in sorted(cells, key=lambda c: c.centre()[1])]

    def wait_names(self, files, expected):
        self.wait_until(lambda: self.grid_names(files) == expected,
                        f"the list shows {self.grid_names(files)}, not {expected}", timeout=10)

    def click_file(self, files, name):
        files.find("table cell", name).click(self.x)
        time.sleep(0.3)

    def press(self, page, name):
        button = page.find("push button", name)
        self.wait_until(button.enabled, f"{name} stays disabled")
        button.press()
        time.sleep(0.4)

    def yellow_on_top(self):
        """Whether the band above the picture holds yellow caption text."""
        raw = subprocess.run(["import", "-window", "root", "-crop", "1920x100+0+0", "-depth", "8", "rgb:-"],
                             env=self.x.env, capture_output=True, timeout=30).stdout
        return any(raw[i] > 200 and raw[i + 1] > 200 and raw[i + 2] < 80 for i in range(0, len(raw) - 2, 3))

    def test_a_list_made_with_the_wizard_plays_in_its_order_with_descriptions(self):
        home, app = self.start(count=0, args=(), settings={
            "SSTopTextDisplayText": "4", "SSTopTextFontColor": "clYellow", "SSTopTextFontSize": "24",
            "SlideshowDelay": "2", "ImageStretch": "0",
            "FileDisplayMode": "0"})  # the list view, whose rows a screen reader reads
        for name, colour in PICTURES:
            subprocess.run(["convert", "-size", "640x480", f"xc:{colour}", os.path.join(home.pictures, name)],
                           check=True)
        wid = app.window(name="Kivro")
        self.assertIsNotNone(wid, "the configuration window did not open")
        ui = accessibility.application("Kivro")
        self.x.run("xdotool", "windowactivate", "--sync", wid)
        ui.find("list item", "Files").press()
        files = ui.find("filler", "Files")
        files.find("radio button", "Play files in a Favorites list:").press()
        files.find("push button", "Add Files", timeout=10)  # the favorites buttons replace the folder's

        self.press(files, "Add Files")
        wizard = ui.find("dialog", "Add Files to Favorites (Step 1 of 3)", timeout=10)
        self.assertTrue(wizard.find("check box", "Also add sub-folders").checked())
        wizard.find("push button", "Next").press()
        ui.find("dialog", "Add Files to Favorites (Step 2 of 3)")
        self.assertTrue(wizard.find("check box", "Images:").checked())
        wizard.find("push button", "Next").press()
        last = ui.find("dialog", "Add Files to Favorites")
        self.assertTrue(last.find("radio button", "Filename").checked())
        self.assertTrue(last.find("check box", "Sort Ascending").checked())
        last.find("push button", "Finish").press()
        self.wait_names(files, ["photo 1.jpg", "photo 2.jpg", "photo 10.jpg", "photo 11.jpg"])

        self.click_file(files, "photo 10.jpg")
        self.press(files, "Promote")
        self.wait_names(files, ["photo 1.jpg", "photo 10.jpg", "photo 2.jpg", "photo 11.jpg"])
        self.click_file(files, "photo 1.jpg")
        self.press(files, "Demote")
        self.wait_names(files, ["photo 10.jpg", "photo 1.jpg", "photo 2.jpg", "photo 11.jpg"])
        self.click_file(files, "photo 11.jpg")
        self.press(files, "Remove")
        self.wait_names(files, ["photo 10.jpg", "photo 1.jpg", "photo 2.jpg"])

        # A description for the red picture, typed into the box and kept on leaving it.
        self.click_file(files, "photo 1.jpg")
        box = files.find("text", "Description:")
        box.click(self.x)
        self.x.run("xdotool", "type", "--delay", "30", "Red sunset")
        self.click_file(files, "photo 2.jpg")
        self.click_file(files, "photo 1.jpg")
        self.wait_until(lambda: box.text() == "Red sunset", f"the box shows {box.text()!r}")

        ui.find("push button", "OK").press()
        self.assertEqual(app.wait_exit(10), 0)
        self.assertEqual(home.read_value("Mode"), "4")
        data = os.path.join(home.dir, ".local/share/Tolvan/Kivro")
        with open(os.path.join(data, "Default.fvt"), "rb") as f:
            expected = "".join(os.path.join(home.pictures, n) + "\r\n" for n in
                               ("photo 10.jpg", "photo 1.jpg", "photo 2.jpg"))
            self.assertEqual(f.read(), expected.encode())
        with open(os.path.join(data, "bkmklist.dat"), "rb") as f:
            self.assertEqual(f.read(), (os.path.join(data, "Default.fvt") + "\r\n").encode())

        session = Kivro(self.x, home, "/s")
        self.apps.append(session)
        self.assertIsNotNone(session.window())
        seen, captioned = [], {}
        end = time.time() + 12
        while time.time() < end and len(seen) < 4:
            pixel = self.x.pixel(960, 540)
            for colour in (BLUE, RED, LIME):
                if close_to(pixel, colour) and (not seen or seen[-1] != colour):
                    seen.append(colour)
                    time.sleep(0.3)
                    captioned[colour] = self.yellow_on_top()
            time.sleep(0.1)
        self.assertGreaterEqual(len(seen), 3, f"the session showed only {seen}")
        order = [BLUE, RED, LIME]
        start = order.index(seen[0])
        self.assertEqual(seen[:3], order[start:] + order[:start], "the list did not play in its order")
        self.assertTrue(captioned[RED], "the description is not the red picture's caption")
        self.assertFalse(captioned[BLUE], "a picture without a description has a caption")


if __name__ == "__main__":
    unittest.main(verbosity=2)
