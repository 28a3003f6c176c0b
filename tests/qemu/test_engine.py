"""The engine on real firmware, tried by the application in tests/apps/engine_probe."""

from harness import application


def test_strings_files_and_settings(make_board):
    board = make_board(
        loader=application("engine_probe"), stick_files={"notes/hello.txt": b"Hello from the stick"}
    )
    board.power_on().wait_for_debug_log("ready to edit")
    before = board.variables.all()
    board.tap("x")
    board.wait_for_debug_log("done")

    assert {
        "start: Success",
        "browsers: 1, ours 1",
        "language: English",
        "added: Added, Added",
        "cells: 3",
        "bitmap: 16 x 19, inked 1",
        "resource: Hello from the stick",
        "fs%d:\\notes\\hello.txt: from",
        "fv%d:6d1e0f573a4b4c8d9e217b5a0c3f8d64:10: MZ",
        "fv%d:: _FVH",
        "tables: Success",
        "discard: Success",
        "save: Success",
        "default: 1",
    } <= set(board.debug_log().splitlines())

    # Of the three edits, two were discarded.
    after = board.variables.all()
    (changed,) = [key for key in before | after if before.get(key) != after.get(key)]
    assert changed[0] == "Setup"
    assert [pair for pair in zip(before[changed], after[changed]) if pair[0] != pair[1]] == [(1, 0)]

    # The firmware under the board does not offer German, and forgets it at power-on.
    board.tap("x")
    board.wait_for_debug_log("chosen: Success")
    board.reset().wait_for_debug_log("language: Deutsch")
