"""From power-on to the boot loader's first instruction: the board, and OVMF on its own."""

import subprocess
import time

from boot_options import set_timeout
from disk_images import DEFAULT_LOADER, create_boot_disk
from harness import Board, application

ROUNDS = 5
LOADER_RAN = 1  # What the debug-exit device makes of the loader's write.


def time_boot(command):
    start = time.monotonic()
    result = subprocess.run(command, timeout=300)
    assert result.returncode == LOADER_RAN, "the loader was not started"
    return (time.monotonic() - start) * 1000


def measure(folder):
    disk = create_boot_disk(folder / "disk.img", {DEFAULT_LOADER: application("exit_at_once")})
    arguments = ["-display", "none", "-device", "isa-debug-exit,iobase=0xF4"]
    ours, bare = (
        Board(folder / name, disks=[disk.path], extra_arguments=arguments)
        for name in ("ours", "bare")
    )
    set_timeout(ours, 0)
    commands = {"BootToLoader": ours.machine.command(), "BareBootToLoader": bare.machine.command()}
    loader = commands["BareBootToLoader"].index("-kernel")
    del commands["BareBootToLoader"][loader : loader + 2]

    # The first round does not count: in it each machine writes its variables.
    rounds = [{name: time_boot(run) for name, run in commands.items()} for _ in range(ROUNDS + 1)]
    return {name: min(times[name] for times in rounds[1:]) for name in commands}
