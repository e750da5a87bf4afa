"""Resource use of a real screen-saver session under Xvfb.

  python3 bench/session_resources.py build/src/kivro

1. Idle: a still picture on screen and nothing happening; CPU use of the process over 10 s, as a
   share of one core (goal: under 1 %).
2. Memory: 50 steps through 24-megapixel JPEGs on a 1920x1080 screen; peak resident memory
   (VmHWM) next to the resident memory right after the first picture (goal: peak under 250 MB).
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Home, Kivro, XServer  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def make_photos(folder, count):
    """24-megapixel photo-like JPEGs (6000x4000, noisy gradients), different from each other."""
    base = os.path.join(folder, "base.jpg")
    subprocess.run(["convert", "-size", "6000x4000", "gradient:#3060a0-#e0c080", "-attenuate", "0.4",
                    "+noise", "Gaussian", "-quality", "90", base], check=True)
    for i in range(count):
        out = os.path.join(folder, f"photo{i:02d}.jpg")
        subprocess.run(["convert", base, "-modulate", f"100,100,{60 + i * 7 % 80}", "-quality", "90", out],
                       check=True)
    os.remove(base)


def main():
    kivro = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/src/kivro")
    os.environ["KIVRO_BIN"] = kivro
    x = XServer()
    try:
        home = Home(0, {"SlideshowDelay": "20", "TransEnabled": "0"})
        make_photos(home.pictures, 10)
        app = Kivro(x, home, "/s")
        app.window()
        time.sleep(4)  # the first picture is on screen
        start = cpu_seconds(app.proc.pid)
        time.sleep(10)
        idle = (cpu_seconds(app.proc.pid) - start) / 10 * 100
        app.stop()
        print(f"idle CPU with a still picture: {idle:.2f} % of one core (goal < 1 %)")

        home.write_settings({"SlideshowMode": "1000", "TransEnabled": "0", "SlideshowDirection": "0",
                             "SlideshowDelay": "0", "LastDir": home.pictures, "Mode": "3"})
        app = Kivro(x, home, "/s")
        app.window()
        time.sleep(1.5)
        first = status_kb(app.proc.pid, "VmRSS")
        # Delay 0: a step 100 ms after each display ends. A reduced 24-megapixel load takes under
        # 0.4 s here, so 25 s covers more than 50 steps.
        cpu0 = cpu_seconds(app.proc.pid)
        time.sleep(25)
        busy = cpu_seconds(app.proc.pid) - cpu0
        peak = status_kb(app.proc.pid, "VmHWM")
        app.stop()
        print(f"resident after the first picture: {first / 1024:.0f} MB")
        print(f"peak resident over 25 s of back-to-back steps ({busy:.1f} s CPU): "
              f"{peak / 1024:.0f} MB (goal < 250 MB)")
        home.close()
    finally:
        x.close()


if __name__ == "__main__":
    main()
