#!/usr/bin/python3
"""Compiles the driver's strings and their translations.

Writes, in OUT/resources: strings.h (the ids), strings.bin (the HII package list) and strings.res
(the same list as a resource for the linker).
"""

import argparse
import uuid
from pathlib import Path

from hii.packages import package_list, string_packages
from hii.pe_resource import hii_resource_file
from hii.source import run_command, write_if_changed
from hii.string_list import read_string_list, string_id_header

RESOURCES = Path(__file__).resolve().parents[1] / "resources"
PACKAGE_LIST_GUID = uuid.UUID("5f0a7c3e-91d4-4b68-8e27-c3b1d6a94f10")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, required=True, help="root of the generated files")
    parser.add_argument("--source", type=Path, default=RESOURCES / "strings.txt")
    parser.add_argument("--po", type=Path, default=RESOURCES / "po", help="folder of .po files")
    arguments = parser.parse_args()

    entries = read_string_list(arguments.source)
    messages = {entry.id: entry.message for entry in entries}
    packages = package_list(PACKAGE_LIST_GUID, string_packages(messages, arguments.po))

    folder = arguments.out / "resources"
    write_if_changed(folder / "strings.h", string_id_header(entries))
    write_if_changed(folder / "strings.bin", packages)
    write_if_changed(folder / "strings.res", hii_resource_file(packages))


if __name__ == "__main__":
    run_command(main)
