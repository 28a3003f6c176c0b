"""Builds the firmware volume that board/volume.toml describes."""

import argparse
import io
import struct
import tomllib
from dataclasses import dataclass
from pathlib import Path

import firmware_volume as fv
from build_pictures import render
from PIL import Image

ROOT = Path(__file__).resolve().parent.parent


@dataclass
class Identity:
    """As platform/firmware_identity.h describes it."""

    model: str
    version: str
    date: str

    def __bytes__(self):
        texts = self.model, self.version[:-2], self.version[-2:], self.date
        return struct.pack("31sx7sx7sx15sx", *(text.encode() for text in texts))


@dataclass
class Settings:
    identity: Identity
    key: Path
    has_code: bool  # On the host, drivers are linked into the programs.


def load_settings(build):
    given = tomllib.loads((build / "generated/image.toml").read_text())
    return Settings(
        Identity(**given["identity"]), Path(given["key"]), given["machine"] == "firmware"
    )


def load_manifest():
    return tomllib.loads((ROOT / "board/volume.toml").read_text())


def picture(source, image_format):
    png = render((ROOT / source).read_text())
    if image_format == "PNG":
        return png
    converted = io.BytesIO()
    options = {"quality": 95, "subsampling": 0} if image_format == "JPEG" else {}
    image = Image.open(io.BytesIO(png)).convert("RGB")
    if image_format == "BMP":
        image = image.quantize(256)  # A third of the size.
    image.save(converted, image_format, **options)
    return converted.getvalue()


def code_section(build, name):
    """Where there is no code, its file's name stands for it."""
    code = (build / name).read_bytes() if load_settings(build).has_code else name.encode()
    return fv.section(fv.SECTION_PE32, code)


def build_file(entry, build, identity):
    sections = []
    if "driver" in entry:
        sections.append(fv.section(fv.SECTION_DXE_DEPEX, fv.DEPEX_TRUE))
        sections.append(code_section(build, entry["driver"]))
    if "packed" in entry:
        sections.append(fv.lzma_section([code_section(build, entry["packed"])]))
    if "identity" in entry:
        sections.append(fv.section(fv.SECTION_RAW, bytes(identity)))
    if "raw" in entry:
        sections.append(fv.section(fv.SECTION_RAW, (build / entry["raw"]).read_bytes()))
    if "picture" in entry:
        body = picture(entry["picture"], entry.get("format", "PNG"))
        sections.append(fv.section(fv.SECTION_RAW, body))
    for subtype, path in entry.get("freeform", {}).items():
        body = fv.guid(subtype) + (build / path).read_bytes()
        sections.append(fv.section(fv.SECTION_FREEFORM_SUBTYPE_GUID, body))
    return fv.file(
        entry["guid"], fv.FILE_DRIVER if "driver" in entry else fv.FILE_FREEFORM, sections
    )


def build_volume(manifest, build, identity=None):
    identity = identity or load_settings(build).identity
    return fv.volume([build_file(entry, build, identity) for entry in manifest.values()])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", type=Path, help="the build folder; gets volume.fd")
    build = parser.parse_args().build
    (build / "volume.fd").write_bytes(build_volume(load_manifest(), build))


if __name__ == "__main__":
    main()
