#!/usr/bin/python3
"""The menu entries. `cmake --install` into a folder whose name has blanks, a quote, a dollar sign and
letters outside ASCII writes svrail.desktop and the icon as 48- and 256-pixel PNGs there; the entry
passes desktop-file-validate, and its Exec and Icon, read back as a desktop shell reads them, are that
folder's own files. The portable folder's add-to-menu.sh does the same for its folder, and the
Debian package's entry names the program and icon that the package puts on the PATH and in the theme."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

BUILD = sys.argv.pop(1)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


def unescape_string(value):
    """A desktop entry's string value: \\s, \\n, \\t, \\r and \\\\ escapes."""
    out, i = [], 0
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value):
            out.append({"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(value[i + 1], value[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def exec_argv(value):
    """Exec's arguments: quoted arguments with \\", \\`, \\$ and \\\\ escaped inside, %% for %."""
    text = unescape_string(value).replace("%%", "\0")
    args, cur, i, quoted = [], "", 0, False
    while i < len(text):
        c = text[i]
        if quoted:
            if c == "\\" and i + 1 < len(text) and text[i + 1] in '"`$\\':
                cur += text[i + 1]
                i += 1
            elif c == '"':
                quoted = False
            else:
                cur += c
        elif c == '"':
            quoted = True
        elif c == " ":
            if cur:
                args.append(cur)
            cur = ""
        else:
            cur += c
        i += 1
    if cur:
        args.append(cur)
    return [a.replace("\0", "%") for a in args]


class DesktopEntry(unittest.TestCase):
    def valid_entry(self, entry):
        """The entry's keys, once desktop-file-validate has passed it; and what the validator printed."""
        checked = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        keys = {}
        with open(entry, encoding="utf-8") as f:
            for line in f:
                if "=" in line and not line.startswith("["):
                    k, v = line.rstrip("\n").split("=", 1)
                    keys[k] = v
        return keys, checked.stdout + checked.stderr

    def test_the_install_writes_a_valid_entry_that_points_into_the_program_folder(self):
        with tempfile.TemporaryDirectory() as tmp:
            folder = os.path.join(tmp, 'Дмитрий\'s "games" $HOME 100%', "sv rail")
            subprocess.run(["cmake", "--install", BUILD, "--prefix", folder], check=True, capture_output=True)
            entry = os.path.join(folder, "svrail.desktop")
            keys, printed = self.valid_entry(entry)
            self.assertEqual(printed, "")
            self.assertEqual(keys["Type"], "Application")
            self.assertEqual(keys["Name"], "SV Rail Vevevoz")
            self.assertEqual(exec_argv(keys["Exec"]), [os.path.join(folder, "svrail")])
            self.assertEqual(unescape_string(keys["Icon"]), os.path.join(folder, "svrail-256.png"))
            self.assertTrue(os.access(os.path.join(folder, "svrail"), os.X_OK))
            self.assertEqual(png_size(os.path.join(folder, "svrail-48.png")), (48, 48))
            self.assertEqual(png_size(os.path.join(folder, "svrail-256.png")), (256, 256))

    def test_a_relative_prefix_gives_absolute_paths(self):
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run(["cmake", "--install", os.path.abspath(BUILD), "--prefix", "prog"], check=True,
                           capture_output=True, cwd=tmp)
            with open(os.path.join(tmp, "prog", "svrail.desktop"), encoding="utf-8") as f:
                text = f.read()
            self.assertIn('Exec="%s/prog/svrail"\n' % tmp, text)
            self.assertIn("Icon=%s/prog/svrail-256.png\n" % tmp, text)

    def test_the_portable_folders_script_writes_a_valid_entry_for_its_folder(self):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "add-to-menu.sh")
        with tempfile.TemporaryDirectory() as tmp:
            folder = os.path.join(tmp, 'Дмитрий\'s "games" $HOME 100% \\ `x`', "svrail-1.0.0-linux-x86_64")
            os.makedirs(folder)
            shutil.copy(script, folder)
            env = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data"))
            subprocess.run([os.path.join(folder, "add-to-menu.sh")], check=True, capture_output=True, env=env)
            entry = os.path.join(tmp, "data", "applications", "svrail.desktop")
            keys, _ = self.valid_entry(entry)
            self.assertEqual(exec_argv(keys["Exec"]), [os.path.join(folder, "svrail")])
            self.assertEqual(unescape_string(keys["Icon"]), os.path.join(folder, "svrail-256.png"))
            self.assertEqual(keys["Name"], "SV Rail Vevevoz")

    def test_the_packages_entry_starts_svrail_from_the_path_with_the_themed_icon(self):
        entry = os.path.join(BUILD, "packaging", "svrail.desktop")
        checked = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        with open(entry, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("Exec=svrail\n", text)
        self.assertIn("Icon=svrail\n", text)


if __name__ == "__main__":
    if not shutil.which("desktop-file-validate"):
        print("desktop-file-validate is missing: install desktop-file-utils")
        sys.exit(77)
    unittest.main()
