"""Works the update utility of the reference board as a user would."""

import struct

import firmware_volume as fv
from machine import SAMPLE_UPDATE
from network_peers import zip_archive
from setup_driver import ACCENT, CARD, SetupDriver, count

ENTER_UPDATE = "EnterVyUpdate", "96569704-FCF8-4D11-9972-95C0E1FF65B7"
NETWORK_STACK = "NetworkStackVar", "D1405D16-7AFC-4695-BB12-41459D3695A2"
STORED_BOOT_ONLY = 3
INDEX = "pub/VORN/mb/idx/AM4/private/ORVEX-K410M-D-R3.idx"

BAR = (100, 650, 870, 651)
OLD_LOGO, NEW_LOGO = (0x2F, 0xD3, 0xF0), (0xFF, 0xB0, 0x2E)
LOGO_TOLERANCE = 12  # It is a JPEG.


def set_flag(board, variable, value):
    board.variables.set(variable[0], value, variable[1], STORED_BOOT_ONLY)


def publish(folder, image=SAMPLE_UPDATE, version=5301):
    """The files of an update server that offers one image."""
    served = folder / "www"
    (served / INDEX).parent.mkdir(parents=True)
    (served / INDEX).write_bytes(
        b"<version>%d\r\n<release-date>2/3/2026\r\n<path>/pub/new.zip\r\n" % version
    )
    zip_archive(served / "pub/new.zip", image)
    return served


def progress(screen):
    """How much of the bar is filled, from 0 to 1."""
    bar = screen.crop(BAR)
    return count(bar, ACCENT) / bar.width


def logo_colour(screen):
    """Which of the two logos the POST screen shows, if any."""
    if max(screen.getpixel((4, 4))) > 0:
        return None
    for pixels, found in screen.getcolors(screen.width * screen.height):
        for logo in OLD_LOGO, NEW_LOGO:
            if pixels > 200 and all(abs(a - b) < LOGO_TOLERANCE for a, b in zip(found, logo)):
                return logo
    return None


def active_slot(board):
    with board.machine.flash.open("rb") as chip:
        return struct.unpack("<8xI", chip.read(12))[0]


def damage(board, slot):
    with board.machine.flash.open("r+b") as chip:
        chip.seek(fv.FLASH_FIRST_SLOT + slot * fv.FLASH_SLOT_SIZE + 5000)
        chip.write(b"worn out")


class UpdateDriver(SetupDriver):
    def __init__(self, board):
        super().__init__(board)
        # Long enough to be sure of seeing the logo.
        board.variables.set("Timeout", struct.pack("<H", 60))

    def open(self):
        """Powers on into the utility, which then asks for the source."""
        set_flag(self.board, ENTER_UPDATE, b"\1")
        self.board.power_on()
        self.wait_for_page()
        return self

    def choose(self, row):
        """Selects a row of a card's choices, and carries it out."""
        self.press(*["down"] * row, "enter", "enter")

    def confirm_twice(self):
        """Yes to reading or downloading the file, and Yes to flashing it."""
        self.board.press("enter")
        self._answer_image_question()

    def _answer_image_question(self):
        """It is taller than the first question and than the download's progress box, which stands
        in the same place, and not as wide as the network's cards."""

        def asked(screen):
            inside = (290, 278), (290, 290), (290, 490)
            return all(screen.getpixel(point) == CARD for point in inside) and (
                screen.getpixel((245, 384)) != CARD
            )

        self.board.wait_for_screen(asked, "the image's model and version")
        self.settle()
        self.save("question")
        self.board.press("enter")

    def wait_for_index(self, times=1):
        def fetched():
            return self.board.debug_log().count("GET_Idx Status = Success") >= times

        self.board.wait_until(fetched, "the update index")
        self.settle()

    def wait_for_logo(self):
        return logo_colour(self.board.wait_for_screen(logo_colour, "the logo"))

    def wait_for_progress(self, least):
        return self.board.wait_for_screen(lambda shown: progress(shown) > least, "the bar to move")

    def expect_new_image(self):
        self.board.wait_for_reset(self.board.resets + 1)
        assert self.wait_for_logo() == NEW_LOGO
