#!/usr/bin/python3
"""The translation tools: tools/i18n/fill-ts.py fills a .ts file written as lupdate writes it from a
catalog, by exact source text (disambiguation and context where the catalog says so), marks what it
filled finished, keeps a translator's own finished work, leaves texts it doesn't know unfinished, and
reports both ways; the file it writes is the one lupdate would write, so lupdate runs after it change
nothing. tools/i18n/check-ts.sh passes complete translations and fails a missing file, an unfinished or
untranslated message (lrelease's counts), and a lost %1. The shipped catalog, i18n/catalog.json, holds
every language, keeps every argument, and fits every fixed control as tools/i18n/measure.py measures it
with Qt; the shipped files, i18n/svrail_<lang>.ts, are those tools/i18n/update-ts.sh makes of today's
source, every message finished."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FILL = os.path.join(SOURCE, "tools", "i18n", "fill-ts.py")
CHECK = os.path.join(SOURCE, "tools", "i18n", "check-ts.sh")
MEASURE = os.path.join(SOURCE, "tools", "i18n", "measure.py")
UPDATE = os.path.join(SOURCE, "tools", "i18n", "update-ts.sh")
LRELEASE = shutil.which("lrelease") or "/usr/lib/qt6/bin/lrelease"

# A .ts as lupdate 6 writes it: a text the catalog has (unfinished), one with a line break and quotes,
# one a translator finished differently, one the catalog lacks, one lupdate marked vanished, a plural,
# the same text under a disambiguation and in a context the catalog reserves it for.
SAMPLE_TS = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>frmSVVevevoz</name>
    <message>
        <location filename="../src/main/frmsvvevevoz.cpp" line="155"/>
        <source>Apply the skin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/main/frmsvvevevoz.cpp" line="45"/>
        <source>The railgun&apos;s &quot;own&quot;
second line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/main/frmsvvevevoz.cpp" line="160"/>
        <source>Quit</source>
        <translation>Raus hier</translation>
    </message>
    <message>
        <location filename="../src/main/frmsvvevevoz.cpp" line="131"/>
        <source>Not in the catalog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gone from the code</source>
        <translation type="vanished">Weg</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/main/frmsvvevevoz.cpp" line="200"/>
        <source>%n skin(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <location filename="../src/main/frmsvvevevoz.cpp" line="210"/>
        <source>Close</source>
        <comment>the guide</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmHowToMakeYourOwnSkin</name>
    <message>
        <location filename="../src/guide/frmhowtomakeyourownskin.cpp" line="115"/>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
"""

SAMPLE_CATALOG = {
    "languages": ["de"],
    "texts": [
        {"id": "apply", "source": "Apply the skin", "translations": {"de": "Skin anwenden"}},
        {"id": "quoted", "source": "The railgun's \"own\"\nsecond line", "translations": {"de": "Die „eigene“ Railgun\nzweite Zeile"}},
        {"id": "quit", "source": "Quit", "translations": {"de": "Beenden"}},
        {"id": "plural", "source": "%n skin(s)", "translations": {"de": ["%n Skin", "%n Skins"]}},
        {"id": "close-guide", "source": "Close", "disambiguation": "the guide", "translations": {"de": "Zurück"}},
        {"id": "close-form", "source": "Close", "context_matters": True, "contexts": ["frmHowToMakeYourOwnSkin"],
         "translations": {"de": "Schließen"}},
        {"id": "unused", "source": "Nowhere in the code", "translations": {"de": "Nirgends"}},
    ],
}


def run(*args, **kw):
    return subprocess.run([*args], capture_output=True, text=True, **kw)


def messages(path):
    """(context, source, comment) -> (translation text or numerus forms, type) of a .ts file."""
    import xml.etree.ElementTree as ET
    out = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for m in context.iter("message"):
            t = m.find("translation")
            forms = [f.text or "" for f in t.findall("numerusform")]
            out[(name, m.findtext("source"), m.findtext("comment") or "")] = (forms or (t.text or ""), t.get("type"))
    return out


class FillTs(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.ts = os.path.join(self.tmp, "svrail_de.ts")
        self.catalog = os.path.join(self.tmp, "catalog.json")
        with open(self.ts, "w", encoding="utf-8") as f:
            f.write(SAMPLE_TS)
        with open(self.catalog, "w", encoding="utf-8") as f:
            json.dump(SAMPLE_CATALOG, f)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def fill(self, *options):
        done = run("/usr/bin/python3", FILL, "--catalog", self.catalog, *options, self.ts)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return done.stdout

    def test_fills_by_exact_text_keeps_a_translators_work_and_leaves_the_unknown_unfinished(self):
        printed = self.fill()
        got = messages(self.ts)
        self.assertEqual(got[("frmSVVevevoz", "Apply the skin", "")], ("Skin anwenden", None))
        self.assertEqual(got[("frmSVVevevoz", "The railgun's \"own\"\nsecond line", "")], ("Die „eigene“ Railgun\nzweite Zeile", None))
        self.assertEqual(got[("frmSVVevevoz", "%n skin(s)", "")], (["%n Skin", "%n Skins"], None))
        self.assertEqual(got[("frmSVVevevoz", "Close", "the guide")], ("Zurück", None))
        self.assertEqual(got[("frmHowToMakeYourOwnSkin", "Close", "")], ("Schließen", None))
        self.assertEqual(got[("frmSVVevevoz", "Quit", "")], ("Raus hier", None), "a finished translation is the translator's")
        self.assertEqual(got[("frmSVVevevoz", "Not in the catalog", "")], ("", "unfinished"))
        self.assertEqual(got[("frmSVVevevoz", "Gone from the code", "")], ("Weg", "vanished"))
        self.assertIn("5 filled, 0 kept, 1 differ from the catalog, 1 unknown to it", printed)
        self.assertIn("not in the catalog: [frmSVVevevoz] 'Not in the catalog'", printed)
        self.assertIn("differs from the catalog (kept): [frmSVVevevoz] 'Quit'", printed)
        self.assertIn("catalog texts no .ts has: 1\n  unused: 'Nowhere in the code'", printed)

    def test_overwrite_takes_the_catalogs_and_take_back_the_files(self):
        self.fill("--take-back")
        with open(self.catalog, encoding="utf-8") as f:
            taken = {r["id"]: r["translations"]["de"] for r in json.load(f)["texts"]}
        self.assertEqual(taken["quit"], "Raus hier")
        self.assertEqual(taken["apply"], "Skin anwenden")
        self.fill("--overwrite")
        self.assertEqual(messages(self.ts)[("frmSVVevevoz", "Quit", "")], ("Raus hier", None))

    def test_take_back_brings_a_new_languages_finished_work_into_the_catalog(self):
        with open(self.ts, "w", encoding="utf-8") as f:
            f.write(SAMPLE_TS.replace('language="de_DE"', 'language="ko_KR"').replace(
                "<source>Apply the skin</source>\n        <translation type=\"unfinished\"></translation>",
                "<source>Apply the skin</source>\n        <translation>스킨 적용</translation>").replace("Raus hier", "종료"))
        printed = self.fill("--take-back")
        self.assertIn("svrail_de.ts (ko):", printed, "the file's language attribute names its language")
        self.assertIn("2 taken back into it", printed)
        with open(self.catalog, encoding="utf-8") as f:
            taken = {r["id"]: r["translations"] for r in json.load(f)["texts"]}
        self.assertEqual((taken["apply"]["ko"], taken["quit"]["ko"]), ("스킨 적용", "종료"))
        self.assertNotIn("ko", taken["quoted"], "an unfinished message is not taken")

    def test_a_context_the_catalog_reserves_a_text_for_gets_it_and_no_other(self):
        with open(self.ts, "w", encoding="utf-8") as f:
            f.write(SAMPLE_TS.replace("<name>frmHowToMakeYourOwnSkin</name>", "<name>frmMain</name>"))
        printed = self.fill()
        self.assertEqual(messages(self.ts)[("frmMain", "Close", "")], ("", "unfinished"))
        self.assertIn("not in the catalog: [frmMain] 'Close'", printed)

    def test_the_file_written_is_the_one_lupdate_writes(self):
        # Written again unchanged, byte for byte (a catalog that knows none of its texts).
        empty = os.path.join(self.tmp, "empty.json")
        with open(empty, "w", encoding="utf-8") as f:
            json.dump({"languages": ["de"], "texts": []}, f)
        self.assertEqual(run("/usr/bin/python3", FILL, "--catalog", empty, self.ts).returncode, 0)
        with open(self.ts, encoding="utf-8") as f:
            self.assertEqual(f.read(), SAMPLE_TS)
        # Filled, then updated by lupdate from a source that holds the same texts: nothing moves.
        lupdate = shutil.which("lupdate") or "/usr/lib/qt6/bin/lupdate"
        src = os.path.join(self.tmp, "form.cpp")
        with open(src, "w", encoding="utf-8") as f:
            f.write('#include <QCoreApplication>\nvoid f() {\n'
                    '    QCoreApplication::translate("Form", "Apply the skin");\n'
                    '    QCoreApplication::translate("Form", "The railgun\'s \\"own\\"\\nsecond line");\n'
                    '    QCoreApplication::translate("Form", "A carriage return\\r\\n");\n}\n')
        ts = os.path.join(self.tmp, "svrail_ja.ts")
        self.assertEqual(run(lupdate, src, "-ts", ts).returncode, 0)
        self.assertEqual(run("/usr/bin/python3", FILL, "--catalog", self.catalog, ts).returncode, 0)
        with open(ts, encoding="utf-8") as f:
            filled = f.read()
        self.assertEqual(run(lupdate, src, "-ts", ts).returncode, 0)
        with open(ts, encoding="utf-8") as f:
            self.assertEqual(f.read(), filled)

    def test_the_shipped_catalog_fills_a_text_as_the_source_holds_it(self):
        ts = os.path.join(self.tmp, "svrail_ru.ts")
        with open(ts, "w", encoding="utf-8") as f:
            f.write(SAMPLE_TS.replace('language="de_DE"', 'language="ru_RU"').replace(
                "Apply the skin", "The railgun as the game itself ships it. Apply it to take\nyour skin off: "
                "PakSkin.pk3 leaves the game&apos;s Stormvault folder."))
        done = run("/usr/bin/python3", FILL, ts)
        self.assertEqual(done.returncode, 0, done.stderr)
        got = messages(ts)
        tip = [v for k, v in got.items() if k[1].startswith("The railgun as the game")][0]
        self.assertIsNone(tip[1])
        self.assertEqual(tip[0].count("\n"), 1)
        self.assertIn("PakSkin.pk3", tip[0])
        self.assertIn("рейлган", tip[0].lower())


class CheckTs(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def write(self, lang, translation, source="Apply the skin %1", kind=""):
        with open(os.path.join(self.tmp, "svrail_%s.ts" % lang), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="%s">\n'
                    "<context>\n    <name>C</name>\n    <message>\n        <source>%s</source>\n"
                    "        <translation%s>%s</translation>\n    </message>\n</context>\n</TS>\n"
                    % (lang, source, kind, translation))

    def check(self, *langs):
        return run("bash", CHECK, "--languages", " ".join(langs), self.tmp)

    def test_complete_translations_pass(self):
        self.write("de", "Skin %1 anwenden")
        self.write("fr", "Appliquer le skin %1")
        done = self.check("de", "fr")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("check-ts: de: 1 translations, all finished", done.stdout)

    def test_missing_unfinished_untranslated_and_a_lost_argument_fail(self):
        cases = [
            ("a language with no file", None, "", "fr: no translation file"),
            ("an unfinished message", "Skin %1 anwenden", ' type="unfinished"', "1 translated, 1 unfinished"),
            ("an untranslated message", "", ' type="unfinished"', "0 translated, 0 unfinished, 1 untranslated"),
            ("a translation without its %1", "Skin anwenden", "", "arguments differ from the source's"),
        ]
        for name, translation, kind, said in cases:
            with self.subTest(name):
                for f in os.listdir(self.tmp):
                    os.remove(os.path.join(self.tmp, f))
                self.write("de", "Skin %1 anwenden")
                if translation is not None:
                    self.write("fr", translation, kind=kind)
                done = self.check("de", "fr")
                self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
                self.assertIn(said, done.stderr)


class ShippedCatalog(unittest.TestCase):
    def test_every_language_every_argument_and_every_fixed_control(self):
        done = run("/usr/bin/python3", MEASURE, "--quiet")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_every_text_of_the_source_is_translated_in_the_shipped_files(self):
        # lupdate over today's source into copies of i18n/*.ts, filled from the catalog: a text added to
        # the code without its translations is unfinished there, and the shipped files must be the copies
        # (else the build releases files that lack what the catalog has).
        tmp = tempfile.mkdtemp()
        try:
            done = run("bash", UPDATE, "--into", tmp)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            # Corrections are made in the catalog or taken back into it (fill-ts.py --take-back): a file
            # that says otherwise than the catalog has one side stale.
            self.assertNotRegex(done.stdout, r"[1-9][0-9]* differ from the catalog", done.stdout)
            done = run("bash", CHECK, tmp)
            self.assertEqual(done.returncode, 0, "texts of the source without their translations (add them to "
                             "i18n/catalog.json, then run tools/i18n/update-ts.sh):\n" + done.stdout + done.stderr)
            # Every text goes to its translators with a note on where it shows and how much room it has
            # (a //: comment before it in the source).
            import xml.etree.ElementTree as ET
            bare = [(c.findtext("name"), m.findtext("source")) for c in ET.parse(os.path.join(tmp, "svrail_de.ts")).getroot().iter("context")
                    for m in c.iter("message") if not (m.findtext("extracomment") or "").strip()]
            self.assertEqual(bare, [], "texts without a note for translators (a //: comment before the call)")
            for name in sorted(os.listdir(tmp)):
                with open(os.path.join(tmp, name), encoding="utf-8") as updated, \
                        open(os.path.join(SOURCE, "i18n", name), encoding="utf-8") as shipped:
                    self.assertTrue(updated.read() == shipped.read(),
                                    "i18n/%s is not up to date with the source: run tools/i18n/update-ts.sh" % name)
        finally:
            shutil.rmtree(tmp)


if __name__ == "__main__":
    if not os.access(LRELEASE, os.X_OK):
        print("lrelease is missing: install qt6-l10n-tools")
        sys.exit(77)
    try:
        import PyQt6.QtGui  # noqa: F401  (measure.py's metrics)
    except ImportError:
        print("PyQt6 is missing: install python3-pyqt6")
        sys.exit(77)
    unittest.main()
