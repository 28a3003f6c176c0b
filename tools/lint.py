"""Checks formatting, layering and clang-tidy's findings, in the whole tree or the given paths."""

import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIRMWARE_BUILD = ROOT / "build/firmware"

# Lowest first. A layer includes itself and the layers before it, but for the exceptions below.
LAYERS = ["platform", "gfx", "engine", "textui", "post", "gui", "setupapp", "update", "driver"]
FORBIDDEN = {
    layer: {*LAYERS[index + 1 :], "board", "tests"} for index, layer in enumerate(LAYERS)
} | {"board": {*LAYERS[1:], "tests"}}
FORBIDDEN["gui"] |= {"engine", "textui", "post"}


def source_files(paths, suffixes):
    found = []
    for path in [ROOT / path for path in paths] or set(ROOT.glob("[!.]*")) - {ROOT / "build"}:
        found += [file for file in [path, *path.rglob("*")] if file.suffix in suffixes]
    return sorted(str(file.relative_to(ROOT)) for file in found)


def run(*command):
    """What the command found wrong: its output if it failed, else nothing."""
    result = subprocess.run(command, cwd=ROOT, capture_output=True, text=True)
    return result.stdout + result.stderr if result.returncode else ""


def check_layers(file):
    forbidden = FORBIDDEN.get(Path(file).parts[0], ())
    included = re.findall(r'^#include "((\w+)/.*)"', (ROOT / file).read_text(), re.MULTILINE)
    return "".join(
        f"{file}: its layer may not include {header}\n"
        for header, layer in included
        if layer in forbidden
    )


def tidy(file):
    return run("clang-tidy-16", "--quiet", "-p", FIRMWARE_BUILD, file)


def main(paths):
    cpp = source_files(paths, {".cpp", ".h"})
    python = source_files(paths, {".py"})
    commands = json.loads((FIRMWARE_BUILD / "compile_commands.json").read_text())
    in_firmware = {Path(command["file"]) for command in commands}

    findings = [check_layers(file) for file in cpp]
    if cpp:
        findings.append(run("clang-format-16", "--dry-run", "--Werror", *cpp))
    if python:
        findings += [run("black", "--check", "--diff", "-q", *python), run("pyflakes3", *python)]
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        findings += pool.map(tidy, [file for file in cpp if ROOT / file in in_firmware])

    report = "".join(findings)
    print(report or f"Lint: {len(cpp)} C++ and {len(python)} Python files are clean")
    return 1 if report else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
