"""The boot manager with real loaders, a real keyboard and real Secure Boot."""

import mmap
from contextlib import contextmanager
from pathlib import Path

import boot_options as options
import pytest
from disk_images import SYSTEMD_BOOT, create_boot_disk, tool
from harness import application
from machine import FIRMWARE_BUILD, OVMF
from network_peers import wired_network
from setup_driver import SetupDriver, logged_changes, shows_popup

GRUB = Path("/usr/lib/grub/x86_64-efi/monolithic/grubx64.efi")
TEST_KEY = Path("/usr/share/ovmf/PkKek-1-snakeoil")
PROBE = application("boot_probe")
SETUP_ENTERED = "03050007"
# The board's display as POST has it, and the colour of POST's boxes.
POST_SCREEN = (1024, 768)
BOX_BLUE = (0, 0, 0x98)

USER, ADMINISTRATOR = "user-password-123456", "Admin Password 78901"


@pytest.fixture
def board_with(make_board, folder):
    """A board with these files on its disk."""

    def make(files, timeout=0, **machine):
        disk = create_boot_disk(folder / "disk.img", files, options.PARTITION)
        board = make_board(disks=[disk.path], **machine)
        options.set_timeout(board, timeout)
        return board

    return make


def initial_ram_disk(folder):
    root = folder / "root"
    root.mkdir()
    (root / "busybox").write_bytes(Path("/bin/busybox").read_bytes())
    (root / "init").write_text("#!/busybox sh\necho Init is running\nexec /busybox sh\n")
    for file in root.iterdir():
        file.chmod(0o755)
    return tool("busybox", "cpio", "-o", "-H", "newc", input=b"busybox\ninit\n", cwd=root)


def test_boot_next_runs_once_and_then_the_order_boots_linux(board_with, folder):
    board = board_with(
        {
            "grub.efi": GRUB,
            "systemd.efi": SYSTEMD_BOOT,
            "linux.efi": max(Path("/boot").glob("vmlinuz-*")),
            "initrd": initial_ram_disk(folder),
            "loader/loader.conf": "timeout menu-force\n",
            "loader/entries/a.conf": "title Debian\nlinux /linux.efi\ninitrd /initrd\n"
            "options console=ttyS0 quiet\n",
        }
    )
    for number, file in enumerate(["missing.efi", "systemd.efi", "grub.efi"], 1):
        options.add_option(board, number, file)
    options.set_numbers(board, "BootOrder", 1, 2, 3)
    options.set_numbers(board, "BootNext", 3)

    board.power_on().wait_for_serial("grub>")
    board.type("echo $grub_cpu")
    board.press("enter")
    board.wait_for_serial("x86_64")

    board.reset().wait_for_serial("Debian")
    board.press("enter")
    board.wait_for_serial("Init is running")
    assert board.variables.get("BootOrder") == bytes([1, 0, 2, 0, 3, 0])


@pytest.mark.parametrize("where", ["post", "setup"])
def test_a_boot_chosen_in_the_boot_menu_uses_boot_next_up(board_with, where):
    board = board_with({"one.efi": PROBE, "two.efi": PROBE}, timeout=options.WAIT_FOR_EVER)
    for number, name in enumerate(["one", "two"], 1):
        options.add_option(board, number, f"{name}.efi", name)
    options.set_numbers(board, "BootOrder", 1, 2)
    options.set_numbers(board, "BootNext", 2)  # As efibootmgr -n 2 writes it.

    if where == "post":
        SetupDriver(board).enter("f8")
    else:
        SetupDriver(board).enter().press("f8")
    board.screenshot(f"boot_menu_{where}")
    board.press("enter")
    board.wait_for_serial("Probe: option 1,")
    board.power_off()
    assert board.variables.get("BootNext") is None
    options.set_timeout(board, 0)
    board.power_on().wait_for_serial("Probe: option 1,")


# The front page's "Continue Booting", in design pixels.
CONTINUE_BOOTING = (336, 384)


def continue_booting(board):
    setup = SetupDriver(board).enter_advanced_mode()
    assert shows_popup(setup.press("esc"))
    board.press("enter")  # Ok: to the front page.
    setup.settle()
    board.click(*CONTINUE_BOOTING)


HAND_OFFS = {
    "plain": lambda board: board.power_on(),
    "boot_menu": lambda board: (SetupDriver(board).enter("f8"), board.press("enter")),
    "continue_booting": continue_booting,
}


@pytest.mark.parametrize("way", HAND_OFFS)
def test_every_way_to_a_loader_hands_it_the_same_console(board_with, way):
    board = board_with({"probe.efi": PROBE}, timeout=0 if way == "plain" else options.WAIT_FOR_EVER)
    options.add_option(board, 1, "probe.efi")
    HAND_OFFS[way](board)
    board.wait_for_serial("Probe: option 1,")
    board.screenshot("loader")
    assert "console 100 x 31." in board.serial()


@pytest.mark.parametrize("where", ["post", "setup"])
def test_a_boot_chosen_in_the_boot_menu_that_fails_says_so(board_with, where):
    board = board_with(
        {"return.efi": application("boot_and_return")}, timeout=options.WAIT_FOR_EVER
    )
    options.add_option(board, 1, "missing.efi")
    options.add_option(board, 2, "return.efi")
    options.set_numbers(board, "BootOrder", 1, 2)
    name, status = ("missing.efi", "Not Found") if where == "post" else ("return.efi", "Aborted")
    row = 0 if where == "post" else 1

    setup = SetupDriver(board)
    if where == "post":
        setup.enter("f8")
    else:
        setup.enter().press("f8")
    setup.keys(*["down"] * row)
    board.press("enter")
    board.wait_for_debug_log(
        rf"boot: {name} \(Disk 1\) \(Boot000{row + 1}\) did not boot: {status}"
    )
    board.wait_for_screen(shows_popup, "the message")
    board.screenshot(f"boot_failed_{where}")
    board.press("enter")
    if where == "post":
        # The other option is then tried in turn, and returns too, before setup opens.
        board.wait_for_debug_log(r"boot: return\.efi \(Disk 1\) \(Boot0002\) did not boot: Aborted")
    setup.wait_for_page()


def test_a_hot_key_boots_its_option_unless_that_has_changed(board_with):
    board = board_with({"probe.efi": PROBE}, timeout=options.WAIT_FOR_EVER)
    options.add_hot_key(board, 7, "s", 1, options.add_option(board, 1, "probe.efi", "old"))
    options.add_option(board, 1, "probe.efi", "new")
    options.add_hot_key(board, 8, "b", 2, options.add_option(board, 2, "probe.efi", "hello"))

    board.power_on().wait_until(lambda: board.variables.get("BootOrder") == b"\1\0\2\0", "POST")
    board.press("s", "esc")  # Esc is the key of OVMF's own menu.
    board.wait_for_serial("Probe: option 2, arguments 'hello'", pressing="b")


@pytest.mark.parametrize("key", ["f2", "."])
def test_f2_and_the_full_stop_ask_for_setup_too(make_board, key):
    SetupDriver(make_board()).enter(key)


def test_reboot_into_firmware_asks_for_setup_once(make_board):
    board = make_board().power_on()
    board.wait_for_serial("Reboot Into Firmware Interface")
    board.press("end", "enter")
    board.wait_for_debug_log(SETUP_ENTERED)

    board.reset().wait_for_serial("Memtest86")
    assert board.debug_log().count(SETUP_ENTERED) == 1


def test_reordered_disabled_and_deleted_options_hold_across_resets(board_with):
    names = ("one", "two", "three")
    board = board_with({f"{name}.efi": PROBE for name in names})
    for number, name in enumerate(names, 1):
        options.add_option(board, number, f"{name}.efi", name)
    options.set_numbers(board, "BootOrder", 1, 2, 3)

    setup = SetupDriver(board).enter_advanced_mode()
    setup.keys("right*4")  # The Boot page, on "Boot Option #1".
    setup.keys("enter", "down*2", "enter")  # three first: one takes its place.
    setup.keys("down", "enter", "down*2", "enter")  # two: Disabled, which moves it to the end.
    setup.keys("down*2", "enter", "down", "enter")  # Delete one.
    setup.press("enter")
    setup.press("f10")
    board.press("enter")
    board.wait_for_reset()
    assert logged_changes(board) == [
        "Boot Option #1 [one.efi (Disk 1)]->[three.efi (Disk 1)]",
        "Boot Option #2 [two.efi (Disk 1)]->[Disabled]",
        "Delete Boot Option [Choose One]->[one.efi (Disk 1)]",
    ]

    board.wait_for_serial("Probe: option 3,")
    for _ in range(2):
        board.reset().wait_for_serial("Probe: option 3,")
    assert board.variables.get("BootOrder") == bytes([3, 0, 2, 0])
    assert board.variables.get("Boot0001") is None
    assert board.variables.get("Boot0002")[0] & options.ACTIVE == 0


def memory_holds(board, needles):
    dump = board.machine.state / "memory.bin"
    board.qmp("pmemsave", val=0, size=512 << 20, filename=str(dump))
    with dump.open("rb") as file, mmap.mmap(file.fileno(), 0, prot=mmap.PROT_READ) as memory:
        found = [needle for needle in needles if memory.find(needle) >= 0]
    dump.unlink()
    return found


def test_each_password_grants_its_access_and_leaves_no_trace(board_with):
    board = board_with({"probe.efi": PROBE})
    options.add_option(board, 1, "probe.efi", "a needle that must be found")
    options.set_passwords(board, USER, ADMINISTRATOR)

    for password, access in (USER, "restricted"), (ADMINISTRATOR, "full"):
        board.reset().wait_for_serial("Enter Password")
        board.type(password)
        board.screenshot("password")
        board.press("enter")
        board.wait_for_serial(f"access {access}")

        halves = [half for text in (password, password.upper()) for half in (text[:12], text[-12:])]
        traces = [half.encode(codec) for half in halves for codec in ("ascii", "utf-16-le")]
        needle = options.wide("a needle that must be found")
        assert memory_holds(board, [needle, *traces]) == [needle]


@pytest.mark.parametrize("field", [options.old_password_field, options.digest_password_field])
def test_a_password_that_earlier_firmware_stored_opens_the_machine_and_is_salted(board_with, field):
    board = board_with({"probe.efi": PROBE})
    options.add_option(board, 1, "probe.efi")
    options.set_passwords(board, USER, "", field=field)
    board.power_on().wait_for_serial("Enter Password")
    board.type(USER.upper())
    board.press("enter")
    board.wait_for_serial("access full")
    stored = board.variables.get("KORVEPSetup")[: 2 * options.PASSWORD_LENGTH]
    assert options.holds_password(stored, USER)


def test_a_user_whose_loaders_all_return_is_told_so_before_each_new_pass(board_with):
    board = board_with({"return.efi": application("boot_and_return")})
    options.add_option(board, 1, "return.efi")
    options.add_option(board, 2, "missing.efi")
    options.set_numbers(board, "BootOrder", 1, 2)
    options.set_passwords(board, USER, ADMINISTRATOR)
    board.power_on().wait_for_serial("Enter Password")
    board.type(USER)
    board.press("enter")

    for passes in 1, 2:
        board.wait_for_serial("No option to boot to.")
        # In a box on POST's screen, which the loader had switched to another mode.
        screen = board.screenshot(f"nothing_booted_{passes}")
        assert screen.size == POST_SCREEN
        assert BOX_BLUE in (colour for _, colour in screen.getcolors(1 << 24))
        assert board.debug_log().count("started from port") == passes
        board.press("x")


def test_an_administrator_password_alone_is_not_asked_for_at_start_up(board_with):
    board = board_with({"probe.efi": PROBE})
    options.add_option(board, 1, "probe.efi")
    options.set_passwords(board, "", ADMINISTRATOR)
    board.power_on().wait_for_serial("Probe: option 1,")
    assert "Enter Password" not in board.serial()


# The power went after the start mark of a new record, or after its sizes but before its state.
@pytest.mark.parametrize("sizes", [None, (16, 2)], ids=["mark", "sizes"])
def test_a_variable_write_that_lost_its_power_hides_no_later_variable(make_board, sizes):
    board = make_board()
    board.variables.cut_short(sizes)
    board.power_on().wait_for_serial("Reboot Into Firmware Interface")
    board.power_off()
    assert board.variables.get("BootOrder")

    # What the tools write after it, the firmware finds.
    board.variables.set("BootNext", bytes([0, 0]))
    board.power_on().wait_for_serial("Reboot Into Firmware Interface")
    board.power_off()
    assert board.variables.get("BootOrder") and board.variables.get("BootNext") is None


def signed(image, folder):
    """Signed with the key that the Secure Boot build of OVMF trusts."""
    key, output = folder / "test.key", folder / f"signed-{image.name}"
    tool("openssl", "rsa", "-in", f"{TEST_KEY}.key", "-passin", "pass:snakeoil", "-out", key)
    tool("sbsign", "--key", key, "--cert", f"{TEST_KEY}.pem", "--output", output, image)
    return output


def test_secure_boot_refuses_an_unsigned_option_and_boots_the_next(board_with, folder):
    board = board_with(
        {"unsigned.efi": PROBE, "signed.efi": signed(PROBE, folder)},
        loader=signed(FIRMWARE_BUILD / "board.efi", folder),
        ovmf_code=OVMF / "OVMF_CODE_4M.snakeoil.fd",
        ovmf_vars=OVMF / "OVMF_VARS_4M.snakeoil.fd",
        extra_arguments=["-machine", "smm=on", "-global", "cfi.pflash01.secure=on"],
    )
    options.add_option(board, 0x10, "unsigned.efi")
    options.add_option(board, 0x11, "signed.efi")
    options.set_numbers(board, "BootOrder", 0x10, 0x11)

    board.power_on().wait_for_serial("Secure Boot Violation")
    board.wait_for_serial("Ok")
    board.screenshot("violation")
    board.wait_for_serial("Probe: option 11,", pressing="enter")


def shows_one_line_only(screen):
    """The probe writes one line and does not clear the screen: nothing else may be left."""
    lit = screen.convert("L").point(lambda level: 255 * (level > 16)).getbbox()
    return lit is not None and lit[3] - lit[1] <= 2 * 19


def test_a_loader_chosen_in_the_boot_menu_finds_the_screen_clear(board_with):
    board = board_with({"probe.efi": PROBE})
    options.add_option(board, 1, "probe.efi")
    options.set_numbers(board, "BootOrder", 1)
    SetupDriver(board).enter("f8")
    board.press("enter")
    board.wait_for_serial("Probe: option 1,")
    board.wait_for_screen(shows_one_line_only, "the probe's line on a clear screen")
    board.screenshot("probe")


@contextmanager
def network_boot_board(make_board, folder):
    """A board without disks, whose network card boots the probe over PXE."""
    files = folder / "tftp"
    files.mkdir()
    (files / "probe.efi").write_bytes(PROBE.read_bytes())
    with wired_network(folder, files, boot_file="probe.efi") as peer:
        yield make_board(disks=[], **peer)


def test_the_boot_menu_offers_the_network_card_which_boots_over_pxe(make_board, folder):
    with network_boot_board(make_board, folder) as board:
        SetupDriver(board).enter("f8")
        board.screenshot("boot_menu")
        card = "(Mac: 52-54-00-12-34-56)"
        assert [options.description(board, number) for number in range(4)] == [
            f"UEFI: {kind} Device {card}"
            for kind in ("Network IPv4", "Network IPv6", "HTTP IPv4", "HTTP IPv6")
        ]
        board.press("enter")
        board.wait_for_serial("Probe: option 0,")


def test_an_option_that_the_operating_system_disabled_stays_disabled(make_board, folder):
    with network_boot_board(make_board, folder) as board:
        board.power_on().wait_for_serial("Probe: option 0,")
        board.power_off()
        # What efibootmgr -A -b 0001 and then -o 0,2,3 write. OVMF deletes an option that
        # BootOrder does not name before the board starts.
        disabled = bytearray(board.variables.get("Boot0001"))
        disabled[0] &= ~options.ACTIVE
        board.variables.set("Boot0001", bytes(disabled))
        options.set_numbers(board, "BootOrder", 0, 2, 3)

        board.power_on().wait_for_serial("Probe: option 0,")
        assert board.variables.get("Boot0001")[0] & options.ACTIVE == 0
        assert board.variables.get("BootOrder") == bytes([0, 0, 2, 0, 3, 0, 1, 0])
