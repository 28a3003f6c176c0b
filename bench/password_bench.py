"""One check of a stored password under QEMU: the rounds that make a guess costly."""

import re

from harness import Board, application


def measure(folder):
    board = Board(folder / "machine", loader=application("password_cost"))
    try:
        board.power_on().wait_for_debug_log(r"check: \d+ ms")
        log = board.debug_log()
        assert "matched: 3 of 3" in log, log
        return {"PasswordCheck": float(re.search(r"check: (\d+) ms", log)[1])}
    finally:
        board.power_off()
