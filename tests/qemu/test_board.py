"""The board's loader: what it says when there is no driver to hand the machine to."""

import pytest
from build_volume import build_volume, load_manifest
from machine import FIRMWARE_BUILD


@pytest.mark.parametrize("fault", ["missing", "truncated"])
def test_bad_setup_data_halts_the_board_with_a_message(make_board, folder, fault):
    manifest = load_manifest()
    sections = manifest["foyer"]["freeform"]
    subtype, path = sections.popitem()
    if fault == "truncated":
        sections[subtype] = folder / "truncated.setupdata"
        sections[subtype].write_bytes((FIRMWARE_BUILD / path).read_bytes()[:200])
    volume = folder / "volume.fd"
    volume.write_bytes(build_volume(manifest, FIRMWARE_BUILD))

    board = make_board(volume=volume).power_on()
    board.wait_for_serial("The setup driver did not start")
