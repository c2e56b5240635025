#!/usr/bin/python3
"""The real program as assistive technology meets it, through AT-SPI (at-spi2-core's bus and registry, in
the private D-Bus session the test runs in, and python3-pyatspi) on an Xvfb of its own, in German as a
player's system sets it (LANGUAGE, LANG), with Qt's accessibility on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON):

- every control of the main window and the guide is listed with its role, and each one a player uses (the
  list and its entries, the preview, the buttons, the guide's picture and arrows) has a name and a role,
  the names in German as the catalog has them, the buttons' descriptions their tool tips;
- the whole path driven by actions alone, no pointer and no key: an entry of the list selected (its
  Toggle action) previews the skin; the apply button's Press writes PakSkin.pk3 with the skin into the
  game's Stormvault folder; the help button opens the guide, whose lower arrow's Press scrolls its text;
  the paint template's button opens the save dialog, whose file name is typed through the text's editable
  interface and saved with its default button, and the box that says what was saved is answered with its
  own; the guide's close brings the main window back, whose close ends the program.

Run as: dbus-run-session -- tst_accessible_x11.py PROGRAM_FOLDER CATALOG MAKE_DEMO_PREFIX"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import warnings
import zipfile

PROGRAM, CATALOG, MAKE_PREFIX = sys.argv[1:4] if len(sys.argv) >= 4 else (None, None, None)
LANGUAGE = "de"

try:
    import pyatspi
except ImportError:
    pyatspi = None
# pyatspi 2.46 calls the deprecated names of its own library (and its import sets the filters).
warnings.simplefilter("ignore")


def translated(source):
    """The catalog's German for an English text of the program."""
    with open(CATALOG, encoding="utf-8") as f:
        for record in json.load(f)["texts"]:
            if record["source"] == source:
                return record["translations"][LANGUAGE]
    raise KeyError(source)


def wait_for(what, timeout=20):
    """Polls `what` until it gives something true; that, or None after `timeout` seconds."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            got = what()
        except Exception:  # a node that went away while it was read
            got = None
        if got:
            return got
        time.sleep(0.1)
    return None


def nodes(root):
    """Every node under `root`, itself first."""
    out, stack = [], [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        out.append(node)
        try:
            stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))
        except Exception:
            pass
    return out


def actions(node):
    try:
        a = node.queryAction()
    except NotImplementedError:
        return []
    return [a.getName(i) for i in range(a.nActions)]


def act(node, name):
    a = node.queryAction()
    for i in range(a.nActions):
        if a.getName(i) == name:
            return a.doAction(i)
    raise AssertionError("%s %r has no action %s (it has %s)" % (node.getRoleName(), node.name, name, actions(node)))


def pixel(x, y):
    """The screen's colour at x, y, as ImageMagick reads it from the server."""
    out = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "txt:-"],
                         capture_output=True, text=True).stdout
    # "# ImageMagick pixel enumeration: ...", then "0,0: (30,90,220)  #1E5ADC  srgb(30,90,220)"
    hexa = re.search(r"\s#([0-9A-Fa-f]{6})", out).group(1)
    return tuple(int(hexa[i:i + 2], 16) for i in (0, 2, 4))


# Roles of the nodes that are grounds and frames, not controls a player uses: they need no name.
GROUNDS = {"panel", "separator", "filler", "scroll pane", "viewport", "application"}


class Accessible(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="svrail-atspi-")
        cls.program = os.path.join(cls.tmp, "program")
        shutil.copytree(PROGRAM, cls.program, symlinks=True)
        cls.skin_colour = (30, 90, 220)
        subprocess.run(["convert", "-size", "64x64", "xc:rgb(%d,%d,%d)" % cls.skin_colour, "-quality", "95",
                        os.path.join(cls.program, "Skins", "Azure.jpg")], check=True)
        cls.prefix = os.path.join(cls.tmp, "prefix")
        subprocess.run(["bash", MAKE_PREFIX, cls.prefix], check=True)
        cls.package = os.path.join(cls.prefix, "drive_c", "Quake III Arena", "Stormvault", "PakSkin.pk3")
        home = os.path.join(cls.tmp, "home")
        os.makedirs(home)
        read, write = os.pipe()
        cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-noreset",
                                     "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        display = os.read(read, 32).decode().strip()
        os.close(read)
        os.environ["DISPLAY"] = ":" + display
        env = dict(os.environ, HOME=home, WINEPREFIX=cls.prefix, LANGUAGE=LANGUAGE, LANG="de_DE.UTF-8", LC_ALL="",
                   LC_MESSAGES="", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_RUNTIME_DIR=cls.tmp)
        env.pop("WAYLAND_DISPLAY", None)
        cls.svrail = subprocess.Popen([os.path.join(cls.program, "svrail")], env=env, cwd=cls.tmp)
        cls.app = wait_for(cls.application, 30)

    @classmethod
    def tearDownClass(cls):
        for process in (cls.svrail, cls.xvfb):
            if process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    @classmethod
    def application(cls):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "svrail" and app.childCount:
                return app
        return None

    def window(self, name, timeout=20):
        """The program's window (frame or dialog) named `name`, once it shows."""
        def found():
            for i in range(self.app.childCount):
                w = self.app.getChildAtIndex(i)
                if w is not None and w.name == name and w.getState().contains(pyatspi.STATE_SHOWING):
                    return w
            return None
        return wait_for(found, timeout)

    def dialog(self, timeout=20):
        """The program's dialog or box that shows now."""
        def found():
            for i in range(self.app.childCount):
                w = self.app.getChildAtIndex(i)
                if w is not None and w.getRoleName() in ("dialog", "alert", "file chooser") and \
                        w.getState().contains(pyatspi.STATE_SHOWING):
                    return w
            return None
        return wait_for(found, timeout)

    @staticmethod
    def find(window, role, name=None):
        for node in nodes(window):
            if node.getRoleName() == role and (name is None or node.name == name):
                return node
        return None

    def listed(self, window):
        """Every control of `window` with its role and name, one a line; the controls a player uses that
        lack a name or role, as faults."""
        lines, faults = [], []
        for node in nodes(window):
            role = node.getRoleName()
            lines.append("  [%s] %r %s" % (role, node.name, actions(node)))
            if role in GROUNDS:
                continue
            if not role or role in ("unknown", "invalid"):
                faults.append("a control with no role: %r" % node.name)
            if not node.name.strip():
                faults.append("a %s with no name" % role)
        return lines, faults

    def test_every_control_named_and_the_whole_path_driven_by_actions(self):
        self.assertIsNotNone(self.app, "svrail never showed on the accessibility bus")
        main = self.window("SV Rail Vevevoz")
        self.assertIsNotNone(main, "the main window never showed")

        # Every control named, in German; the buttons by their labels.
        lines, faults = self.listed(main)
        print("main window:\n" + "\n".join(lines))
        self.assertEqual(faults, [])
        apply = self.find(main, "push button", translated("Apply the skin"))
        helpButton = self.find(main, "push button", translated("How to make your own skin"))
        close = self.find(main, "push button", translated("Quit SV Rail Vevevoz"))
        skins = self.find(main, "list", translated("Skins"))
        preview = self.find(main, "image", translated("Skin preview"))
        for what, node in (("apply", apply), ("help", helpButton), ("close", close), ("list", skins),
                           ("preview", preview)):
            self.assertIsNotNone(node, "no %s named in German" % what)
        self.assertIn("Press", actions(apply))
        self.assertIn("Press", actions(preview))
        self.assertEqual(preview.description, translated(
            "Click to see this skin on the game's own railgun, read from your game's files."))
        self.assertTrue(skins.description.startswith(translated(
            "Skins folder: %1\nPut skins of your own there; the list reads it when this window opens.").split("%1")[0]))
        entries = [skins.getChildAtIndex(i) for i in range(skins.childCount)]
        self.assertEqual(entries[0].name, translated("Game's own railgun"))
        self.assertIn("Azure.jpg", [e.name for e in entries])

        # Pick a skin: its entry selected, and the preview shows it.
        azure = [e for e in entries if e.name == "Azure.jpg"][0]
        act(azure, "Toggle")
        self.assertTrue(wait_for(lambda: azure.getState().contains(pyatspi.STATE_SELECTED)), "the entry is not selected")
        box = preview.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        centre = (box.x + box.width // 2, box.y + box.height // 2)
        self.assertTrue(wait_for(lambda: all(abs(a - b) < 24 for a, b in zip(pixel(*centre), self.skin_colour))),
                        "the preview does not show the skin: %s" % (pixel(*centre),))

        # Apply it: the package in the game's folder holds the skin.
        act(apply, "Press")
        self.assertTrue(wait_for(lambda: os.path.exists(self.package) and zipfile.is_zipfile(self.package), 30),
                        "no PakSkin.pk3 in the game's folder")
        with zipfile.ZipFile(self.package) as z, open(os.path.join(self.program, "Skins", "Azure.jpg"), "rb") as f:
            self.assertEqual(z.read("models/weapons2/railgun/railgun1.jpg"), f.read())

        # The guide: named by its title, every control named, its arrows buttons that scroll.
        act(helpButton, "Press")
        guide = self.window(translated("How to make your own skin file"))
        self.assertIsNotNone(guide, "the guide never showed")
        lines, faults = self.listed(guide)
        print("guide:\n" + "\n".join(lines))
        self.assertEqual(faults, [])
        down = self.find(guide, "push button", translated("Scroll down"))
        up = self.find(guide, "push button", translated("Scroll up"))
        texture = self.find(guide, "image", translated("The game's own railgun texture"))
        template = self.find(guide, "push button", translated("Paint template"))
        back = self.find(guide, "push button", translated("Close"))
        for what, node in (("scroll down", down), ("scroll up", up), ("texture", texture), ("template", template),
                           ("close", back)):
            self.assertIsNotNone(node, "no %s named in German" % what)
        self.assertEqual(template.description, translated(
            "Save a paint template of the game's railgun: its own texture and the model's\noutline laid flat, as "
            "layers of a Photoshop file (GIMP, Krita, Paint Shop Pro\nand Photoshop open it), with a flat PNG beside it."))
        last = [n for n in nodes(guide) if n.getRoleName() == "label" and n.name.startswith("6.")][0]
        before = last.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y
        act(down, "Press")
        self.assertTrue(wait_for(lambda: last.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y < before),
                        "the lower arrow's Press did not scroll the text")
        act(up, "Press")
        act(up, "Press")
        self.assertTrue(wait_for(lambda: last.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y == before),
                        "the upper arrow's Press did not bring the beginning back")

        # A paint template: the save dialog, its file name typed through the text's editable interface.
        act(template, "Press")
        dialog = self.dialog()
        self.assertIsNotNone(dialog, "no save dialog")
        psd = os.path.join(self.tmp, "Vorlage.psd")
        name = [n for n in nodes(dialog) if n.getRoleName() == "text" and
                n.getState().contains(pyatspi.STATE_EDITABLE) and n.getState().contains(pyatspi.STATE_SHOWING)][0]
        name.queryEditableText().setTextContents(psd)
        save = [n for n in nodes(dialog) if n.getRoleName() == "push button" and
                n.getState().contains(pyatspi.STATE_IS_DEFAULT)][0]
        act(save, "Press")
        self.assertTrue(wait_for(lambda: os.path.exists(psd) and os.path.exists(psd[:-4] + ".png"), 30),
                        "the template was not saved")
        said = wait_for(lambda: (lambda d: d if d is not None and d is not dialog and
                                 self.find(d, "label") is not None else None)(self.dialog()))
        self.assertIsNotNone(said, "no box after the template was saved")
        text = [n.name for n in nodes(said) if n.getRoleName() == "label" and n.name]
        self.assertTrue(any(t.startswith(translated("The paint template is saved:\n\n%1\n%2\n\nIts layers, bottom "
                                                    "first:\n%3\n\nPaint your skin on a layer of your own between them, "
                                                    "hide the outline, and save the picture as a baseline JPEG; \"Add "
                                                    "pictures\" puts it in your skins folder.").split("%1")[0])
                            for t in text), text)
        ok = [n for n in nodes(said) if n.getRoleName() == "push button"][0]
        act(ok, "Press")

        # Back to the main window, and closed.
        self.assertTrue(wait_for(lambda: self.dialog(timeout=0.2) is None), "the box did not close")
        act(back, "Press")
        main = self.window("SV Rail Vevevoz")
        self.assertIsNotNone(main, "the main window did not come back")
        act(self.find(main, "push button", translated("Quit SV Rail Vevevoz")), "Press")
        self.assertEqual(self.svrail.wait(20), 0)


if __name__ == "__main__":
    if pyatspi is None or not shutil.which("Xvfb") or not shutil.which("import"):
        print("python3-pyatspi, Xvfb or ImageMagick is missing: install the test group of tools/install-deps.sh")
        sys.exit(77)
    unittest.main(argv=sys.argv[:1])
