"""The network client on OVMF's own stack, against real servers."""

import random
import re
import socket
import struct
import time

import pytest
from harness import application
from network_peers import (
    GATEWAY,
    PYTHON_SERVER_COMMAND,
    RESOLVER,
    UNSIZED_SERVER_COMMAND,
    WEB_SERVERS,
    dsl_line,
    framing_server,
    trickling_server,
    wired_network,
    zip_archive,
)

DHCP, PPPOE, FIXED_ADDRESS = 1, 2, 3
CONNECTED, LOGIN_REFUSED = 0, 3
NAME, PASSWORD = "subscriber", "correct horse battery staple and more..."
IMAGE_SIZE = 16 << 20


@pytest.fixture
def files(folder):
    """The web server's files. The image hardly packs, so that its archive is as big as it is."""
    served = folder / "www"
    (served / "pub").mkdir(parents=True)
    (folder / "NEW.CAP").write_bytes(
        random.Random(1).randbytes(IMAGE_SIZE - 99_999).ljust(IMAGE_SIZE)
    )
    zip_archive(served / "pub/new.zip", folder / "NEW.CAP")
    (served / "board.idx").write_bytes(
        b"<version> 5300\r\n<release-date> 1/2/2026\r\n<path> /pub/new.zip\r\n"
    )
    return served


def start(make_board, kind, tries=1, **options):
    """With `tries`, the right password is tried again until the image comes."""
    board = make_board(loader=application("network"), disks=[], **options)
    fixed = b"".join(map(socket.inet_aton, ["10.0.2.9", "255.255.255.0", GATEWAY, RESOLVER]))
    script = struct.pack("<I16s41s41s2xI", kind, fixed, NAME.encode(), PASSWORD.encode(), tries)
    board.variables.set("NetworkTest", script)
    return board.power_on()


def expect_download(board, folder, attempts):
    board.wait_for_debug_log("(?m)^finished$")
    assert re.findall(r"(?m)^(?:connect|index|download): .*", board.debug_log()) == [
        *(f"connect: {result}" for result in attempts),
        "index: 5300 new.zip",
        f"download: Success, {IMAGE_SIZE} bytes",
    ]
    board.power_off()
    assert board.usb.read("NEW.CAP") == (folder / "NEW.CAP").read_bytes()
    board.usb.check()


def ether_types(capture):
    data, position = capture.read_bytes(), 24
    while position + 30 <= len(data):
        (size,) = struct.unpack_from("<8xI", data, position)
        yield data[position + 28 : position + 30].hex()
        position += 16 + size


@pytest.mark.parametrize("kind", [DHCP, FIXED_ADDRESS], ids=["dhcp", "fixed"])
def test_a_download_over_a_cable_arrives_whole(make_board, folder, files, kind):
    with wired_network(folder, files) as options:
        expect_download(start(make_board, kind, **options), folder, [CONNECTED])


@pytest.mark.parametrize(
    "server",
    [PYTHON_SERVER_COMMAND, UNSIZED_SERVER_COMMAND, *WEB_SERVERS.values()],
    ids=["closes after each answer", "without lengths", *WEB_SERVERS],
)
def test_each_kind_of_server_serves_the_index_and_the_download(make_board, folder, files, server):
    with wired_network(folder, files, web_server=server) as options:
        expect_download(start(make_board, DHCP, **options), folder, [CONNECTED])


def test_a_server_that_trickles_is_given_up(make_board, folder, files):
    with wired_network(folder, files, web_server=trickling_server(folder)) as options:
        board = start(make_board, DHCP, **options)
        board.wait_for_debug_log("(?m)^finished$")
    log = board.debug_log()
    assert re.findall(r"(?m)^(?:connect|index|download): .*", log) == [f"connect: {CONNECTED}"]
    assert "GET_Idx Status = Timeout" in log


def test_interim_answers_before_the_archive_are_skipped(make_board, folder, files):
    with wired_network(folder, files, web_server=framing_server(folder, "interim")) as options:
        board = start(make_board, DHCP, **options)
        expect_download(board, folder, [CONNECTED])
    assert "HTTP interim answer: HTTP/1.1 103 Early Hints" in board.debug_log()


@pytest.mark.parametrize(
    "mode, result, reason",
    [
        ("two-lengths", "HTTP Error", r"one Content-Length says 16\d+, another 16\d+"),
        ("many-interim", "HTTP Error", "the header is longer than 16384 bytes"),
        ("codings-in-two-fields", "HTTP Error", 'sent as "gzip", of which only chunks are read'),
        (
            "padded-chunks",
            "Timeout",
            r"The server is too slow: \d{1,3} bytes of the body in ",
        ),
    ],
)
def test_an_archive_framed_against_the_standard_is_refused(
    make_board, folder, files, mode, result, reason
):
    with wired_network(folder, files, web_server=framing_server(folder, mode)) as options:
        board = start(make_board, DHCP, **options)
        board.wait_for_debug_log("(?m)^finished$")
    log = board.debug_log()
    assert re.findall(r"(?m)^(?:index|download): .*", log) == [
        "index: 5300 new.zip",
        f"download: {result}, 0 bytes",
    ]
    assert re.search(reason, log) and f"ReceiveFile fin, Status = {result}" in log


def small_archive(folder, size):
    """The web server's files, with an archive of an image of `size` bytes that hardly packs."""
    served = folder / "www"
    (served / "pub").mkdir(parents=True)
    (folder / "SMALL.CAP").write_bytes(random.Random(2).randbytes(size))
    zip_archive(served / "pub/small.zip", folder / "SMALL.CAP")
    (served / "board.idx").write_bytes(
        b"<version> 5300\r\n<release-date> 1/2/2026\r\n<path> /pub/small.zip\r\n"
    )
    return served


def test_a_line_slower_than_a_kilobyte_a_second_still_brings_the_archive(make_board, folder):
    """At 700 bytes a second: a floor of 1,024 bytes a second gave it up after some 66 KB."""
    served = small_archive(folder, 75_000)
    with wired_network(folder, served, web_server=framing_server(folder, "slow-line")) as options:
        board = start(make_board, DHCP, **options)
        board.wait_for_debug_log("(?m)^finished$")
    assert "download: Success, 75000 bytes" in board.debug_log()


@pytest.mark.parametrize("rate, size", [("8kbit", 40_000), ("16kbit", 64_000)])
def test_nginx_over_a_full_slow_line_brings_the_archive(make_board, folder, rate, size):
    """The kernel's congestion control, which nginx inherits, fills such a line in bursts, of which
    the line drops much, with retransmission back-offs that double from a few seconds to a minute:
    a rule of 4 KiB in each half minute, or of 512 bytes a second on average, gave these up. The
    archives are small, since the back-offs go on growing."""
    with wired_network(folder, small_archive(folder, size), line_rate=rate) as options:
        board = start(make_board, DHCP, **options)
        board.wait_for_debug_log("(?m)^index: ")
        board.wait_for_debug_log("(?m)^finished$")
    log = board.debug_log()
    assert f"download: Success, {size} bytes" in log
    assert "The server is too slow" not in log


@pytest.mark.parametrize("method", ["pap", "chap"])
def test_a_download_over_pppoe_follows_a_refused_login(make_board, folder, files, method):
    capture = folder / "line.pcap"
    dump = ["-object", f"filter-dump,id=dump,netdev=net,maxlen=64,file={capture}"]
    with dsl_line(folder, files, method, NAME, PASSWORD) as options:
        board = start(make_board, PPPOE, extra_arguments=dump, **options)
        expect_download(board, folder, [LOGIN_REFUSED, CONNECTED])

    ipv6 = "86dd"  # OVMF's own neighbour discovery.
    assert set(ether_types(capture)) - {ipv6} == {"8863", "8864"}
    log = board.debug_log()
    assert f"{method.upper()}_FAIL" in log
    assert PASSWORD[:5] not in log and PASSWORD[:5].encode().hex(" ") not in log


def test_over_a_slow_line_discovery_answers_come_after_repeats_and_a_retry_starts_clean(
    make_board, folder
):
    """A round trip of 1.2 s: every PADI and PADR is repeated before its answer comes, so the
    concentrator opens a session for each PADR, and all but the one in use have to be ended."""
    served = folder / "small"
    (served / "pub").mkdir(parents=True)
    (folder / "NEW.CAP").write_bytes(random.Random(2).randbytes(64 << 10))
    zip_archive(served / "pub/new.zip", folder / "NEW.CAP")
    (served / "board.idx").write_bytes(
        b"<version> 5300\r\n<release-date> 1/2/2026\r\n<path> /pub/new.zip\r\n"
    )
    with dsl_line(folder, served, "chap", NAME, PASSWORD, loss=0, delay="600") as options:
        board = start(make_board, PPPOE, **options)
        board.wait_for_debug_log("(?m)^finished$")
    log = board.debug_log()
    assert re.findall(r"(?m)^(?:connect|index|download): .*", log) == [
        f"connect: {LOGIN_REFUSED}",
        f"connect: {CONNECTED}",
        "index: 5300 new.zip",
        f"download: Success, {64 << 10} bytes",
    ]
    assert "PADS for a session that is not taken up" in log


@pytest.mark.parametrize("program", ["pppoe-server", "pppd"])
def test_a_download_ends_with_the_session_that_the_concentrator_ends(
    make_board, folder, files, program
):
    """Killed 4 MiB into the download, the concentrator ends the session. The transfer ends with it,
    and what the stack still sends for it never leaves the card as plain IPv4."""
    capture = folder / "line.pcap"
    dump = ["-object", f"filter-dump,id=dump,netdev=net,maxlen=64,file={capture}"]
    with dsl_line(folder, files, "chap", NAME, PASSWORD, hang_up=program) as options:
        board = start(make_board, PPPOE, extra_arguments=dump, **options)
        board.wait_for_debug_log("The link is lost: ")
        lost = time.monotonic()
        board.wait_for_debug_log("(?m)^finished$")
        assert time.monotonic() - lost < 15  # Well within the transfer's 30 s window.
    log = board.debug_log()
    assert re.findall(r"(?m)^(?:connect|index|download): .*", log) == [
        f"connect: {LOGIN_REFUSED}",
        f"connect: {CONNECTED}",
        "index: 5300 new.zip",
        "download: No Media, 0 bytes",
    ]
    assert "The server is too slow" not in log
    ipv6 = "86dd"  # OVMF's own neighbour discovery.
    assert set(ether_types(capture)) - {ipv6} == {"8863", "8864"}


def test_over_a_line_that_loses_frames_every_session_ends(make_board, folder):
    """A fifth of the frames are lost each way: the Terminate-Request is repeated until the
    concentrator acknowledges it, so that it ends each session the client leaves, the refused one
    and the one that fetched the update alike. The name lookup is asked three times and all three
    can be lost, so the client connects again until the update comes."""
    served = folder / "small"
    (served / "pub").mkdir(parents=True)
    (folder / "NEW.CAP").write_bytes(b"".join(b"line %d of the image\n" % n for n in range(2000)))
    zip_archive(served / "pub/new.zip", folder / "NEW.CAP")
    (served / "board.idx").write_bytes(
        b"<version> 5300\r\n<release-date> 1/2/2026\r\n<path> /pub/new.zip\r\n"
    )
    peers = folder / "peers.log"
    with dsl_line(folder, served, "chap", NAME, PASSWORD, loss=20) as options:
        board = start(make_board, PPPOE, tries=5, **options)
        board.wait_for_debug_log("(?m)^finished$")

        def all_ended():
            said = peers.read_text(errors="replace")
            return said.count("Connection terminated.") == said.count("Connect: ppp")

        board.wait_until(all_ended, "the concentrator to end every session")
    said = peers.read_text(errors="replace")
    assert said.count("Connect: ppp") >= 2
    assert "LCP terminated by peer" in said
    assert "download: Success" in board.debug_log()
