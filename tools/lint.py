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


# What people read comes from resources/strings.txt, so that it shows in their language. A wide
# literal reads as such a text when two of its words stand apart and one of them is a word of a
# language: "%s (Drive not present)", but not "%d MHz", "GUID=%s&NAME=%s" or "\\EFI\\BOOT". Debug
# lines are narrow strings and are not looked at.
TEXT_LAYERS = set(LAYERS)
WIDE_LITERAL = re.compile(r'(?<![\w"])u"((?:[^"\\\n]|\\.)*)"')
CONVERSION = re.compile(r"%[-+ 0#,]*(?:\*|\d+)?(?:\.(?:\*|\d+))?[lLh]*[a-zA-Z%]")
# Units and the names of things, which read the same in every language.
NOT_LANGUAGE = set("BBS BIOS DDR DIR GB GHz KB MB MHz RPM SATA UEFI USB".split())
# The device-path text notation, which firmware and tools read back.
NOTATION_FILES = {"engine/device_path_text.cpp"}
# TranslateWord's keys are texts that it looks up in the string files, through this table.
TRANSLATED_WORDS = "driver/gui_upcalls.cpp"
TRANSLATED_WORD = re.compile(r'\{u"((?:[^"\\]|\\.)*)", Str::\w+\}')


def reads_as_text(literal):
    text = re.sub(r"\\(?:u[0-9A-Fa-f]{4}|[^nrt])", "_", CONVERSION.sub("0", literal))
    tokens = [
        token for token in re.sub(r"\\[nrt]", " ", text).split() if re.search("[A-Za-z]{2}", token)
    ]
    words = {word for token in tokens for word in re.findall(r"[A-Za-z]+(?![\w])", token)}
    return len(tokens) >= 2 and any(len(word) > 1 and word not in NOT_LANGUAGE for word in words)


def check_texts(file):
    if Path(file).parts[0] not in TEXT_LAYERS or file in NOTATION_FILES:
        return ""
    source = (ROOT / file).read_text()
    known = set(TRANSLATED_WORD.findall((ROOT / TRANSLATED_WORDS).read_text()))
    findings = []
    for number, line in enumerate(source.splitlines(), 1):
        code = line.split("//", 1)[0] if not line.lstrip().startswith("//") else ""
        for match in WIDE_LITERAL.finditer(code):
            literal = match.group(1)
            if code[: match.start()].endswith("TranslateWord("):
                if literal not in known:
                    findings.append(f"{file}:{number}: {TRANSLATED_WORDS} has no string for it\n")
            elif file == TRANSLATED_WORDS and code[match.end() :].startswith(", Str::"):
                continue
            elif reads_as_text(literal):
                findings.append(
                    f"{file}:{number}: a text to read belongs in resources/strings.txt\n"
                )
    return "".join(findings)


def tidy(file):
    return run("clang-tidy-16", "--quiet", "-p", FIRMWARE_BUILD, file)


def main(paths):
    cpp = source_files(paths, {".cpp", ".h"})
    python = source_files(paths, {".py"})
    commands = json.loads((FIRMWARE_BUILD / "compile_commands.json").read_text())
    in_firmware = {Path(command["file"]) for command in commands}

    findings = [check_layers(file) + check_texts(file) for file in cpp]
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
