"""A download under setup's progress box, and the same one by a program that shows nothing."""

import random
import struct
import time

from harness import Board, application
from network_peers import wired_network
from update_driver import INDEX, NETWORK_STACK, UpdateDriver, publish, set_flag

ROUNDS = 3
IMAGE_SIZE = 16 << 20
DHCP = 1


def time_download(board, start):
    """Between the client's first and last word on the transfer."""

    def moment_of(line):
        board.wait_until(lambda: line in board.debug_log(), line, interval=0.02)
        return time.monotonic()

    try:
        start()
        begun = moment_of("Download_File")
        return (moment_of("zipRomSize") - begun) * 1000
    finally:
        board.power_off()


def with_box(state, options):
    board = Board(state, disks=[], **options)
    set_flag(board, NETWORK_STACK, b"\1".ljust(8, b"\0"))

    def accept_offer():
        user = UpdateDriver(board).open()
        user.choose(1)
        user.choose(0)
        user.wait_for_index()
        board.press("enter")

    return time_download(board, accept_offer)


def without_box(state, options):
    board = Board(state, disks=[], loader=application("network"), **options)
    board.variables.set("NetworkTest", struct.pack("<I98x", DHCP))
    return time_download(board, board.power_on)


def measure(folder):
    (folder / "NEW.CAP").write_bytes(
        random.Random(1).randbytes(IMAGE_SIZE - 99_999).ljust(IMAGE_SIZE)
    )
    files = publish(folder, folder / "NEW.CAP")
    (files / "board.idx").write_bytes((files / INDEX).read_bytes())
    ways = {"DownloadWithBox": with_box, "DownloadWithoutBox": without_box}
    with wired_network(folder, files) as options:
        return {
            name: min(run(folder / f"{name}{turn}", options) for turn in range(ROUNDS))
            for name, run in ways.items()
        }
