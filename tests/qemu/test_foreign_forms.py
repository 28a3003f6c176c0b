"""Forms that we did not write: those of OVMF's own drivers, reached from the Advanced tab, or as
tabs of their own when a program shows every form set."""

import socket

import boot_options as options
import pytest
from disk_images import DEFAULT_LOADER, create_boot_disk
from harness import application
from PIL import Image, ImageChops
from setup_driver import ACCENT, SetupDriver, logged_changes, same, shows_popup
from update_driver import NETWORK_STACK, set_flag

# The rows at the end of the tab, counted from the last.
FORM_SETS = ["HTTP", "IPv6", "IPv4", "VLAN", "iSCSI", "Platform", "TLS", "RAM", "Health", "Secure"]


@pytest.fixture
def setup(make_board):
    board = make_board(network="user")
    driver = SetupDriver(board).enter_advanced_mode()
    settings = board.variables.get("Setup")
    driver.keys("right*2")
    yield driver
    assert board.variables.get("Setup") == settings


def open_form_set(setup, name):
    return setup.keys("end", f"up*{FORM_SETS.index(name)}", "enter")


# Where the list of a drop-down of the value column opens, the most that one line of it takes, and
# the room that an option's band leaves above and below its lines.
OPTIONS_BELOW_THE_BOX = (521, 228, 821, 700)
LINE_HEIGHT = 22
BAND_MARGIN = 4

# The first row of the save page's list, when the list has one.
SAVE_PAGE = (178, 370, 846, 406)


def area_of(picture, colour):
    difference = ImageChops.difference(picture, Image.new("RGB", picture.size, colour))
    return difference.convert("L").point(lambda level: level == 0).getbbox()


def stored(setup, part):
    """The variables whose data hold these bytes."""
    return [name for (name, _), data in setup.board.variables.all().items() if part in data]


def test_a_fixed_address_survives_a_reset(setup):
    open_form_set(setup, "IPv4")
    setup.keys("down", "enter", "down*2", *"10.0.2.77", "down", *"255.255.255.0", "down")
    setup.keys(*"10.0.2.2", "down*2")
    filled_in = setup.still_picture()
    setup.save("filled_in")
    assert shows_popup(setup.press("enter"))
    setup.keys("esc", "f10")
    setup.board.press("enter")
    setup.board.wait_for_reset()

    setup.enter_advanced_mode().keys("right*2")
    assert stored(setup, socket.inet_aton("10.0.2.77"))
    open_form_set(setup, "IPv4")
    setup.keys("end")
    assert same(setup.still_picture(), filled_in)


def test_a_vlan_is_added_and_removed(setup):
    open_form_set(setup, "VLAN")
    setup.keys("down", "enter", "end", "up")
    without = setup.still_picture()

    setup.keys("up*2", *"1234", "down*2", "enter")
    assert not same(setup.still_picture(), without)
    assert "525400123456" in stored(setup, (1234).to_bytes(2, "little"))

    setup.keys("down", "enter", "down", "enter", "end", "up")
    assert same(setup.still_picture(), without)


def test_an_iscsi_attempt_is_added_and_removed(setup):
    name = "iqn.2026-12.org.example"
    open_form_set(setup, "iSCSI")
    setup.keys("down", *name, "enter", "end")
    without = setup.still_picture()
    assert stored(setup, name.encode())

    setup.keys("up*2", "enter", "down", "enter", "end", "up", "enter", "esc", "end")
    assert not same(setup.still_picture(), without)
    assert setup.board.variables.find("AttemptOrder")

    setup.keys("up", "enter", "down", "enter", "down", "enter", "end")
    assert same(setup.still_picture(), without)
    assert not setup.board.variables.find("AttemptOrder")


def test_iscsi_attempts_are_reordered(setup):
    open_form_set(setup, "iSCSI")
    setup.keys("down", *"iqn.2026-12.org.example", "enter")
    for attempts in range(2):
        # Add an attempt on the first port; the attempts are listed below that row.
        setup.keys("end", f"up*{2 + attempts}", "enter", "down", "enter", "end", "up", "enter")
        setup.keys("esc")
    assert setup.board.variables.find("AttemptOrder").data == bytes([1, 2])

    def swap_first_two(name):
        # The driver puts the attempts into the page, in their order, as it opens; the drop-down of
        # the first place opens on the first attempt, and the next one is the other.
        setup.keys("end", "enter", "home", "down", "enter", "down", "enter")
        setup.save(name)
        setup.keys("end", "up", "enter")

    swap_first_two("second_first")
    assert setup.board.variables.find("AttemptOrder").data == bytes([2, 1])
    swap_first_two("first_again")
    assert setup.board.variables.find("AttemptOrder").data == bytes([1, 2])


def test_an_address_that_the_driver_refuses_gives_way_to_the_stored_one(setup):
    open_form_set(setup, "iSCSI")
    setup.keys("down", *"iqn.2026-12.org.example", "enter")
    # The new attempt's initiator address.
    setup.keys("end", "up*2", "enter", "down", "enter", "home", "down*7")
    stored = setup.still_picture()
    setup.keys("backspace*7", *"999.1.1.1")
    # The driver's own box waits for a key, and setup with it.
    setup.board.press("enter")
    setup.board.wait_for_serial("Invalid IP address!")
    setup.save("refused")
    setup.board.press("enter")
    setup.settle()
    assert same(setup.still_picture(), stored)


def test_a_resolution_that_the_driver_refuses_is_reported_and_discarded(setup):
    open_form_set(setup, "Platform")
    setup.keys("home")
    unchanged = setup.still_picture()
    setup.keys("down", "enter", "down*3", "enter", "down")
    chosen = setup.still_picture()
    # The driver refuses to store any preference.
    assert shows_popup(setup.press("enter"))
    setup.save("refused")
    setup.keys("enter")
    assert same(setup.still_picture(), chosen)

    setup.keys("down", "enter", "enter", "home")
    assert same(setup.still_picture(), unchanged)
    # A save would fail again if the discarded preference were still waiting for it.
    setup.keys("f10")
    setup.board.press("enter")
    setup.board.wait_for_reset()


def test_a_resolution_left_with_esc_is_listed_and_its_refusal_named(setup):
    nothing = setup.press("f10").crop(SAVE_PAGE)
    setup.keys("esc")
    open_form_set(setup, "Platform")
    setup.keys("home", "down", "enter", "down*3", "enter", "esc")
    listed = setup.press("f10")
    setup.save("listed")
    assert not same(listed.crop(SAVE_PAGE), nothing)
    assert shows_popup(setup.press("enter"))
    setup.save("refusal")
    setup.board.wait_for_debug_log("save: MainFormState refused")
    # Setup stays, with the preference still pending: Esc on the message, then F2 drops it.
    setup.keys("enter")
    assert shows_popup(setup.press("f2"))
    setup.keys("enter")
    assert same(setup.press("f10").crop(SAVE_PAGE), nothing)
    setup.keys("esc")


def test_a_ram_disk_is_created(setup):
    open_form_set(setup, "RAM")
    setup.keys("home")
    without = setup.still_picture()
    setup.keys("down*2", "enter", "down", *"10000", "down", "enter", "home")
    assert not same(setup.still_picture(), without)
    # Only the new disk's row can lie between these two.
    setup.keys("end", "up", "enter", "down", "enter", "home")
    assert same(setup.still_picture(), without)


def test_custom_secure_boot_shows_its_submenu(setup):
    open_form_set(setup, "Secure")
    fifth_row, path = (8, 310, 824, 340), (50, 120, 824, 156)
    assert len(setup.settle().crop(fifth_row).getcolors()) == 1

    custom = setup.keys("down", "enter", "down", "enter", "home")
    assert len(custom.crop(fifth_row).getcolors(4096)) > 1
    submenu = setup.keys("down*2", "enter")
    assert not same(submenu.crop(path), custom.crop(path))


# The HTTP boot driver turns the address into a boot option of its own, and keeps none of it in its
# store; the TCG2 driver keeps the request outside the variables and asks at the next boot. The
# Secure Boot driver reports Custom Mode until the reset and keeps nothing of it. The list names
# all three, the log those that the drivers kept.
def test_a_change_to_a_drivers_form_is_listed_and_logged(make_board):
    board = make_board(network="user", tpm=True)
    setup = SetupDriver(board).enter_advanced_mode()
    uri = "http://10.0.2.2/r5.efi"
    # The TCG2 form set stands right above the iSCSI one, and the rows above it one further up.
    setup.keys("right*2", "end", f"up*{FORM_SETS.index('iSCSI') + 1}", "enter")
    setup.keys("end", "up*5", "enter", "down*3", "enter", "esc")
    setup.keys("end", f"up*{FORM_SETS.index('Secure') + 1}", "enter")
    setup.keys("down", "enter", "down", "enter", "esc")
    setup.keys("end", "enter", "down*3", *uri, "enter", "esc", "f10")
    setup.save("change_list")
    board.press("enter")
    board.wait_for_serial(TPM_CLEAR_PROMPT)
    logged = logged_changes(board)
    assert f"Boot URI []->[{uri}]" in logged
    assert any("TPM2 Operation" in line and "Clear" in line for line in logged)
    assert not any("Secure Boot Mode" in line for line in logged)
    order = board.variables.get("BootOrder")
    numbers = [int.from_bytes(order[i : i + 2], "little") for i in range(0, len(order), 2)]
    names = [board.variables.get(f"Boot{number:04X}") for number in numbers]
    assert any("UEFI HTTP".encode("utf-16-le") in (name or b"") for name in names)


def test_values_that_a_driver_keeps_to_itself_are_no_changes(setup):
    # The driver takes the name at once, and fills the new attempt's page as it opens.
    name = "iqn.2026-12.org.example"
    open_form_set(setup, "iSCSI")
    setup.keys("down", *name, "enter")
    setup.keys("end", "up*2", "enter", "down", "enter", "esc", "f10")
    setup.save("only_the_name")
    setup.board.press("enter")
    setup.board.wait_for_reset()
    assert logged_changes(setup.board) == [f"iSCSI Initiator Name []->[{name}]"]


def test_defaults_that_the_drivers_would_drop_are_neither_listed_nor_logged(setup):
    # The RAM disk's size has no store; the iSCSI driver keeps an attempt's values only in an
    # attempt, of which there is none, and the IPv6 driver its form's only through its own commit.
    nothing = setup.press("f10").crop(SAVE_PAGE)
    setup.keys("esc", "f5")
    setup.board.press("enter")
    listed = setup.press("f10")
    setup.save("defaults")
    assert same(listed.crop(SAVE_PAGE), nothing)
    setup.board.press("enter")
    setup.board.wait_for_reset()
    assert logged_changes(setup.board) == []


def test_long_options_of_a_drop_down_wrap_inside_their_bands(make_board):
    setup = SetupDriver(make_board(tpm=True)).enter_advanced_mode()
    # The TCG2 form set is the last but one; its operation is the sixth question from its end.
    setup.keys("right*2", "end", "up", "enter", "end", "up*5", "enter", "down")
    setup.save("operations")
    options = setup.settle().crop(OPTIONS_BELOW_THE_BOX)
    # The highlighted option, in the accent colour, takes two lines.
    left, top, right, bottom = area_of(options, ACCENT)
    assert bottom - top > LINE_HEIGHT
    band = area_of(options, options.getpixel((left - 4, top)))
    assert band[1] + BAND_MARGIN <= top and bottom + BAND_MARGIN <= band[3]


def choose_tpm_clear(setup):
    # The TCG2 form set is the last but one; its operation is the sixth question from its end, and
    # Clear its fourth option.
    setup.keys("right*2", "end", "up", "enter", "end", "up*5", "enter", "down*3", "enter")


TPM_CLEAR_PROMPT = "Press F12 to clear the TPM"


# OVMF's TCG2 driver records the request when it is told of the choice, and asks at the next boot.
@pytest.mark.parametrize("leave", ["f2", "f10"])
def test_a_tpm_request_is_kept_by_a_save_and_taken_back_by_a_discard(make_board, leave):
    board = make_board(tpm=True)
    setup = SetupDriver(board).enter_advanced_mode()
    choose_tpm_clear(setup)
    assert shows_popup(setup.press(leave))
    setup.save("asked")
    if leave == "f10":
        board.press("enter")
        board.wait_for_serial(TPM_CLEAR_PROMPT)
        return
    setup.press("enter")
    setup.save("discarded")
    # Exit, then "Discard Changes & Reset".
    setup.keys("right*4", "down*2", "enter")
    board.press("enter")
    board.wait_for_reset()
    setup.enter()
    assert TPM_CLEAR_PROMPT not in board.serial()


# OVMF's TCG2 operation waits for a reset, so a boot from setup's own boot menu asks first to save
# and reset, and no loader starts while the driver holds the request that was not saved.
def test_a_boot_from_setup_asks_first_for_the_reset_that_a_tpm_request_needs(make_board, folder):
    disk = create_boot_disk(
        folder / "disk.img", {"probe.efi": application("boot_probe")}, options.PARTITION
    )
    board = make_board(tpm=True, disks=[disk.path])
    options.set_timeout(board, 0)
    options.add_option(board, 1, "probe.efi")
    options.set_numbers(board, "BootOrder", 1)
    setup = SetupDriver(board).enter_advanced_mode()
    choose_tpm_clear(setup)
    setup.keys("f7", "f8")
    assert shows_popup(setup.press("enter"))
    setup.save("boot_asks_for_the_reset")
    setup.press("esc")
    setup.save("boot_refused")
    assert "Probe:" not in board.serial()


# The update utility's reset that enables the network is no way around that question: Cancel leaves
# setup as it was, and Ok stores the request before the reset.
def test_the_update_utilitys_reset_asks_first_for_the_reset_that_a_tpm_request_needs(make_board):
    board = make_board(tpm=True)
    set_flag(board, NETWORK_STACK, bytes(8))
    setup = SetupDriver(board).enter_advanced_mode()
    choose_tpm_clear(setup)
    # Tools, whose first item is the update utility; its second source is the internet.
    setup.keys("right*3", "enter", "down", "enter", "enter")
    assert shows_popup(setup.press("enter"))
    setup.save("enabling_the_network_asks")
    # Back at the choice of a source, which stays open.
    setup.keys("right", "enter")
    setup.save("enabling_the_network_cancelled")
    assert board.resets == 0
    setup.keys("enter")
    assert shows_popup(setup.press("enter"))
    board.press("enter")
    board.wait_for_reset()
    board.wait_for_serial(TPM_CLEAR_PROMPT)
    assert board.variables.get(*NETWORK_STACK)[0] == 1


# Defaults change the TPM device, which hides the operation; the driver still holds the request.
def test_a_tpm_request_that_defaults_hide_is_listed_and_logged(make_board):
    board = make_board(tpm=True)
    setup = SetupDriver(board).enter_advanced_mode()
    choose_tpm_clear(setup)
    assert shows_popup(setup.press("f5"))
    board.press("enter")
    assert shows_popup(setup.press("f10"))
    setup.save("held_after_defaults")
    board.press("enter")
    board.wait_for_serial(TPM_CLEAR_PROMPT)
    assert any("Clear" in line for line in logged_changes(board))


def show_every_form_set(make_board, folder, password):
    """Both passwords set, one of them typed at start-up, and a program on the disk that shows every
    form set of the firmware at once, which puts the drivers' forms as tabs after Exit."""
    disk = create_boot_disk(folder / "disk.img", {DEFAULT_LOADER: application("send_every_form")})
    board = make_board(tpm=True, disks=[disk.path])
    options.set_timeout(board, 0)
    board.power_on().wait_for_debug_log("run 1: begins")  # the board stores its settings
    board.power_off()
    options.set_passwords(board, "user-pass", "admin-pass")
    board.power_on().wait_for_serial("Enter Password")
    board.type(password)
    board.press("enter")
    board.wait_for_debug_log("run 1: begins")
    setup = SetupDriver(board)
    setup.wait_for_page()
    setup.keys("f7")
    return setup


# The tabs after Exit, as the firmware lists its form sets, counted from the first tab.
TABS = {"Secure": 7, "RAM": 9, "TLS": 10, "Platform": 11, "TCG2": 12, "iSCSI": 13}

# What each form would do for the administrator: choose Custom Mode and TPM Clear, reset the keys,
# open a custom page, add an iSCSI attempt, enrol a certificate, choose a resolution and commit it,
# and create a RAM disk.
WALKS = [
    ("Secure", ["home", "enter", "down", "enter"]),
    ("TCG2", ["end", "up*5", "enter", "down*3", "enter"]),
    ("Secure", ["home", "down", "enter"]),
    ("Secure", ["home", "down*2", "enter", "down", "enter"]),
    ("iSCSI", ["home", *"iqn.2026-12.org.example", "enter", "down", "enter", "down", "enter"]),
    ("TLS", ["home", "enter", "down", "enter"]),
    ("Platform", ["home", "enter", "down*3", "enter", "down", "enter"]),
    # Last, as it leads into a page of the form: at the user's level only to its link.
    ("RAM", ["home", "down*2", "enter", "down", *"10000", "down", "enter"]),
]


def walk_every_form(setup, walks):
    shown = 0
    for name, keys in walks:
        steps = TABS[name] - shown
        setup.keys(f"right*{steps}" if steps >= 0 else f"left*{-steps}")
        shown = TABS[name]
        setup.keys(*keys)
        setup.save(f"walked_{name}")


def test_under_the_user_password_the_drivers_forms_are_only_read(make_board, folder):
    setup = show_every_form_set(make_board, folder, "user-pass")
    board = setup.board
    before = board.variables.all()
    for name in ("TCG2", "Secure", "iSCSI", "RAM", "TLS", "Platform"):
        setup.keys(f"right*{TABS[name]}")
        setup.save(f"user_{name}")
        setup.keys(f"left*{TABS[name]}")
    walk_every_form(setup, WALKS)
    assert shows_popup(setup.press("f10"))
    setup.save("user_changes")
    board.press("enter")
    board.wait_for_reset()
    board.wait_for_serial("Enter Password")
    assert TPM_CLEAR_PROMPT not in board.serial()
    assert logged_changes(board) == []
    after = board.variables.all()
    for name in ("Tcg2PhysicalPresence", "CustomMode", "AttemptOrder", "PlatformConfig"):
        changed = [
            key
            for key in set(before) | set(after)
            if key[0] == name and before.get(key) != after.get(key)
        ]
        assert not changed, name


def test_the_administrator_works_the_drivers_forms_from_a_program(make_board, folder):
    setup = show_every_form_set(make_board, folder, "admin-pass")
    walk_every_form(setup, WALKS[:2])
    assert shows_popup(setup.press("f10"))
    setup.save("administrator_changes")
    setup.board.press("enter")
    setup.board.wait_for_serial(TPM_CLEAR_PROMPT)
    logged = logged_changes(setup.board)
    # The Secure Boot driver reports Custom Mode until the reset, and keeps nothing of it.
    assert any("Clear" in line for line in logged)
    assert not any("Secure Boot Mode" in line for line in logged)


# The tab bar: the titles and, under the current one, its accent line.
TAB_BAR = (44, 81, 793, 111)
# The tops of titles differ by this much with their letters; one that stands half a line low, by 11.
LETTER_TOPS = 5


def test_every_tab_title_stands_level_with_the_others(make_board, folder):
    """Some titles of OVMF's forms are wider than a tab is before it has its title."""
    disk = create_boot_disk(folder / "disk.img", {DEFAULT_LOADER: application("send_every_form")})
    board = make_board(disks=[disk.path])
    options.set_timeout(board, 0)
    board.power_on().wait_for_debug_log("run 1: begins")
    setup = SetupDriver(board)
    setup.wait_for_page()
    screen = setup.keys("f7")
    tops, lines = {}, set()
    for tab in range(TABS["Platform"] + 1):
        # The current title and its line are the only things in the accent's colour there.
        _, top, _, bottom = area_of(screen.crop(TAB_BAR), ACCENT)
        tops[tab] = top
        lines.add(bottom)
        screen = setup.keys("right")
    setup.save("tabs")
    assert max(tops.values()) - min(tops.values()) <= LETTER_TOPS, tops
    assert len(lines) == 1, lines
