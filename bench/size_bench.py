"""How much of the flash chip the firmware takes."""

from disk_images import MIB
from machine import FIRMWARE_BUILD


def measure(folder):
    files = {"DriverSize": "foyer.efi", "VolumeSize": "volume.fd"}
    return {key: (FIRMWARE_BUILD / name).stat().st_size / MIB for key, name in files.items()}
