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
import os
import sys
import subprocess
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fixtures"))
import atspi  # noqa: E402
from atspi import act, actions, nodes, pixel, pyatspi, wait_for  # noqa: E402

# Roles of the nodes that are grounds and frames, not controls a player uses: they need no name.
GROUNDS = {"panel", "separator", "filler", "scroll pane", "viewport", "application"}


class Accessible(atspi.ProgramTestCase):
    LANGUAGE, LANG = "de", "de_DE.UTF-8"
    skin_colour = (30, 90, 220)

    @classmethod
    def lay(cls):
        subprocess.run(["convert", "-size", "64x64", "xc:rgb(%d,%d,%d)" % cls.skin_colour, "-quality", "95",
                        os.path.join(cls.program, "Skins", "Azure.jpg")], check=True)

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
        apply = self.find(main, "push button", self.translated("Apply the skin"))
        helpButton = self.find(main, "push button", self.translated("How to make your own skin"))
        close = self.find(main, "push button", self.translated("Quit SV Rail Vevevoz"))
        skins = self.find(main, "list", self.translated("Skins"))
        preview = self.find(main, "image", self.translated("Skin preview"))
        for what, node in (("apply", apply), ("help", helpButton), ("close", close), ("list", skins),
                           ("preview", preview)):
            self.assertIsNotNone(node, "no %s named in German" % what)
        self.assertIn("Press", actions(apply))
        self.assertIn("Press", actions(preview))
        self.assertEqual(preview.description, self.translated(
            "Click to see this skin on the game's own railgun, read from your game's files;\n"
            "right-click to see it in your hands, as the game shows it (keys: Ctrl+T and Ctrl+F)."))
        self.assertTrue(skins.description.startswith(self.translated(
            "Skins folder: %1\nPut skins of your own there; the list reads it when this window opens.").split("%1")[0]))
        entries = [skins.getChildAtIndex(i) for i in range(skins.childCount)]
        self.assertEqual(entries[0].name, self.translated("Game's own railgun"))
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
        guide = self.window(self.translated("How to make your own skin file"))
        self.assertIsNotNone(guide, "the guide never showed")
        lines, faults = self.listed(guide)
        print("guide:\n" + "\n".join(lines))
        self.assertEqual(faults, [])
        down = self.find(guide, "push button", self.translated("Scroll down"))
        up = self.find(guide, "push button", self.translated("Scroll up"))
        texture = self.find(guide, "image", self.translated("The game's own railgun texture"))
        template = self.find(guide, "push button", self.translated("Paint template"))
        back = self.find(guide, "push button", self.translated("Close"))
        for what, node in (("scroll down", down), ("scroll up", up), ("texture", texture), ("template", template),
                           ("close", back)):
            self.assertIsNotNone(node, "no %s named in German" % what)
        self.assertEqual(template.description, self.translated(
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
        self.assertTrue(any(t.startswith(self.translated("The paint template is saved:\n\n%1\n%2\n\nIts layers, bottom "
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
        act(self.find(main, "push button", self.translated("Quit SV Rail Vevevoz")), "Press")
        self.assertEqual(self.svrail.wait(20), 0)


if __name__ == "__main__":
    atspi.main(Accessible)
