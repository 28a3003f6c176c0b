#!/usr/bin/python3
"""Brings the .po files in line with the English: adds new texts and drops unused ones."""

import argparse
from pathlib import Path

from hii.forms.form_set import FormSet
from hii.source import run_command
from hii.string_list import read_string_list
from hii.translations import TRANSLATED_LANGUAGES, update_catalog

ROOT = Path(__file__).resolve().parents[1]


def update_folder(folder, messages):
    for language in TRANSLATED_LANGUAGES:
        missing = update_catalog(ROOT / folder, language, messages)
        print(f"{folder}/{language}.po: {missing} to translate")


def main():
    argparse.ArgumentParser(description=__doc__).parse_args()
    entries = read_string_list(ROOT / "resources/strings.txt")
    update_folder("resources/po", [entry.message for entry in entries])
    board = FormSet(ROOT / "board/forms/board.form")
    tables = [each.strings.messages for each in board.with_companions()]
    update_folder("board/forms/po", [message for table in tables for message in table.values()])


if __name__ == "__main__":
    run_command(main)
