"""The program as a display module of the X11 screen-saver daemons: a real xscreensaver starts it
after its idle timeout and ends it; "-window-id" plays into a window of another program."""

import os
import pwd
import signal
import subprocess
import time
import unittest

from harness import COLOURS, E2ETest, Home, KIVRO, TestWindow, close_to, have

RED = COLOURS[0][1]
TEST_USER = "kivro-e2e"


def unprivileged_user():
    """The account xscreensaver runs under (it refuses root); made when the tests run as root."""
    if os.getuid() != 0:
        return pwd.getpwuid(os.getuid())
    try:
        return pwd.getpwnam(TEST_USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", TEST_USER],
                       check=True, capture_output=True)
        return pwd.getpwnam(TEST_USER)


def hand_over(path, user):
    for root, dirs, files in os.walk(path):
        for name in [root] + [os.path.join(root, n) for n in dirs + files]:
            os.chown(name, user.pw_uid, user.pw_gid)


class XScreenSaverModule(E2ETest):
    def setUp(self):
        super().setUp()
        for tool in ("xscreensaver", "xscreensaver-command"):
            if not have(tool):
                self.skipTest(f"{tool} missing")
        if os.getuid() == 0 and not have("runuser"):
            self.skipTest("runuser missing")
        self.user = unprivileged_user()
        self.daemon = None

    def tearDown(self):
        if self.daemon and self.daemon.poll() is None:
            os.killpg(self.daemon.pid, signal.SIGTERM)
            try:
                self.daemon.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.daemon.pid, signal.SIGKILL)
                self.daemon.wait()
        super().tearDown()

    def as_user(self, home, *command):
        env = home.env({"DISPLAY": self.x.display, "PATH": "/usr/bin:/bin"})
        prefix = ["runuser", "-u", self.user.pw_name, "--"] if os.getuid() == 0 else []
        return prefix + ["env", "-i"] + [f"{k}={v}" for k, v in env.items()] + list(command)

    def our_processes(self):
        out = subprocess.run(["pgrep", "-u", str(self.user.pw_uid), "-x", "kivro"], capture_output=True,
                             text=True).stdout
        return [int(p) for p in out.split()]

    def test_daemon_starts_us_after_its_timeout_and_deactivation_ends_us(self):
        home = Home(3)
        self.homes.append(home)
        with open(os.path.join(home.dir, ".xscreensaver"), "w") as f:
            f.write("timeout:\t0:00:05\ncycle:\t0:00:00\nlock:\tFalse\nfade:\tFalse\nunfade:\tFalse\n"
                    "splash:\tFalse\ndpmsEnabled:\tFalse\nmode:\tone\nselected:\t0\n"
                    f"programs:\t\"Kivro\" {KIVRO} -root \\n\n")
        # The build tree and the pictures must be readable by the daemon's user.
        os.chmod(home.dir, 0o755)
        hand_over(home.dir, self.user)
        self.x.run("xdotool", "mousemove", "500", "400")
        started = time.time()
        self.daemon = subprocess.Popen(self.as_user(home, "xscreensaver", "-no-splash", "-verbose"),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       start_new_session=True)
        self.assertNotEqual(self.x.pixel(960, 540), RED)
        self.wait_for_colour(RED, timeout=30)
        self.assertGreaterEqual(time.time() - started, 4.5, "blanked before the daemon's timeout")
        pids = self.our_processes()
        self.assertEqual(len(pids), 1, "one module on one screen")
        with open(f"/proc/{pids[0]}/environ", "rb") as f:
            environment = dict(v.split(b"=", 1) for v in f.read().split(b"\0") if b"=" in v)
        daemon_window = int(environment[b"XSCREENSAVER_WINDOW"], 0)
        # No window of our own: the photos are in the daemon's window.
        ours = self.x.find_window("Frmscreensaver", timeout=2)
        self.assertIsNotNone(ours)
        self.assertEqual(int(self.x.parent_of(ours), 16), daemon_window)

        subprocess.run(self.as_user(home, "xscreensaver-command", "-deactivate"), capture_output=True,
                       timeout=30)
        self.wait_until(lambda: not self.our_processes(), "our module still runs after deactivation",
                        timeout=10)
        self.wait_until(lambda: not close_to(self.x.pixel(960, 540), RED), "the photo stayed on screen")
        self.assertIsNotNone(home.read_value("FilePosition"), "the session did not end cleanly")


class WindowIdModule(E2ETest):
    def test_plays_inside_the_given_window_and_ends_on_sigterm(self):
        window = TestWindow(self.x.display, 200, 100, 800, 600, background=0x808080)
        try:
            home, app = self.start(settings={"ImageStretch": "1"}, args=("-window-id", hex(window.id)))
            self.wait_for_colour(RED, x=600, y=400)
            ours = app.window()
            self.assertEqual(int(self.x.parent_of(ours), 16), window.id)
            # Only the window is ours: the screen around it stays as it was.
            self.assertTrue(close_to(self.x.pixel(100, 50), (0, 0, 0)))
            # It follows the window's size: the photos, stretched, fill the larger window.
            window.resize(1200, 900)
            self.wait_until(lambda: any(close_to(self.x.pixel(1350, 950), c) for _, c in COLOURS[:3]),
                            "the slideshow did not grow with its window")
            # It takes no input: a key or a click in it changes nothing.
            self.x.run("xdotool", "mousemove", "600", "400", "click", "1", "key", "Escape")
            time.sleep(1)
            self.assertTrue(app.alive())
            app.proc.send_signal(signal.SIGTERM)
            self.assertEqual(app.wait_exit(5), 0)
            self.assertIsNotNone(home.read_value("FilePosition"))
        finally:
            window.destroy()

    def test_ends_when_its_window_is_destroyed(self):
        window = TestWindow(self.x.display, 0, 0, 640, 480)
        home, app = self.start(args=("--window-id", str(window.id)))
        self.wait_for_colour(RED, x=320, y=240)
        window.destroy()
        self.assertEqual(app.wait_exit(5), 0)

    def test_a_window_that_does_not_exist_ends_the_run(self):
        home, app = self.start(args=("-window-id", "0x7fffff0"))
        self.assertEqual(app.wait_exit(10), 1)


if __name__ == "__main__":
    unittest.main()
