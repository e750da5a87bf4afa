"""The real screen saver under Xvfb, driven with real X input."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import COLOURS, E2ETest, Home, close_to, have  # noqa: E402
import accessibility  # noqa: E402

RED, GREEN, BLUE = COLOURS[0][1], COLOURS[1][1], COLOURS[2][1]
LIME = GREEN
TEAL = (0, 128, 128)


def light(rgb):
    return rgb is not None and all(v > 200 for v in rgb)


class Session(E2ETest):
    def started(self, settings=None, count=3, delay_settle=0.6):
        home, app = self.start(count=count, settings=settings)
        if app.window() is None:
            self.fail("the screen-saver window did not appear: " + app.stop())
        time.sleep(delay_settle)
        return home, app

    def test_mouse_moves_past_the_sensitivity_end_the_session(self):
        home, app = self.start(settings={"Sensitivity": "5"})
        self.assertIsNotNone(app.window())
        self.wait_for_colour(RED)
        self.x.run("xdotool", "mousemove", "505", "400")  # exactly the sensitivity: stays
        self.x.run("xdotool", "mousemove", "500", "440")  # vertical allowance adds the toolbar's 35
        time.sleep(0.5)
        self.assertTrue(app.alive())
        self.x.run("xdotool", "mousemove", "506", "400")  # one more pixel ends it
        self.assertEqual(app.wait_exit(), 0)

    def test_vertical_move_past_the_toolbar_allowance_ends(self):
        home, app = self.start(settings={"Sensitivity": "5"})
        self.assertIsNotNone(app.window())
        self.wait_for_colour(RED)
        self.x.run("xdotool", "mousemove", "500", "441")
        self.assertEqual(app.wait_exit(), 0)

    def test_a_key_ends_and_arrows_step(self):
        home, app = self.started()
        self.wait_for_colour(RED)
        self.x.run("xdotool", "key", "Right")
        self.wait_for_colour(GREEN)
        self.x.run("xdotool", "key", "Left")
        self.wait_for_colour(RED)
        self.assertTrue(app.alive())
        self.x.run("xdotool", "key", "space")
        self.assertEqual(app.wait_exit(), 0)

    def test_slideshow_steps_by_itself(self):
        home, app = self.started(settings={"SlideshowDelay": "3"})
        self.wait_for_colour(RED)
        self.wait_for_colour(GREEN, timeout=10)
        self.wait_for_colour(BLUE, timeout=10)

    def test_pictures_change_through_a_transition(self):
        # A left-to-right wipe of 3 s: half-way both pictures are on screen, one on each side.
        only_wipe_left_to_right = "0000" + "1" + "0" * 244  # effect 5 of 249
        home, app = self.started(settings={"TransEnabled": "-1", "TransDuration": "3000",
                                           "TransSelection": only_wipe_left_to_right, "SlideshowDelay": "0"})
        self.wait_for_colour(RED, x=960, y=540, timeout=10)
        self.wait_for_colour(LIME, x=700, y=540, timeout=10)  # the next picture comes in from the left
        self.assertTrue(close_to(self.x.pixel(1200, 540), RED))  # while the right still shows the old one
        self.wait_for_colour(LIME, x=1200, y=540, timeout=10)

    def test_toolbar_shown_moves_never_end_but_a_click_does(self):
        home, app = self.started(settings={"SSToolButton": "-1"})
        self.wait_for_colour(RED, y=600)
        self.x.run("xdotool", "mousemove", "900", "900")
        time.sleep(0.5)
        self.assertTrue(app.alive())
        self.x.run("xdotool", "click", "1")
        self.assertEqual(app.wait_exit(), 0)

    def test_unusable_data_folder_asks_nothing_and_plays_with_the_default_one(self):
        home, app = self.started(settings={"DataPath": "/dev/null/kivro-data"})  # a file as parent
        self.wait_for_colour(RED)
        shown = self.x.run("xdotool", "search", "--onlyvisible", "--name", "Data Folder").stdout.split()
        self.assertEqual(shown, [])
        self.assertTrue(os.path.isdir(os.path.join(home.dir, ".local/share/Tolvan/Kivro")))
        self.x.run("xdotool", "key", "space")
        self.assertEqual(app.wait_exit(), 0)

    def test_only_esc_cancels(self):
        home, app = self.started(settings={"OnlyEscCanCancelSS": "-1"})
        self.wait_for_colour(RED)
        self.x.run("xdotool", "mousemove", "1500", "900")
        self.x.run("xdotool", "key", "space")
        self.x.run("xdotool", "click", "1")
        time.sleep(0.5)
        self.assertTrue(app.alive())
        self.x.run("xdotool", "key", "Escape")
        self.assertEqual(app.wait_exit(), 0)

    def test_position_is_written_and_the_next_run_resumes_after_it(self):
        home, app = self.started(count=4)
        self.wait_for_colour(RED)
        self.x.run("xdotool", "key", "Right")
        self.wait_for_colour(GREEN)
        self.x.run("xdotool", "key", "Escape")
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(home.read_value("FilePosition"), "2")

        from harness import Kivro
        again = Kivro(self.x, home, "/s")
        self.apps.append(again)
        self.assertIsNotNone(again.window())
        self.wait_for_colour(BLUE)  # the file after the one shown last

    def test_terminate_signal_closes_normally(self):
        home, app = self.started(count=3)
        self.wait_for_colour(RED)
        app.stop()
        self.assertEqual(app.proc.returncode, 0)
        self.assertEqual(home.read_value("FilePosition"), "1")

    def test_second_instance_ends_silently(self):
        home, app = self.started()
        from harness import Kivro
        second = Kivro(self.x, home, "/s")
        self.apps.append(second)
        self.assertEqual(second.wait_exit(5), 0)
        self.assertTrue(app.alive())

    def test_keys_belong_to_the_open_menu(self):
        home, app = self.started(settings={"SlideshowDelay": "30"})
        self.wait_for_colour(RED)
        menu = (520, 415)  # the menu opens at the pointer (500, 400), down and to the right
        self.assertFalse(light(self.x.pixel(*menu)))
        self.x.run("xdotool", "click", "3")
        self.wait_until(lambda: light(self.x.pixel(*menu)), "the menu did not open")
        self.x.run("xdotool", "key", "Down")  # moves the menu's highlight
        time.sleep(1)
        self.assertTrue(close_to(self.x.pixel(960, 540), RED), "Down stepped the slideshow")
        self.x.run("xdotool", "key", "Escape")  # closes the menu only
        self.wait_until(lambda: not app.alive() or not light(self.x.pixel(*menu)), "the menu stayed open")
        time.sleep(0.5)
        self.assertTrue(app.alive(), "Esc in the menu ended the session")
        self.assertTrue(close_to(self.x.pixel(960, 540), RED))
        self.x.run("xdotool", "key", "space")
        self.assertEqual(app.wait_exit(), 0)

    def test_no_files_shows_the_warning_until_input(self):
        home, app = self.started(count=0)
        time.sleep(0.5)
        # The red warning text sits from 40 % of the window's height down.
        out = self.x.run("import", "-window", "root", "-crop", "1920x160+0+420", "-depth", "8", "txt:-").stdout
        self.assertRegex(out.upper(), r"#(F[0-9A-F]|E[0-9A-F])0000")
        self.x.run("xdotool", "key", "space")
        self.assertEqual(app.wait_exit(), 0)


class Password(E2ETest):
    def test_a_cancelled_password_keeps_the_session_playing(self):
        home, app = self.start(count=2)
        with open(home.registry_path(), "a", encoding="utf-8", newline="") as f:
            f.write("[Control Panel\\Desktop]\r\nScreenSaveUsePassword=1\r\n")
        app.stop()
        from harness import Kivro
        app = Kivro(self.x, home, "/s")
        self.apps.append(app)
        self.assertIsNotNone(app.window())
        self.wait_for_colour(RED)
        self.assertFalse(self.x.cursor_visible())  # the session hides the pointer
        self.x.run("xdotool", "key", "space")
        self.assertIsNotNone(app.window(name="Kivro", timeout=5))  # the password prompt
        time.sleep(0.3)
        self.assertTrue(self.x.cursor_visible(), "the pointer is blank at the password prompt")
        self.x.run("xdotool", "key", "Escape")  # cancel the prompt
        time.sleep(0.5)
        self.assertTrue(self.x.cursor_visible(), "the pointer is blank at the message")
        self.x.run("xdotool", "key", "Return")  # "The supplied password was incorrect!"
        time.sleep(1)
        self.assertTrue(app.alive())
        self.assertIsNone(home.read_value("FilePosition"))  # the window never closed
        self.wait_until(lambda: not self.x.cursor_visible(), "the pointer stays shown after the prompt")


class Arguments(E2ETest):
    def test_uninstall_removes_the_tray_launcher_and_ends(self):
        home, app = self.start(count=1, args=("/UNINSTALL",))
        autostart = os.path.join(home.dir, ".config", "autostart")
        self.assertEqual(app.wait_exit(10), 0)
        os.makedirs(autostart, exist_ok=True)
        entry = os.path.join(autostart, "KivroTray.desktop")
        with open(entry, "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Kivro\nExec=kvlaunch\n")
        from harness import Kivro
        again = Kivro(self.x, home, "/uninstall")
        self.apps.append(again)
        self.assertEqual(again.wait_exit(10), 0)
        self.assertFalse(os.path.exists(entry))
        self.assertEqual(home.read_value("FilePosition"), None)  # nothing was played

    def test_tray_launcher_starts_the_screen_saver_when_the_session_is_idle(self):
        launcher = os.path.join(os.path.dirname(os.environ.get("KIVRO_BIN", "")), "kvlaunch")
        if not os.path.exists(launcher):
            self.skipTest("kvlaunch not built")
        if not have("xset"):
            self.skipTest("xset missing")
        home = Home(1, None)
        self.homes.append(home)
        self.x.run("xset", "s", "2")
        self.x.run("xdotool", "mousemove", "500", "400")
        tray = subprocess.Popen([launcher], env=home.env(self.x.env), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            def saver_shown():
                return self.x.run("xdotool", "search", "--onlyvisible", "--name", "Frmscreensaver").stdout.strip()
            self.wait_until(saver_shown, "the idle session was not handed to the screen saver", timeout=20)
        finally:
            tray.kill()
            tray.wait()
            self.x.run("xdotool", "mousemove", "600", "500")  # input ends the started session

    def test_uninstall_ends_a_running_tray_launcher(self):
        launcher = os.path.join(os.path.dirname(os.environ.get("KIVRO_BIN", "")), "kvlaunch")
        if not os.path.exists(launcher):
            self.skipTest("kvlaunch not built")
        home = Home(1, None)
        self.homes.append(home)
        tray = subprocess.Popen([launcher], env=home.env(self.x.env), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            socket = os.path.join(home.dir, "runtime", "KivroTray.socket")
            self.wait_until(lambda: os.path.exists(socket), "the launcher does not listen", timeout=10)
            autostart = os.path.join(home.dir, ".config", "autostart")
            os.makedirs(autostart, exist_ok=True)
            with open(os.path.join(autostart, "KivroTray.desktop"), "w") as f:
                f.write("[Desktop Entry]\nType=Application\nName=Kivro\nExec=%s\n" % launcher)
            from harness import Kivro
            app = Kivro(self.x, home, "/UNINSTALL")
            self.apps.append(app)
            self.assertEqual(app.wait_exit(10), 0)
            self.assertEqual(tray.wait(10), 0)
        finally:
            if tray.poll() is None:
                tray.kill()
                tray.wait()


class Captions(E2ETest):
    def test_top_caption_shows_the_file_name(self):
        home, app = self.start(count=1, settings={"SSTopTextDisplayText": "1", "SSTopTextFontColor": "clYellow",
                                                  "SSTopTextFontSize": "20"})
        self.assertIsNotNone(app.window())
        self.wait_for_colour(RED)
        out = self.x.run("import", "-window", "root", "-crop", "1920x80+0+0", "-depth", "8", "txt:-").stdout
        self.assertIn("#FFFF00", out.upper())  # yellow text in the top band
        # A caption band, not a yellow picture: the middle of the screen is still the red photo.
        middle = self.x.run("import", "-window", "root", "-crop", "1920x80+0+500", "-depth", "8", "txt:-").stdout
        self.assertNotIn("#FFFF00", middle.upper())
        self.assertTrue(close_to(self.x.pixel(960, 540), RED))


class ConfigurationWindow(E2ETest):
    def test_preview_steps_with_the_arrow_keys_and_plays_a_slideshow(self):
        home, app = self.start(count=3, args=())
        wid = app.window(name="Kivro")
        self.assertIsNotNone(wid)
        self.x.run("xdotool", "windowfocus", "--sync", wid)
        self.x.run("xdotool", "key", "ctrl+Tab")  # the "Files" page with the preview
        shot = os.path.join(home.dir, "config.png")
        # The preview shows the focused file: find where it is by its colour.
        time.sleep(1)
        self.x.screenshot(shot)
        found = self.find_colour(RED)
        self.assertIsNotNone(found, "the first file is not in the preview")
        px, py = found
        # The keys belong to the preview once it has the focus, as a click gives it.
        self.x.run("xdotool", "mousemove", str(px), str(py), "click", "1")
        self.x.run("xdotool", "key", "Right")
        self.wait_for_colour(GREEN, x=px, y=py)
        self.x.run("xdotool", "key", "End")
        self.wait_for_colour(BLUE, x=px, y=py)
        self.x.run("xdotool", "key", "Home")
        self.wait_for_colour(RED, x=px, y=py)
        self.x.run("xdotool", "key", "s")  # a slideshow in the preview
        self.wait_for_colour(GREEN, x=px, y=py, timeout=12)
        self.x.run("xdotool", "key", "Escape")
        self.assertTrue(app.alive())

    def test_preview_screen_saver_runs_and_ends_again_and_again(self):
        home, app = self.start(count=2, args=())
        wid = app.window(name="Kivro")
        self.assertIsNotNone(wid)
        geo = self.x.run("xdotool", "getwindowgeometry", wid).stdout
        left, top = (int(v) for v in geo.split("Position:")[1].split()[0].split(","))
        height = int(geo.split("Geometry:")[1].split("x")[1])
        for _ in range(2):
            # "Preview Screen Saver" sits at the bottom left of the window (centred on first start).
            self.x.run("xdotool", "mousemove", str(left + 60), str(top + height - 22), "click", "1")
            self.assertIsNotNone(app.window(name="Frmscreensaver", timeout=5))
            time.sleep(0.5)
            self.x.run("xdotool", "key", "space")
            end = time.time() + 5
            while time.time() < end and self.x.run("xdotool", "search", "--onlyvisible", "--name",
                                                   "Frmscreensaver").stdout.strip():
                time.sleep(0.1)
            self.assertEqual(self.x.run("xdotool", "search", "--onlyvisible", "--name",
                                        "Frmscreensaver").stdout.strip(), "")
        self.assertTrue(app.alive())
        self.assertIsNone(home.read_value("FilePosition"))  # a preview keeps no play position

    def find_colour(self, colour):
        """The middle of the largest area of the colour (the preview, not a thumbnail of the file)."""
        shot = self.x.screenshot(os.path.join(self.homes[0].dir, "find.png"))
        out = self.x.run("convert", shot, "-sample", "10%", "-depth", "8", "txt:-").stdout
        hits = set()
        for line in out.splitlines()[1:]:
            xy, rest = line.split(":", 1)
            rgb = tuple(int(float(v)) for v in rest.split("(", 1)[1].split(")", 1)[0].split(",")[:3])
            if close_to(rgb, colour, 10):
                hits.add(tuple(int(v) for v in xy.split(",")))
        if not hits:
            return None
        def neighbours(p):
            return sum((p[0] + dx, p[1] + dy) in hits for dx in range(-5, 6) for dy in range(-5, 6))
        x, y = max(sorted(hits), key=neighbours)
        return x * 10 + 5, y * 10 + 5


class ConfigurationOverSession(E2ETest):
    """The C key opens the configuration window over a session; closing it ends the session."""
    accessible = True

    def open_configuration(self):
        home, app = self.start(settings={"SlideshowDelay": "30"})
        self.assertIsNotNone(app.window())
        self.wait_for_colour(RED)
        self.x.run("xdotool", "key", "c")
        wid = app.window(name="Kivro - Folder")
        self.assertIsNotNone(wid, "the configuration window did not open")
        time.sleep(0.5)
        return home, app, wid

    def preview_button_shown(self, wid):
        # "Preview Screen Saver" sits at the bottom left; its caption is the only dark thing there.
        x, y, w, h = self.window_geometry(wid)
        return self.x.dark_pixels(x + 4, y + h - 40, 150, 34) > 20

    def test_closing_the_window_ends_the_session(self):
        for way, saved in (("Cancel", False), ("Escape", False), ("OK", True)):
            with self.subTest(way):
                home, app, wid = self.open_configuration()
                try:
                    self.assertFalse(self.preview_button_shown(wid), "a second session could be started")
                    x, y, w, h = self.window_geometry(wid)
                    if way == "Escape":
                        self.x.run("xdotool", "key", "Escape")
                    else:
                        accessibility.application("Kivro").find("push button", way).press()
                    self.assertEqual(app.wait_exit(10), 0)
                    self.assertEqual(home.read_value("Sensitivity") is not None, saved)
                finally:
                    app.stop()

    def test_with_a_window_manager_the_window_is_on_top_and_takes_keys(self):
        if not have("openbox"):
            self.skipTest("openbox missing")
        wm = self.x.window_manager()
        self.addCleanup(wm.wait)
        self.addCleanup(wm.terminate)
        for way in ("alt+F4", "Escape"):  # the close box's key, and a key the window handles itself
            with self.subTest(way):
                home, app, wid = self.open_configuration()
                try:
                    self.wait_until(lambda: self.x.active_window() == wid,
                                    "the configuration window is not active")
                    x, y, w, h = self.window_geometry(wid)
                    inside = self.x.pixel(x + w // 2, y + h // 2)
                    self.assertTrue(light(inside), f"the session covers the configuration window: {inside}")
                    self.assertFalse(self.preview_button_shown(wid))
                    self.assertTrue(self.x.cursor_visible())
                    self.x.run("xdotool", "key", way)
                    self.assertEqual(app.wait_exit(10), 0)
                finally:
                    app.stop()


class TwoMonitors(E2ETest):
    monitors = 2

    def test_window_covers_both_monitors(self):
        home, app = self.start(settings={"SlideshowMode": "0100"})
        wid = app.window()
        self.assertIsNotNone(wid)
        geo = self.x.run("xdotool", "getwindowgeometry", wid).stdout
        self.assertIn("1920x1080", geo)

    def test_full_screen_display_shows_the_picture_on_the_primary_monitor(self):
        home, app = self.start(settings={"SlideshowMode": "1000", "BackgroundColour": "clTeal",
                                         "BackgroundColour2": "clBlack"})
        self.assertIsNotNone(app.window())
        self.wait_for_colour(RED, x=480, y=540)
        # The rest of the window, the second monitor whole, shows the window's background.
        for point in ((20, 540), (1440, 540), (980, 10), (1900, 1070)):
            self.assertTrue(close_to(self.x.pixel(*point), TEAL, 8), f"{point}: {self.x.pixel(*point)}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
