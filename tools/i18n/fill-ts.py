#!/usr/bin/python3
"""Fills Qt .ts files (as lupdate writes them) with the translations of i18n/catalog.json.

  tools/i18n/fill-ts.py [--catalog FILE] [--overwrite] [--take-back] [--check] [--strict] [--quiet] TS...

Each message is looked up in the catalog by its exact source text (and its disambiguation, lupdate's
<comment>); a catalog record that names "contexts" and sets "context_matters" serves only those
contexts. The language is the .ts file's language attribute (de_DE, pt_BR), else its name's ending
(svrail_pt_BR.ts). A message that is unfinished or empty gets the catalog's translation and is marked
finished; a finished one is kept as it is (--overwrite replaces it, --take-back copies it into the
catalog instead, so a correction made in Qt Linguist is not lost, as it does a finished translation the
catalog has none of, a new language's); one the catalog lacks stays as it is, unfinished. Messages lupdate marked vanished or obsolete are left alone.

It reports, per file, how many it filled and which source texts the catalog lacks, then which catalog
texts none of the given files has. --check writes nothing and fails (exit 1) when a file has an
unfinished or empty message, or a finished translation whose %1-style arguments are not its source's.
--strict fails as well when a text is unknown to the catalog or the catalog has no translation for it.
"""
import argparse
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CATALOG = os.path.normpath(os.path.join(HERE, "..", "..", "i18n", "catalog.json"))
ARGUMENT = re.compile(r"%(\d+|n|s)")
LEFT_ALONE = ("vanished", "obsolete")


def arguments(text):
    return sorted(ARGUMENT.findall(text or ""))


# ---- writing a .ts as lupdate does: its header, four blanks a level below <context>, its escapes --------

def escape(text, attribute=False):
    text = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return text.replace('"', "&quot;").replace("'", "&apos;")


def inline(element):
    """An element with its text, children and their tails on one line, as lupdate writes text that holds
    characters XML can't (<byte value="xd"/> for a carriage return)."""
    attrs = "".join(' %s="%s"' % (k, escape(v, True)) for k, v in element.attrib.items())
    inner = escape(element.text or "")
    for child in element:
        inner += inline(child) + escape(child.tail or "")
    if not inner and (element.tag in ("location", "dependency", "byte")):
        return "<%s%s/>" % (element.tag, attrs)
    return "<%s%s>%s</%s>" % (element.tag, attrs, inner, element.tag)


def write_element(out, element, depth):
    indent = " " * (4 * max(0, depth - 2))
    attrs = "".join(' %s="%s"' % (k, escape(v, True)) for k, v in element.attrib.items())
    children = list(element)
    text = element.text or ""
    mixed = text.strip() or any(c.tag == "byte" or (c.tail or "").strip() for c in children)
    if not children or mixed:
        if mixed:
            out.append("%s%s\n" % (indent, inline(element)))
            return
        if not text and element.tag in ("location", "dependency"):
            out.append("%s<%s%s/>\n" % (indent, element.tag, attrs))
        else:
            out.append("%s<%s%s>%s</%s>\n" % (indent, element.tag, attrs, escape(text), element.tag))
        return
    out.append("%s<%s%s>\n" % (indent, element.tag, attrs))
    for child in children:
        write_element(out, child, depth + 1)
    out.append("%s</%s>\n" % (indent, element.tag))


def serialize(root):
    out = ['<?xml version="1.0" encoding="utf-8"?>\n', "<!DOCTYPE TS>\n"]
    attrs = "".join(' %s="%s"' % (k, escape(v, True)) for k, v in root.attrib.items())
    out.append("<TS%s>\n" % attrs)
    for child in root:
        write_element(out, child, 2)
    out.append("</TS>\n")
    return "".join(out)


# ---- the catalog --------------------------------------------------------------------------------------

class Catalog:
    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8") as f:
            self.data = json.load(f)
        self.records = self.data["texts"]
        self.by_key = {}
        for record in self.records:
            key = (record["source"], record.get("disambiguation", ""))
            self.by_key.setdefault(key, []).append(record)
        self.seen = set()
        self.changed = False

    def language(self, attribute, file_name):
        """The catalog's language for a .ts file: its language attribute as the catalog names it (de_DE ->
        de, pt_BR -> pt_BR), else as the file's name ends (svrail_ko.ts -> ko); None when neither says."""
        known = set(self.data["languages"])
        for record in self.records:
            known.update(record.get("translations", {}))
        stem = os.path.basename(file_name).rsplit(".", 1)[0]
        match = re.search(r"_([a-z]{2,3}(?:_[A-Z]{2})?)$", stem)
        named = match.group(1) if match else None
        if not attribute:
            return named
        short = attribute.split("_")[0]
        for candidate in (attribute, short):
            if candidate in known:
                return candidate
        return named if named and named.split("_")[0] == short else short

    def find(self, source, disambiguation, context):
        records = self.by_key.get((source, disambiguation), [])
        for record in records:
            if record.get("context_matters") and context in record.get("contexts", []):
                return record
        for record in records:
            if not record.get("context_matters"):
                return record
        return None

    def save(self):
        with open(self.path, "w", encoding="utf-8") as f:
            json.dump(self.data, f, ensure_ascii=False, indent=1)
            f.write("\n")


# ---- one file -----------------------------------------------------------------------------------------

class Report:
    def __init__(self, name, language):
        self.name, self.language = name, language
        self.filled = self.kept = self.taken = 0
        self.differs, self.unknown, self.untranslated, self.unfinished, self.bad_arguments = [], [], [], [], []

    def print(self, quiet):
        print("%s (%s): %d filled, %d kept, %d differ from the catalog, %d unknown to it, %d it has no translation for"
              % (self.name, self.language, self.filled, self.kept, len(self.differs), len(self.unknown), len(self.untranslated))
              + (", %d taken back into it" % self.taken if self.taken else ""))
        if quiet:
            return
        for what, texts in (("differs from the catalog (kept)", self.differs), ("not in the catalog", self.unknown),
                            ("no %s translation in the catalog" % self.language, self.untranslated),
                            ("unfinished", self.unfinished), ("arguments differ from the source's", self.bad_arguments)):
            for context, source in texts:
                print("  %s: [%s] %r" % (what, context, source))


def translation_of(message):
    element = message.find("translation")
    if element is None:
        element = ET.SubElement(message, "translation")
        element.set("type", "unfinished")
    return element


def is_unfinished(element):
    forms = element.findall("numerusform")
    texts = [f.text or "" for f in forms] if forms else [element.text or ""]
    return element.get("type") == "unfinished" or not all(texts)


def set_translation(element, text):
    forms = element.findall("numerusform")
    if forms:
        if not isinstance(text, list) or len(text) != len(forms):
            return False
        for form, value in zip(forms, text):
            form.text = value
    else:
        if not isinstance(text, str):
            return False
        element.text = text
    if "type" in element.attrib:
        del element.attrib["type"]
    return True


def current_text(element):
    forms = element.findall("numerusform")
    return [f.text or "" for f in forms] if forms else (element.text or "")


def fill(path, catalog, args):
    tree = ET.parse(path)
    root = tree.getroot()
    language = catalog.language(root.get("language"), path)
    report = Report(path, language)
    for context in root.iter("context"):
        context_name = context.findtext("name") or ""
        for message in context.iter("message"):
            element = translation_of(message)
            if element.get("type") in LEFT_ALONE:
                continue
            source = message.findtext("source") or ""
            disambiguation = message.findtext("comment") or ""
            where = (context_name, source)
            record = catalog.find(source, disambiguation, context_name)
            if record is not None:
                catalog.seen.add(record["id"])
            wanted = record.get("translations", {}).get(language) if record else None
            if record is None:
                report.unknown.append(where)
            elif not wanted and args.take_back and not args.check and not is_unfinished(element):
                # A translation the catalog has none of, a new language's for one.
                record.setdefault("translations", {})[language] = current_text(element)
                catalog.changed = True
                report.taken += 1
            elif not wanted:
                report.untranslated.append(where)
            if not args.check and wanted:
                if is_unfinished(element) or args.overwrite:
                    if current_text(element) != wanted or "type" in element.attrib:
                        if set_translation(element, wanted):
                            report.filled += 1
                        else:
                            report.untranslated.append(where)
                    else:
                        report.kept += 1
                elif current_text(element) == wanted:
                    report.kept += 1
                else:
                    report.differs.append(where)
                    if args.take_back:
                        record["translations"][language] = current_text(element)
                        catalog.changed = True
                        report.taken += 1
            if is_unfinished(element):
                report.unfinished.append(where)
            else:
                texts = current_text(element)
                for text in texts if isinstance(texts, list) else [texts]:
                    if arguments(text) != arguments(source):
                        report.bad_arguments.append(where)
                        break
    if not args.check:
        text = serialize(root)
        with open(path, encoding="utf-8") as f:
            if f.read() != text:
                with open(path, "w", encoding="utf-8") as out:
                    out.write(text)
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("ts", nargs="+", help=".ts files made by lupdate")
    parser.add_argument("--catalog", default=DEFAULT_CATALOG)
    parser.add_argument("--overwrite", action="store_true", help="replace finished translations that differ from the catalog")
    parser.add_argument("--take-back", action="store_true", help="copy finished translations that differ into the catalog")
    parser.add_argument("--check", action="store_true", help="write nothing; fail on unfinished messages or wrong arguments")
    parser.add_argument("--strict", action="store_true", help="fail also on texts the catalog lacks or has no translation for")
    parser.add_argument("--quiet", action="store_true", help="counts only")
    args = parser.parse_args()
    if args.overwrite and args.take_back:
        parser.error("--overwrite and --take-back pull opposite ways; give one")
    catalog = Catalog(args.catalog)
    failed = False
    languages = set()
    for path in args.ts:
        report = fill(path, catalog, args)
        languages.add(report.language)
        report.print(args.quiet)
        if args.check and (report.unfinished or report.bad_arguments):
            failed = True
        if not args.check and report.bad_arguments:
            failed = True
        if args.strict and (report.unknown or report.untranslated):
            failed = True
    missing = [r for r in catalog.records if r["id"] not in catalog.seen]
    if missing:
        print("catalog texts no .ts has: %d" % len(missing))
        if not args.quiet:
            for record in missing:
                print("  %s: %r" % (record["id"], record["source"]))
    if catalog.changed:
        catalog.save()
        print("catalog: translations taken back into %s" % catalog.path)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
