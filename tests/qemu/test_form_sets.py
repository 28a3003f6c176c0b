"""The firmware's own form sets, worked by the application in tests/apps/form_sets."""

import re

from harness import application
from machine import ISOLATED_NETWORK


def numbers(text):
    return {name: int(value) for name, value in re.findall(r"(\w+)=(\d+)", text)}


def test_real_form_sets_parse_evaluate_and_change(make_board):
    board = make_board(loader=application("form_sets"), network=ISOLATED_NETWORK).power_on()
    board.wait_for_debug_log("done")
    log = board.debug_log()
    assert "first build: Success\nsecond build: Success" in log
    assert not re.search("^(refused|missing):", log, re.MULTILINE)

    sets = {title: numbers(rest) for title, rest in re.findall(r"set '(.*)': (.*)", log)}
    listed = {title for title, found in sets.items() if found["setup"]}
    firmwares = ("IPv4", "IPv6", "VLAN", "iSCSI", "RAM Disk", "Platform", "HTTP")
    for part in firmwares:
        assert any(part in title for title in listed), part
    for title in listed:
        found = sets[title]
        assert found["pages"] == found["forms"] > 0, title
    # The board's forms also test variables that only the driver itself would create.
    for title in listed - {"Setup"}:
        assert sets[title]["failed"] == 0, title
        # That driver answers for its store under another name than its form declares.
        assert sets[title]["unreadable"] == 0 or "Platform" in title, title

    # The board's own sets, its setup and the pages of the boot flows, are bound through the
    # setup data, and so are not counted.
    bound = {title for title in listed if sets[title]["bound"]}
    assert "Setup" in bound and not any(part in title for title in bound for part in firmwares)
    start, disconnected, connected = map(numbers, re.findall(r".*: (counted=.*)", log))
    assert start == {"counted": len(listed - bound), "listed": len(listed - bound)}
    assert disconnected["counted"] == disconnected["listed"] < start["listed"]
    assert connected == start

    assert re.findall("Enable DHCP: (.*)", log) == ["state=1", "state=0"] * 2
    assert re.findall("VLAN ID:  42: (.*)", log) == ["state=0", "absent"]
    assert "shown: VLAN Configuration" in log
