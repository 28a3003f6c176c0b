"""Makes an HII package list with a simple font, for the characters that a text console lacks.

  build_console_font.py LIST OUT   writes the bytes of the list, as C++ numbers, to the file OUT
"""

import struct
import sys
from pathlib import Path
from uuid import UUID

from hii.packages import PACKAGE_SIMPLE_FONTS, package, package_list

UNIFONT = Path("/usr/share/unifont/unifont.hex")
LIST_GUID = UUID("B5D2C7E4-19A6-4F83-9C50-6E8A3D41F27B")

# The standard has every console show Latin-1.
FIRST_LACKING = 0x100
UNIFONT_ROWS = 16
# Of a cell's 19 rows. This puts the baseline where the system font has it.
BLANK_ABOVE, BLANK_BELOW = bytes(1), bytes(2)
GLYPH_WIDE = 0x02
WIDE_GLYPH_PAD = bytes(3)


def read_bitmaps(codes):
    """The rows of each character, one byte each for a narrow one and two for a wide one."""
    lines = (line.split(":") for line in UNIFONT.read_text("ascii").split())
    bitmaps = {int(code, 16): rows for code, rows in lines}
    if lacking := codes - bitmaps.keys():
        sys.exit(f"{UNIFONT} lacks " + ", ".join(f"U+{code:04X}" for code in sorted(lacking)))
    return {code: bytes.fromhex(bitmaps[code]) for code in sorted(codes)}


def column(rows):
    return BLANK_ABOVE + rows + BLANK_BELOW


def simple_font(bitmaps):
    narrow, wide = [], []
    for code, rows in bitmaps.items():
        if len(rows) == UNIFONT_ROWS:
            narrow.append(struct.pack("<HB", code, 0) + column(rows))
        else:
            halves = column(rows[0::2]) + column(rows[1::2])
            wide.append(struct.pack("<HB", code, GLYPH_WIDE) + halves + WIDE_GLYPH_PAD)
    counts = struct.pack("<HH", len(narrow), len(wide))
    return package(PACKAGE_SIMPLE_FONTS, b"".join([counts, *narrow, *wide]))


def main(characters, out):
    codes = {
        code for code in map(ord, Path(characters).read_text("utf-8")) if code >= FIRST_LACKING
    }
    data = package_list(LIST_GUID, [simple_font(read_bitmaps(codes))])
    Path(out).write_text(",".join(map(str, data)))


if __name__ == "__main__":
    main(*sys.argv[1:])
