"""Renders SVG sources into the image package that the board's image provider serves.

A source's name gives its image id: 2560-cursor.svg. A range, as in 2385-2414-fan.svg, makes the
frames of an animation, in which ${phase*N} stands for a number that runs from 0 toward N. A source
without an id is left out; board/volume.toml may still make a firmware file of it.
"""

import re
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

NUMBERED = re.compile(r"(\d+)(?:-(\d+))?-[a-z]")
PHASE = re.compile(r"\$\{phase\*(-?[\d.]+)\}")
ENTRY = struct.Struct("<III")  # Image id, offset from the start of the package, size.


def render(svg):
    """The PNG file for an SVG text."""
    command = ["rsvg-convert", "--format=png"]
    return subprocess.run(command, input=svg.encode(), stdout=subprocess.PIPE, check=True).stdout


def frames(source):
    """The image ids of a source, each with its SVG text."""
    numbers = NUMBERED.match(source.name)
    if not numbers:
        return
    ids = range(int(numbers[1]), int(numbers[2] or numbers[1]) + 1)
    text = source.read_text()
    for index, image_id in enumerate(ids):
        yield image_id, PHASE.sub(lambda term: f"{float(term[1]) * index / len(ids):.3f}", text)


def build_package(sources):
    drawings = {}
    for source in sources:
        for image_id, svg in frames(source):
            if image_id in drawings:
                sys.exit(f"{source}: image id {image_id} is taken")
            drawings[image_id] = svg
    with ThreadPoolExecutor() as pool:
        pictures = list(pool.map(render, drawings.values()))

    index = struct.pack("<I", len(drawings))
    offset = len(index) + ENTRY.size * len(drawings)
    for image_id, picture in zip(drawings, pictures):
        index += ENTRY.pack(image_id, offset, len(picture))
        offset += len(picture)
    return index + b"".join(pictures)


if __name__ == "__main__":
    folder, out = map(Path, sys.argv[1:])
    out.write_bytes(build_package(sorted(folder.rglob("*.svg"))))
