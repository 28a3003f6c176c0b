"""The tools of the graphical setup that depend on real firmware: FAT on a USB stick, the clock."""

import io
import re

from PIL import Image

from setup_driver import SetupDriver, same

CLOCK = (930, 40)
POPUP = (272, 300, 752, 468)
# The harness boots with a stick of this size, of which a capture would take 3 MiB.
ALMOST_A_STICK = 62 << 20


def capture(setup):
    """Saves the screen on the first drive, and returns the message that follows."""
    question = setup.press("f12")
    setup.board.press("ret")
    setup.board.wait_for_screen(
        lambda screen: not same(screen.crop(POPUP), question.crop(POPUP)), "the drive's answer"
    )
    return setup.settle()


def test_capture_equals_the_screen_and_is_named_by_the_clock_that_was_set(make_board):
    board = make_board()
    setup = SetupDriver(board).enter_advanced_mode()
    setup.click(*CLOCK)
    for field in ("8", "21", "2031", "9", "5", "0"):
        board.type(field)
        board.press("tab")
    setup.settle()
    setup.press("ret")

    screen = setup.press("f3")
    capture(setup)
    board.power_off()

    board.usb.check()
    (name,) = board.usb.names()
    assert re.fullmatch(r"310821090[5-9]\d\d\.BMP", name)
    assert same(Image.open(io.BytesIO(board.usb.read(name))).convert("RGB"), screen)


def test_full_and_read_only_sticks_are_told_apart_and_left_as_they_were(make_board):
    messages = []
    for name, options in (
        ("full", {"stick_files": {"filler": bytes(ALMOST_A_STICK)}}),
        ("read_only", {"usb_read_only": True}),
    ):
        board = make_board(**options)
        files = board.usb.names()
        setup = SetupDriver(board).enter_advanced_mode()
        messages.append(capture(setup).crop(POPUP))
        setup.save(name)
        board.power_off()
        board.usb.check()
        assert board.usb.names() == files
    assert not same(*messages)
