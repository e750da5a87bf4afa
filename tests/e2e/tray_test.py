"""The tray launcher as the configuration window registers it, and its start of the screen saver on
an idle session, under Xvfb with a private session bus."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import E2ETest, Home, Kivro, have  # noqa: E402
import accessibility  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def launcher_path():
    return os.path.join(os.path.dirname(os.environ.get("KIVRO_BIN", "")), "kvlaunch")


class Tray(E2ETest):
    accessible = True

    def setUp(self):
        super().setUp()
        if not os.path.exists(launcher_path()):
            self.skipTest("kvlaunch not built")

    def set_tray_box(self, home, checked):
        app = Kivro(self.x, home)
        self.apps.append(app)
        self.assertIsNotNone(app.window(name="Kivro"))
        ui = accessibility.application("Kivro")
        ui.find("list item", "Other").press()
        box = ui.find("check box", "Show Kivro icon in system tray")
        if box.checked() != checked:
            box.press()
        ui.find("push button", "OK").press()
        code = app.wait_exit(20)
        if code is None:
            alerts = [n.name for n in ui.walk() if n.role in ("alert", "label") and n.showing()]
            self.fail(f"the window stayed open; showing: {alerts}")
        self.assertEqual(code, 0)

    def test_the_tray_box_registers_and_starts_the_launcher_and_unchecking_ends_it(self):
        home = Home(2)
        self.homes.append(home)
        entry = os.path.join(home.dir, ".config", "autostart", "KivroTray.desktop")
        socket = os.path.join(home.dir, "runtime", "KivroTray.socket")
        self.set_tray_box(home, True)
        with open(entry) as f:
            self.assertIn('Exec="%s"' % os.path.realpath(launcher_path()), f.read())
        self.wait_until(lambda: os.path.exists(socket), "the launcher was not started", timeout=10)

        self.set_tray_box(home, False)
        self.assertFalse(os.path.exists(entry))
        self.wait_until(lambda: not os.path.exists(socket), "the launcher did not end", timeout=10)

    def test_the_launcher_waits_while_the_desktop_inhibits_idleness(self):
        if not have("xset"):
            self.skipTest("xset missing")
        home = Home(1)
        self.homes.append(home)
        mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--template",
                                 os.path.join(HERE, "..", "data", "dbus", "session_manager.py")],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(mock.wait)
        self.addCleanup(mock.terminate)

        def inhibit(on):
            return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.gnome.SessionManager",
                                   "/org/gnome/SessionManager", "org.gnome.SessionManager.SetIdleInhibited",
                                   f"boolean:{'true' if on else 'false'}"], capture_output=True).returncode == 0
        self.wait_until(lambda: inhibit(True), "the session manager did not come up", timeout=10)
        self.x.run("xset", "s", "5")
        self.x.run("xdotool", "mousemove", "500", "400")
        env = home.env(self.x.env)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.x.app_env["DBUS_SESSION_BUS_ADDRESS"]  # where inhibitors are
        tray = subprocess.Popen([launcher_path()], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(tray.wait)
        self.addCleanup(tray.kill)

        def saver_shown():
            return self.x.run("xdotool", "search", "--onlyvisible", "--name", "Frmscreensaver").stdout.strip()
        time.sleep(9)  # idle well past the timeout, but inhibited
        self.assertFalse(saver_shown(), "the screen saver started although the desktop inhibits it")
        self.assertTrue(inhibit(False))
        self.wait_until(saver_shown, "the screen saver did not start once the inhibition ended", timeout=10)
        self.x.run("xdotool", "mousemove", "600", "500")  # input ends the started session


if __name__ == "__main__":
    unittest.main(verbosity=2)
