"""The user interface's clock on OVMF, held against the host's own."""

import re
import time

from harness import application

SECONDS = 10
TOLERANCE = 0.1


def test_the_clock_keeps_the_hosts_time(make_board):
    board = make_board(loader=application("clock"))
    board.power_on()
    moments = []
    for line in ("Clock: first rate", f"Clock: second {SECONDS} "):
        board.wait_until(lambda: line in board.debug_log(), line, interval=0.02)
        moments.append(time.monotonic())
    real = moments[1] - moments[0]
    rates = re.findall(r"Clock: .* (\d+) Hz", board.debug_log())
    assert abs(real - SECONDS) < TOLERANCE * SECONDS, f"{SECONDS} s took {real:.2f} s: {rates}"
