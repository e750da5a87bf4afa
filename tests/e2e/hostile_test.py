"""A session over a folder nobody checked: pipes, sockets, broken and enormous pictures, strange
names, loops, and files that vanish while shown. Every display mode in turn; a key ends the
session within a second at any moment, memory stays bounded and nothing outside our folders is
written.

The CI run lasts about 30 s; the full one-minute run:
  KIVRO_HOSTILE_SECONDS=60 KIVRO_BIN=build/src/kivro python3 tests/e2e/hostile_test.py
"""

import os
import random
import shutil
import socket
import struct
import subprocess
import sys
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from harness import COLOURS, E2ETest, Home, Kivro, close_to  # noqa: E402

SECONDS = float(os.environ.get("KIVRO_HOSTILE_SECONDS", "30"))
MODES = ("1000", "0100", "0010", "0001")
# The checked build's shadow memory and quarantine count as resident: it is bounded only plainly.
PEAK_LIMIT_KB = 500 * 1024 if not os.environ.get("KIVRO_SANITIZED") else 4 << 20
GOOD = COLOURS[:4]


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_bomb(path, side=60000):
    """A valid one-bit grey PNG of side x side black pixels: a few hundred kilobytes on disk,
    gigabytes once decoded."""
    row = b"\0" * (1 + (side + 7) // 8)
    packer = zlib.compressobj(9)
    rows_per_chunk = 1000
    parts = [packer.compress(row * rows_per_chunk) for _ in range(side // rows_per_chunk)]
    parts.append(packer.flush())
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(png_chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0)))
        f.write(png_chunk(b"IDAT", b"".join(parts)))
        f.write(png_chunk(b"IEND", b""))


def jpeg_claiming(source, path, width, height):
    """A copy of a JPEG whose frame header claims another size."""
    data = bytearray(read(source))
    i = 2
    while i < len(data) - 9:
        marker = data[i + 1]
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            data[i + 5:i + 9] = struct.pack(">HH", height, width)
            break
        i += 2 + length
    write(path, bytes(data))


def gif_of_frames(path, frames):
    """A 1x1 GIF of many frames, 10 ms each."""
    out = bytearray(b"GIF89a" + struct.pack("<HH", 1, 1) + b"\x80\x00\x00" + b"\x00\x00\x00\xff\xff\xff")
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for i in range(frames):
        out += b"\x21\xf9\x04\x00" + struct.pack("<H", 1) + b"\x00\x00"
        out += b"\x2c" + struct.pack("<HHHH", 0, 0, 1, 1) + b"\x00"
        out += b"\x02\x02" + bytes([0x44 if i % 2 else 0x4C, 0x01]) + b"\x00"
    out += b"\x3b"
    write(path, bytes(out))


def tiff_of_pages(path, pages):
    """A little-endian TIFF of many 1x1 grey pages."""
    entries = 8
    ifd_size = 2 + entries * 12 + 4
    out = bytearray(b"II*\x00" + struct.pack("<I", 8))
    for p in range(pages):
        start = 8 + p * (ifd_size + 1)
        pixel = start + ifd_size
        tags = [(256, 3, 1, 1), (257, 3, 1, 1), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
                (273, 4, 1, pixel), (278, 3, 1, 1), (279, 4, 1, 1)]
        out += struct.pack("<H", entries)
        for tag, kind, count, value in tags:
            out += struct.pack("<HHII", tag, kind, count, value)
        out += struct.pack("<I", start + ifd_size + 1 if p + 1 < pages else 0)
        out += bytes([p % 256])
    write(path, bytes(out))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def picture(path, colour, size="320x240"):
    subprocess.run(["convert", "-size", size, f"xc:{colour}", path], check=True)


def make_hostile(root):
    """Fills root with the hostile folder; returns the files and folders to remove later and the
    socket to keep open."""
    os.makedirs(root)
    sample = os.path.join(root, "sample")
    for ext in ("jpg", "png", "gif", "tif", "webp"):
        picture(f"{sample}.{ext}", "orange", "64x48")
        data = read(f"{sample}.{ext}")
        write(os.path.join(root, f"zero.{ext}"), b"")
        write(os.path.join(root, f"cut.{ext}"), data[:len(data) // 2])
    png_bomb(os.path.join(root, "bomb.png"))
    jpeg_claiming(f"{sample}.jpg", os.path.join(root, "claims-65535.jpg"), 65535, 65535)
    gif_of_frames(os.path.join(root, "frames.gif"), 10000)
    tiff_of_pages(os.path.join(root, "pages.tif"), 1000)
    for ext in ("jpg", "png", "gif", "tif", "webp"):
        os.remove(f"{sample}.{ext}")
    for name in ("clip.mp4", "movie.avi", "song.mp3"):
        with open(os.path.join(root, name), "w") as f:
            f.write("This is not a video at all, only text.\n" * 50)
    os.mkfifo(os.path.join(root, "fifo.jpg"))
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(os.path.join(root, "socket.png"))
    listener.listen(1)
    strange = os.fsencode(root)
    for name in (b"bad-\xff\xfe-utf8.jpg", b"new\nline.jpg", b"-rf.jpg"):
        picture(os.fsdecode(strange + b"/" + name), "orange")
    os.symlink(".", os.path.join(root, "loop"))
    os.symlink("loop-b", os.path.join(root, "loop-a"))
    os.symlink("loop-a", os.path.join(root, "loop-b"))
    closed = os.path.join(root, "closed")
    os.makedirs(closed)
    picture(os.path.join(closed, "secret.jpg"), "orange")
    os.chmod(closed, 0)
    deep = root
    while len(deep) < 3900:
        deep = os.path.join(deep, "d" * min(200, 3900 - len(deep)))
    os.makedirs(deep)
    picture(os.path.join(deep, "deep.jpg"), "orange")
    # Good pictures, one colour each; a folder of them is removed while the session runs.
    good = []
    for i, (name, _) in enumerate(GOOD):
        path = os.path.join(root, f"{i:02d}-{name}.jpg")
        picture(path, name)
        good.append(path)
    gone = os.path.join(root, "mounted")
    os.makedirs(gone)
    for i in range(3):
        picture(os.path.join(gone, f"m{i}.jpg"), "purple")
    return listener, good, gone


def snapshot(top, skip):
    """Every entry under top (not following links): files with their size and modification
    time, folders by name only (a new or removed entry shows by itself)."""
    seen = {}
    for folder, dirs, files in os.walk(top):
        dirs[:] = [d for d in dirs if os.path.join(folder, d) not in skip]
        for name in dirs:
            seen[os.path.join(folder, name)] = "folder"
        for name in files:
            st = os.lstat(os.path.join(folder, name))
            seen[os.path.join(folder, name)] = (st.st_size, st.st_mtime_ns)
    return seen


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


class HostileFolder(E2ETest):
    def setUp(self):
        super().setUp()
        self.root = None

    def tearDown(self):
        if self.root and os.path.isdir(os.path.join(self.root, "closed")):
            os.chmod(os.path.join(self.root, "closed"), 0o700)
        super().tearDown()

    def test_every_mode_keeps_going_and_ends_on_a_key(self):
        home = Home(0)
        self.homes.append(home)
        self.root = os.path.join(home.pictures, "hostile")
        listener, good, gone = make_hostile(self.root)
        self.addCleanup(listener.close)
        tmp = os.path.join(home.dir, "tmp")
        os.makedirs(tmp)
        # Besides our folders: the D-Bus library's own, where it records the bus it starts when
        # no session bus runs (as on a test machine).
        ours = {os.path.join(home.dir, d) for d in (".config", ".local", ".cache", "runtime", ".dbus")}
        before = snapshot(home.dir, ours)
        settings = {"LastDir": self.root, "SubFolders": "-1", "SlideshowDelay": "1", "TransEnabled": "-1",
                    "TransDuration": "300", "VideoOn": "-1", "MaximumPileOfPix": "5"}
        moments = random.Random(16)
        seen = set()
        removed = []
        peaks = {}
        for mode in MODES:
            mode_end = time.time() + SECONDS / len(MODES)
            r = 0
            while r < 2 or time.time() < mode_end:
                home.write_settings(dict(settings, SlideshowMode=mode, Mode="3",
                                         SlideshowDirection="0"))
                self.x.run("xdotool", "mousemove", "500", "400")
                session = Kivro(self.x, home, "/s", extra_env={"TMPDIR": tmp})
                self.apps.append(session)
                self.assertIsNotNone(session.window(timeout=15), f"mode {mode}: no window")
                end = time.time() + moments.uniform(1.0, 4.0)
                # The first full-screen session runs until it has stepped through two good pictures.
                stepping = mode == "1000" and r == 0
                if stepping:
                    end = time.time() + 20
                while time.time() < end and not (stepping and len(seen) >= 2):
                    for name, colour in GOOD:
                        if mode == "1000" and close_to(self.x.pixel(960, 540), colour, 30):
                            seen.add(name)
                    time.sleep(0.1)
                    if not session.alive():
                        self.fail(f"mode {mode} ended with {session.proc.returncode}: {session.stop()[-3000:]}")
                if mode == "0100" and r == 0 and os.path.isdir(gone):
                    shutil.rmtree(gone)  # a medium unmounted while its pictures are shown
                    removed.append(gone)
                if mode == "0010" and r == 0:
                    os.remove(good[-1])  # deleted while the session may show it
                    removed.append(good[-1])
                peak = peak_kb(session.proc.pid)
                pressed = time.time()
                self.x.run("xdotool", "key", "space")
                code = session.wait_exit(5)
                took = time.time() - pressed
                output = session.stop()
                self.assertEqual(code, 0, f"mode {mode}: exit {code}\n{output[-3000:]}")
                self.assertLess(took, 1.0, f"mode {mode}: the key took {took:.2f} s")
                self.assertLess(peak, PEAK_LIMIT_KB, f"mode {mode}: peak {peak} kB")
                r += 1
                peaks[mode] = max(peaks.get(mode, 0), peak)
        print(f"peak resident memory by mode, MB: { {m: p // 1024 for m, p in peaks.items()} }", file=sys.stderr)
        self.assertGreaterEqual(len(seen), 2, f"good pictures seen: {seen}")
        after = snapshot(home.dir, ours)
        changed = sorted(p for p in set(before) | set(after)
                         if before.get(p) != after.get(p)
                         and not any(p == r or p.startswith(r + "/") for r in removed))
        self.assertEqual(changed, [], "written outside our folders")


if __name__ == "__main__":
    unittest.main(verbosity=2)
