"""Drives the reference board under QEMU as a user would: keys, pointer, screen and serial port."""

import json
import re
import socket
import subprocess
import time

from disk_images import FatImage
from machine import FIRMWARE_BUILD, Machine
from PIL import Image
from variable_store import VariableStore

# Only a failing test waits this long, so it allows for a very busy machine.
PATIENCE_SECONDS = 240
POLL_SECONDS = 0.05

TERMINAL_CONTROL = re.compile(r"\x1b\[[0-9;=?]*[A-Za-z]|\r")
CRASH_REPORT = "X64 Exception Type"
TABLET_SPAN = 0x8000

KEY_NAMES = {"enter": "ret", "del": "delete", "space": "spc"}
PLAIN_KEYS = dict(
    zip(
        " -=[];'`\\,./",
        "spc minus equal bracket_left bracket_right semicolon apostrophe grave_accent backslash "
        "comma dot slash".split(),
    )
)
SHIFTED_KEYS = dict(zip('!@#$%^&*()_+{}:"~|<>?', "1234567890-=[];'`\\,./"))


def application(name):
    """The image built from tests/apps/NAME."""
    return FIRMWARE_BUILD / "apps" / f"{name}.efi"


def key_codes(key):
    """QEMU's codes for one character, or for a key such as "f10", "esc" or "ctrl+f2"."""
    if len(key) > 1:
        return [KEY_NAMES.get(name, name) for name in key.split("+")]
    if key in SHIFTED_KEYS or key.isupper():
        return ["shift", *key_codes(SHIFTED_KEYS.get(key, key.lower()))]
    return [PLAIN_KEYS.get(key, key)]


class Board:
    """A machine in a folder of its own. The options are those of Machine."""

    def __init__(self, state, stick_files=None, **options):
        self.machine = Machine(state, **options)
        self.machine.prepare(stick_files)
        self.variables = VariableStore(self.machine.vars)
        self.usb = FatImage(self.machine.usb)
        self.resets = 0  # How often the machine has reset itself.
        self.pointer = None  # Where the pointer was last moved to, in the design's pixels.
        self._qemu = None
        self._tpm = None
        self._serial_seen = 0

    # Power

    def power_on(self):
        self._serial_seen = len(self.serial())
        if self.machine.tpm:
            self._tpm = self.machine.start_tpm()
            deadline = time.monotonic() + PATIENCE_SECONDS
            while not self.machine.tpm_socket.exists():
                assert time.monotonic() < deadline and self._tpm.poll() is None, "No TPM"
                time.sleep(POLL_SECONDS)
        ours, theirs = socket.socketpair()
        monitor = ["-chardev", f"socket,id=qmp,fd={theirs.fileno()}", "-mon", "qmp,mode=control"]
        with ours, theirs, (self.machine.state / "qemu.log").open("a") as log:
            command = self.machine.command() + monitor + ["-display", "none"]
            self._qemu = subprocess.Popen(command, stderr=log, pass_fds=[theirs.fileno()])
            ours.settimeout(PATIENCE_SECONDS)
            self._monitor = ours.makefile("rw")
        self.qmp("qmp_capabilities")
        return self

    def power_off(self):
        """Pulls the plug. What the machine has written stays."""
        if self._qemu:
            self._qemu.kill()
            self._qemu.wait()
            self._qemu = None
        if self._tpm:
            self._tpm.kill()
            self._tpm.wait()
            self._tpm = None

    def reset(self):
        self.power_off()
        return self.power_on()

    @property
    def running(self):
        return self._qemu is not None and self._qemu.poll() is None

    def qmp(self, command, /, **arguments):
        print(json.dumps({"execute": command, "arguments": arguments}), file=self._monitor)
        self._monitor.flush()
        for line in self._monitor:
            message = json.loads(line)
            assert "error" not in message, f"{command}: {message['error']['desc']}"
            if "return" in message:
                return message["return"]
            self.resets += message.get("event") == "RESET"
        raise AssertionError(f"QEMU has ended: {(self.machine.state / 'qemu.log').read_text()}")

    # Keys and pointer

    def _send(self, *events):
        self.qmp("input-send-event", events=[{"type": kind, "data": data} for kind, data in events])

    def press(self, *keys):
        """The keyboard controller holds only a few keys: wait for their effect before many more."""
        for key in keys:
            codes = [{"type": "qcode", "data": code} for code in key_codes(key)]
            self._send(
                *[("key", {"key": code, "down": True}) for code in codes],
                *[("key", {"key": code, "down": False}) for code in reversed(codes)],
            )
            self._wait_for_keyboard()

    def _wait_for_keyboard(self):
        """Until the firmware has taken the last key from the controller."""
        output_full = 1

        def drained():
            status = self.qmp("human-monitor-command", **{"command-line": "i /b 0x64"})
            return not int(status.split("=")[1], 16) & output_full

        self.wait_until(drained, "the keyboard to be read", interval=0.005)

    def type(self, text):
        self.press(*text)

    def move(self, x, y, screen=(1024, 768)):
        self.pointer = (x, y)
        axes = zip("xy", (x, y), screen)
        self._send(
            *[
                ("abs", {"axis": axis, "value": int((place + 0.5) * TABLET_SPAN / size)})
                for axis, place, size in axes
            ]
        )

    def button(self, down, name="left"):
        self._send(("btn", {"button": name, "down": down}))

    def click(self, x, y, name="left"):
        """`name` may also be "right", "wheel-up" or "wheel-down"."""
        self.move(x, y)
        self.button(True, name)
        self.button(False, name)

    # What the machine shows

    def screenshot(self, name=None):
        """The screen as a picture; with a name, also as NAME.png in the machine's folder."""
        dump = self.machine.state / "screen.ppm"
        self.qmp("screendump", filename=str(dump))
        with Image.open(dump) as opened:
            screen = opened.copy()
        if name:
            screen.save(self.machine.state / f"{name}.png")
        return screen

    def serial(self):
        """All that the text console has shown, without its control sequences."""
        log = self.machine.serial_log
        text = log.read_bytes().decode("cp437") if log.exists() else ""
        return TERMINAL_CONTROL.sub("", text)

    def debug_log(self):
        return self.machine.debug_log.read_text(errors="replace")

    # Waiting

    def wait_until(self, condition, what, interval=POLL_SECONDS):
        """Returns the condition's first true result."""
        deadline = time.monotonic() + PATIENCE_SECONDS
        while not (result := condition()):
            assert time.monotonic() < deadline, f"Gave up waiting for {what}"
            assert CRASH_REPORT not in self.serial(), "The firmware has crashed"
            self.qmp("query-status")
            time.sleep(interval)
        return result

    def wait_for_serial(self, pattern, pressing=None):
        """Returns the next match of a regular expression, pressing a key meanwhile if asked to."""

        def shown():
            match = re.compile(pattern).search(self.serial(), self._serial_seen)
            if not match and pressing:
                self.tap(pressing)
            return match

        match = self.wait_until(shown, f"{pattern!r} on the console")
        self._serial_seen = match.end()
        return match

    def tap(self, key):
        """Presses a key whether or not anybody reads it yet, as one does to get into setup."""
        codes = [{"type": "qcode", "data": code} for code in key_codes(key)]
        self.qmp("send-key", keys=codes, **{"hold-time": 10})

    def wait_for_screen(self, predicate, what, pressing=None):
        """Returns the first screen that satisfies the predicate."""

        def shown():
            screen = self.screenshot()
            if predicate(screen):
                return [screen]
            if pressing:
                self.tap(pressing)

        return self.wait_until(shown, what)[0]

    def wait_for_debug_log(self, pattern):
        return self.wait_until(lambda: re.search(pattern, self.debug_log()), f"{pattern!r} logged")

    def wait_for_reset(self, count=1):
        """Until the machine has reset itself `count` times in all."""
        self.wait_until(lambda: self.resets >= count, "a reset")
