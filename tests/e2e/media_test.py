"""Videos and sounds in the real screen saver under Xvfb, the sound played on a private
PulseAudio server with a null sink.

Screenshots go to $KIVRO_SHOTS when it is set (to look at them)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import E2ETest, Home, Kivro, close_to, have  # noqa: E402

RED, LIME, BLUE, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)
DATA = os.path.join(os.path.dirname(__file__), "..", "data")


def make_video(path, colour, seconds, size="320x240"):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    f"color=c={colour}:size={size}:rate=25", "-t", str(seconds), "-c:v", "libx264",
                    "-pix_fmt", "yuv420p", path], check=True)


def make_sound(path, seconds):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    f"sine=frequency=440:duration={seconds}", "-c:a", "libmp3lame", path], check=True)


class PulseServer:
    """A private PulseAudio daemon whose default sink is a null sink."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="kivro-pulse-")
        os.chmod(self.dir, 0o700)
        self.socket = os.path.join(self.dir, "native")
        self.env = dict(os.environ, PULSE_SERVER=f"unix:{self.socket}", PULSE_RUNTIME_PATH=self.dir,
                        PULSE_STATE_PATH=self.dir, HOME=self.dir)
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        config = os.path.join(self.dir, "default.pa")
        with open(config, "w") as f:
            f.write(f"load-module module-native-protocol-unix auth-anonymous=1 socket={self.socket}\n"
                    "load-module module-null-sink sink_name=kivro_null\n"
                    "set-default-sink kivro_null\n")
        self.proc = subprocess.Popen(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                      "--disallow-exit", "--system=false", "--use-pid-file=no", "-F", config,
                                      "--log-target=stderr"], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        end = time.time() + 10
        while time.time() < end and self.pactl("info").returncode != 0:
            time.sleep(0.1)

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], env=self.env, capture_output=True, text=True, timeout=10)

    def streams(self):
        """(application name, corked) of each stream playing on the server."""
        found, corked = [], None
        for line in self.pactl("list", "sink-inputs").stdout.splitlines():
            line = line.strip()
            if line.startswith("Corked:"):
                corked = line.endswith("yes")
            elif line.startswith("application.name"):
                found.append((line.split("=", 1)[1].strip().strip('"'), corked))
        return found

    def media_names(self):
        """What each stream plays (the file's name)."""
        return [line.split("=", 1)[1].strip().strip('"') for line in self.pactl("list", "sink-inputs").stdout.splitlines()
                if line.strip().startswith("media.name")]

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.dir, ignore_errors=True)


class MediaTest(E2ETest):
    def setUp(self):
        super().setUp()
        if not have("ffmpeg"):
            self.skipTest("ffmpeg missing")
        self.shots = os.environ.get("KIVRO_SHOTS")

    def shot(self, name):
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            self.x.screenshot(os.path.join(self.shots, name))

    def next_page(self, previous, name, timeout=10):
        """The ink at the top left of the next white page, once two looks in a row agree on it (a
        transition is over) and it differs from the page before."""
        end, last = time.time() + timeout, None
        while time.time() < end:
            frame = self.x.grab()
            ink = frame.dark_pixels(0, 0, 600, 200) if close_to(frame.pixel(1800, 1000), WHITE) else None
            if ink is not None and ink == last and ink != previous:
                return ink
            last = ink
            time.sleep(0.2)
        self.fail(f"no {name} page")

    def launch(self, pictures, settings, extra=()):
        """A HOME with solid-colour pictures and the given extra files, and kivro /s in it."""
        home = Home(0, settings)
        self.homes.append(home)
        for name, colour in pictures:
            subprocess.run(["convert", "-size", "640x480", f"xc:{colour}", os.path.join(home.pictures, name)],
                           check=True)
        for make in extra:
            make(home.pictures)
        self.x.run("xdotool", "mousemove", "500", "400")
        app = Kivro(self.x, home, "/s")
        self.apps.append(app)
        return home, app

    def test_video_plays_for_its_length_and_the_next_file_follows(self):
        # 01-red.jpg, 01b-video.mp4 (blue, 3 s), 02-lime.jpg; one second per picture.
        _, app = self.launch([("01-red.jpg", "red"), ("02-lime.jpg", "lime")],
                             {"SlideshowDelay": "1", "VideoStretch": "1"},
                             [lambda d: make_video(os.path.join(d, "01b-video.mp4"), "blue", 3)])
        self.wait_for_colour(RED, x=700, timeout=15)
        self.wait_for_colour(BLUE, x=700, timeout=5)
        began = time.time()
        self.shot("video.png")
        # Stretched to the screen's height with its proportions kept, from the corner.
        self.assertTrue(close_to(self.x.pixel(1400, 540), BLUE), self.x.pixel(1400, 540))
        self.assertFalse(close_to(self.x.pixel(1600, 540), BLUE), "wider than its proportions")
        self.wait_for_colour(LIME, x=700, timeout=10)
        shown = time.time() - began
        # Three seconds of video, then the one-second delay.
        self.assertGreater(shown, 3.0)
        self.assertLess(shown, 6.0)
        self.assertTrue(app.alive())

    def test_sound_plays_as_a_stream_and_p_pauses_it(self):
        pulse = self.pulse()
        _, app = self.launch([("01-red.jpg", "red"), ("02-lime.jpg", "lime")],
                             {"SlideshowDelay": "1", "SoundOn": "1"},
                             [lambda d: make_sound(os.path.join(d, "01b-tone.mp3"), 3)])
        self.wait_for_colour(RED, timeout=15)
        self.wait_until(lambda: ("Kivro", False) in pulse.streams(), "no stream of ours on the sink", 8)
        self.assertFalse(close_to(self.x.pixel(960, 540), RED), "the sound's panel covers the picture")
        self.x.run("xdotool", "key", "p")
        self.wait_until(lambda: ("Kivro", True) in pulse.streams(), "P did not pause the sound", 5)
        time.sleep(4)
        self.assertFalse(close_to(self.x.pixel(960, 540), LIME), "a paused sound holds the slideshow")
        self.x.run("xdotool", "key", "p")
        self.wait_until(lambda: ("Kivro", False) in pulse.streams(), "P did not resume the sound", 5)
        self.wait_for_colour(LIME, timeout=8)
        self.assertTrue(app.alive())

    def pulse(self):
        if not have("pulseaudio") or not have("pactl"):
            self.skipTest("pulseaudio missing")
        pulse = PulseServer()
        self.addCleanup(pulse.close)
        self.x.env.update(PULSE_SERVER=pulse.env["PULSE_SERVER"])
        return pulse

    def test_m_toggles_the_mute_and_the_session_unmutes_even_on_sigterm(self):
        pulse = self.pulse()
        muted = lambda: pulse.pactl("get-sink-mute", "kivro_null").stdout.strip().endswith("yes")  # noqa: E731
        _, app = self.launch([("01-red.jpg", "red"), ("02-lime.jpg", "lime")],
                             {"SlideshowDelay": "2", "MuteSystemDuringSS": "1"})
        self.wait_for_colour(RED, timeout=15)
        self.wait_until(muted, "the session did not mute", 5)
        self.x.run("xdotool", "key", "m")
        self.wait_until(lambda: not muted(), "M did not unmute", 5)
        self.x.run("xdotool", "key", "m")
        self.wait_until(muted, "M did not mute again", 5)
        self.assertTrue(app.alive())
        app.stop()  # SIGTERM
        self.assertFalse(muted(), "still muted after SIGTERM")

    def test_background_music_plays_behind_pictures_and_keeps_the_sound_on(self):
        pulse = self.pulse()
        home = Home(0, {})
        self.homes.append(home)
        data = os.path.join(home.dir, ".local", "share", "Tolvan", "Kivro")
        os.makedirs(data, exist_ok=True)
        tracks = [os.path.join(home.dir, f"track{i}.mp3") for i in range(2)]
        for t in tracks:
            make_sound(t, 20)
        with open(os.path.join(data, "BackgroundMusic.fvt"), "w", encoding="utf-8") as f:
            f.write("\r\n".join(tracks) + "\r\n")
        settings = {"SlideshowMode": "1000", "TransEnabled": "0", "SlideshowDirection": "0", "SlideshowDelay": "2",
                    "LastDir": home.pictures, "Mode": "3", "BGMusicEnabled": "1", "MuteSystemDuringSS": "1"}
        home.write_settings(settings)
        for name, colour in (("01-red.jpg", "red"), ("02-lime.jpg", "lime")):
            subprocess.run(["convert", "-size", "640x480", f"xc:{colour}", os.path.join(home.pictures, name)],
                           check=True)
        self.x.run("xdotool", "mousemove", "500", "400")
        app = Kivro(self.x, home, "/s")
        self.apps.append(app)
        self.wait_for_colour(RED, timeout=15)
        self.wait_until(lambda: pulse.media_names() == ["track0.mp3"], "the first track does not play", 8)
        self.assertIn(("Kivro", False), pulse.streams())
        self.assertFalse(pulse.pactl("get-sink-mute", "kivro_null").stdout.strip().endswith("yes"),
                         "music on: the sound is not muted")
        self.x.run("xdotool", "key", "n")  # the next track
        self.wait_until(lambda: pulse.media_names() == ["track1.mp3"], "N did not play the next track", 8)
        self.x.run("xdotool", "key", "n")
        self.wait_until(lambda: pulse.media_names() == ["track0.mp3"], "the list did not come round", 8)
        self.assertTrue(app.alive())

    def test_text_rich_text_and_font_each_show(self):
        def files(folder):
            with open(os.path.join(folder, "02-notes.txt"), "w", encoding="utf-8") as f:
                f.write("Kivro plain text file\n" * 40)
            shutil.copy(os.path.join(DATA, "written-by-libreoffice.rtf"), os.path.join(folder, "03-notes.rtf"))
            shutil.copy(os.path.join(DATA, "kivro-block-face.ttf"), os.path.join(folder, "04-face.ttf"))
        # Three seconds a file, so a loaded machine still takes two looks at each.
        _, app = self.launch([("01-red.jpg", "red"), ("05-lime.jpg", "lime")],
                             {"SlideshowDelay": "3", "TextOn": "1", "OfficeOn": "1"}, [files])
        self.wait_for_colour(RED, timeout=15)
        inked = []
        for name in ("text", "rtf", "font"):
            inked.append(self.next_page(inked[-1] if inked else None, name))
            self.shot(f"{name}.png")
        self.wait_for_colour(LIME, timeout=10)
        text, rtf, font = inked
        self.assertGreater(text, 50, "the plain text is written")
        self.assertGreater(rtf, 50, "the rich text is written")
        # The block face draws every letter as a solid square: far more ink than any text face.
        self.assertGreater(font, 4 * max(text, rtf))
        self.assertTrue(app.alive())

    def test_web_pages_show_and_the_next_file_follows(self):
        if os.geteuid() == 0:
            # The browser's sandbox refuses to run as root: switched off for the test only.
            self.x.env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"

        def pages(folder):
            for name, colour in (("02-page.html", "blue"), ("03-page.htm", "yellow")):
                with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                    f.write(f"<html><body style='background:{colour}'><h1>Kivro page</h1>"
                            "<script>alert('no dialog over a screen saver')</script></body></html>")
        _, app = self.launch([("01-red.jpg", "red"), ("04-lime.jpg", "lime")],
                             {"SlideshowDelay": "2", "OfficeOn": "1"}, [pages])
        self.wait_for_colour(RED, timeout=15)
        figures = []
        before = RED
        for colour in (BLUE, (255, 255, 0)):
            # From the moment the file before leaves the screen to the page's colour.
            self.wait_until(lambda: not close_to(self.x.pixel(960, 540), before), "no step", 5)
            left = time.time()
            self.wait_for_colour(colour, timeout=10)
            figures.append(time.time() - left)
            self.shot(f"web-{len(figures)}.png")
            before = colour
        self.x.run("xdotool", "click", "1")  # a click on the page ends the session
        self.assertIsNotNone(app.wait_exit(10), "a click on a web page did not end the session")
        print(f"\nweb pages shown {figures[0]:.2f} s (cold) and {figures[1]:.2f} s after the one before went")


if __name__ == "__main__":
    unittest.main()
