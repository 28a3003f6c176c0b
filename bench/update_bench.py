"""A download under setup's progress box, and the same one by a program that shows nothing.

Timed by the wall clock, the same download took from 1.9 s to 4.3 s within minutes: QEMU's processor
runs at whatever pace the host's busy cores leave it, and that pace changed even within one
download, while the transfer kept to its windows without a retransmission. So the guest counts its
own instructions here, and the time between the client's first and last word on the transfer is
read from the guest's clock, which moves by the same amount for the same work however busy the host
is. At one instruction in 4 ns the guest runs at about the pace that QEMU keeps on this machine
without counting, so the box is redrawn about as often as in an ordinary run.

What the host can still change is how long the guest waits for frames: that only adds, so the best
round of each way counts. The two ways run side by side, each on a wired network of its own, and how
close each way's next best round came to its best is a figure of its own, the spread: a change of
the ratio well beyond it is not noise.
"""

import functools
import random
import re
import struct
import threading
import time

from harness import PATIENCE_SECONDS, Board, application
from network_peers import wired_network
from update_driver import INDEX, NETWORK_STACK, UpdateDriver, publish, set_flag

ROUNDS = 3
IMAGE_SIZE = 16 << 20
DHCP = 1
INSTRUCTION_COUNTING = ["-icount", "shift=2,align=off,sleep=off"]  # 2**2 ns an instruction.
DRIFT = re.compile(r"Host - Guest clock\s+(-?\d+) ms")
LOG_POLL_SECONDS = 0.002  # The guest's clock moves on while the log is read, by about as much.


def guest_clock(board):
    """The guest's clock in milliseconds, from the host's and how far the guest is behind it."""
    before = time.monotonic()
    jit = board.qmp("human-monitor-command", **{"command-line": "info jit"})
    host = (before + time.monotonic()) / 2 * 1000
    return host - int(DRIFT.search(jit)[1])


def time_download(board, start):
    """Between the client's first and last word on the transfer, by the guest's clock."""

    def moment_of(line):
        deadline = time.monotonic() + PATIENCE_SECONDS
        while line not in board.debug_log():
            assert time.monotonic() < deadline and board.running, f"{line!r} was not logged"
            time.sleep(LOG_POLL_SECONDS)
        return guest_clock(board)

    try:
        start()
        begun = moment_of("Download_File")
        return moment_of("zipRomSize") - begun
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


def side_by_side(runs):
    """Calls each of the runs in a thread of its own, and returns their results by name."""
    results = {}

    def run(name):
        results[name] = runs[name]()

    threads = [threading.Thread(target=run, args=[name]) for name in runs]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results.keys() == runs.keys(), "a way of downloading failed"
    return results


def next_best_gap(times):
    """How far the second best round is from the best one, in per cent of it."""
    best, next_best = sorted(times)[:2]
    return (next_best / best - 1) * 100


def measure(folder):
    (folder / "NEW.CAP").write_bytes(
        random.Random(1).randbytes(IMAGE_SIZE - 99_999).ljust(IMAGE_SIZE)
    )
    files = publish(folder, folder / "NEW.CAP")
    (files / "board.idx").write_bytes((files / INDEX).read_bytes())
    ways = {"DownloadWithBox": with_box, "DownloadWithoutBox": without_box}
    for name in ways:
        (folder / name).mkdir()
    with (
        wired_network(folder / "DownloadWithBox", files) as boxed,
        wired_network(folder / "DownloadWithoutBox", files) as plain,
    ):
        peers = {"DownloadWithBox": boxed, "DownloadWithoutBox": plain}
        rounds = [
            side_by_side(
                {
                    name: functools.partial(
                        run,
                        folder / name / f"round{turn}",
                        peers[name] | {"extra_arguments": INSTRUCTION_COUNTING},
                    )
                    for name, run in ways.items()
                }
            )
            for turn in range(ROUNDS)
        ]
    times = {name: [each[name] for each in rounds] for name in ways}
    for name, each in times.items():
        print(f"{name}: {', '.join(f'{value:.0f}' for value in each)} ms", flush=True)
    best = {name: min(each) for name, each in times.items()}
    return best | {"DownloadSpread": max(next_best_gap(each) for each in times.values())}
