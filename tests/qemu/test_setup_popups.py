"""The graphical setup's menus and popups with real loaders, a real caller and other screens."""

import re

import boot_options as options
import pytest
from disk_images import DEFAULT_LOADER, create_boot_disk
from harness import application
from setup_driver import SetupDriver, shows_popup

BOOT_TAB = (470, 90)
PORTS_IN_BOOT_ORDER = (2, 0, 1)
PASSWORD, NEARLY, OTHER = "twenty-characters-20", "twenty-characters-21", "another-one"


def started_ports(board):
    return [int(port) for port in re.findall(r"started from port (\d)", board.debug_log())]


@pytest.mark.parametrize("row", range(3))
def test_each_row_of_the_boot_menus_starts_its_disk(make_board, folder, row):
    partitions = [options.PARTITION[:-1] + str(port) for port in range(3)]
    loader = application("boot_and_return")
    disks = [
        create_boot_disk(folder / f"{port}.img", {f"port{port}.efi": loader}, partition).path
        for port, partition in enumerate(partitions)
    ]
    board = make_board(disks=disks)
    for port, partition in enumerate(partitions):
        options.add_option(board, 0x10 + port, f"port{port}.efi", partition=partition)
    options.set_numbers(board, "BootOrder", *(0x10 + port for port in PORTS_IN_BOOT_ORDER))
    options.set_timeout(board, options.WAIT_FOR_EVER)

    setup = SetupDriver(board).enter("f8")
    setup.keys(*["down"] * row)
    setup.save("post_menu")
    board.press("enter")
    # The chosen loader returns an error, which is told; then the other two are tried in turn and
    # return too, which leads into setup.
    board.wait_until(lambda: len(started_ports(board)) == 1, "the chosen loader")
    board.wait_for_screen(shows_popup, "the message of the chosen loader")
    board.press("enter")
    board.wait_until(lambda: len(started_ports(board)) == 3, "the loaders")
    assert started_ports(board)[0] == PORTS_IN_BOOT_ORDER[row]

    setup.wait_for_page()
    setup.keys("f7")
    setup.click(*BOOT_TAB)
    setup.keys("end", *["up"] * (2 - row))
    setup.save("boot_override")
    board.press("enter")
    board.wait_until(lambda: len(started_ports(board)) == 4, "the boot override")
    assert started_ports(board)[3] == PORTS_IN_BOOT_ORDER[row]
    board.wait_for_screen(shows_popup, "the message of the boot override")
    board.press("enter")
    assert setup.wait_for_page().size == (1024, 768)
    setup.press("f10")
    board.click(*setup.find_focused_button())
    board.wait_for_reset()


def test_a_password_is_set_changed_and_cleared(make_board):
    board = make_board()
    options.set_timeout(board, options.WAIT_FOR_EVER)
    setup = SetupDriver(board)

    def open_popup():
        setup.enter_advanced_mode().keys("end", "enter", "end", "up", "enter")

    def fill(*fields):
        for text in fields:
            setup.keys(*text, "enter")
        setup.save("password")
        return setup.keys("enter")

    def save():
        resets = board.resets
        setup.press("f10")
        board.press("enter")
        board.wait_for_reset(resets + 1)

    def answer_prompt(text):
        board.wait_for_serial("Enter Password")
        board.press(*text, "enter")

    open_popup()
    assert not shows_popup(fill(PASSWORD, PASSWORD))
    save()
    # Only the derived key is kept, which gives nothing of the text back.
    stored = board.variables.get("KORVEPSetup")[: 2 * options.PASSWORD_LENGTH]
    assert options.holds_password(stored, PASSWORD)

    answer_prompt(NEARLY)
    board.wait_for_serial("Invalid Password")
    board.press("enter")
    board.press(*PASSWORD, "enter")
    open_popup()
    assert shows_popup(fill(NEARLY, "wrong", "wrong"))
    setup.keys("enter")
    assert not shows_popup(fill(PASSWORD, OTHER, OTHER))
    save()

    answer_prompt(OTHER)
    open_popup()
    assert shows_popup(fill(OTHER, "", ""))
    setup.keys("enter")
    save()
    assert not any(board.variables.get("KORVEPSetup")[: 4 * options.PASSWORD_LENGTH])


def test_an_application_sends_its_form_twice_and_gets_graphical_popups(make_board, folder):
    disk = create_boot_disk(folder / "disk.img", {DEFAULT_LOADER: application("send_form")})
    board = make_board(disks=[disk.path])
    options.set_timeout(board, 0)
    setup = SetupDriver(board.power_on())

    for run, (key, answer) in enumerate([("right", 1), ("shift", 0)], 1):
        board.wait_for_debug_log(f"run {run}: begins")
        setup.wait_for_page()
        assert shows_popup(setup.press("enter"))
        setup.keys(key, "enter")
        assert shows_popup(setup.keys("down", "enter", "down"))
        setup.save("menu")
        setup.keys("enter", "down")
        board.press("enter")
        reports = f"message: answer {answer}\nmenu: Success, item 2\nprogress: Success"
        board.wait_for_debug_log(f"run {run}: begins\n(?s:.*){reports}")
        assert shows_popup(setup.save("progress"))
        assert not shows_popup(setup.press("enter"))

        assert shows_popup(setup.press("f1"))
        setup.keys("esc", "esc", "enter", "right")
        board.press("enter")  # The front page's "Continue Booting".
        board.wait_for_debug_log(f"run {run}: Success")


# Two megabytes hold no mode that is 1024 wide.
@pytest.mark.parametrize("display, size", [("VGA", (1024, 600)), ("VGA,vgamem_mb=2", (800, 600))])
def test_setup_is_usable_on_other_screens(make_board, display, size):
    board = make_board(display=display)
    setup = SetupDriver(board).enter()
    assert setup.save("start").size == size
    setup.keys("f7", "right", "enter", "down", "enter")  # Overclock Tuner: Manual
    setup.save("tuning")
    assert shows_popup(setup.press("f10"))
    setup.save("save")
    board.click(*setup.find_focused_button())
    board.wait_for_reset()
    assert "[Auto]->[Manual]" in board.variables.get("BiosEventLog").decode("utf-16-le")
