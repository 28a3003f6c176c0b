"""The main road on real firmware: Del, change settings, F10, and the machine comes back with them."""

import struct

import boot_options as options
import pytest
from disk_images import DEFAULT_LOADER, create_boot_disk
from harness import application
from setup_driver import CARD, SETUP_ENTERED, SetupDriver, logged_changes, same, shows_popup
from test_start_page import drag

TAG = "RACK-07/SLOT+16B"
TUNING = "VARSTORE_OCMR_SETTINGS_NAME"
SERIAL_PORT_ADDRESS, ASSET_TAG = 73, 95
LEFT_OF_THE_CARD_OF_A_SAVE = (164, 384)
SETUP_KEY = ("Setup", "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")


def edit_by_keyboard(setup):
    setup.keys("end", "enter", "end")
    setup.keys(*TAG, "enter")
    setup.keys("right", "enter", "down", "enter")  # Overclock Tuner: Manual
    setup.keys("right", "down*2", "enter", "end", "up", *"2e8")
    assert shows_popup(setup.press("f10"))
    setup.board.press("enter")


def edit_by_pointer(setup):
    setup.click(100, 550)  # Security
    setup.click(660, 294)
    setup.keys(*TAG)
    setup.click(220, 90)
    setup.click(660, 170)
    setup.click(660, 236)
    setup.click(305, 90)
    setup.click(120, 210)
    setup.click(660, 386)
    setup.keys(*"2e8")
    setup.click(595, 90)  # Exit
    assert shows_popup(setup.click(120, 138))
    setup.board.click(*setup.find_focused_button())


def shows_the_card_of_a_save(board):
    """Drawn whole: the firmware draws nothing while it writes. The card has no buttons, and the
    list of the changes reaches wider."""
    screen = board.screenshot()
    return (
        same(screen, board.screenshot())
        and shows_popup(screen)
        and screen.getpixel(LEFT_OF_THE_CARD_OF_A_SAVE) != CARD
    )


def changed_bytes(before, after):
    return {offset: new for offset, (old, new) in enumerate(zip(before, after)) if old != new}


@pytest.mark.parametrize("edit", [edit_by_keyboard, edit_by_pointer])
def test_edited_settings_survive_the_reset(make_board, edit):
    board = make_board()
    setup = SetupDriver(board).enter_advanced_mode()
    stores = ("Setup", TUNING)
    before = {name: board.variables.get(name) for name in stores}

    edit(setup)
    board.wait_for_reset()
    setup.enter_advanced_mode()

    expected = bytearray(before["Setup"])
    struct.pack_into("<H", expected, SERIAL_PORT_ADDRESS, 0x2E8)
    expected[ASSET_TAG : ASSET_TAG + 2 * len(TAG)] = TAG.encode("utf-16-le")
    assert board.variables.get("Setup") == expected
    tuning = changed_bytes(before[TUNING], board.variables.get(TUNING))
    assert list(tuning.values()) == [1]
    log = board.variables.get("BiosEventLog").decode("utf-16-le")
    assert "Overclock Tuner [Auto]->[Manual]" in log and TAG in log


@pytest.mark.parametrize("user", [True, False], ids=["user", "administrator"])
def test_the_user_password_keeps_the_settings_that_the_administrator_made(make_board, folder, user):
    disk = create_boot_disk(folder / "disk.img", {DEFAULT_LOADER: application("send_form")})
    board = make_board(disks=[disk.path])
    options.set_timeout(board, 0 if user else 3)
    setup = SetupDriver(board)
    board.power_on().wait_for_debug_log("run 1: begins")  # the board stores its settings
    board.power_off()
    options.set_passwords(board, "user-pass", "admin-pass")
    edited = bytearray(board.variables.get("Setup"))
    struct.pack_into("<H", edited, SERIAL_PORT_ADDRESS, 0x2E8)
    setting = board.variables.find("Setup")
    board.variables.set("Setup", bytes(edited), setting.guid, setting.attributes)

    board.power_on().wait_for_serial("Enter Password")
    board.type("user-pass" if user else "admin-pass")
    board.press("enter")
    if user:
        # Access is granted once a boot, and keeps the user out of setup; a program's SendForm
        # opens it.
        board.wait_for_debug_log("run 1: begins")
        setup.wait_for_page()
    else:
        setup.enter()
    name = "user" if user else "administrator"
    screen = setup.keys("f5")
    setup.save(f"f5_{name}")
    assert shows_popup(screen) != user
    if not user:
        board.press("enter")
    assert shows_popup(setup.press("f10"))
    setup.save(f"f10_{name}")
    board.press("enter")
    board.wait_for_reset()
    assert (board.variables.get("Setup") == edited) == user


# The front page's tiles, and the first two rows of the lists that two of them open. A run for a
# program's own forms has no start page, and so no boot menu of its own: the host tests try that.
SHELL, BOOT_ORDER, BBS_MENU = (512, 384), (688, 384), (864, 384)
FIRST_ROW, SECOND_ROW = (512, 200), (512, 256)
STARTED = "started from port"


def open_front_page(setup):
    """From the program's own form: Esc, and Ok on "Exit Without Saving"."""
    assert shows_popup(setup.press("esc"))
    setup.board.press("enter")
    return setup.settle()


def click(setup, point):
    """Also where a greyed control takes no click, and so nothing changes."""
    setup.board.click(*point)
    return setup.settle()


def drag_the_boot_order(setup):
    open_front_page(setup)
    setup.click(*BOOT_ORDER)
    setup.save("boot_order_page")
    drag(setup, SECOND_ROW, FIRST_ROW)
    assert shows_popup(setup.press("esc"))  # "Save configuration and exit?"
    setup.board.press("enter")
    setup.settle()


def boot_from_the_bbs_menu(setup):
    click(setup, BBS_MENU)
    click(setup, FIRST_ROW)


def with_front_page(walk):
    def walked(setup):
        open_front_page(setup)
        walk(setup)

    walked.__name__ = walk.__name__
    return walked


def boot_order(board):
    return struct.unpack_from("<2H", board.variables.get("BootOrder"))


PATHS = {
    "boot_order_tile": (drag_the_boot_order, lambda board, before: boot_order(board) != (1, 2)),
    "bbs_menu_tile": (
        with_front_page(boot_from_the_bbs_menu),
        lambda board, before: board.debug_log().count(STARTED) > before,
    ),
}


def open_setup_for_a_program(make_board, folder, user):
    """A board on which the disk's own loader opens setup through SendForm, after the password."""
    files = {
        DEFAULT_LOADER: application("send_form"),
        "os1.efi": application("boot_and_return"),
        "os2.efi": application("boot_and_return"),
        "shell.efi": application("boot_and_return"),
    }
    disk = create_boot_disk(folder / "disk.img", files, options.PARTITION)
    board = make_board(disks=[disk.path])
    options.set_timeout(board, 0)
    for number in (1, 2):
        options.add_option(board, number, f"os{number}.efi")
    options.set_numbers(board, "BootOrder", 1, 2)
    options.set_passwords(board, "user-pass", "admin-pass")

    # Both options return, and the disk's own loader opens setup through SendForm.
    board.power_on().wait_for_serial("Enter Password")
    board.type("user-pass" if user else "admin-pass")
    board.press("enter")
    board.wait_for_debug_log("run 1: begins")
    setup = SetupDriver(board)
    setup.wait_for_page()
    return setup


@pytest.mark.parametrize("user", [True, False], ids=["user", "administrator"])
@pytest.mark.parametrize("path", PATHS)
def test_each_path_holds_to_the_rights_of_the_user_password(make_board, folder, path, user):
    setup = open_setup_for_a_program(make_board, folder, user)
    board = setup.board
    walk, took_effect = PATHS[path]
    before = board.debug_log().count(STARTED)
    walk(setup)
    setup.save(f"{path}_{'user' if user else 'administrator'}")
    assert took_effect(board, before) != user


def test_a_full_store_refuses_what_does_not_fit_and_keeps_every_variable(make_board, folder):
    # Its only loader fills the store and fails, after which the boot manager opens setup.
    disk = create_boot_disk(folder / "disk.img", {DEFAULT_LOADER: application("fill_store")})
    board = make_board(disks=[disk.path]).power_on()
    board.wait_for_debug_log("store filled with")
    board.wait_for_debug_log(SETUP_ENTERED)
    setup = SetupDriver(board)
    setup.wait_for_page()
    setup.keys("f7")
    stored = board.variables.all()

    setup.keys("end", "enter", "end")
    setup.keys(*TAG, "enter")
    assert shows_popup(setup.press("f10"))
    # To make room the firmware rewrites its whole store inside the write of Setup, and runs nothing
    # of ours meanwhile: the card that says so is up before it starts, and still up while it works.
    board.press("enter")
    board.wait_until(lambda: shows_the_card_of_a_save(board), "the card of the save")
    board.screenshot("saving")
    assert "refused" not in board.debug_log()
    # Even on a full store the firmware takes a new copy of a variable that keeps its size, such as
    # Setup; the log of the changes, which would be new, it refuses, and that is let go. Nobody
    # changed the favourites, so they are not written, and nothing keeps the reset from coming.
    board.wait_for_debug_log("save: BiosEventLog refused")
    board.wait_for_reset()
    board.power_off()
    assert "save: Pinny" not in board.debug_log()
    expected = dict(stored)
    setup_data = bytearray(stored[SETUP_KEY])
    setup_data[ASSET_TAG : ASSET_TAG + 2 * len(TAG)] = TAG.encode("utf-16-le")
    expected[SETUP_KEY] = bytes(setup_data)
    assert board.variables.all() == expected


def test_a_move_of_a_driver_option_is_listed_logged_and_stored(make_board):
    board = make_board()
    for number, name in ((1, "NetDriver.efi"), (2, "DiskDriver.efi")):
        board.variables.set(f"Driver{number:04X}", options.add_option(board, number, name))
        board.variables.delete(f"Boot{number:04X}")
    options.set_numbers(board, "DriverOrder", 1, 2)
    setup = SetupDriver(board).enter_advanced_mode()
    # Boot, Driver Option Priorities, and the second driver for the first place.
    setup.keys("right*4", "end", "up*10", "enter", "down", "enter", "down", "enter")
    assert shows_popup(setup.press("f10"))
    setup.save("driver_order")
    board.press("enter")
    board.wait_for_reset()
    assert board.variables.get("DriverOrder") == struct.pack("<2H", 2, 1)
    assert logged_changes(board) == [
        "Driver Option #1 [NetDriver.efi]->[DiskDriver.efi]",
        "Driver Option #2 [DiskDriver.efi]->[NetDriver.efi]",
    ]


def test_only_a_save_that_happens_is_logged_once(make_board):
    board = make_board()
    setup = SetupDriver(board).enter_advanced_mode()
    # The asset tag, listed and called off, then taken back with F2: the save stores nothing.
    setup.keys("end", "enter", "end", *TAG, "enter")
    assert shows_popup(setup.press("f10"))
    setup.keys("esc")
    assert shows_popup(setup.press("f2"))
    setup.keys("enter")
    assert shows_popup(setup.press("f10"))
    setup.save("nothing_to_save")
    board.press("enter")
    board.wait_for_reset()
    setup.enter_advanced_mode()
    assert board.variables.get("BiosEventLog") is None

    setup.keys("end", "enter", "end", *TAG, "enter")
    assert shows_popup(setup.press("f10"))
    setup.keys("esc", "f10")
    board.press("enter")
    board.wait_for_reset(2)
    log = board.variables.get("BiosEventLog").decode("utf-16-le").split("\0")
    assert log[0].startswith("[") and log[1:] == [f"Asset Tag []->[{TAG}]", ""]


# The first row of the save page's list.
SAVE_PAGE_LIST = (178, 370, 846, 406)


def test_a_save_that_stays_in_setup_is_logged_and_not_listed_again(make_board):
    board = make_board()
    setup = SetupDriver(board).enter_advanced_mode()
    nothing = setup.press("f10").crop(SAVE_PAGE_LIST)
    setup.keys("esc", "end", "enter", "end", *TAG, "enter", "esc")
    # Exit, "Save Changes", Ok: setup stays, and F10 then finds nothing to save.
    setup.keys("right*6", "down*3")
    assert shows_popup(setup.press("enter"))
    setup.keys("enter")
    listed = setup.press("f10")
    setup.save("after_save_changes")
    assert same(listed.crop(SAVE_PAGE_LIST), nothing)
    board.press("enter")
    board.wait_for_reset()
    log = board.variables.get("BiosEventLog").decode("utf-16-le").split("\0")
    assert log[0].startswith("[") and log[1:] == [f"Asset Tag []->[{TAG}]", ""]


def test_the_front_pages_order_is_kept_as_a_tile_is_dropped(make_board):
    board = make_board()
    setup = SetupDriver(board).enter_advanced_mode()
    open_front_page(setup)
    # The BBS Menu's tile, the last, onto the first; then on, without a save.
    drag(setup, BBS_MENU, (160, 384))
    setup.save("front_page_order")
    assert struct.unpack("<5H", board.variables.get("FPLayoutOrder")) == (9, 5, 6, 7, 8)


# The tile starts OVMF's own shell, which the reference board names and which keeps the screen until
# it is left: for the administrator alone.
@pytest.mark.parametrize("user", [True, False], ids=["user", "administrator"])
def test_the_shell_tile_holds_to_the_rights_of_the_user_password(make_board, folder, user):
    setup = open_setup_for_a_program(make_board, folder, user)
    open_front_page(setup)
    if user:
        click(setup, SHELL)
        assert "UEFI Interactive Shell" not in setup.board.serial()
    else:
        setup.board.click(*SHELL)
        setup.board.wait_for_serial("Shell> ")
    setup.save(f"shell_tile_{'user' if user else 'administrator'}")


# The shell has the screen then, and so these do not wait for setup.
def start_the_shell_tile(setup):
    open_front_page(setup)
    setup.board.click(*SHELL)


def launch_the_shell_item(setup):
    # From Main to the Exit tab, whose last row it is.
    setup.keys("right*6", "end")
    setup.board.press("enter")


# The reference board names OVMF's own shell, which both start; its "exit" comes back to setup.
@pytest.mark.parametrize("launch", [start_the_shell_tile, launch_the_shell_item])
def test_the_built_in_shell_starts_and_returns_to_setup(make_board, launch):
    board = make_board()
    setup = SetupDriver(board).enter_advanced_mode()
    launch(setup)
    board.wait_for_serial("Shell> ")
    setup.save(f"shell_{launch.__name__}")
    board.type("exit")
    board.press("enter")
    screen = setup.wait_for_page()
    setup.save(f"after_the_shell_{launch.__name__}")
    assert not shows_popup(screen)


def test_a_program_that_writes_the_level_gets_the_users_forms(make_board, folder):
    """At the user's level, a program writes the variable in which the forms read the level, as the
    firmware writes it for the administrator, and shows the board's forms: they hold to the user's
    level all the same, and a save stores nothing of what the program typed."""
    disk = create_boot_disk(folder / "disk.img", {DEFAULT_LOADER: application("claim_level")})
    board = make_board(disks=[disk.path])
    options.set_timeout(board, 0)
    board.power_on().wait_for_debug_log("run 1: begins")  # the board stores its settings
    board.power_off()
    options.set_passwords(board, "user-pass", "admin-pass")
    before = board.variables.get("Setup")

    board.power_on().wait_for_serial("Enter Password")
    board.type("user-pass")
    board.press("enter")
    board.wait_for_debug_log("level written: Success\nrun 1: begins")
    setup = SetupDriver(board)
    setup.wait_for_page()
    setup.keys("f7")
    setup.save("level_main")
    setup.keys("end", "enter")  # Security
    click(setup, (660, 294))  # Asset Tag, which takes no click at this level
    setup.keys(*"PWNED")
    setup.save("level_security")
    assert shows_popup(setup.press("f10"))
    setup.save("level_save")
    board.press("enter")
    board.wait_for_reset()
    assert board.variables.get("Setup") == before
    assert "PWNED" not in (board.variables.get("BiosEventLog") or b"").decode("utf-16-le")
