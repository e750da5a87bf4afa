"""Favorites List files and the desktop: a program that is not installed registers ".fvt" for the
user on its first run, and a list handed over as the file manager does becomes the current list."""

import os
import subprocess
import time
import unittest

from harness import E2ETest, Home, KIVRO, Kivro, have


class FileType(E2ETest):
    def registration_env(self, home):
        return {"XDG_DATA_HOME": os.path.join(home.dir, ".local", "share"), "XDG_DATA_DIRS": "/usr/share"}

    def test_the_first_run_registers_the_list_type_for_the_user(self):
        if os.path.exists("/usr/share/mime/packages/kivro.xml"):
            self.skipTest("the package is installed on this machine")
        for tool in ("update-mime-database", "update-desktop-database", "gio", "desktop-file-validate"):
            if not have(tool):
                self.skipTest(f"{tool} missing")
        home, app = self.start(args=("/c",))
        data = os.path.join(home.dir, ".local", "share")
        entry = os.path.join(data, "applications", "kivro.desktop")
        self.wait_until(lambda: os.path.exists(os.path.join(data, "mime", "mime.cache")),
                        "no MIME cache for the user", timeout=20)
        self.wait_until(lambda: os.path.exists(os.path.join(data, "applications", "mimeinfo.cache")),
                        "no desktop entry cache for the user", timeout=20)
        with open(entry, encoding="utf-8") as f:
            lines = f.read().splitlines()
        self.assertIn(f'Exec="{os.path.realpath(KIVRO)}" /c %f', lines)
        self.assertIn("MimeType=application/x-kivro-favorites;", lines)
        check = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertNotIn("error", check.stdout + check.stderr)

        env = dict(os.environ, **self.registration_env(home))
        listing = os.path.join(home.dir, "Holiday.fvt")
        with open(listing, "w", newline="") as f:
            f.write(home.files[0] + "\r\n")
        kind = subprocess.run(["gio", "info", "-a", "standard::content-type", listing], env=env,
                              capture_output=True, text=True).stdout
        self.assertIn("application/x-kivro-favorites", kind)
        default = subprocess.run(["gio", "mime", "application/x-kivro-favorites"], env=env,
                                 capture_output=True, text=True).stdout
        self.assertIn("kivro.desktop", default)

    def test_a_list_given_to_the_configuration_window_becomes_the_current_list(self):
        home = Home(2)
        self.homes.append(home)
        listing = os.path.join(home.pictures, "Holiday List.fvt")
        with open(listing, "w", newline="") as f:
            f.write("".join(p + "\r\n" for p in home.files))
        app = Kivro(self.x, home, "/c", listing)
        self.apps.append(app)
        self.assertIsNotNone(app.window(name="Kivro", timeout=15))
        time.sleep(1)
        app.stop()
        with open(os.path.join(home.dir, ".local", "share", "Tolvan", "Kivro", "bkmklist.dat")) as f:
            known = f.read().splitlines()
        self.assertEqual(known[0], listing)


if __name__ == "__main__":
    unittest.main()
