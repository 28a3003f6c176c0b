"""Makes and reads the disk images of the reference board, without root."""

import subprocess
from pathlib import Path

SYSTEMD_BOOT = Path("/usr/lib/systemd/boot/efi/systemd-bootx64.efi")
MEMTEST = Path("/boot/memtest86+x64.efi")
DEFAULT_LOADER = "EFI/BOOT/BOOTX64.EFI"

MIB = 1 << 20
SECTOR_SIZE = 512
PARTITION_START = MIB


def tool(*command, **options):
    """Runs a disk tool and returns its output. Some are in /sbin, which a user's PATH lacks."""
    environment = {"PATH": "/usr/bin:/usr/sbin:/sbin", "MTOOLS_SKIP_CHECK": "1", "LANG": "C.UTF-8"}
    command = [str(word) for word in command]
    result = subprocess.run(command, capture_output=True, env=environment, **options)
    if result.returncode:
        raise RuntimeError(f"{' '.join(command)}: {(result.stdout + result.stderr).decode()}")
    return result.stdout


class FatImage:
    """The FAT file system of an image: in its one GPT partition, or filling it."""

    def __init__(self, path):
        self.path = Path(path)
        with self.path.open("rb") as image:
            partitioned = image.read(2 * SECTOR_SIZE)[SECTOR_SIZE:].startswith(b"EFI PART")
        self.offset = PARTITION_START if partitioned else 0

    @classmethod
    def create(cls, path, files, *, megabytes=64, partition_guid=None, label="FOYER"):
        """`files` maps names to bytes, text or a Path. `partition_guid` may be "R" for random."""
        with open(path, "wb") as image:
            image.truncate(megabytes * MIB)
        geometry = [path]
        if partition_guid:
            size = megabytes - 2
            tool("sgdisk", f"-n1:1M:+{size}M", "-t1:EF00", f"-u1:{partition_guid}", path)
            geometry = ["--offset", PARTITION_START // SECTOR_SIZE, path, size * 1024]
        tool("mkfs.fat", "-n", label, *geometry)
        image = cls(path)
        for name, content in files.items():
            image.write(name, content)
        return image

    def _mtools(self, command, *arguments, **options):
        return tool(command, "-i", f"{self.path}@@{self.offset}", *arguments, **options)

    def names(self):
        """Every file and folder, as a path from the root; a folder's ends in a slash."""
        listing = self._mtools("mdir", "-/", "-b", "::") if self._has_files() else b""
        return [line.removeprefix("::/") for line in listing.decode().splitlines()]

    def _has_files(self):
        return b"No files" not in self._mtools("mdir", "::")

    def read(self, name):
        return self._mtools("mcopy", f"::{name}", "-")

    def write(self, name, content):
        existing = self.names()
        for folder in reversed(Path(name).parents[:-1]):
            if f"{folder}/" not in existing:
                self._mtools("mmd", f"::{folder}")
        if isinstance(content, Path):
            content = content.read_bytes()
        data = content.encode() if isinstance(content, str) else content
        self._mtools("mcopy", "-o", "-", f"::{name}", input=data)

    def check(self):
        """Raises if the file system is damaged. Only for an image without partitions."""
        tool("fsck.fat", "-n", self.path)


def create_boot_disk(path, files, partition_guid="R", **options):
    return FatImage.create(path, files, partition_guid=partition_guid, **options)


def create_default_disk(path):
    """A disk that boots something real: a boot menu that offers a memory test."""
    files = {
        DEFAULT_LOADER: SYSTEMD_BOOT,
        "EFI/memtest86+.efi": MEMTEST,
        "loader/loader.conf": "timeout menu-force\n",
        "loader/entries/memtest.conf": "title Memtest86+\nefi /EFI/memtest86+.efi\n",
    }
    return create_boot_disk(path, files, "5F0E3C1A-8B7D-4E62-9A41-C2D3E4F50617")
