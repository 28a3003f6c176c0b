"""How fast setup answers a key, beside OVMF's own text menu: from the key to the finished picture."""

import time

from boot_options import set_timeout
from harness import Board
from PIL import ImageChops
from setup_driver import (
    CLOCK_AND_WAVES,
    LIVE_AREAS,
    START_PAGE_FANS,
    START_PAGE_READINGS,
    SetupDriver,
)

ROUNDS = 5
PROBES = 6
WAIT_FOR_EVER = 0xFFFF
START_PAGE, ANIMATIONS_OFF = 449, 451
DISPLAY_CLASS = 0x0380


class Stopwatch:
    """Watches a few pixels of the frame buffer, since a whole screenshot takes too long."""

    def __init__(self, board, ignored=()):
        self.board = board
        self.ignored = ignored

    def rest(self):
        """The picture once it has stood still for a while, longer than any hot-key poll takes."""
        last = None
        while (picture := self._picture()) != last:
            last = picture
            time.sleep(1.5)
        return picture

    def _picture(self):
        picture = self.board.screenshot()
        for area in self.ignored:
            picture.paste(0, area)
        return picture

    def learn(self, key):
        """Presses the key, and returns pixels from top to bottom of what it has changed."""
        before = self.rest()
        self.board.press(key)
        after = self.rest()
        changes = ImageChops.difference(before, after).convert("L").tobytes()
        changed = [index for index, level in enumerate(changes) if level > 8]
        picks = [changed[(len(changed) - 1) * n // (PROBES - 1)] for n in range(PROBES)]
        return {index: self._read(self._frame_buffer(), index) for index in reversed(picks)}

    def time(self, key, probes):
        base = self._frame_buffer()
        start = time.monotonic()
        self.board.tap(key)
        while not all(self._read(base, index) == value for index, value in probes.items()):
            assert time.monotonic() < start + 60, f"{key!r} did not bring the same picture again"
            time.sleep(0.001)
        return (time.monotonic() - start) * 1000

    def time_both_ways(self, key, back):
        there = self.learn(key)
        here = self.learn(back)
        times = []
        for _ in range(ROUNDS):
            times.append(self.time(key, there))
            time.sleep(0.3)
            self.time(back, here)
            time.sleep(0.3)
        return min(times)

    def time_opening(self, key, power_on):
        power_on()
        probes = self.learn(key)
        times = []
        for _ in range(ROUNDS):
            power_on()
            self.rest()
            times.append(self.time(key, probes))
            self.rest()
        return min(times)

    def _frame_buffer(self):
        devices = self.board.qmp("query-pci")[0]["devices"]
        display = next(each for each in devices if each["class_info"]["class"] == DISPLAY_CLASS)
        return display["regions"][0]["address"]

    def _read(self, base, index):
        command = {"command-line": f"xp /1wx {base + 4 * index}"}
        return int(self.board.qmp("human-monitor-command", **command).split()[-1], 16) & 0xFFFFFF


def restart_until_lit(board):
    """Until the logo of a firmware that waits for a key is up."""
    board.reset()
    board.wait_for_screen(lambda screen: screen.width == 1024 and screen.getbbox(), "the logo")


def measure_ours(state):
    board = Board(state)
    try:
        SetupDriver(board).enter()  # The first boot writes the settings.
        moving = [*CLOCK_AND_WAVES, START_PAGE_FANS, START_PAGE_READINGS]
        start_page_key = Stopwatch(board, moving).time_both_ways("left", "right")
        board.power_off()
        settings = bytearray(board.variables.get("Setup"))
        settings[START_PAGE], settings[ANIMATIONS_OFF] = 0, 1
        guid = next(guid for name, guid in board.variables.all() if name == "Setup")
        board.variables.set("Setup", bytes(settings), guid)
        set_timeout(board, WAIT_FOR_EVER)

        # The Main tab shows the seconds.
        watch = Stopwatch(board, [*LIVE_AREAS, (500, 440, 844, 520)])
        opening = watch.time_opening("delete", lambda: restart_until_lit(board))
        board.press("right", "right")
        row = watch.time_both_ways("down", "up")
        return opening, row, watch.time_both_ways("enter", "esc"), start_page_key
    finally:
        board.power_off()


def measure_peer(state):
    board = Board(state, loader=None, extra_arguments=["-boot", "menu=on,splash-time=60000"])
    try:
        # Its wait for a key draws a progress bar.
        watch = Stopwatch(board, [(0, 700, 1024, 768)])
        opening = watch.time_opening("f2", lambda: restart_until_lit(board))
        row = watch.time_both_ways("down", "up")
        board.press("down")
        return opening, row, watch.time_both_ways("enter", "esc")
    finally:
        board.power_off()


def measure(folder):
    figures = ("Opening", "RowMove", "PageChange", "StartPageKey")
    times = {"Setup": measure_ours(folder / "ours"), "TextMenu": measure_peer(folder / "peer")}
    return {who + what: value for who in times for what, value in zip(figures, times[who])}
