#!/usr/bin/python3
"""Compiles a form description (docs/forms.md).

For NAME.form it writes, in OUT/forms: NAME.hii (the HII package list), NAME.setupdata (the setup
data), NAME.h (layouts and ids), NAME_data.h (the binary data as arrays) and NAME.d (dependencies).
"""

import argparse
from pathlib import Path

from hii.forms.form_set import FormSet
from hii.forms.headers import data_header, layout_header
from hii.forms.setup_data import SetupData
from hii.source import run_command, write_if_changed


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("--out", type=Path, required=True, help="root of the generated files")
    parser.add_argument("--po", type=Path, help="folder of .po files")
    arguments = parser.parse_args()

    form_set = FormSet(arguments.source)
    setup_data = SetupData(form_set)
    form_sets = form_set.with_companions()
    package_lists = [each.package_list(arguments.po) for each in form_sets]
    blob = setup_data.encode()

    name, folder = arguments.source.stem, arguments.out / "forms"
    files = [path for each in form_sets for path in each.description.files]
    sources = " ".join(str(path).replace(" ", r"\ ") for path in files)
    target = str(folder / f"{name}.hii").replace(" ", r"\ ")
    write_if_changed(folder / f"{name}.hii", package_lists[0])
    write_if_changed(folder / f"{name}.setupdata", blob)
    write_if_changed(folder / f"{name}.h", layout_header(name, form_set, setup_data))
    write_if_changed(folder / f"{name}_data.h", data_header(name, form_set, package_lists, blob))
    write_if_changed(folder / f"{name}.d", f"{target}: {sources}\n")


if __name__ == "__main__":
    run_command(main)
