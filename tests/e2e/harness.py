"""End-to-end harness: a private X server, a private HOME with solid-colour pictures, the real
kivro binary, real input through xdotool, screenshots through ImageMagick's import."""

import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

KIVRO = os.environ.get("KIVRO_BIN", "")

# One colour per picture, so a screenshot tells which file is on screen.
COLOURS = [("red", (255, 0, 0)), ("lime", (0, 255, 0)), ("blue", (0, 0, 255)),
           ("yellow", (255, 255, 0)), ("magenta", (255, 0, 255)), ("cyan", (0, 255, 255))]


def have(tool):
    return shutil.which(tool) is not None


class _CursorImage(ctypes.Structure):
    """XFixesCursorImage."""
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class XServer:
    """Xvfb on a free display number; optionally split into monitors with RandR."""

    def __init__(self, width=1920, height=1080, monitors=1):
        # The server picks a free display number itself and reports it once it is ready, so
        # suites started side by side never race for the same number.
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                                      "-noreset", "-nolisten", "tcp"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as ready:
            number = ready.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.display)
        self.app_env = {}  # what every program started on this server gets besides its home's
        self.env.pop("WAYLAND_DISPLAY", None)
        if monitors == 2:
            half = width // 2
            self.run("xrandr", "--setmonitor", "left", f"{half}/500x{height}/280+0+0", "screen")
            self.run("xrandr", "--setmonitor", "right", f"{half}/500x{height}/280+{half}+0", "none")

    def run(self, *args, check=False):
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True, check=check, timeout=30)

    def screenshot(self, path):
        self.run("import", "-window", "root", path)
        return path

    def pixel(self, x, y):
        out = self.run("import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-").stdout
        # "0,0: (255,0,0)  #FF0000  red"; outside the root, import makes up a transparent white pixel
        for line in out.splitlines():
            if line.startswith("0,0:"):
                if "srgba" in out:
                    raise ValueError(f"({x},{y}) lies outside the screen")
                inner = line.split("(", 1)[1].split(")", 1)[0]
                return tuple(int(float(v)) for v in inner.split(",")[:3])
        return None

    def dark_pixels(self, x, y, width, height, limit=100):
        """How many pixels of the area are dark in every channel (text, for example)."""
        area = self.grab(f"{width}x{height}+{x}+{y}")
        return area.dark_pixels(0, 0, area.width, area.height, limit)

    def grab(self, crop=None):
        """The screen (or an area of it, "WxH+X+Y") at one moment, for several looks that must
        agree in time."""
        area = ["-crop", crop] if crop else []
        return Frame(subprocess.run(["import", "-window", "root", *area, "-depth", "8", "ppm:-"], env=self.env,
                                    capture_output=True, check=True, timeout=30).stdout)

    def cursor_visible(self):
        """Whether the pointer's current image has any opaque pixel (a blank cursor has none)."""
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XFree.argtypes = [ctypes.c_void_p]
        xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
        xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            raise RuntimeError(f"cannot open {self.display}")
        try:
            image = xfixes.XFixesGetCursorImage(dpy)
            if not image:
                raise RuntimeError("no cursor image")
            c = image.contents
            opaque = any(c.pixels[i] >> 24 & 0xFF for i in range(c.width * c.height))
            x11.XFree(image)
            return opaque
        finally:
            x11.XCloseDisplay(dpy)

    def find_window(self, name, timeout=10, alive=lambda: True):
        """The first visible window with that name, while alive() holds."""
        end = time.time() + timeout
        while time.time() < end:
            out = self.run("xdotool", "search", "--onlyvisible", "--name", name).stdout.split()
            if out:
                return out[0]
            if not alive():
                return None
            time.sleep(0.1)
        return None

    def parent_of(self, wid):
        """The id of a window's parent, as xwininfo writes it ("0x..."); None for a root window."""
        for line in self.run("xwininfo", "-tree", "-id", str(wid)).stdout.splitlines():
            if "Parent window id:" in line:
                return line.split(":", 1)[1].split()[0]
        return None

    def active_window(self):
        return self.run("xdotool", "getactivewindow").stdout.strip()

    def window_manager(self):
        """Starts openbox on this display; the caller ends it."""
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        end = time.time() + 10
        while time.time() < end and "window id" not in self.run("xprop", "-root",
                                                                "_NET_SUPPORTING_WM_CHECK").stdout:
            time.sleep(0.1)
        return wm

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Frame:
    """A screenshot held as binary PPM."""

    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        if not header:
            raise ValueError("not a binary PPM screenshot")
        self.width, self.height = int(header[1]), int(header[2])
        self.data = ppm[header.end():]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.data[at:at + 3])

    def dark_pixels(self, x, y, width, height, limit=100):
        """How many pixels of the area are dark in every channel."""
        count = 0
        for row in range(y, y + height):
            at = 3 * (row * self.width + x)
            line = self.data[at:at + 3 * width]
            count += sum(1 for i in range(0, len(line), 3) if max(line[i:i + 3]) < limit)
        return count


class TestWindow:
    """A plain window of another program on the display, alive while this object keeps its
    connection."""

    def __init__(self, display, x, y, width, height, background=0x000000):
        self.x11 = x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                            ctypes.c_ulong]
        for name in ("XMapWindow", "XDestroyWindow"):
            getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open {display}")
        root = x11.XDefaultRootWindow(self.dpy)
        self.id = x11.XCreateSimpleWindow(self.dpy, root, x, y, width, height, 0, 0, background)
        x11.XMapWindow(self.dpy, self.id)
        x11.XSync(self.dpy, 0)

    def resize(self, width, height):
        self.x11.XResizeWindow(self.dpy, self.id, width, height)
        self.x11.XSync(self.dpy, 0)

    def destroy(self):
        if self.dpy:
            self.x11.XDestroyWindow(self.dpy, self.id)
            self.x11.XSync(self.dpy, 0)
            self.x11.XCloseDisplay(self.dpy)
            self.dpy = None


class Home:
    """A private HOME whose Pictures folder holds solid-colour JPEGs, one colour each."""

    def __init__(self, count=3, settings=None):
        self.dir = tempfile.mkdtemp(prefix="kivro-e2e-")
        self.pictures = os.path.join(self.dir, "Pictures")
        os.makedirs(self.pictures)
        for sub in (".config", ".local/share", ".cache", "runtime"):
            os.makedirs(os.path.join(self.dir, sub), exist_ok=True)
        os.chmod(os.path.join(self.dir, "runtime"), 0o700)
        self.files = []
        for i in range(count):
            name, _ = COLOURS[i % len(COLOURS)]
            path = os.path.join(self.pictures, f"{i + 1:02d}-{name}.jpg")
            subprocess.run(["convert", "-size", "640x480", f"xc:{name}", path], check=True)
            self.files.append(path)
        base = {"SlideshowMode": "1000", "TransEnabled": "0", "SlideshowDirection": "0",
                "SlideshowDelay": "2", "LastDir": self.pictures, "Mode": "3"}
        base.update(settings or {})
        self.write_settings(base)

    def write_settings(self, values):
        path = self.registry_path()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write("[SOFTWARE\\Tolvan\\Kivro]\r\n")
            for k, v in values.items():
                f.write(f"{k}={v}\r\n")

    def registry_path(self):
        return os.path.join(self.dir, ".config", "Tolvan", "registry.ini")

    def read_value(self, name):
        try:
            with open(self.registry_path(), encoding="utf-8") as f:
                section = None
                for line in f.read().splitlines():
                    if line.startswith("["):
                        section = line.strip("[]").lower()
                    elif section == "software\\tolvan\\kivro" and "=" in line:
                        k, v = line.split("=", 1)
                        if k.strip().lower() == name.lower():
                            return v.strip()
        except FileNotFoundError:
            pass
        return None

    def env(self, base):
        env = dict(base)
        env.update(HOME=self.dir, XDG_CONFIG_HOME=os.path.join(self.dir, ".config"),
                   XDG_DATA_HOME=os.path.join(self.dir, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(self.dir, ".cache"),
                   XDG_RUNTIME_DIR=os.path.join(self.dir, "runtime"),
                   XDG_PICTURES_DIR=self.pictures, QT_QPA_PLATFORM="xcb")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        return env

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class Kivro:
    def __init__(self, xserver, home, *args, extra_env=None):
        self.x = xserver
        env = home.env(xserver.env)
        env.update(xserver.app_env)
        env.update(extra_env or {})
        # A file, not a pipe: a program it starts detached (the tray launcher) keeps its output
        # open, and reading a pipe would then wait for that program too.
        self.output = tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen([os.environ.get("KIVRO_BIN", KIVRO), *args], env=env,
                                     stdout=self.output, stderr=subprocess.STDOUT, text=True)

    def window(self, name="Frmscreensaver", timeout=10):
        return self.x.find_window(name, timeout, self.alive)

    def alive(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
            if self.wait_exit(5) is None:
                self.proc.kill()
                self.proc.wait()
        if self.output.closed:
            return ""
        self.output.seek(0)
        text = self.output.read()
        self.output.close()
        return text


def close_to(a, b, tol=40):
    return a is not None and all(abs(x - y) <= tol for x, y in zip(a, b))


class E2ETest(unittest.TestCase):
    monitors = 1
    accessible = False  # the programs show themselves on a private accessibility bus

    def setUp(self):
        if not KIVRO or not os.path.exists(KIVRO):
            self.skipTest("KIVRO_BIN not built")
        for tool in ("Xvfb", "xdotool", "import", "convert"):
            if not have(tool):
                self.skipTest(f"{tool} missing")
        self.x = XServer(monitors=self.monitors)
        if self.accessible:
            import accessibility
            if not accessibility.available():
                self.x.close()
                self.skipTest("AT-SPI (python3-gi, gir1.2-atspi-2.0, dbus-daemon) missing")
            accessibility.start_session_bus()
            self.x.app_env = accessibility.app_env({}, self.x.display)
        self.homes = []
        self.apps = []

    def tearDown(self):
        for app in self.apps:
            app.stop()
        for home in self.homes:
            home.close()
        self.x.close()

    def start(self, count=3, settings=None, args=("/s",), extra_env=None):
        home = Home(count, settings)
        self.homes.append(home)
        # The pointer rests where the session starts; a later move is input.
        self.x.run("xdotool", "mousemove", "500", "400")
        app = Kivro(self.x, home, *args, extra_env=extra_env)
        self.apps.append(app)
        return home, app

    def wait_until(self, predicate, message, timeout=5):
        end = time.time() + timeout
        while time.time() < end:
            if predicate():
                return
            time.sleep(0.1)
        self.fail(message)

    def window_geometry(self, wid):
        """x, y, width and height of a window's inside, in screen pixels."""
        # xwininfo, as xdotool counts a window manager's frame twice
        out = self.x.run("xwininfo", "-id", wid).stdout
        values = {k.strip(): v.strip() for k, v in (line.split(":", 1) for line in out.splitlines() if ":" in line)}
        return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def wait_for_colour(self, colour, x=960, y=540, timeout=10):
        end = time.time() + timeout
        seen = None
        while time.time() < end:
            seen = self.x.pixel(x, y)
            if close_to(seen, colour):
                return seen
            time.sleep(0.1)
        alive = all(app.alive() for app in self.apps)
        codes = [app.proc.returncode for app in self.apps]
        self.fail(f"expected {colour} at ({x},{y}), saw {seen}; kivro running: {alive} {codes}")
