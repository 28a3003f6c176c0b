"""Tours the reference board under QEMU and saves a picture of each page."""

import argparse
import shutil
from pathlib import Path

from boot_options import STORED_BOOT_ONLY
from harness import Board
from machine import ISOLATED_NETWORK, ROOT, SAMPLE_UPDATE
from setup_driver import SetupDriver
from test_console_languages import CHOSEN_LANGUAGE_GUID

# Each picture, and the keys that lead to it from the one before.
TOUR = [
    ("start", []),
    ("fans", ["f6"]),
    ("boot_menu", ["esc", "f8"]),
    ("defaults", ["esc", "f5"]),
    ("tuning", ["esc", "f7", "right", "enter", "down", "enter", "down*2", "enter"]),
    ("tree_map", ["esc", "f3"]),
    ("save", ["esc", "f10"]),
    ("main", ["esc", "left"]),
    ("password", ["end", "enter", "end", "up", "enter"]),
    ("advanced", ["esc", "esc", "right*2"]),
    ("monitor", ["right"]),
    ("boot", ["right"]),
    ("exit", ["right*2"]),
    ("tools", ["left"]),
    ("update", ["enter"]),
    ("update_drive", ["enter", "enter"]),
]


def tour(board, folder):
    setup = SetupDriver(board).enter()
    screen = setup.settle()
    for name, keys in TOUR:
        if keys:
            # Some pages take a while to build: wait until this one shows.
            screen = setup.act(lambda keys=keys: setup.keys(*keys), f"the {name} page")
        screen.save(folder / f"{name}.png", optimize=True)


def main():
    parser = argparse.ArgumentParser(prog="./dev screenshots", description=__doc__)
    parser.add_argument("--language", default="en-US")
    parser.add_argument("--out", type=Path, default=ROOT / "docs/screenshots")
    options = parser.parse_args()
    options.out.mkdir(parents=True, exist_ok=True)

    state = ROOT / "build/screenshots" / options.language
    shutil.rmtree(state, ignore_errors=True)
    board = Board(state, {"BIOS/UPDATE.CAP": SAMPLE_UPDATE}, network=ISOLATED_NETWORK)
    language = options.language.encode() + b"\0"
    board.variables.set("ChosenLanguage", language, CHOSEN_LANGUAGE_GUID, STORED_BOOT_ONLY)
    try:
        tour(board, options.out)
    finally:
        board.power_off()


if __name__ == "__main__":
    main()
