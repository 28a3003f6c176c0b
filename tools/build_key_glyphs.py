"""Renders the printable ASCII characters for the keys of the board's on-screen keyboard.

The board has no font engine, so each character becomes an initialiser of its advance and its
coverage, row after row (board/screen_keyboard/picture.cpp).
"""

import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from build_fonts import COLLECTION

TEXT_SIZE = 15
CELL = (16, 20)
BASELINE = 15


def glyph(font, character):
    cell = Image.new("L", CELL)
    ImageDraw.Draw(cell).text((0, BASELINE), character, fill=255, font=font, anchor="ls")
    coverage = ",".join(map(str, cell.tobytes()))
    return f"{{{round(font.getlength(character))}, {{{coverage}}}}},\n"


if __name__ == "__main__":
    face = ImageFont.truetype(COLLECTION, TEXT_SIZE)
    characters = map(chr, range(ord(" "), ord("~") + 1))
    Path(sys.argv[1]).write_text("".join(glyph(face, character) for character in characters))
