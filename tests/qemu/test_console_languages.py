"""The text console in languages for which OVMF has no glyphs of its own."""

from pathlib import Path

import boot_options as options
import pytest
from build_console_font import UNIFONT_ROWS, read_bitmaps
from hii.translations import Catalog, Message
from PIL import Image, ImageChops

TRANSLATIONS = Path(__file__).parents[2] / "resources/po"
CHOSEN_LANGUAGE_GUID = "3E91C5A8-64D7-4B02-8F5C-A127D90B76E4"
CELL_WIDTH, CELL_HEIGHT = 8, 19
BOX_BLUE = (0, 0, 0x98)
WHITE = (0xFF, 0xFF, 0xFF)


def pixels_of(color, screen):
    """White wherever the screen has that colour."""
    difference = ImageChops.difference(screen, Image.new("RGB", screen.size, color))
    return difference.convert("L").point(lambda level: 0 if level else 0xFF, "1")


def shows_word(box, row, word):
    """Whether a row of the box has the word, glyph for glyph, from the start of its text."""
    bitmaps = read_bitmaps(set(map(ord, word)))
    left, top = 2 * CELL_WIDTH, row * CELL_HEIGHT + 1
    for rows in (bitmaps[ord(character)] for character in word):
        right = left + CELL_WIDTH * len(rows) // UNIFONT_ROWS
        if box.crop((left, top, right, top + UNIFONT_ROWS)).tobytes() != rows:
            return False
        left = right
    return True


def has_top_right_corner(box):
    return box.crop((box.width - CELL_WIDTH, 0, box.width, CELL_HEIGHT)).getbbox()


@pytest.mark.parametrize("language", ["ru-RU", "ja-JP"])
def test_password_prompt_is_legible_and_its_frame_whole(make_board, language):
    board = make_board(disks=[])
    options.set_passwords(board, "user", "administrator")
    choice = f"{language}\0".encode()
    board.variables.set("ChosenLanguage", choice, CHOSEN_LANGUAGE_GUID, options.STORED_BOOT_ONLY)
    board.power_on()

    def wait_for(english, row, shown=True):
        word = Catalog(TRANSLATIONS, language).translate(Message(english)).split()[0]
        assert not word.isascii()

        def looks_so(screen):
            area = pixels_of(BOX_BLUE, screen).getbbox()
            box = pixels_of(WHITE, screen).crop(area)
            return area and shows_word(box, row, word) == shown and has_top_right_corner(box)

        board.wait_for_screen(looks_so, f"{english!r} {'' if shown else 'gone '}in {language}")
        if shown:
            board.screenshot(english)

    wait_for("Enter Password", row=0)
    board.press("x", "enter")
    wait_for("Invalid Password", row=2)
    # The prompt drops what is typed ahead of a password's Enter, so each try waits for the last.
    board.press("enter")
    wait_for("Invalid Password", row=2, shown=False)
    board.press("x", "enter")
    wait_for("Invalid Password", row=2)
    board.press("enter")
    wait_for("Invalid Password", row=2, shown=False)
    # After the third, the box says why nothing more happens.
    board.press("x", "enter")
    wait_for("The machine is halted: restart it to try again.", row=0)
