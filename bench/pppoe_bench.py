"""An update of the test image over a PPPoE line that loses and delays frames, as a DSL line may."""

import time

from harness import Board
from network_peers import dsl_line
from update_driver import NETWORK_STACK, UpdateDriver, publish, set_flag

INTERNET, PPPOE = 1, 1
NAME, PASSWORD = "ann", "pass"
DELAY = "125+75U"  # 125 ms each way, and up to 75 more or less.


def update_over(folder, loss):
    """From the login's OK to the reset into the new image, in seconds."""
    with dsl_line(folder, publish(folder), "chap", NAME, PASSWORD, loss=loss, delay=DELAY) as line:
        board = Board(folder / "board", disks=[], **line)
        set_flag(board, NETWORK_STACK, b"\1".ljust(8, b"\0"))
        try:
            user = UpdateDriver(board).open()
            user.choose(INTERNET)
            user.choose(PPPOE)
            begun = time.monotonic()
            user.press(*NAME, "enter", *PASSWORD, "enter", "enter")
            user.wait_for_index()
            user.confirm_twice()
            user.expect_new_image()
            return time.monotonic() - begun
        finally:
            board.power_off()


def measure(folder):
    return {f"PppoeUpdateAtLoss{loss}": update_over(folder / str(loss), loss) for loss in (10, 20)}
