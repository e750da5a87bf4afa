"""The Debian package made from the build: every file the program ships is in it where the desktop
looks for it, the extracted program answers --version, and the desktop's own checkers accept the
shipped entries, settings file, MIME package, icon and manual page."""

import os
import shutil
import subprocess
import tempfile
import unittest

CPACK_CONFIG = os.environ.get("KIVRO_CPACK_CONFIG", "")
SOURCE = os.environ.get("KIVRO_SOURCE_DIR", "")
VERSION = os.environ.get("KIVRO_VERSION", "")

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def expected_files():
    files = {
        "usr/bin/kivro", "usr/bin/kvlaunch", "etc/pam.d/kivro",
        "usr/share/applications/kivro.desktop", "usr/share/applications/kvlaunch.desktop",
        "usr/share/applications/screensavers/kivro.desktop", "usr/share/xscreensaver/config/kivro.xml",
        "usr/share/mime/packages/kivro.xml", "usr/share/man/man1/kivro.1",
        "usr/share/icons/hicolor/scalable/apps/kivro.svg",
    }
    files |= {f"usr/share/icons/hicolor/{s}x{s}/apps/kivro.png" for s in ICON_SIZES}
    data = os.path.join(SOURCE, "data")
    for root, _, names in os.walk(data):
        for name in names:
            rel = os.path.relpath(os.path.join(root, name), data)
            if rel == "CMakeLists.txt" or name.startswith("make-") or rel.startswith("pam/"):
                continue
            files.add("usr/share/kivro/" + rel)
    return files


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not CPACK_CONFIG:
            raise unittest.SkipTest("run through ctest, which names the build's CPack configuration")
        if not os.path.exists(CPACK_CONFIG):
            raise AssertionError(f"the build has no package configuration {CPACK_CONFIG}")
        for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps"):
            if not shutil.which(tool):
                raise unittest.SkipTest(f"{tool} missing")
        cls.work = tempfile.mkdtemp(prefix="kivro-package-")
        out = subprocess.run(["cpack", "--config", CPACK_CONFIG, "-B", cls.work], capture_output=True, text=True)
        debs = [f for f in os.listdir(cls.work) if f.endswith(".deb")]
        if out.returncode != 0 or len(debs) != 1:
            raise AssertionError("cpack failed: " + out.stdout + out.stderr)
        cls.deb = os.path.join(cls.work, debs[0])
        cls.root = os.path.join(cls.work, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def shipped(self, rel):
        return os.path.join(self.root, rel)

    def test_the_package_lists_every_file_the_program_ships(self):
        listing = subprocess.run(["dpkg-deb", "-c", self.deb], capture_output=True, text=True, check=True).stdout
        listed = set()
        for line in listing.splitlines():
            # "-rw-r--r-- root/root  1234 2025-01-01 00:00 ./usr/bin/kivro"; names may hold blanks
            name = line.split(None, 5)[5]
            if not name.endswith("/"):
                listed.add(name[2:] if name.startswith("./") else name)
        missing = expected_files() - listed
        self.assertFalse(missing, f"not in the package: {sorted(missing)}")

    def test_the_control_data_names_the_dependencies_and_the_pam_service_as_configuration(self):
        control = subprocess.run(["dpkg-deb", "-f", self.deb], capture_output=True, text=True, check=True).stdout
        depends = next(l for l in control.splitlines() if l.startswith("Depends:"))
        for library in ("libqt6widgets6", "libc6", "libpam0g", "libx11-6", "qt6-qpa-plugins"):
            self.assertIn(library, depends)
        self.assertIn(f"Version: {VERSION}", control)
        conffiles = os.path.join(self.work, "control")
        subprocess.run(["dpkg-deb", "-e", self.deb, conffiles], check=True)
        with open(os.path.join(conffiles, "conffiles")) as f:
            self.assertEqual(f.read().split(), ["/etc/pam.d/kivro"])

    def test_the_extracted_program_answers_version_and_help(self):
        program = self.shipped("usr/bin/kivro")
        version = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=30)
        self.assertEqual(version.returncode, 0)
        self.assertEqual(version.stdout, f"kivro {VERSION}\n")
        usage = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=30)
        self.assertEqual(usage.returncode, 0)
        for switch in ("/s", "/c", "/p WINDOW", "-root", "-window-id WINDOW", "--version"):
            self.assertIn(switch, usage.stdout)

    def test_the_desktop_entries_pass_desktop_file_validate(self):
        if not shutil.which("desktop-file-validate"):
            self.skipTest("desktop-file-validate missing")
        for rel in ("usr/share/applications/kivro.desktop", "usr/share/applications/kvlaunch.desktop",
                    "usr/share/applications/screensavers/kivro.desktop"):
            out = subprocess.run(["desktop-file-validate", self.shipped(rel)], capture_output=True, text=True)
            self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
            self.assertNotIn("error:", out.stdout + out.stderr, rel)

    def test_the_xml_files_are_well_formed_and_the_mime_package_builds_a_database(self):
        if not shutil.which("xmllint"):
            self.skipTest("xmllint missing")
        for rel in ("usr/share/xscreensaver/config/kivro.xml", "usr/share/mime/packages/kivro.xml",
                    "usr/share/icons/hicolor/scalable/apps/kivro.svg"):
            out = subprocess.run(["xmllint", "--noout", self.shipped(rel)], capture_output=True, text=True)
            self.assertEqual(out.returncode, 0, rel + ": " + out.stderr)
        if not shutil.which("update-mime-database"):
            self.skipTest("update-mime-database missing")
        mime = os.path.join(self.work, "mime")
        os.makedirs(os.path.join(mime, "packages"))
        shutil.copy(self.shipped("usr/share/mime/packages/kivro.xml"), os.path.join(mime, "packages"))
        out = subprocess.run(["update-mime-database", "-V", mime], capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertNotIn("Error", out.stderr)
        with open(os.path.join(mime, "globs2")) as f:
            self.assertIn("application/x-kivro-favorites:*.fvt", f.read())

    def test_the_manual_page_renders_without_warnings(self):
        if not shutil.which("man"):
            self.skipTest("man missing")
        out = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", self.shipped("usr/share/man/man1/kivro.1")],
                             capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80"))
        self.assertEqual(out.returncode, 0)
        self.assertEqual(out.stderr, "")
        self.assertIn("kivro - multimedia screen saver", " ".join(out.stdout.split()))
        self.assertIn(f"Kivro {VERSION}", out.stdout)


if __name__ == "__main__":
    unittest.main()
