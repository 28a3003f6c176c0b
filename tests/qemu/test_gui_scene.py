"""The view framework on OVMF, without the setup application."""

from build_fonts import PROPORTIONAL, cut
from harness import application
from machine import ROOT

BACKGROUND = (0x10, 0x20, 0x30)
CARD = (0x88, 0x10, 0x18)  # Half red over the background.
WHEEL = (660, 80, 900, 320)


def card_at(x, y):
    def shown(screen):
        if screen.size != (1024, 768):
            return False
        corners = [screen.getpixel(point) for point in ((x + 2, y + 2), (x + 117, y + 77))]
        return corners == [CARD, CARD] and screen.getpixel((x - 3, y + 2)) == BACKGROUND

    return shown


def test_the_scene_follows_pointer_and_keys_while_it_animates(make_board, folder):
    source = (ROOT / "tests/apps/gui_scene/main.cpp").read_text("utf-8")
    font = folder / "scene.ttf"
    cut(PROPORTIONAL, set(map(ord, source)), font)
    board = make_board(loader=application("gui_scene"), stick_files={font.name: font})
    board.power_on()

    first = board.wait_for_screen(card_at(600, 500), "the scene").crop(WHEEL)
    board.wait_for_screen(lambda screen: screen.crop(WHEEL) != first, "the picture to turn")

    board.move(300, 600)
    screen = board.wait_for_screen(card_at(300, 600), "the card to follow the pointer")
    assert screen.getpixel((660, 540)) == BACKGROUND
    board.press("right")
    board.wait_for_screen(card_at(400, 600), "the card to follow the key")
    board.screenshot("scene")

    board.press("esc")
    board.wait_for_serial("The scene has ended")
