"""The boot manager with real loaders, a real keyboard and real Secure Boot."""

import mmap
import struct
from contextlib import contextmanager
from pathlib import Path

import boot_options as options
import pytest
from disk_images import DEFAULT_LOADER, SYSTEMD_BOOT, create_boot_disk, tool
from harness import application
from PIL import Image, ImageChops
from machine import FIRMWARE_BUILD, OVMF
from network_peers import wired_network
from setup_driver import SetupDriver, logged_changes, shows_popup
from test_console_languages import CHOSEN_LANGUAGE_GUID
from test_settings import launch_the_shell_item, open_front_page, start_the_shell_tile

GRUB = Path("/usr/lib/grub/x86_64-efi/monolithic/grubx64.efi")
TEST_KEY = Path("/usr/share/ovmf/PkKek-1-snakeoil")
PROBE = application("boot_probe")
SETUP_ENTERED = "03050007"
CONTINUE_BOOTING = (336, 384)  # The front page's tile, left of the shell's.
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
    board = probes_with_boot_next(board_with, (1, 2), 2)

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


def probes_with_boot_next(board_with, order, next):
    """Two options that stay up once started, with a boot order and a BootNext."""
    board = board_with({"one.efi": PROBE, "two.efi": PROBE}, timeout=options.WAIT_FOR_EVER)
    for number, name in enumerate(["one", "two"], 1):
        options.add_option(board, number, f"{name}.efi", name)
    options.set_numbers(board, "BootOrder", *order)
    options.set_numbers(board, "BootNext", next)  # As efibootmgr -n writes it.
    return board


def test_esc_in_the_boot_menu_boots_boot_next_first_as_a_power_on_does(board_with):
    board = probes_with_boot_next(board_with, (2, 1), 1)
    SetupDriver(board).enter("f8")
    board.screenshot("boot_menu_before_esc")
    board.press("esc")
    board.wait_for_serial("Probe: option 1,")
    assert "Probe: option 2," not in board.serial()
    assert board.variables.get("BootNext") is None


# The shell is a tool of setup's, which comes back to it: the boot that BootNext asks for is the one
# that follows, when the front page's "Continue Booting" leaves setup.
@pytest.mark.parametrize("launch", [start_the_shell_tile, launch_the_shell_item])
def test_the_shell_from_setup_leaves_boot_next_for_the_boot_that_follows(board_with, launch):
    board = probes_with_boot_next(board_with, (1, 2), 2)
    setup = SetupDriver(board).enter_advanced_mode()
    launch(setup)
    board.wait_for_serial("Shell> ")
    assert board.variables.get("BootNext") == b"\2\0"
    board.type("exit")
    board.press("enter")
    setup.wait_for_page()
    if launch is launch_the_shell_item:
        open_front_page(setup)
    setup.save(f"front_page_after_{launch.__name__}")
    board.click(*CONTINUE_BOOTING)
    board.wait_for_serial("Probe: option 2,")
    assert "Probe: option 1," not in board.serial()
    assert board.variables.get("BootNext") is None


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


# The user may not choose the device to boot, and so gets no hot key's option: the key ends the wait,
# and the order boots. The option of the key stays up once started, and so would keep the order's. The administrator's key starts even an option that was made inactive, and
# leaves the order, which lists the inactive option last, and that option as they were.
@pytest.mark.parametrize("password, booted", [(USER, 1), (ADMINISTRATOR, 5)], ids=["user", "admin"])
def test_a_hot_key_boots_only_at_a_level_that_may_choose_the_device(board_with, password, booted):
    board = board_with({"probe.efi": PROBE}, timeout=options.WAIT_FOR_EVER)
    options.add_option(board, 1, "probe.efi", "the order")
    inactive = bytes(4) + options.add_option(board, 5, "probe.efi", "the hot key")[4:]
    board.variables.set("Boot0005", inactive)
    options.add_hot_key(board, 1, "b", 5, inactive)
    options.set_numbers(board, "BootOrder", 1, 5)
    options.set_passwords(board, USER, ADMINISTRATOR)

    board.power_on().wait_for_serial("Enter Password")
    board.type(password)
    board.press("enter")
    board.wait_for_serial(f"Probe: option {booted},", pressing="b")
    board.screenshot(f"hot_key_{booted}")
    board.power_off()
    assert board.variables.get("BootOrder") == b"\1\0\5\0"
    assert board.variables.get("Boot0005") == inactive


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


def test_a_password_field_that_names_rounds_far_from_the_boards_is_damaged(board_with):
    """Not checked at all: a field of 0xFFFF units would take the prompt half an hour."""
    board = board_with({"probe.efi": PROBE})
    options.add_option(board, 1, "probe.efi")
    key_and_salt = options.password_field(USER)[:-4]
    damaged = key_and_salt + struct.pack("<HH", 0xFFFF, options.SALTED_MARK)
    options.set_passwords(board, USER, ADMINISTRATOR, field=lambda text: damaged)
    board.power_on().wait_for_serial("Enter Password")
    board.type(USER)
    board.press("enter")
    board.wait_for_serial("The stored password is damaged")
    board.screenshot("damaged")
    board.press("enter")
    board.type(ADMINISTRATOR)
    board.press("enter")
    board.wait_for_serial("access full")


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


def test_a_new_disk_boots_after_a_power_off_at_the_password_prompt(board_with):
    board = board_with({DEFAULT_LOADER: PROBE})
    options.set_passwords(board, USER, ADMINISTRATOR)
    board.power_on().wait_for_serial("Enter Password")
    board.screenshot("prompt_left")
    board.power_off()

    board.power_on().wait_for_serial("Enter Password")
    board.type(USER)
    board.press("enter")
    board.wait_for_serial("Probe: option 0, arguments '', access restricted.")
    board.screenshot("booted")
    assert board.variables.get("Boot0000")[0] & options.ACTIVE
    assert board.variables.get("BootOrder")[:2] == bytes([0, 0])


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


# Chosen inside setup, the refused option is told of in setup's one box: the start-up's, which
# offers the next boot device, stays away.
def test_secure_boot_refusing_an_option_chosen_in_setup_gives_one_box(board_with, folder):
    board = board_with(
        {"unsigned.efi": PROBE},
        loader=signed(FIRMWARE_BUILD / "board.efi", folder),
        ovmf_code=OVMF / "OVMF_CODE_4M.snakeoil.fd",
        ovmf_vars=OVMF / "OVMF_VARS_4M.snakeoil.fd",
        extra_arguments=["-machine", "smm=on", "-global", "cfi.pflash01.secure=on"],
    )
    options.add_option(board, 0x10, "unsigned.efi")
    options.set_numbers(board, "BootOrder", 0x10)
    setup = SetupDriver(board)
    setup.enter()
    assert shows_popup(setup.press("f8"))
    assert shows_popup(setup.press("enter"))
    setup.save("refused_in_setup")
    board.wait_for_debug_log("did not boot")
    assert "Secure Boot Violation" not in board.serial()
    assert not shows_popup(setup.press("enter"))
    assert "Secure Boot Violation" not in board.serial()
    assert "Probe:" not in board.serial()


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


FOCUSED_ROW = (0x13, 0x39, 0x44)  # The boot menu's focused row, over which the text is drawn.
INK = 0x48  # Lighter than any row's background, darker than the faint box of a missing glyph.


def glyphs_of_rows_below_the_focus(screen, count):
    """For each row that follows the focused one, the runs of its text between blank columns."""
    focus = ImageChops.difference(screen, Image.new("RGB", screen.size, FOCUSED_ROW))
    left, top, right, bottom = focus.convert("L").point(lambda level: 255 * (not level)).getbbox()
    text = screen.convert("L").point(lambda level: 255 * (level > INK), "1")
    rows = []
    for row in range(1, count + 1):
        shift = row * (bottom - top)
        band = text.crop((left, top + shift, right, bottom + shift))
        inked = [
            band.crop((x, 0, x + 1, band.height)).getbbox() is not None for x in range(band.width)
        ]
        runs, start = [], None
        for x, lit in enumerate([*inked, False]):
            if lit and start is None:
                start = x
            elif not lit and start is not None:
                runs.append(band.crop((start, 0, x, band.height)))
                start = None
        rows.append(runs)
    return rows


def is_box(run):
    """The hollow rectangle that stands for a character that the font lacks."""
    run = run.crop(run.getbbox())
    width, height = run.size
    pixels = run.load()

    def share_lit(points):
        points = list(points)
        return sum(1 for point in points if pixels[point]) / len(points) if points else 0

    edges = [share_lit((x, y) for x in range(width)) for y in (0, height - 1)] + [
        share_lit((x, y) for y in range(height)) for x in (0, width - 1)
    ]
    inside = ((x, y) for x in range(2, width - 2) for y in range(2, height - 2))
    return width >= 4 and height >= 6 and min(edges) >= 0.8 and share_lit(inside) <= 0.05


@pytest.mark.parametrize("language, name", [("zh-CN", "银河麒麟桌面操作系统"), ("ko-KR", "우분투 리눅스")])
def test_the_boot_menu_draws_the_names_that_systems_give_their_options(board_with, language, name):
    board = board_with({"probe.efi": PROBE}, timeout=options.WAIT_FOR_EVER)
    board.variables.set(
        "ChosenLanguage", f"{language}\0".encode(), CHOSEN_LANGUAGE_GUID, options.STORED_BOOT_ONLY
    )
    options.add_option(board, 1, "probe.efi")
    options.add_option(board, 2, "probe.efi", name=name)
    # No font has this character: the row shows what a name whose glyphs are missing looks like.
    boxes = "".join(" " if character == " " else "\ue000" for character in name)
    options.add_option(board, 3, "probe.efi", name=boxes)
    options.set_numbers(board, "BootOrder", 1, 2, 3)
    setup = SetupDriver(board).enter("f8")
    board.move(0, 0)
    screen = setup.settle()
    board.screenshot(f"names_{language}")
    named, boxed = glyphs_of_rows_below_the_focus(screen.convert("RGB"), 2)
    assert sum(map(is_box, boxed)) == len(name.replace(" ", ""))
    assert not [run for run in named if is_box(run)], "a character of the name is drawn as a box"
