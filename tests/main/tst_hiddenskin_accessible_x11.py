#!/usr/bin/python3
"""What the program says when the game won't show an applied skin, read back as assistive technology reads
it (AT-SPI in a private D-Bus session, python3-pyatspi, tests/fixtures/atspi.py), on an Xvfb of its own.

The game folder holds a railgun whose "gun" surface wears models/weapons2/railgun/railgun1 (the "standing"
model of tests/game/md3_tool.py, upright so the view shows it from the side, in baseq3/pak0.pk3), and the Stormvault folder a pak zz.pk3 with a railgun1.jpg
of its own, red: the game searches zz.pk3 before PakSkin.pk3, so it loads that picture, not the skin. A blue
skin picked and applied by actions alone (the entry's Toggle, the apply button's Press), then:

- a box says the skin is in PakSkin.pk3 now but the game won't show it, naming zz.pk3, with what pure
  servers do; it is answered by its own button;
- the marked entry's description (its tool tip) says PakSkin.pk3 holds the skin but the game doesn't show
  it, why (zz.pk3), by which engine's rules, and the line on pure servers;
- the preview's description says the game won't show the skin as it stands, naming zz.pk3;
- the preview's Press opens the 3D view, named for assistive technology, whose description leads with the
  same reason, and which draws what the game would: zz.pk3's red on the gun, never the blue skin (read from
  the screen); its Press brings the picture back.

In English as the catalog's source has it. Screenshots (hiddenskin-*.png) are left in the working folder.

Run as: dbus-run-session -- tst_hiddenskin_accessible_x11.py PROGRAM_FOLDER CATALOG MAKE_DEMO_PREFIX"""
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "fixtures"))
import atspi  # noqa: E402
from atspi import act, extents, nodes, pixel, pyatspi, screenshot, wait_for  # noqa: E402

MD3_TOOL = os.path.join(HERE, "..", "game", "md3_tool.py")
TEXTURE = "models/weapons2/railgun/railgun1.jpg"


def jpeg(path, colour):
    subprocess.run(["convert", "-size", "64x64", "xc:%s" % colour, "-quality", "95", path], check=True)


def hues(x, y, width, height):
    """How many pixels of the screen's rectangle are plainly red and plainly blue."""
    out = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "-depth", "8",
                          "rgb:-"], capture_output=True).stdout
    red = blue = 0
    for i in range(0, len(out) - 2, 3):
        r, g, b = out[i], out[i + 1], out[i + 2]
        red += r > 60 and r > 2 * g and r > 2 * b
        blue += b > 60 and b > 2 * r and b > g * 1.5
    return red, blue


class HiddenSkin(atspi.ProgramTestCase):
    @classmethod
    def lay(cls):
        work = os.path.join(cls.tmp, "work")
        os.makedirs(work)
        jpeg(os.path.join(cls.program, "Skins", "Azure.jpg"), "rgb(30,90,220)")
        model = os.path.join(work, "railgun.md3")
        subprocess.run([sys.executable, MD3_TOOL, "write", "standing", model], check=True)
        jpeg(os.path.join(work, "grey.jpg"), "rgb(128,128,128)")
        jpeg(os.path.join(work, "red.jpg"), "rgb(220,30,30)")
        os.makedirs(os.path.join(cls.game, "baseq3"))
        with zipfile.ZipFile(os.path.join(cls.game, "baseq3", "pak0.pk3"), "w") as z:
            z.write(model, "models/weapons2/railgun/railgun.md3")
            z.write(os.path.join(work, "grey.jpg"), TEXTURE)
        with zipfile.ZipFile(os.path.join(cls.game, "Stormvault", "zz.pk3"), "w") as z:
            z.write(os.path.join(work, "red.jpg"), TEXTURE)

    def description(self, node, containing, timeout=20):
        """`node`'s description once it holds `containing`; fails with what it held."""
        got = wait_for(lambda: containing in node.description and node.description, timeout)
        self.assertTrue(got, "%s %r: %r holds no %r" % (node.getRoleName(), node.name, node.description, containing))
        return got

    def test_the_player_is_told_what_hides_the_skin(self):
        self.assertIsNotNone(self.app, "svrail never showed on the accessibility bus")
        main = self.window("SV Rail Vevevoz")
        self.assertIsNotNone(main, "the main window never showed")
        skins = self.find(main, "list", "Skins")
        preview = self.find(main, "image", "Skin preview")
        apply = self.find(main, "push button", "Apply the skin")
        azure = [e for e in (skins.getChildAtIndex(i) for i in range(skins.childCount)) if e.name == "Azure.jpg"][0]

        act(azure, "Toggle")
        self.assertTrue(wait_for(lambda: azure.getState().contains(pyatspi.STATE_SELECTED)), "the entry is not selected")
        act(apply, "Press")
        self.assertTrue(wait_for(lambda: os.path.exists(self.package) and zipfile.is_zipfile(self.package), 30),
                        "no PakSkin.pk3 in the game's folder")
        with zipfile.ZipFile(self.package) as z:
            self.assertIn(TEXTURE, z.namelist())

        # The one box after the application: what stands in the way, and what pure servers do.
        box = self.dialog(30)
        self.assertIsNotNone(box, "no box after an application the game doesn't show")
        said = "\n".join(n.name for n in nodes(box) if n.getRoleName() == "label" and n.name)
        screenshot("hiddenskin-box.png")
        self.assertIn("The skin is in PakSkin.pk3 now, but the game won't show it on your railgun:", said)
        self.assertIn("zz.pk3", said)
        self.assertIn("A pure server", said)
        act([n for n in nodes(box) if n.getRoleName() == "push button"][0], "Press")
        self.assertTrue(wait_for(lambda: self.dialog(timeout=0.2) is None), "the box did not close")

        # The marked entry: PakSkin.pk3 holds the skin, why the game doesn't show it, by whose rules.
        tip = self.description(azure, "zz.pk3")
        lines = tip.split("\n")
        self.assertEqual(lines[0], "PakSkin.pk3 holds this skin, but the game doesn't show it:")
        self.assertTrue(any(line.startswith("Judged by") for line in lines), tip)
        self.assertTrue(lines[-1].startswith("Your skin shows offline and on servers that aren't pure."), tip)

        # The preview says so too, before the view is opened.
        tip = self.description(preview, "zz.pk3")
        self.assertTrue(tip.startswith("The game won't show this skin on your railgun as it stands:"), tip)

        # The 3D view: the same reason first, and the game's picture on the gun, not the skin.
        act(preview, "Press")
        view = wait_for(lambda: [n for n in nodes(main) if n.getRoleName() == "image" and
                                 n.name == "The skin on the game's railgun" and
                                 n.getState().contains(pyatspi.STATE_SHOWING)], 60)
        self.assertTrue(view, "the 3D view never showed")
        view = view[0]
        tip = self.description(view, "zz.pk3")
        self.assertTrue(tip.split("\n")[0].startswith("The game looks for") or "zz.pk3" in tip.split("\n")[0], tip)
        box = extents(view)
        seen = [wait_for(lambda: (lambda rb: rb if rb[0] > 200 else None)(hues(box.x, box.y, box.width, box.height)), 5)
                or hues(box.x, box.y, box.width, box.height) for _ in range(6)]
        screenshot("hiddenskin-view.png")
        self.assertTrue(all(red > 200 for red, _ in seen), "zz.pk3's red is not on the gun: %s" % seen)
        self.assertTrue(all(blue < red / 20 for red, blue in seen), "the skin's blue shows on the gun: %s" % seen)
        act(view, "Press")
        self.assertTrue(wait_for(lambda: not view.getState().contains(pyatspi.STATE_SHOWING)), "the view stays")
        centre = (extents(preview).x + extents(preview).width // 2, extents(preview).y + extents(preview).height // 2)
        self.assertTrue(wait_for(lambda: all(abs(a - b) < 24 for a, b in zip(pixel(*centre), (30, 90, 220)))),
                        "the picture did not come back: %s" % (pixel(*centre),))

        act(self.find(main, "push button", "Quit SV Rail Vevevoz"), "Press")
        self.assertEqual(self.svrail.wait(20), 0)


if __name__ == "__main__":
    atspi.main(HiddenSkin)
