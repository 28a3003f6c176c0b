"""The tools of the graphical setup that depend on real firmware: FAT on a USB stick, the clock."""

import io
import re

from PIL import Image

from setup_driver import SetupDriver, same, shows_popup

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


TUNING = "VARSTORE_OCMR_SETTINGS_NAME"


def open_profiles(setup):
    """From the Main tab, by the keyboard: the profile page opens on the stick's root."""
    setup.keys("right*5", "down")  # Tools, Overclocking Profile
    return setup.press("ret")


def acknowledge(setup):
    """Closes a message of the profile page, which then stays."""
    message = setup.settle()
    page = setup.press("ret")
    assert not same(page.crop(POPUP), message.crop(POPUP))
    return page


def test_a_profile_on_the_stick_brings_the_settings_back(make_board):
    board = make_board(stick_files={"profiles/damaged.CMO": bytes(300)})
    setup = SetupDriver(board).enter_advanced_mode()
    open_profiles(setup)
    setup.press("ret")  # into the folder
    setup.press("f2")
    setup.keys(*"fast")
    setup.press("ret")
    acknowledge(setup)
    board.power_off()
    board.usb.check()
    assert "profiles/fast.CMO" in board.usb.names()

    tuning = board.variables.find(TUNING)
    changed = bytearray(tuning.data)
    changed[6] ^= 1  # Core Performance Boost
    board.variables.set(TUNING, bytes(changed), tuning.guid, tuning.attributes)

    setup.enter_advanced_mode()
    open_profiles(setup)
    setup.press("ret")
    # In the folder's order: "..", "damaged.CMO", "fast.CMO".
    setup.press("down")
    setup.press("ret")
    setup.press("ret")  # Yes
    acknowledge(setup)
    setup.press("down")
    setup.press("ret")
    setup.press("ret")
    acknowledge(setup)
    setup.press("esc")
    setup.press("ret")
    assert shows_popup(setup.press("f10"))
    board.press("ret")
    board.wait_for_reset()
    assert board.variables.get(TUNING) == tuning.data
