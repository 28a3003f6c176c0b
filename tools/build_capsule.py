"""Builds a BIOS image of the reference board and signs it, which makes a .CAP file."""

import argparse
import struct
import subprocess
import sys
from dataclasses import replace
from pathlib import Path

import firmware_volume as fv
from build_volume import build_volume, load_manifest, load_settings

# As board/flash/signed_image.h describes it.
CAPSULE_GUID = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"
HEADER = struct.Struct("<16sIIIH2x64s")
SIGNATURE_SIZE = 256


def sign(volume, identity, key):
    """The capsule for a firmware volume. `key` is the file of a private RSA key."""
    offset = HEADER.size + SIGNATURE_SIZE
    size = offset + len(volume)
    header = HEADER.pack(fv.guid(CAPSULE_GUID), offset, 0, size, offset, bytes(identity))
    command = ["openssl", "dgst", "-sha256", "-sign", key]
    signature = subprocess.run(command, input=header + volume, stdout=subprocess.PIPE).stdout
    if len(signature) != SIGNATURE_SIZE:
        sys.exit(f"{key} is not a private RSA key of 2048 bits")
    return header + signature + volume


def build_capsule(build, logo=None, key=None, **differences):
    """The build's own image, but for the logo, the key and the fields of Identity that are given."""
    settings = load_settings(build)
    manifest = load_manifest()
    if logo:
        manifest["logo"]["picture"] = logo
    identity = replace(settings.identity, **differences)
    return sign(build_volume(manifest, build, identity), identity, key or settings.key)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    add = parser.add_argument
    add("build", type=Path, help="the build folder")
    add("out", type=Path, help="the .CAP file")
    add("--key", type=Path, help="the private key, in place of the build's")
    add("--logo", type=Path, metavar="SVG", help="another logo for the POST screen")
    add("--model", help="another board than the build's")
    add("--version", help="another version than the build's, such as 5301")
    add("--date", metavar="MM/DD/YYYY", help="another date than the build's")
    options = {name: value for name, value in vars(parser.parse_args()).items() if value}
    out = options.pop("out")
    out.write_bytes(build_capsule(**options))


if __name__ == "__main__":
    main()
