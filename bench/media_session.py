"""A 1080p30 H.264 video played full screen by a real screen-saver session under Xvfb.

  python3 bench/media_session.py build/src/kivro

CPU use of the whole process (decoding, drawing the frames, putting them on the X screen) over
30 s of playback, as a share of one core (goal: at most 1 core), and its peak resident memory.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Home, Kivro, XServer  # noqa: E402
from session_resources import cpu_seconds, status_kb  # noqa: E402


def main():
    kivro = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/src/kivro")
    os.environ["KIVRO_BIN"] = kivro
    x = XServer()
    try:
        home = Home(0, {"SlideshowDelay": "5", "LaunchBigMMSize": "0", "VideoStretch": "1"})
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        "testsrc2=size=1920x1080:rate=30", "-t", "40", "-c:v", "libx264", "-preset", "veryfast",
                        "-pix_fmt", "yuv420p", os.path.join(home.pictures, "clip.mp4")], check=True)
        app = Kivro(x, home, "/s")
        app.window()
        time.sleep(4)
        cpu0 = cpu_seconds(app.proc.pid)
        time.sleep(30)
        cores = (cpu_seconds(app.proc.pid) - cpu0) / 30
        peak = status_kb(app.proc.pid, "VmHWM")
        app.stop()
        print(f"1080p30 full screen: {cores:.2f} of one core (goal <= 1), peak resident {peak / 1024:.0f} MB")
        home.close()
    finally:
        x.close()


if __name__ == "__main__":
    main()
