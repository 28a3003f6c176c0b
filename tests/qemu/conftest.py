"""Gives each test its machines, in build/qemu-tests/TEST. Only a failing test's are kept."""

import os
import re
import shutil

import pytest
from harness import Board
from machine import ROOT

passed = pytest.StashKey[bool]()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    report = (yield).get_result()
    if call.when == "call":
        item.stash[passed] = report.passed


def has_passed(request):
    return request.node.stash.get(passed, False)


@pytest.fixture
def folder(request):
    """The test's own folder. FOYER_KEEP_MACHINES=1 keeps it after a success too."""
    path = ROOT / "build/qemu-tests" / re.sub(r"\W+", "_", request.node.name)
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir(parents=True)
    yield path
    if has_passed(request) and not os.environ.get("FOYER_KEEP_MACHINES"):
        shutil.rmtree(path)


@pytest.fixture
def make_board(request, folder):
    """Makes boards, still powered off, from the options of Board and Machine."""
    boards = []

    def make(**options):
        boards.append(Board(folder / f"board{len(boards)}", **options))
        return boards[-1]

    yield make
    for board in boards:
        try:
            if not has_passed(request) and board.running:
                board.screenshot("failure")
                print(f"Screenshot and logs: {board.machine.state}\n{board.serial()[-2000:]}")
        finally:
            board.power_off()
