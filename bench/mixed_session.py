"""Memory of a long screen-saver session over a mixed folder, under Xvfb with a null sound sink.

  python3 bench/mixed_session.py build/src/kivro [minutes]     (10 minutes unless told)

The folder holds photos of 12 and 24 megapixels, 1080p and small videos, sounds, plain and rich
text, web pages and a font; the session steps every second with transitions on and all four
display modes allowed. Resident memory is sampled every 10 s. The goal: a peak of at most 400 MB,
flat after the first round (the largest sample of the later rounds within 10 % of the first
round's largest).
"""

import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import Home, Kivro, XServer  # noqa: E402
from media_test import PulseServer  # noqa: E402
from session_resources import status_kb  # noqa: E402

DATA = os.path.join(HERE, "..", "tests", "data")


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", *args], check=True)


def make_folder(folder):
    """About 30 files; returns how many the session steps through in a round."""
    for i, size in enumerate(("4000x3000", "6000x4000", "4000x3000", "6000x4000")):
        subprocess.run(["convert", "-size", size, f"plasma:fractal", "-seed", str(i), "-quality", "88",
                        os.path.join(folder, f"{i:02d}-photo.jpg")], check=True)
    ffmpeg("-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t", "4", "-c:v", "libx264",
           "-preset", "veryfast", "-pix_fmt", "yuv420p", os.path.join(folder, "10-clip.mp4"))
    ffmpeg("-f", "lavfi", "-i", "testsrc=size=640x360:rate=25", "-t", "3", "-c:v", "libx264",
           "-pix_fmt", "yuv420p", os.path.join(folder, "11-small.mp4"))
    ffmpeg("-f", "lavfi", "-i", "sine=frequency=330:duration=3", "-c:a", "libmp3lame",
           os.path.join(folder, "12-tone.mp3"))
    with open(os.path.join(folder, "13-notes.txt"), "w", encoding="utf-8") as f:
        f.write("A plain text file shown by the screen saver.\n" * 60)
    shutil.copy(os.path.join(DATA, "written-by-libreoffice.rtf"), os.path.join(folder, "14-letter.rtf"))
    with open(os.path.join(folder, "15-page.html"), "w", encoding="utf-8") as f:
        f.write("<html><body style='background:#204060;color:white'><h1>A page</h1>"
                + "<p>Some words on a page.</p>" * 200 + "</body></html>")
    shutil.copy(os.path.join(DATA, "kivro-block-face.ttf"), os.path.join(folder, "16-face.ttf"))
    for i in range(20, 30):
        subprocess.run(["convert", "-size", "2000x1500", f"gradient:#{i * 7 % 256:02x}4080-#e0c0{i * 5 % 256:02x}",
                        os.path.join(folder, f"{i:02d}-picture.jpg")], check=True)
    return len(os.listdir(folder))


def main():
    kivro = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/src/kivro")
    minutes = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    os.environ["KIVRO_BIN"] = kivro
    x = XServer()
    pulse = PulseServer()
    try:
        x.env["PULSE_SERVER"] = pulse.env["PULSE_SERVER"]
        if os.geteuid() == 0:
            x.env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"  # the browser's sandbox refuses root
        home = Home(0, {"SlideshowDelay": "1", "TransEnabled": "1", "TextOn": "1", "OfficeOn": "1",
                        "SlideshowMode": "1111", "LaunchBigMMSize": "0"})
        files = make_folder(home.pictures)
        app = Kivro(x, home, "/s")
        app.window()
        samples = []
        end = time.time() + minutes * 60
        while time.time() < end and app.alive():
            time.sleep(10)
            samples.append(status_kb(app.proc.pid, "VmRSS") / 1024)
            print(f"{len(samples) * 10:5d} s  {samples[-1]:6.0f} MB", flush=True)
        peak = status_kb(app.proc.pid, "VmHWM") / 1024
        alive = app.alive()
        app.stop()
        # A round of ~30 files at about 2 s each (videos and sounds play to their end) is a minute.
        first = max(samples[:6]) if samples else 0
        later = max(samples[6:]) if len(samples) > 6 else first
        print(f"{files} files, {minutes:g} min, alive to the end: {alive}")
        print(f"resident: first round max {first:.0f} MB, later max {later:.0f} MB, peak {peak:.0f} MB")
        print(f"peak_mb={peak:.0f}")
        print(f"later_vs_first_round={later / first if first else 0:.2f}")
        home.close()
    finally:
        pulse.close()
        x.close()


if __name__ == "__main__":
    main()
