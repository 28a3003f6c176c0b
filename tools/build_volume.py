"""Builds the firmware volume that board/volume.toml describes."""

import argparse
import io
import tomllib
from pathlib import Path

import firmware_volume as fv
from build_pictures import render
from PIL import Image

ROOT = Path(__file__).resolve().parent.parent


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


def build_file(entry, build, with_code=True):
    sections = []
    if "driver" in entry:
        code = (build / entry["driver"]).read_bytes() if with_code else b""
        sections.append(fv.section(fv.SECTION_DXE_DEPEX, fv.DEPEX_TRUE))
        sections.append(fv.section(fv.SECTION_PE32, code))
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


def build_volume(manifest, build, with_code=True):
    return fv.volume([build_file(entry, build, with_code) for entry in manifest.values()])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", type=Path, help="the build folder; gets volume.fd")
    parser.add_argument(
        "--without-code", action="store_true", help="for the host, where drivers are linked in"
    )
    options = parser.parse_args()
    image = build_volume(load_manifest(), options.build, not options.without_code)
    (options.build / "volume.fd").write_bytes(image)


if __name__ == "__main__":
    main()
