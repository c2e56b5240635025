#!/usr/bin/python3
"""The menu entries and the software centres' metainfo. `cmake --install` into a folder whose name has
blanks, a quote, a dollar sign and letters outside ASCII writes svrail.desktop and the icon as 48- and
256-pixel PNGs there; the entry passes desktop-file-validate, and its Exec and Icon, read back as a
desktop shell reads them, are that folder's own files. The portable folder's add-to-menu.sh does the
same for its folder and puts the metainfo beside it, and the Debian package's entry names the program
and icon that the package puts on the PATH and in the theme. Every entry is found by the words a
player searches for. The metainfo passes appstreamcli (tools/check-metainfo.sh), gives the release
of packaging/changelog's newest entry, and has both screenshots once the build names their address.
Both speak every language the translations ship (i18n/catalog.json): the entry's generic name, comment
and search words, which keep the English words too, and the metainfo's summary (the entry's comment),
every paragraph, every caption and the same search words; the portable folder's entry says the same."""
import email.utils
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

BUILD = sys.argv.pop(1)
SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECK_METAINFO = os.path.join(SOURCE, "tools", "check-metainfo.sh")
# What a player types into the menu's or the software centre's search.
SEARCH_WORDS = ["Quake", "Quake III", "railgun", "skin"]
with open(os.path.join(SOURCE, "i18n", "catalog.json"), encoding="utf-8") as f:
    LANGUAGES = json.load(f)["languages"]
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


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


def entry_list(value):
    """A desktop entry's list value: items ended by ';'."""
    return [item for item in value.split(";") if item]


def cache_value(name):
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.rstrip("\n").split("=", 1)[1]
    return ""


def write_metainfo(output, version, screenshot_url=""):
    """cmake/metainfo.cmake run on its own; the finished process."""
    return subprocess.run(["cmake", "-DSVRAIL_METAINFO_TEMPLATE=" + os.path.join(SOURCE, "src", "resources", "svrail.metainfo.xml.in"),
                           "-DSVRAIL_METAINFO_OUTPUT=" + output,
                           "-DSVRAIL_CHANGELOG=" + os.path.join(SOURCE, "packaging", "changelog"),
                           "-DSVRAIL_VERSION=" + version, "-DSVRAIL_SCREENSHOT_URL=" + screenshot_url,
                           "-P", os.path.join(SOURCE, "cmake", "metainfo.cmake")], capture_output=True, text=True)


class DesktopEntry(unittest.TestCase):
    def valid_entry(self, entry):
        """The entry's keys, once desktop-file-validate has passed it and checked that a player finds it
        under Games by the search words; and what the validator printed."""
        checked = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        keys = {}
        with open(entry, encoding="utf-8") as f:
            for line in f:
                if "=" in line and not line.startswith("["):
                    k, v = line.rstrip("\n").split("=", 1)
                    keys[k] = v
        for word in SEARCH_WORDS:
            self.assertIn(word, entry_list(keys.get("Keywords", "")), entry)
        # A desktop in another language searches that language's words alone: they hold the English too.
        for lang in LANGUAGES:
            for key in ("GenericName", "Comment", "Keywords"):
                self.assertTrue(keys.get("%s[%s]" % (key, lang)), "%s has no %s[%s]" % (entry, key, lang))
            for word in SEARCH_WORDS:
                self.assertIn(word, entry_list(keys["Keywords[%s]" % lang]), "%s, Keywords[%s]" % (entry, lang))
        self.assertIn("Game", entry_list(keys.get("Categories", "")), entry)
        return keys, checked.stdout + checked.stderr

    def valid_metainfo(self, entry, metainfo, *options):
        """The metainfo's root element, once tools/check-metainfo.sh has passed it beside the entry."""
        checked = subprocess.run(["bash", CHECK_METAINFO, *options, entry, metainfo], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        return ET.parse(metainfo).getroot()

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
            shutil.copy(os.path.join(BUILD, "packaging", "svrail.metainfo.xml"), folder)
            subprocess.run([os.path.join(folder, "add-to-menu.sh")], check=True, capture_output=True, env=env)
            entry = os.path.join(tmp, "data", "applications", "svrail.desktop")
            keys, _ = self.valid_entry(entry)
            self.assertEqual(exec_argv(keys["Exec"]), [os.path.join(folder, "svrail")])
            self.assertEqual(unescape_string(keys["Icon"]), os.path.join(folder, "svrail-256.png"))
            self.assertEqual(keys["Name"], "SV Rail Vevevoz")
            metainfo = os.path.join(tmp, "data", "metainfo", "svrail.metainfo.xml")
            self.valid_metainfo(entry, metainfo)
            with open(metainfo, "rb") as installed, open(os.path.join(folder, "svrail.metainfo.xml"), "rb") as shipped:
                self.assertEqual(installed.read(), shipped.read())

    def test_the_packages_entry_starts_svrail_from_the_path_with_the_themed_icon(self):
        entry = os.path.join(BUILD, "packaging", "svrail.desktop")
        keys, _ = self.valid_entry(entry)
        self.assertEqual(keys["Exec"], "svrail")
        self.assertEqual(keys["Icon"], "svrail")

    def test_the_entries_of_the_install_the_package_and_the_portable_folder_are_found_by_the_same_words(self):
        # add-to-menu.sh writes its entry itself: its words, in every language, must not drift from the template's.
        said = ("Name", "GenericName", "Comment", "Keywords", "Categories")
        with open(os.path.join(SOURCE, "packaging", "add-to-menu.sh"), encoding="utf-8") as f:
            script = dict(line.rstrip("\n").split("=", 1) for line in f if line.split("=", 1)[0].split("[")[0] in said)
        keys, _ = self.valid_entry(os.path.join(BUILD, "packaging", "svrail.desktop"))
        self.assertEqual(script, {k: v for k, v in keys.items() if k.split("[")[0] in said})

    def test_the_metainfo_describes_the_release_of_the_changelog_and_launches_the_packages_entry(self):
        entry = os.path.join(BUILD, "packaging", "svrail.desktop")
        root = self.valid_metainfo(entry, os.path.join(BUILD, "packaging", "svrail.metainfo.xml"), "--no-net")
        self.assertEqual(root.findtext("id"), "svrail")
        keys, _ = self.valid_entry(entry)
        def in_lang(elements, lang):
            return [e for e in elements if e.get(XML_LANG) == lang]
        keywords = list(root.iter("keyword"))
        self.assertEqual([k.text for k in in_lang(keywords, None)], entry_list(keys["Keywords"]))
        paragraphs, captions = list(root.iter("p")), list(root.iter("caption"))
        for lang in LANGUAGES:
            with self.subTest(lang=lang):
                self.assertEqual([k.text for k in in_lang(keywords, lang)], entry_list(keys["Keywords[%s]" % lang]))
                self.assertEqual([e.text for e in in_lang(root.findall("summary"), lang)], [keys["Comment[%s]" % lang]])
                self.assertEqual(len(in_lang(paragraphs, lang)), len(in_lang(paragraphs, None)))
                self.assertEqual(len(in_lang(captions, lang)), len(in_lang(captions, None)))
        self.assertEqual(root.findtext("summary"), keys["Comment"])
        self.assertEqual([c.text for c in root.iter("category")], entry_list(keys["Categories"]))
        # The newest entry's version and date, as Debian's tools read a changelog's trailer line.
        with open(os.path.join(SOURCE, "packaging", "changelog"), encoding="utf-8") as f:
            lines = f.read().splitlines()
        version = lines[0].split("(", 1)[1].split(")", 1)[0]
        trailer = next(line for line in lines if line.startswith(" -- "))
        date = email.utils.parsedate_to_datetime(trailer.split(">  ", 1)[1]).date().isoformat()
        releases = root.findall("releases/release")
        self.assertEqual([(r.get("version"), r.get("date")) for r in releases], [(version, date)])
        self.assertEqual(version, cache_value("CMAKE_PROJECT_VERSION"))
        # Software centres take screenshots from the web only: none until the build names their address.
        self.assertEqual(root.find("screenshots") is None, cache_value("SVRAIL_SCREENSHOT_URL") == "")

    def test_a_screenshot_address_gives_the_main_window_and_the_guide_with_captions(self):
        with tempfile.TemporaryDirectory() as tmp:
            metainfo = os.path.join(tmp, "svrail.metainfo.xml")
            written = write_metainfo(metainfo, cache_value("CMAKE_PROJECT_VERSION"), "https://example.org/svrail/shots/")
            self.assertEqual(written.returncode, 0, written.stderr)
            root = self.valid_metainfo(os.path.join(BUILD, "packaging", "svrail.desktop"), metainfo, "--no-net")
            shots = root.findall("screenshots/screenshot")
            self.assertEqual([(s.get("type"), s.findtext("image")) for s in shots],
                             [("default", "https://example.org/svrail/shots/main.png"),
                              (None, "https://example.org/svrail/shots/guide.png")])
            for shot in shots:
                self.assertTrue(shot.findtext("caption").strip(), shot.findtext("image"))
                captioned = {c.get("{http://www.w3.org/XML/1998/namespace}lang") for c in shot.findall("caption")}
                self.assertEqual(captioned, {None, *LANGUAGES}, shot.findtext("image"))

    def test_a_version_with_no_changelog_entry_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            metainfo = os.path.join(tmp, "svrail.metainfo.xml")
            written = write_metainfo(metainfo, "9.9.9")
            self.assertNotEqual(written.returncode, 0)
            self.assertIn("the project 9.9.9", " ".join(written.stderr.split()))
            self.assertFalse(os.path.exists(metainfo))


if __name__ == "__main__":
    for tool, package in (("desktop-file-validate", "desktop-file-utils"), ("appstreamcli", "appstream")):
        if not shutil.which(tool):
            print("%s is missing: install %s" % (tool, package))
            sys.exit(77)
    unittest.main()
