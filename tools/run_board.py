"""Powers on the reference board in QEMU. Press Del for setup, or F8 for the boot menu."""

import argparse
import os
import shutil
import socket
from pathlib import Path

from machine import ISOLATED_NETWORK, ROOT, SAMPLE_UPDATE, Machine, escape

SCRATCH_STATE = ROOT / "build/machine"
FIRST_VNC_PORT = 5900


def parse_options():
    parser = argparse.ArgumentParser(prog="./dev run", description=__doc__)
    add = parser.add_argument
    add("--state", type=Path, metavar="DIR", help="keep the machine here; a new DIR is a new one")
    add("--headless", action="store_true", help="neither a window nor VNC")
    add("--qmp", type=Path, metavar="SOCKET", help="listen for QMP on this Unix socket")
    add("--disk", type=Path, action="append", metavar="IMAGE", help="in place of the default disk")
    add("qemu", nargs="*", metavar="-- ARGS", help="further arguments for QEMU")
    options = parser.parse_args()
    for disk in options.disk or []:
        if not disk.exists():
            parser.error(f"there is no disk image {disk}")
    return options


def free_vnc_port():
    for port in range(FIRST_VNC_PORT, FIRST_VNC_PORT + 100):
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", port)) != 0:
                return port
    raise SystemExit("No VNC port is free; try --headless")


def choose_screen(headless):
    """QEMU's arguments for the screen, and where to find it in words."""
    if headless:
        return ["-display", "none"], "without a screen"
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        return ["-display", "gtk"], "in a window"
    port = free_vnc_port()
    display = f"vnc=127.0.0.1:{port - FIRST_VNC_PORT}"
    return ["-display", display], f"with its screen at vnc://127.0.0.1:{port}"


def main():
    options = parse_options()
    if not options.state:
        shutil.rmtree(SCRATCH_STATE, ignore_errors=True)
    arguments, where = choose_screen(options.headless)
    if options.qmp:
        arguments += ["-qmp", f"unix:{escape(options.qmp)},server=on,wait=off"]

    machine = Machine(
        options.state or SCRATCH_STATE,
        disks=options.disk,
        network=ISOLATED_NETWORK,
        extra_arguments=arguments + options.qemu,
    )
    machine.prepare({"BIOS/UPDATE.CAP": SAMPLE_UPDATE})
    print(f"==> Powering on {where}, with state and logs in {machine.state}")
    print("==> At the logo Del enters setup, F8 opens the boot menu; Ctrl+C powers off", flush=True)
    command = machine.command()
    os.execvp(command[0], command)


if __name__ == "__main__":
    main()
