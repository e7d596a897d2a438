"""Cuts the content pack's fonts down to the characters the pack can show, for the web build.

Usage: python3 web/subset_fonts.py FONTMAP PACK_DIR OUT_DIR PAGE_DIR
  FONTMAP   the pack's font map (font names -> font files of the system's packages)
  PACK_DIR  the written content pack; every text in it counts (tables, layouts, lists)
  OUT_DIR   where the cut fonts and the page's font map (fontmap.json) are written
  PAGE_DIR  the folder OUT_DIR is in the page's file system (for the paths in the map)
The Chinese font alone is 5 MB whole and a few hundred KB cut. A font file named in the map but
missing on this machine is left out of the page's map, as the game itself would skip it.
Exit codes: 0 done, 1 no font could be cut.
"""

import json
import logging
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = (".csv", ".json", ".plist", ".xml", ".txt")
# Printable ASCII (numbers and formatted values), and punctuation a translation may bring in.
EXTRA = "".join(chr(c) for c in range(0x20, 0x7F)) + "\u00a0\u00b7\u00d7\u2014\u2018\u2019\u201c\u201d\u2026" \
    "\u3000\u3001\u3002\uff01\uff08\uff09\uff0c\uff1a\uff1b\uff1f\u300a\u300b\ufffd"


def characters(pack_dir):
    found = set(EXTRA)
    for folder, _, files in os.walk(pack_dir):
        for name in files:
            if name.endswith(TEXT_SUFFIXES):
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as text:
                    found.update(text.read())
    return "".join(sorted(c for c in found if c >= " "))


def cut(source, target, text):
    # A collection's first face is the one the game opens.
    font = TTCollection(source).fonts[0] if source.endswith(".ttc") else TTFont(source)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    font.save(target)


def main():
    # The subsetter names every table it drops; only failures matter here.
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 1
    fontmap_path, pack_dir, out_dir, page_dir = sys.argv[1:]
    with open(fontmap_path, encoding="utf-8") as f:
        fontmap = json.load(f)
    text = characters(pack_dir)
    os.makedirs(out_dir, exist_ok=True)
    made = {}

    def page_path(source):
        if source not in made:
            if not os.path.isfile(source):
                made[source] = None
            else:
                stem = os.path.splitext(os.path.basename(source))[0]
                cut(source, os.path.join(out_dir, stem + ".ttf"), text)
                made[source] = page_dir + "/" + stem + ".ttf"
        return made[source]

    def page_list(sources):
        return [p for p in (page_path(s) for s in sources) if p is not None]

    page_map = {"fonts": {name: page_list(files) for name, files in fontmap.get("fonts", {}).items()},
                "default": page_list(fontmap.get("default", []))}
    if not any(made.values()):
        print("subset_fonts: none of the fonts in %s is on this machine" % fontmap_path, file=sys.stderr)
        return 1
    with open(os.path.join(out_dir, "fontmap.json"), "w", encoding="utf-8") as f:
        json.dump(page_map, f, indent=2)
    print("subset_fonts: %d characters, %s" % (len(text), ", ".join(
        "%s %d KB" % (os.path.basename(p), os.path.getsize(os.path.join(out_dir, os.path.basename(p))) // 1024)
        for p in made.values() if p)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
