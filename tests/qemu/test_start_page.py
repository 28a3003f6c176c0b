"""The start page and the fan page on real firmware, worked with the pointer."""

import struct

from boot_options import PARTITION, add_option, set_numbers
from disk_images import create_boot_disk
from harness import application
from setup_driver import ACCENT, SetupDriver, count, same, shows_popup

HISTORY = (32, 240, 440, 356)
FIRST_BOOT_ROW, BOOT_ROW_STEP = (860, 460), 46
CHASSIS_FAN, MANUAL, APPLY, OPTIMIZE_ALL = (190, 295), (850, 572), (688, 662), (170, 208)
FAN_GRAPH = (350, 240, 870, 510)


def fan_point(degrees, percent):
    return 363 + round(4.95 * degrees), 500 - round(2.46 * percent)


def drag(setup, start, end):
    board = setup.board
    for step in (
        lambda: board.move(*start),
        lambda: board.button(True),
        lambda: board.move(*end),
        lambda: board.button(False),
    ):
        step()
        setup.settle()


def show_manual_curve(setup):
    setup.press("f6")
    return setup.click(*CHASSIS_FAN).crop(FAN_GRAPH)


def test_a_dragged_boot_order_and_fan_curve_are_there_after_the_reset(make_board, folder):
    files = {f"os{number}.efi": application("exit_at_once") for number in range(1, 4)}
    disk = create_boot_disk(folder / "disk.img", files, PARTITION)
    board = make_board(disks=[disk.path])
    for number, file in enumerate(files, 1):
        add_option(board, number, file)
    set_numbers(board, "BootOrder", 1, 2, 3)

    setup = SetupDriver(board).enter()
    history = board.screenshot().crop(HISTORY)
    board.wait_for_screen(lambda screen: not same(screen.crop(HISTORY), history), "a new sample")
    x, y = FIRST_BOOT_ROW
    drag(setup, (x, y + 2 * BOOT_ROW_STEP), (x, y))
    setup.save("start")

    show_manual_curve(setup)
    board.click(*OPTIMIZE_ALL)  # Without it no point goes below 60%.
    board.wait_until(lambda: board.variables.find("FanCalibrateFlag"), "the calibration")
    setup.click(*MANUAL)
    drag(setup, fan_point(30, 60), fan_point(20, 30))
    curve = setup.click(*APPLY).crop(FAN_GRAPH)
    setup.save("fans")
    setup.press("esc")
    assert shows_popup(setup.press("f10"))
    board.press("enter")
    board.wait_for_reset()

    setup.enter()
    assert struct.unpack_from("<3H", board.variables.get("BootOrder")) == (3, 1, 2)
    chassis_fan = board.variables.get("Aerix")[18:36]
    assert (chassis_fan[1], chassis_fan[12], chassis_fan[14]) == (3, 20, 30)
    assert count(curve, ACCENT) > 0 and same(show_manual_curve(setup), curve)
