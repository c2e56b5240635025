#!/usr/bin/python3
"""Measures the catalog's texts as Qt draws them, and checks the catalog.

  tools/i18n/measure.py [--catalog i18n/catalog.json] [--write] [--quiet]

For every record whose room is a control of fixed size ("line", "wrap"), a line on the 3D view ("note")
or a tool tip broken by hand ("lines"), each text (English and every translation) is laid out with
QFontMetrics / QTextLayout in the record's font at scale 1, as the windows draw it: Liberation Sans, with
the system's fallback for letters it lacks (CJK: WenQuanYi Micro Hei, Debian fonts-wqy-microhei).
Terminal texts ("console") are counted in columns, a wide East Asian letter as two.

It fails (exit 1), naming each record and language, when a text doesn't fit its room, when a
translation lacks or adds a %1-style argument, changes the number of lines a record keeps
("keep_lines"), or when a language has no translation. A text with a count (Qt's %n) has a list of
translations, one a plural form of the language as Qt orders them: each form is checked and measured.
With --write it records the measured widths and lines in each record's "measured" before checking;
without, the recorded figures must be the ones measured now, so a catalog edited by hand is measured
again before it is committed.
Needs python3-pyqt6 and the fonts (tools/install-deps.sh i18n).
"""
import argparse
import json
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CATALOG = os.path.normpath(os.path.join(HERE, "..", "..", "i18n", "catalog.json"))
ARGUMENT = re.compile(r"%(\d+|n|s)")
# Chinese and Japanese punctuation carries its own spacing: a blank the English has beside it may go.
CJK = re.compile(r"[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]")


def arguments(text):
    return sorted(ARGUMENT.findall(text))


def columns(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


class Metrics:
    """Qt's layout of a text in a font: widths and wrapped lines, as QLabel and QPainter lay them out."""

    def __init__(self):
        os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
        from PyQt6 import QtCore, QtGui, QtWidgets
        self.QtCore, self.QtGui, self.QtWidgets = QtCore, QtGui, QtWidgets
        self.app = QtWidgets.QApplication.instance() or QtWidgets.QApplication(["measure"])
        self.fonts = {}

    def font(self, face):
        key = (face["family"], face["px"], face.get("bold", False))
        if key not in self.fonts:
            f = self.QtGui.QFont(face["family"])
            # The layout's point sizes at 96 dpi, the windows' scale 1: 8.25 pt is 11 px, 14.25 pt 19 px.
            f.setPixelSize(face["px"])
            f.setBold(face.get("bold", False))
            self.fonts[key] = f
        return self.fonts[key]

    def width(self, face, text):
        fm = self.QtGui.QFontMetrics(self.font(face))
        return max(fm.horizontalAdvance(line) for line in text.split("\n"))

    def wrapped(self, face, text, width):
        """The lines a word-wrapped label of `width` pixels breaks `text` into, the widest line, and the
        height the label asks for (QLabel.heightForWidth)."""
        QtCore, QtGui, QtWidgets = self.QtCore, self.QtGui, self.QtWidgets
        font = self.font(face)
        label = QtWidgets.QLabel(text)
        label.setFont(font)
        label.setWordWrap(True)
        label.setAlignment(QtCore.Qt.AlignmentFlag.AlignLeft | QtCore.Qt.AlignmentFlag.AlignTop)
        height = label.heightForWidth(width)
        lines, widest = 0, 0.0
        for paragraph in text.split("\n"):
            layout = QtGui.QTextLayout(paragraph, font)
            option = QtGui.QTextOption()
            option.setWrapMode(QtGui.QTextOption.WrapMode.WordWrap)
            layout.setTextOption(option)
            layout.beginLayout()
            while True:
                line = layout.createLine()
                if not line.isValid():
                    break
                line.setLineWidth(width)
                lines += 1
                widest = max(widest, line.naturalTextWidth())
            layout.endLayout()
        return lines, int(round(widest)), height


def measure(metrics, room, text):
    """What `text` takes of `room`: a dict of width and lines, and why it does not fit (or None)."""
    kind = room["type"]
    if kind == "line":
        w = metrics.width(room["font"], text)
        why = None
        if "\n" in text:
            why = "a one-line control: no line breaks"
        elif w > room["limit_px"]:
            why = "%d px wide, the room is %d px" % (w, room["limit_px"])
        return {"width": w, "lines": 1}, why
    if kind == "wrap":
        box_w, box_h = room["box_px"]
        lines, widest, height = metrics.wrapped(room["font"], text, box_w)
        why = None
        if height > box_h:
            why = "%d lines (%d px) in a box %d px high" % (lines, height, box_h)
        return {"width": widest, "lines": lines}, why
    if kind == "note":
        lines, widest, _ = metrics.wrapped(room["font"], text, room["wraps_at_px"])
        why = None
        if lines > room.get("max_lines", 99):
            why = "%d lines on the view, at most %d" % (lines, room["max_lines"])
        return {"width": widest, "lines": lines}, why
    if kind == "lines":
        w = metrics.width(room["font"], text)
        n = text.count("\n") + 1
        why = None
        if w > room["limit_px"]:
            why = "a line %d px wide, at most %d" % (w, room["limit_px"])
        return {"width": w, "lines": n}, why
    if kind == "console":
        w = max(columns(line) for line in text.split("\n"))
        why = None
        if w > room.get("limit_cols", 10 ** 6):
            why = "%d columns, at most %d" % (w, room["limit_cols"])
        return {"columns": w, "lines": text.count("\n") + 1}, why
    return None, None


def check_text(record, lang, text):
    """Faults of a translation that need no font: arguments and kept line structure."""
    faults = []
    source = record["source"]
    if arguments(text) != arguments(source):
        faults.append("arguments %s, the English has %s" % (arguments(text), arguments(source)))
    if record.get("keep_lines") and text.count("\n") != source.count("\n"):
        faults.append("%d line breaks, the English has %d" % (text.count("\n"), source.count("\n")))
    if source.count("\n\n") and text.count("\n\n") != source.count("\n\n"):
        faults.append("%d blank lines, the English has %d" % (text.count("\n\n"), source.count("\n\n")))
    if source.startswith("\n") != text.startswith("\n") or source.endswith("\n") != text.endswith("\n"):
        faults.append("the English's leading or trailing line breaks are not kept")
    if record.get("room", {}).get("check_blanks", True):
        head = source.startswith(" ") == text.startswith(" ") or (text and CJK.match(text[0]))
        tail = source.endswith(" ") == text.endswith(" ") or (text and CJK.match(text[-1]))
        if not (head and tail):
            faults.append("the English's leading or trailing blank is not kept")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--catalog", default=DEFAULT_CATALOG)
    parser.add_argument("--write", action="store_true", help="record the measured figures in the catalog")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    with open(args.catalog, encoding="utf-8") as f:
        catalog = json.load(f)
    languages = catalog["languages"]
    metrics = None
    faults = []
    sources = set()
    for record in catalog["texts"]:
        rid = record["id"]
        key = (record["source"], record.get("disambiguation", ""), tuple(record.get("contexts", [])))
        if key in sources:
            faults.append("%s: the English text is in the catalog twice" % rid)
        sources.add(key)
        texts = {"en": record["source"]}
        for lang in languages:
            text = record.get("translations", {}).get(lang)
            forms = text if isinstance(text, list) else [text]
            if not forms or not all(isinstance(form, str) and (form or not record["source"]) for form in forms):
                faults.append("%s [%s]: no translation" % (rid, lang))
                continue
            texts[lang] = text
            for form in forms:
                faults += ["%s [%s]: %s" % (rid, lang, why) for why in check_text(record, lang, form)]
        room = record.get("room", {})
        if room.get("type") not in ("line", "wrap", "note", "lines", "console"):
            continue
        if metrics is None:
            metrics = Metrics()
        measured = {}
        for lang, text in texts.items():
            figures = []
            for form in text if isinstance(text, list) else [text]:
                measured_form, why = measure(metrics, room, form)
                figures.append(measured_form)
                # The English stands as it is: its own overflows are the layout's, reported, not failed.
                if why and lang != "en":
                    faults.append("%s [%s]: %s" % (rid, lang, why))
                elif why and not args.quiet:
                    print("note: %s [en]: %s" % (rid, why))
            measured[lang] = figures if isinstance(text, list) else figures[0]
        if args.write:
            record["measured"] = measured
        elif record.get("measured") != measured:
            faults.append("%s: the recorded measurements are not the ones measured now (run with --write)" % rid)
    if args.write:
        with open(args.catalog, "w", encoding="utf-8") as f:
            json.dump(catalog, f, ensure_ascii=False, indent=1)
            f.write("\n")
    for fault in faults:
        print(fault, file=sys.stderr)
    if not args.quiet:
        print("measure: %d texts, %d languages, %d faults" % (len(catalog["texts"]), len(languages), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
