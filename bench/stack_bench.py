"""The deepest use of the firmware's stack over a session of setup and a boot, under QEMU.

The driver paints the free part of the stack when it starts, and logs how deep it has been used
after each run of setup and before each boot loader.
"""

import re

from disk_images import DEFAULT_LOADER, create_boot_disk
from harness import Board, application
from setup_driver import SetupDriver, shows_popup

DEEPEST = re.compile(r"deepest stack use ([a-z ]+): (\d+) of (\d+) bytes")
CHASSIS_FAN = (190, 295)
KIB = 1024


def work_a_session(setup):
    """The fan page, the advanced mode, a drop-down on a second tab, a third tab, and a save."""
    setup.press("f6")
    setup.click(*CHASSIS_FAN)
    setup.keys("esc", "f7")
    setup.keys("right", "enter", "down", "enter")  # Overclock Tuner: Manual
    setup.keys("right", "down*3")
    assert shows_popup(setup.press("f10"))
    setup.board.press("enter")


def measure(folder):
    disk = create_boot_disk(folder / "disk.img", {DEFAULT_LOADER: application("exit_at_once")})
    board = Board(folder / "machine", disks=[disk.path])
    try:
        work_a_session(SetupDriver(board).enter())
        board.wait_for_reset()
        board.wait_for_debug_log("deepest stack use before a loader")
        reports = DEEPEST.findall(board.debug_log())
    finally:
        board.power_off()
    moments = {moment for moment, _, _ in reports}
    assert moments == {"after setup", "before a loader"}, f"only {moments} were logged"
    return {"DeepestStack": max(int(used) for _, used, _ in reports) / KIB}
