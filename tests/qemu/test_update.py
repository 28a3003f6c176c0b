"""Real updates: after the reset the machine runs the new image, or else still the old one."""

from build_capsule import build_capsule
from disk_images import tool
from machine import FIRMWARE_BUILD, SAMPLE_UPDATE
import pytest
from network_peers import (
    WEB_SERVERS,
    dsl_line,
    framing_server,
    slow_archive_server,
    wired_network,
)
from setup_driver import shows_popup
from update_driver import (
    ENTER_UPDATE,
    NETWORK_STACK,
    OLD_LOGO,
    UpdateDriver,
    active_slot,
    damage,
    progress,
    publish,
    set_flag,
)

STORAGE, INTERNET = 0, 1
DHCP, PPPOE = 0, 1
EXIT_BUTTON = (945, 731)
PROGRESS_CANCEL = (664, 432)
CAPSULE = "EFI/UpdateCapsule/BIOS.CAP"


def start_writing(board):
    """Picks the one file in the stick's one folder."""
    user = UpdateDriver(board).open()
    user.choose(STORAGE)
    user.press("enter", "enter", "down", "enter")
    user.confirm_twice()
    return user


def test_a_file_on_the_stick_becomes_the_running_image(make_board):
    board = make_board(disks=[], stick_files={"BIOS/UPDATE.CAP": SAMPLE_UPDATE})
    user = start_writing(board)
    settings = {name: board.variables.get(name) for name in ("Setup", "Timeout")}
    early = progress(user.wait_for_progress(0.02))
    for key in "esc", "enter", "enter":
        board.tap(key)
    board.click(*EXIT_BUTTON)
    assert not shows_popup(user.wait_for_progress(min(early + 0.1, 0.9)))

    user.expect_new_image()
    user.enter().save("new_image")
    assert all(value and board.variables.get(name) == value for name, value in settings.items())


def test_a_power_cut_in_the_middle_of_the_write_leaves_the_old_image(make_board):
    board = make_board(disks=[], stick_files={"BIOS/UPDATE.CAP": SAMPLE_UPDATE})
    damage(board, slot=1)  # Or the new image would begin just like what is there.
    before = board.machine.flash.read_bytes()
    user = start_writing(board)
    user.wait_for_progress(0.1)
    board.power_off()
    assert board.machine.flash.read_bytes() != before and active_slot(board) == 0

    board.power_on()
    assert user.wait_for_logo() == OLD_LOGO


def test_a_capsule_is_flashed_without_questions_unless_another_key_signed_it(make_board, folder):
    tool("openssl", "genrsa", "-out", folder / "other.pem", 2048)
    forged = build_capsule(FIRMWARE_BUILD, key=folder / "other.pem")
    board = make_board(disks=[], stick_files={CAPSULE: forged})
    user = UpdateDriver(board)
    before = board.machine.flash.read_bytes()
    # A capsule waiting in its folder asks for itself: the firmware consumes OsIndications.
    board.power_on().wait_for_screen(shows_popup, "the refusal")
    user.save("refused")
    board.power_off()
    assert board.machine.flash.read_bytes() == before

    board.usb.write(CAPSULE, SAMPLE_UPDATE)
    board.power_on()
    user.expect_new_image()


def test_a_damaged_image_is_replaced_in_recovery_mode(make_board):
    board = make_board(disks=[], stick_files={"UPDATE.CAP": SAMPLE_UPDATE})
    damage(board, slot=0)
    user = UpdateDriver(board)
    board.power_on()
    user.wait_for_page()
    user.press("enter", "enter")
    user.confirm_twice()
    user.expect_new_image()
    assert active_slot(board) == 0


def download_and_flash(user):
    user.wait_for_index()
    user.confirm_twice()
    user.expect_new_image()


def test_an_update_by_dhcp_first_enables_the_network_and_is_then_the_newest(make_board, folder):
    with wired_network(folder, publish(folder)) as options:
        board = make_board(disks=[], **options)
        set_flag(board, NETWORK_STACK, bytes(8))
        user = UpdateDriver(board).open()
        user.choose(INTERNET)
        board.press("enter")
        board.wait_for_reset()

        # The start-up takes the request to open the utility again and opens it at once: the logo
        # may show too briefly to be caught, so the old image is told by the flash chip.
        def taken():
            return board.variables.get(*ENTER_UPDATE) == b"\0"

        board.wait_until(taken, "the start-up to take the request for the utility")
        user.wait_for_page()
        assert active_slot(board) == 0

        user.choose(INTERNET)
        user.choose(DHCP)
        download_and_flash(user)
        board.power_off()
        assert board.usb.read(SAMPLE_UPDATE.name) == SAMPLE_UPDATE.read_bytes()

        # The new image knows its own version: OK only closes a message.
        user.open().choose(INTERNET)
        user.choose(DHCP)
        user.wait_for_index(times=2)
        user.save("up_to_date")
        assert not shows_popup(user.press("enter"))
        assert board.debug_log().count("Download_File") == 1


def offer_by_dhcp(make_board, peers):
    """A board with its network stack on, that has connected and shows the newest image."""
    board = make_board(disks=[], **peers)
    set_flag(board, NETWORK_STACK, b"\1".ljust(8, b"\0"))
    user = UpdateDriver(board).open()
    user.choose(INTERNET)
    user.choose(DHCP)
    user.wait_for_index()
    return board, user


@pytest.mark.parametrize("server", WEB_SERVERS)
def test_an_offer_taken_up_after_the_servers_keep_alive_is_downloaded(make_board, folder, server):
    with wired_network(folder, publish(folder), web_server=WEB_SERVERS[server]) as peers:
        board, user = offer_by_dhcp(make_board, peers)
        # At their defaults nginx ends a connection after 75 s without a request, the others after
        # 5 s. Node sends both files in chunks.
        board.wait_until(lambda: peers.web_connections() == 0, "the server to end the connection")
        user.confirm_twice()
        user.expect_new_image()
    assert "The server had ended the connection" in board.debug_log()


def test_esc_calls_off_a_download(make_board, folder):
    with wired_network(folder, publish(folder), web_server=slow_archive_server(folder)) as peers:
        board, user = offer_by_dhcp(make_board, peers)
        board.press("enter")
        board.wait_for_debug_log(r"Download_File(.|\n)*MediaDataSize = [1-9]")
        user.settle()
        user.save("downloading")
        board.press("esc")
        board.wait_for_debug_log("ReceiveFile fin, Status = Aborted")
        assert not shows_popup(user.settle())
    assert "The server had ended the connection" not in board.debug_log()


@pytest.mark.parametrize("gesture", ["click-with-the-end", "held-until-the-end", "click-then-end"])
def test_a_press_on_cancel_as_the_last_bytes_arrive_calls_the_download_off(
    make_board, folder, gesture
):
    files = publish(folder)
    with wired_network(folder, files, web_server=framing_server(folder, "held-end")) as peers:
        board, user = offer_by_dhcp(make_board, peers)
        board.press("enter")
        board.wait_for_debug_log(r"Download_File(.|\n)*MediaDataSize = [1-9]")
        board.move(*PROGRESS_CANCEL)
        user.settle()
        user.save("held")
        if gesture == "held-until-the-end":
            board.button(True)
            user.settle()
        elif gesture == "click-then-end":
            board.button(True)
            board.button(False)
        (files / "send-the-end").touch()
        if gesture == "click-with-the-end":
            board.button(True)
        board.button(False)
        board.wait_for_debug_log("ReceiveFile fin, Status = Success")
        screen = user.settle()
        user.save("called_off")
        assert not shows_popup(screen)


def test_an_update_by_pppoe_ends_the_session_before_the_reset(make_board, folder):
    with dsl_line(folder, publish(folder), "chap", "ann", "pass") as options:
        board = make_board(disks=[], **options)
        set_flag(board, NETWORK_STACK, b"\1".ljust(8, b"\0"))
        user = UpdateDriver(board).open()
        user.choose(INTERNET)
        user.choose(PPPOE)
        user.press(*"ann", "enter", *"pass", "enter", "enter")
        download_and_flash(user)
        # pppd says so of a Terminate-Request; a session left open would end in missed echoes.
        peers = folder / "peers.log"
        board.wait_until(
            lambda: "LCP terminated by peer" in peers.read_text(errors="replace"),
            "the concentrator to hear the link end",
        )
