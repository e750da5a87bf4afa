"""Drives the program's windows through the desktop's accessibility interface (AT-SPI), as a
screen reader would: a private session bus carries the accessibility bus, the program exposes its
widgets there, and the test finds controls by role and visible name."""

import atexit
import os
import subprocess
import time

_bus = None


def start_session_bus():
    """A private session bus for this test process and the programs it starts. Must run before
    pyatspi is imported, which connects at import."""
    global _bus
    if _bus:
        return _bus
    proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                            stdout=subprocess.PIPE, text=True)
    address = proc.stdout.readline().strip()
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    _bus = (proc, address)
    atexit.register(stop_session_bus)
    return _bus


def stop_session_bus():
    global _bus
    if _bus:
        # The bus launcher and registry it started follow the bus down.
        _bus[0].terminate()
        _bus[0].wait()
        _bus = None


def available():
    try:
        subprocess.run(["dbus-daemon", "--version"], capture_output=True, check=True)
        import gi  # noqa: F401
        gi.require_version("Atspi", "2.0")
        return True
    except Exception:
        return False


def app_env(env, display):
    """What the program needs to show itself on the accessibility bus."""
    env = dict(env)
    env["DBUS_SESSION_BUS_ADDRESS"] = _bus[1]
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env["QT_ACCESSIBILITY"] = "1"
    env["DISPLAY"] = display
    return env


class Accessible:
    """A thin wrapper over an Atspi accessible with the searches a test needs."""

    def __init__(self, node):
        self.node = node

    @property
    def name(self):
        return self.node.get_name() or ""

    @property
    def role(self):
        return self.node.get_role_name()

    def children(self):
        try:
            return [Accessible(self.node.get_child_at_index(i)) for i in range(self.node.get_child_count())]
        except Exception:  # gone while we looked: a closed popup, a replaced row
            return []

    def walk(self):
        try:
            self.role
        except Exception:
            return
        yield self
        for child in self.children():
            yield from child.walk()

    def labels(self):
        """The texts of the labels that name this control (the label's buddy relation)."""
        from gi.repository import Atspi
        names = []
        for relation in self.node.get_relation_set() or []:
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
        return [n.replace("&", "").strip() for n in names]

    def find_labelled(self, role, label, timeout=5):
        """A control found by its label's text, as a screen reader announces it (on Linux a list's
        own name is its current item)."""
        end = time.time() + timeout
        while True:
            for node in self.walk():
                try:
                    if node.role == role and node.showing() and label in node.labels():
                        return node
                except Exception:  # gone while we looked
                    continue
            if time.time() > end:
                raise AssertionError(f"no {role} labelled {label!r}")
            time.sleep(0.1)

    def find(self, role, name=None, timeout=5, showing=True):
        end = time.time() + timeout
        while True:
            for node in self.walk():
                try:
                    if node.role == role and (name is None or node.name.replace("&", "") == name) and \
                            (not showing or node.showing()):
                        return node
                except Exception:  # gone while we looked
                    continue
            if time.time() > end:
                names = sorted({f"{n.role}:{n.name}" for n in self.walk() if n.name})
                raise AssertionError(f"no {role} named {name!r}; seen: {names}")
            time.sleep(0.1)

    def showing(self):
        from gi.repository import Atspi
        return self.node.get_state_set().contains(Atspi.StateType.SHOWING)

    def checked(self):
        from gi.repository import Atspi
        return self.node.get_state_set().contains(Atspi.StateType.CHECKED)

    def enabled(self):
        from gi.repository import Atspi
        return self.node.get_state_set().contains(Atspi.StateType.ENABLED)

    def press(self):
        """The default action: press a button, toggle a check box, choose a radio button."""
        self.node.do_action(0)

    def focus(self):
        self.node.grab_focus()

    def centre(self):
        from gi.repository import Atspi
        box = self.node.get_extents(Atspi.CoordType.SCREEN)
        return box.x + box.width // 2, box.y + box.height // 2

    def click(self, xserver):
        """A real click in the middle of the control."""
        x, y = self.centre()
        xserver.run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def set_text(self, text):
        self.node.set_text_contents(text)

    def text(self):
        return self.node.get_text(0, -1)

    def value(self):
        return self.node.get_current_value()

    def set_value(self, value):
        self.node.set_current_value(value)


def application(name, timeout=60):
    """The newest running program of that name that shows a window."""
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    end = time.time() + timeout
    while time.time() < end:
        desktop = Atspi.get_desktop(0)
        # A missed children-changed event would leave a stale cached list (or an app cached
        # before its first window) for good; ask the bus afresh each round.
        desktop.clear_cache()
        for i in reversed(range(desktop.get_child_count())):
            try:
                app = desktop.get_child_at_index(i)
                if app is not None:
                    app.clear_cache()
                # A program that has ended may stay listed for a moment, without windows.
                if app is not None and app.get_name() == name and app.get_child_count() > 0:
                    return Accessible(app)
            except Exception:
                continue
        time.sleep(0.2)
    raise AssertionError(f"{name} did not appear on the accessibility bus")
