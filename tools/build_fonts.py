"""Cuts the fonts down to the characters that the driver and the board can show.

  build_fonts.py list OUT SOURCE...   collects the characters of the sources into the file OUT
  build_fonts.py cut LIST FOLDER      writes the fonts, and fails if they lack a listed character
"""

import logging
import re
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

from hii.source import write_if_changed
from hii.translations import LANGUAGES

COLLECTION = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
PROPORTIONAL, MONOSPACED = 0, 1

# Other drivers' forms and the names of files and disks bring text that no source of ours holds.
LATIN = {*range(0x20, 0x7F), *range(0xA0, 0x180)}
CYRILLIC = set(range(0x400, 0x460))
PUNCTUATION = {*range(0x2010, 0x2027), *range(0x2190, 0x2194), 0x20AC, 0x2103, 0x2122}

# Names that operating systems give their boot options are written in the common characters of
# the national standards: the first levels of GB 2312, Big5 and JIS X 0208 for the Han, the kana
# of JIS X 0208, and the Hangul syllables of KS X 1001. Each is a block of rows of double-byte codes; a code that the
# standard leaves empty does not decode and is passed over.
NAME_BLOCKS = (
    ("gb2312", range(0xB0, 0xD8), range(0xA1, 0xFF)),
    ("big5", range(0xA4, 0xC6), [*range(0x40, 0x7F), *range(0xA1, 0xFF)]),
    ("big5", [0xC6], range(0x40, 0x7F)),
    ("euc_jp", [0xA4, 0xA5, *range(0xB0, 0xD0)], range(0xA1, 0xFF)),
    ("euc_kr", range(0xB0, 0xC9), range(0xA1, 0xFF)),
)


def decoded(codec, lead, trail):
    try:
        text = bytes((lead, trail)).decode(codec)
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 else None


def name_characters():
    codes = {
        decoded(codec, lead, trail)
        for codec, leads, trails in NAME_BLOCKS
        for lead in leads
        for trail in trails
    }
    return codes - {None}


def characters_of(source):
    text = Path(source).read_text("utf-8")
    return {*text, *(chr(int(code, 16)) for code in re.findall(r"\\u([0-9A-Fa-f]{4})", text))}


def list_characters(out, *sources):
    used = set().union(*LANGUAGES.values(), *map(characters_of, sources))
    # Box-drawing characters are the text console's, which has glyphs of its own.
    text = "".join(sorted(char for char in used if char > "~" and not "\u2500" <= char <= "\u259f"))
    write_if_changed(Path(out), text)


def cut(face, wanted, out, required=frozenset()):
    font = TTFont(COLLECTION, fontNumber=face, recalcTimestamp=False)
    if lacking := required - font.getBestCmap().keys():
        sys.exit("The font lacks " + ", ".join(f"U+{code:04X} {chr(code)}" for code in lacking))
    options = subset.Options(hinting=False, layout_features=[], notdef_outline=True)
    options.drop_tables += ["GDEF", "GPOS", "GSUB", "vhea", "vmtx"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=wanted | required)
    subsetter.subset(font)
    font.save(out)


def cut_fonts(characters, folder):
    logging.disable(logging.WARNING)
    folder = Path(folder)
    used = {ord(char) for char in Path(characters).read_text("utf-8")}
    names = name_characters()
    cut(PROPORTIONAL, LATIN | CYRILLIC | PUNCTUATION | names, folder / "all_languages.ttf", used)
    cut(MONOSPACED, LATIN | PUNCTUATION, folder / "monospaced.ttf")
    cut(PROPORTIONAL, LATIN | CYRILLIC | PUNCTUATION, folder / "european.ttf")
    (folder / "european.inc").write_text(",".join(map(str, (folder / "european.ttf").read_bytes())))


if __name__ == "__main__":
    {"list": list_characters, "cut": cut_fonts}[sys.argv[1]](*sys.argv[2:])
