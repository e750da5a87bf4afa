"""The Files page in the thumbnail view on a folder of real photographs and one video: the cells
show the pictures, the disk cache and its index "~cche.idx" are written, and a second start shows
the same cells from the cache alone (the files no longer decode)."""

import glob
import hashlib
import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import E2ETest, Kivro  # noqa: E402
import accessibility  # noqa: E402

PHOTOS = "/usr/share/backgrounds/mate/nature"
VIDEO = os.path.join(os.path.dirname(__file__), "..", "data", "video-red-then-green.avi")
SHOTS = os.environ.get("KIVRO_SHOTS", "/tmp")


def glib_uri(path):
    from gi.repository import GLib
    return GLib.filename_to_uri(path, None)


class ThumbnailView(E2ETest):
    accessible = True

    def setUp(self):
        super().setUp()
        self.photos = sorted(glob.glob(os.path.join(PHOTOS, "*.jpg")))[:7]
        if len(self.photos) < 4:
            self.skipTest("the desktop's sample photographs (mate-backgrounds) are missing")

    def open_files_page(self, app):
        self.assertIsNotNone(app.window(name="Kivro"), "the configuration window did not open")
        ui = accessibility.application("Kivro")
        ui.find("list item", "Files").press()
        for node in ui.walk():
            if node.name == "Thumbnails":
                try:
                    if node.showing():
                        return node
                except Exception:
                    pass
        self.fail("no thumbnail grid shown on the Files page")

    def grid_crop(self, grid, path):
        from gi.repository import Atspi
        box = grid.node.get_extents(Atspi.CoordType.SCREEN)
        shot = self.x.screenshot(path)
        crop = path.replace(".png", "-grid.png")
        subprocess.run(["convert", shot, "-crop", f"{box.width - 20}x{box.height}+{box.x}+{box.y}", "+repage", crop],
                       check=True)
        return crop

    def colours(self, crop):
        out = subprocess.run(["identify", "-format", "%k", crop], capture_output=True, text=True).stdout
        return int(out.strip())

    def green_pixels(self, crop):
        # The video's still: a frame from a tenth into the clip, which is pure green there.
        out = subprocess.run(["convert", crop, "-fx", "(g>0.85 && r<0.2 && b<0.2) ? 1 : 0", "-format",
                              "%[fx:mean*w*h]", "info:"], capture_output=True, text=True).stdout
        return float(out.strip() or 0)

    def same_pixels(self, a, b):
        # The first start shows the pictures as made, the second their JPEG copies.
        out = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", a, b, "null:"], capture_output=True,
                             text=True).stderr
        size = subprocess.run(["identify", "-format", "%[fx:w*h]", a], capture_output=True, text=True).stdout
        return 1.0 - float(out.split()[0]) / float(size)

    def test_cells_show_pictures_and_a_second_start_needs_no_decoding(self):
        settings = {"FileDisplayMode": "3", "ThumbnailWidth": "100", "ThumbnailHeight": "90"}
        home, app = self.start(count=0, settings=settings, args=())
        sources = []
        for photo in self.photos:
            sources.append(shutil.copy(photo, home.pictures))
        sources.append(shutil.copy(VIDEO, home.pictures))
        # The desktop's shared cache exists: our thumbnails go there too.
        os.makedirs(os.path.join(home.dir, ".cache", "thumbnails"))
        app.stop()
        app = Kivro(self.x, home)
        self.apps.append(app)
        grid = self.open_files_page(app)

        cache = os.path.join(home.dir, ".cache", "Tolvan", "Common", "Cache")
        self.wait_until(lambda: len(glob.glob(os.path.join(cache, "~x*"))) == len(sources),
                        f"the disk cache did not fill: {sorted(os.listdir(cache)) if os.path.isdir(cache) else []}",
                        timeout=30)
        time.sleep(1)  # the last cells are drawn
        first = self.grid_crop(grid, os.path.join(SHOTS, "kivro-thumbnails-first.png"))
        self.assertGreater(self.colours(first), 3000, "the cells show no photographs")
        self.assertGreater(self.green_pixels(first), 3000, "the video's cell shows no still")

        for source in sources:
            uri = glib_uri(source)
            thumb = os.path.join(home.dir, ".cache", "thumbnails", "normal",
                                 hashlib.md5(uri.encode()).hexdigest() + ".png")
            self.assertTrue(os.path.exists(thumb), f"no shared thumbnail for {source}")

        ui = accessibility.application("Kivro")
        ui.find("push button", "Cancel").press()
        self.assertEqual(app.wait_exit(15), 0)
        with open(os.path.join(cache, "~cche.idx"), encoding="utf-8", newline="") as f:
            lines = f.read().split("\r\n")
        self.assertEqual(sorted(line for line in lines if line), sorted(s.upper() for s in sources))

        # The files no longer decode, but keep their dates: only the cache can show them now.
        shutil.rmtree(os.path.join(home.dir, ".cache", "thumbnails"))
        for source in sources:
            st = os.stat(source)
            with open(source, "wb") as f:
                f.write(b"no longer a picture")
            os.utime(source, ns=(st.st_atime_ns, st.st_mtime_ns))
        app = Kivro(self.x, home)
        self.apps.append(app)
        grid = self.open_files_page(app)
        time.sleep(2)
        second = self.grid_crop(grid, os.path.join(SHOTS, "kivro-thumbnails-second.png"))
        self.assertGreater(self.same_pixels(first, second), 0.97, "the second start shows other cells")
        self.assertGreater(self.green_pixels(second), 3000)


    def test_a_right_click_opens_the_grids_menu_whose_select_all_selects_every_cell(self):
        settings = {"FileDisplayMode": "3", "ThumbnailWidth": "100", "ThumbnailHeight": "90"}
        home, app = self.start(count=0, settings=settings, args=())
        for photo in self.photos[:4]:
            shutil.copy(photo, home.pictures)
        app.stop()
        app = Kivro(self.x, home)
        self.apps.append(app)
        grid = self.open_files_page(app)
        from gi.repository import Atspi
        box = grid.node.get_extents(Atspi.CoordType.SCREEN)
        # The padding of the second cell (cells of 118 pixels at this thumbnail size): the grid's
        # colour while only the first cell is selected, the selection's once all are.
        first, second = (box.x + 3, box.y + 3), (box.x + 118 + 3, box.y + 3)
        time.sleep(1)
        selected, before = self.x.pixel(*first), self.x.pixel(*second)
        self.assertNotEqual(selected, before)
        self.x.run("xdotool", "mousemove", str(box.x + 40), str(box.y + 40), "click", "3")
        time.sleep(1)
        self.x.screenshot(os.path.join(SHOTS, "kivro-grid-menu.png"))
        # The menu's first item is "Select All" (the menu is not in the accessibility tree).
        self.x.run("xdotool", "key", "Down", "Return")
        self.wait_until(lambda: self.x.pixel(*second) == selected,
                        f"the second cell does not show the selection {selected} after Select All", timeout=5)
        self.assertTrue(app.alive())


if __name__ == "__main__":
    unittest.main(verbosity=2)
