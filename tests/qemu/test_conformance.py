"""What our UEFI headers and the in-process UEFI assume is true of real firmware."""

import re

from harness import application


def test_real_firmware_bears_out_our_guids_and_our_model(make_board):
    board = make_board(loader=application("conformance"), stick_files={"a.txt": b"a"})
    board.power_on()
    board.wait_for_serial("Checks done")
    assert re.findall(r"WRONG: .*", board.serial()) == []
