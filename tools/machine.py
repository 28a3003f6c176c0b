"""The reference board as a QEMU machine: the files that hold its state, and its command line."""

import shutil
import subprocess
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

import firmware_volume
from disk_images import FatImage, create_default_disk

ROOT = Path(__file__).resolve().parent.parent
FIRMWARE_BUILD = ROOT / "build/firmware"
OVMF = Path("/usr/share/OVMF")
SAMPLE_UPDATE = FIRMWARE_BUILD / "update.cap"

# An isolated network with a DHCP server: the board has a card, but reaches nothing outside.
ISOLATED_NETWORK = "user,restrict=on"


def drive(name, path, options=""):
    return ["-drive", f"if=none,id={name},format=raw,file={escape(path)}{options}"]


def escape(path):
    return str(path).replace(",", ",,")


@dataclass
class Machine:
    state: Path
    disks: list[Path] | None = None  # None stands for the default disk.
    loader: Path | None = FIRMWARE_BUILD / "board.efi"  # None leaves OVMF to itself.
    volume: Path = FIRMWARE_BUILD / "volume.fd"  # What a new machine's flash chip holds.
    ovmf_code: Path = OVMF / "OVMF_CODE_4M.fd"
    ovmf_vars: Path = OVMF / "OVMF_VARS_4M.fd"
    display: str = "bochs-display,xres=1024,yres=768"
    network: str | None = None  # A QEMU -netdev without its id.
    tpm: bool = False  # A TPM 2.0 that swtpm emulates, whose state stays with the machine's.
    usb_stick: bool = True
    usb_read_only: bool = False
    launcher: list[str] = field(default_factory=list)  # A command that runs QEMU somewhere else.
    extra_arguments: list[str] = field(default_factory=list)

    def __post_init__(self):
        self.vars = self.state / "vars.fd"
        self.flash = self.state / "flash.img"
        self.usb = self.state / "usb.img"
        self.serial_log = self.state / "serial.log"
        self.debug_log = self.state / "debug.log"
        self.tpm_state = self.state / "tpm"
        # A socket's path must be short, and the state folder's may not be.
        self.tpm_socket = Path(tempfile.mkdtemp(prefix="tpm")) / "socket" if self.tpm else None

    def start_tpm(self):
        """Starts the TPM's emulator, which ends when the machine lets go of it."""
        self.tpm_state.mkdir(exist_ok=True)
        self.tpm_socket.unlink(missing_ok=True)
        command = ["swtpm", "socket", "--tpm2", "--terminate"]
        command += ["--tpmstate", f"dir={self.tpm_state}"]
        command += ["--ctrl", f"type=unixio,path={self.tpm_socket}"]
        return subprocess.Popen(command)

    def prepare(self, stick_files=None):
        """Makes whatever the state folder lacks, and leaves the rest as it is."""
        self.state.mkdir(parents=True, exist_ok=True)
        if not self.vars.exists():
            shutil.copyfile(self.ovmf_vars, self.vars)
        if not self.flash.exists():
            self.flash.write_bytes(firmware_volume.flash_chip(self.volume.read_bytes()))
        if not self.usb.exists():
            FatImage.create(self.usb, stick_files or {}, label="USB STICK")
        if self.disks is None:
            self.disks = [self.state / "disk.img"]
            if not self.disks[0].exists():
                create_default_disk(self.disks[0])

    def command(self):
        command = ["qemu-system-x86_64", "-name", "Foyer", "-nodefaults", "-m", "512"]
        command += ["-machine", "q35,accel=tcg"]
        command += ["-kernel", str(self.loader)] if self.loader else []
        command += ["-drive", f"if=pflash,format=raw,readonly=on,file={escape(self.ovmf_code)}"]
        command += ["-drive", f"if=pflash,format=raw,file={escape(self.vars)}"]
        command += drive("flash", self.flash) + ["-device", "virtio-blk-pci,drive=flash"]
        command += ["-device", self.display, "-device", "qemu-xhci", "-device", "usb-tablet"]
        command += ["-chardev", f"file,id=serial,append=on,path={escape(self.serial_log)}"]
        command += ["-chardev", f"file,id=debug,append=on,path={escape(self.debug_log)}"]
        command += ["-serial", "chardev:serial"]
        command += ["-device", "isa-debugcon,iobase=0x402,chardev=debug"]
        if self.usb_stick:
            command += drive("usb", self.usb, ",readonly=on" if self.usb_read_only else "")
            command += ["-device", "usb-storage,drive=usb,removable=on"]
        for port, disk in enumerate(self.disks):
            command += drive(f"disk{port}", disk)
            command += ["-device", f"ide-hd,drive=disk{port},bus=ide.{port},model=Disk {port + 1}"]
        if self.tpm:
            command += ["-chardev", f"socket,id=tpm,path={escape(self.tpm_socket)}"]
            command += ["-tpmdev", "emulator,id=tpm,chardev=tpm", "-device", "tpm-tis,tpmdev=tpm"]
        if self.network:
            command += ["-netdev", f"{self.network},id=net"]
            command += ["-device", "virtio-net-pci,netdev=net,romfile="]
        return self.launcher + command + self.extra_arguments
