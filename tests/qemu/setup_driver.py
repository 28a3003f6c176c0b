"""Takes the reference board into the graphical setup, and works it as a user would."""

from PIL import ImageChops

ACCENT = (0x1C, 0xEC, 0xFE)
CARD = (0x1A, 0x25, 0x31)
PANEL = (0x12, 0x1A, 0x23)

# The driver reports this progress code once the password check is behind it.
SETUP_ENTERED = "03050007"
# What changes by itself, in design pixels: the clock, the hardware monitor and the waves.
CLOCK_AND_WAVES = [(0, 0, 1024, 80), (0, 700, 370, 768)]
LIVE_AREAS = [*CLOCK_AND_WAVES, (844, 80, 1024, 700)]
# The start page's fans turn behind a popup too; its readings stand still then.
START_PAGE_FANS = (24, 436, 344, 484)
START_PAGE_READINGS = (16, 186, 696, 372)
DESIGN = (1024, 768)
# Setup draws its pointer first at the middle of the screen.
POINTER_HOME = (512, 384)
# Far enough, in design pixels, to move the pointer on the smallest screen; and its size.
POINTER_NUDGE = 3
POINTER_SIZE = 40


def count(screen, colour):
    colours = screen.getcolors(screen.width * screen.height)
    return sum(pixels for pixels, found in colours if found == colour)


def shows_popup(screen):
    """A popup's card lies over the middle of the screen, and the page around it is dimmed."""
    row = screen.crop((0, screen.height // 2, screen.width, screen.height // 2 + 1))
    return count(row, CARD) > 0 and max(screen.getpixel((2, screen.height // 2))) < 20


def live_areas(screen):
    def at(x, y):
        return screen.getpixel((x * screen.width // DESIGN[0], y * screen.height // DESIGN[1]))

    # Only the start page has two cards, one above the other, at the right edge.
    if not at(1004, 115) == at(1004, 260) == at(4, 60) != at(1004, 146) == at(1016, 260):
        return LIVE_AREAS
    dimmed = at(4, 60) != PANEL
    return [*CLOCK_AND_WAVES, START_PAGE_FANS, *([] if dimmed else [START_PAGE_READINGS])]


class SetupDriver:
    """Each action returns once the screen has changed and come to rest."""

    def __init__(self, board):
        self.board = board

    def enter(self, key="delete"):
        """Powers on, and presses the key until setup, or with "f8" the boot menu, is up."""
        board = self.board
        entries = board.debug_log().count(SETUP_ENTERED) if board.machine.debug_log.exists() else 0
        if not board.running:
            board.power_on()

        def entered():
            if board.debug_log().count(SETUP_ENTERED) > entries:
                return True
            board.tap(key)

        board.wait_until(entered, "setup to be entered", interval=0.2)
        self.wait_for_page()
        return self

    def enter_advanced_mode(self):
        """On a board that opens with the start page, as a new one does."""
        self.enter().keys("f7")
        return self

    def wait_for_page(self):
        """Until setup has the screen, as after a boot loader has returned to it."""
        self.board.wait_for_screen(self._is_setup, "a page of setup")
        # The start page never comes to rest: its fans turn.
        self._wait_for_pass()
        return self.board.screenshot()

    @staticmethod
    def _is_setup(screen):
        return count(screen, CARD) > 1000 or count(screen, PANEL) > 1000

    def still_picture(self):
        """The screen without the parts that change by themselves."""
        screen = self.board.screenshot()
        for area in live_areas(screen):
            screen.paste(0, self._scaled(area, screen.size))
        return screen

    @staticmethod
    def _scaled(points, size):
        return tuple(value * size[i % 2] // DESIGN[i % 2] for i, value in enumerate(points))

    def settle(self):
        """Returns the screen once all input has been handled and no animation runs."""
        last = [None]

        def at_rest():
            self._wait_for_pass()
            before, last[0] = last[0], self.still_picture()
            return before is not None and same(before, last[0])

        self.board.wait_until(at_rest, "the screen to come to rest")
        return self.board.screenshot()

    def _wait_for_pass(self):
        """Until setup has run a pass of its loop since this call, reading all input that has
        reached the firmware. A screen that stands still proves nothing: it may be a page that is
        being built, which draws nothing. Each pass reads the keys, then the pointer, and draws the
        pointer where it now is: so move it aside twice and back, each time until the screen around
        it changes. Of the moves that setup has not read yet only the last counts, so a change that
        came from elsewhere may hide one; it cannot hide both steps aside, and the way back is then
        a move still.
        """
        x, y = self.board.pointer or POINTER_HOME
        for step in (1, 2, 0):
            before = self._around(x, y)
            self.board.move(x + step * POINTER_NUDGE, y)
            self.board.wait_until(lambda: not same(before, self._around(x, y)), "setup's pass")

    def _around(self, x, y):
        screen = self.board.screenshot()
        box = (
            x - POINTER_NUDGE,
            y - POINTER_NUDGE,
            x + 2 * POINTER_NUDGE + POINTER_SIZE,
            y + POINTER_SIZE,
        )
        return screen.crop(self._scaled(box, screen.size))

    def act(self, action, what="the screen to change"):
        before = self.still_picture()
        action()
        self.board.wait_until(lambda: not same(before, self.still_picture()), what)
        return self.settle()

    def press(self, *keys):
        """Each of the keys must change the screen. Board.press takes any others."""
        for key in keys:
            screen = self.act(lambda key=key: self.board.press(key), f"{key!r} to show")
        return screen

    def keys(self, *keys):
        """Waits only until each has been handled, whatever it does. "down*3" is three keys."""
        for key in keys:
            name, _, times = key.partition("*") if len(key) > 1 else (key, "", "")
            for _ in range(int(times or 1)):
                self.board.press(name)
                self._wait_for_pass()
        return self.settle()

    def find_focused_button(self):
        """The middle of a popup's focused button, the one bright thing in the accent's hue over the
        dimmed page: its outline is the accent, half covered by the button's fill."""
        screen = self.settle()
        red, green, blue = screen.convert("RGB").split()
        mask = ImageChops.multiply(
            ImageChops.multiply(
                red.point(lambda level: 255 * (level < 0x40)),
                green.point(lambda level: 255 * (level >= 0x80)),
            ),
            blue.point(lambda level: 255 * (level >= 0x90)),
        )
        left, _, right, bottom = mask.getbbox()
        x, y = (left + right) // 2, bottom - 12
        return x * DESIGN[0] // screen.width, y * DESIGN[1] // screen.height

    def type(self, text):
        """For an edit box, which shows each character."""
        return self.press(*text)

    def click(self, x, y):
        """At a point of the 1024 x 768 design, on any screen."""
        self.board.move(x, y)
        self.settle()
        return self.act(lambda: self.board.click(x, y), f"a click at {x}, {y} to show")

    def save(self, name):
        return self.board.screenshot(name)


def same(first, second):
    return first.size == second.size and not ImageChops.difference(first, second).getbbox()


def logged_changes(board):
    """The lines that the last save recorded, without their time stamps."""
    log = board.variables.get("BiosEventLog") or b""
    return [line for line in log.decode("utf-16-le").split("\0") if line and line[0] != "["]
